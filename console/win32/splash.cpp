#include "console/win32/splash.h"

#include "console/win32/form1.h"
#include "platform/win32/window_kit.h"
#include "resources/resource_ids.h"

namespace corvane::win {

namespace {

constexpr char kClassName[] = "CorvaneSplash";
constexpr int kTwipsPerPixel = 15;

}  // namespace

Splash::Splash(Form1& console) : console_(console) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  RegisterWindowClass(kClassName, &Splash::WindowProc);
  picture_ = static_cast<HBITMAP>(
      LoadImageA(instance, MAKEINTRESOURCEA(IDB_SPLASH), IMAGE_BITMAP, 0, 0, 0));

  const DWORD style = WS_POPUP | WS_BORDER;
  RECT rect{0, 0, 6000 / kTwipsPerPixel, 1485 / kTwipsPerPixel};
  AdjustWindowRectEx(&rect, style, FALSE, WS_EX_TOOLWINDOW);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  hwnd_ = CreateWindowExA(WS_EX_TOOLWINDOW, kClassName, "", style,
                          (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                          (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr,
                          nullptr, instance, this);
  Timer1.OnTimer = [this] { EndSplash(); };
  // Counting from the moment the window loads.
  Timer1.SetEnabled(true);
}

Splash::~Splash() {
  Timer1.SetEnabled(false);
  if (hwnd_ != nullptr) {
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  if (picture_ != nullptr) DeleteObject(picture_);
}

void Splash::Show() {
  if (hwnd_ == nullptr) return;
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  // Painted at once: the console is busy starting until it returns.
  UpdateWindow(hwnd_);
}

void Splash::EndSplash() {
  console_.ShowConsole();
  // Destroys this object; nothing of it may be touched afterwards.
  console_.UnloadSplash();
}

LRESULT CALLBACK Splash::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = WindowOwner<Splash>(hwnd, msg, lParam);
  if (self != nullptr && msg == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (self->picture_ != nullptr) {
      HDC memory = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(memory, self->picture_);
      BITMAP info{};
      GetObjectA(self->picture_, sizeof info, &info);
      BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
      SelectObject(memory, old);
      DeleteDC(memory);
    }
    EndPaint(hwnd, &paint);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace corvane::win
