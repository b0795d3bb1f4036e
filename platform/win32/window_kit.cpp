#include "platform/win32/window_kit.h"

#include "platform/win32/events.h"

#include <set>
#include <string>

namespace corvane::win {

namespace {

// Shared, so loaded once and never destroyed: a class keeps its icons for
// as long as the program runs.
HICON LoadClassIcon(const char* icon, int widthMetric, int heightMetric) {
  const int width = GetSystemMetrics(widthMetric);
  const int height = GetSystemMetrics(heightMetric);
  for (HINSTANCE module : {GetModuleHandleA(nullptr), HINSTANCE{}}) {
    if (HANDLE loaded = LoadImageA(module, icon, IMAGE_ICON, width, height, LR_SHARED)) {
      return static_cast<HICON>(loaded);
    }
  }
  return nullptr;
}

}  // namespace

void RegisterWindowClass(const char* name, WNDPROC proc, UINT style, const char* icon) {
  static std::set<std::string> registered;
  if (!registered.insert(name).second) return;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  if (icon != nullptr) {
    wc.hIcon = LoadClassIcon(icon, SM_CXICON, SM_CYICON);
    wc.hIconSm = LoadClassIcon(icon, SM_CXSMICON, SM_CYSMICON);
  }
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  RegisterClassExA(&wc);
}

HFONT CreateSansSerifFont(double points, bool bold) {
  HDC screen = GetDC(nullptr);
  const int height =
      -MulDiv(static_cast<int>(points * 100 + 0.5), GetDeviceCaps(screen, LOGPIXELSY), 7200);
  ReleaseDC(nullptr, screen);
  return CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
}

void UnloadWindow(HWND& hwnd) {
  if (hwnd == nullptr) return;
  HWND going = hwnd;
  hwnd = nullptr;
  UnregisterDialogWindow(going);
  SetWindowLongPtrA(going, GWLP_USERDATA, 0);
  DestroyWindow(going);
}

void BringWindowForward(HWND hwnd) {
  if (hwnd == nullptr) return;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  BringWindowToTop(hwnd);
  SetForegroundWindow(hwnd);
}

}  // namespace corvane::win
