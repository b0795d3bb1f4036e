// Corvane: the console program.
#include <windows.h>

#include <commctrl.h>

#include <exception>

#include "console/win32/form1.h"
#include "platform/win32/events.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  try {
    corvane::win::Form1 form;
    form.console().StartConsole();
    return corvane::win::RunMessageLoop();
  } catch (const std::exception&) {
    // Without a console window (no desktop to show it on) there is nothing to run.
    return 1;
  }
}
