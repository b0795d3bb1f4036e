// The splash window.
#include "console/win32/splash.h"

#include "console/win32/form1.h"
#include "platform/win32/window_kit.h"
#include "resources/resource_ids.h"

namespace corvane::win {

Splash::Splash(Form1& console)
    : console_(console),
      picture_(static_cast<HBITMAP>(
          LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_SPLASH), IMAGE_BITMAP, 0, 0, 0))) {
  const DWORD style = WS_POPUP | WS_BORDER;
  Create({.className = "CorvaneSplash",
          .style = style,
          .exStyle = WS_EX_TOOLWINDOW,
          .clientTwips = {6000, 1485},
          .place = WindowSpec::Place::ScreenCentre});
  Timer1.OnTimer = [this] { EndSplash(); };
  // Counting from the moment the window loads.
  Timer1.SetEnabled(true);
}

Splash::~Splash() {
  Timer1.SetEnabled(false);
  Unload();
}

void Splash::Show() {
  if (Handle() == nullptr) return;
  ShowWindow(Handle(), SW_SHOWNORMAL);
  // Painted at once: the console is busy starting until it returns.
  UpdateWindow(Handle());
}

void Splash::EndSplash() {
  console_.ShowConsole();
  // Destroys this object; nothing of it may be touched afterwards.
  console_.UnloadSplash();
}

LRESULT Splash::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_PAINT) return DefaultHandling(msg, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(Handle(), &paint);
  if (picture_) {
    const OwnedDC memory = OwnedDC::CompatibleWith(dc);
    const SelectedObject selected(memory.Get(), picture_.Get());
    BITMAP info{};
    GetObjectA(picture_.Get(), sizeof info, &info);
    BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, memory.Get(), 0, 0, SRCCOPY);
  }
  EndPaint(Handle(), &paint);
  return 0;
}

}  // namespace corvane::win
