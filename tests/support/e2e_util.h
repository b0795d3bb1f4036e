// Small helpers for driving a program of ours from outside: reading a window
// of another process. (Waiting is WaitFor in waits.h, files are file_bytes.h.)
#pragma once

#include <windows.h>

#include <string>

namespace corvane::e2e {

// A window's text, read across processes without hanging on a stuck window.
inline std::string TextOf(HWND hwnd) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return {};
  std::string text(length + 1, '\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutA(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 5000, &got);
  text.resize(got);
  return text;
}

}  // namespace corvane::e2e
