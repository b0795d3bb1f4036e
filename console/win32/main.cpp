// Corvane: the console program.
#include <windows.h>

#include "console/win32/form1.h"
#include "platform/win32/events.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
  corvane::win::Form1 form;
  form.QuitOnDestroy = true;
  // The console starts active with both boxes empty.
  form.Interp().ConsoleActive = true;
  form.SetInputText("");
  form.SetOutputText("");

  // Centred on the screen.
  RECT rect;
  GetWindowRect(form.Handle(), &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  SetWindowPos(form.Handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(form.Handle(), show == SW_HIDE ? SW_SHOWNORMAL : show);
  UpdateWindow(form.Handle());
  form.FocusInput();
  return corvane::win::RunMessageLoop();
}
