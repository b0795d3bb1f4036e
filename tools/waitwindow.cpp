// Waits until the console window is shown; exits 0 when it is, 1 after the
// time-out. Used by run.sh to know when to take its screenshot.
#include <windows.h>

#include <cstdlib>

#include "console/win32/form1_ids.h"

int main(int argc, char** argv) {
  const DWORD timeoutMs = argc > 1 ? static_cast<DWORD>(std::atoi(argv[1])) : 30000;
  const ULONGLONG start = GetTickCount64();
  while (GetTickCount64() - start < timeoutMs) {
    HWND form = FindWindowA(CORVANE_FORM1_CLASS, nullptr);
    if (form != nullptr && IsWindowVisible(form)) return 0;
    Sleep(50);
  }
  return 1;
}
