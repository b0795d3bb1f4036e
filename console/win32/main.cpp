// Corvane: the console program.
#include <windows.h>

#include <commctrl.h>

#include "console/win32/form1.h"
#include "platform/win32/error_barrier.h"
#include "platform/win32/events.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  try {
    corvane::win::Form1 form;
    form.console().StartConsole();
    return corvane::win::RunMessageLoop();
  } catch (...) {
    // Nothing can go on without the console window: say why, then end.
    MessageBoxA(nullptr, corvane::win::DescribeCurrentError(), corvane::win::ApplicationTitle(),
                MB_OK | MB_ICONERROR);
    return 1;
  }
}
