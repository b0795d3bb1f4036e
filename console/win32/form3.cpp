// The screen-capture window.
#include "console/win32/form3.h"

#include "console/win32/form1.h"
#include "platform/win32/window_kit.h"

namespace corvane::win {

Form3::Form3(Form1& console) {
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  Create({.className = "CorvaneScreenCap",
          .title = "Screen Cap",
          .style = style,
          .parent = console.Handle(),
          .clientTwips = {4605, 3150},
          .place = WindowSpec::Place::ScreenCentre});
  // WM_ERASEBKGND returns 1 so the background is not filled before the bitmap is copied over it.
  // WM_PAINT copies the memory DC, and every other message returns no value.
  picture1_.Create({.className = "CorvaneScreenCapPicture",
                    .style = WS_CHILD | WS_VISIBLE,
                    .exStyle = WS_EX_CLIENTEDGE,
                    .x = 0,
                    .y = 0,
                    .width = Px(4575),
                    .height = Px(3135),
                    .parent = Handle(),
                    .menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(101))},
                   [this](UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                     if (msg == WM_ERASEBKGND) return 1;
                     if (msg != WM_PAINT) return std::nullopt;
                     PAINTSTRUCT paint;
                     HDC dc = BeginPaint(picture1_.Handle(), &paint);
                     // Copies the whole width_ by height_ area from the memory DC's origin on
                     // every paint, whatever part was invalid.
                     BitBlt(dc, 0, 0, width_, height_, memory_.Get(), 0, 0, SRCCOPY);
                     EndPaint(picture1_.Handle(), &paint);
                     return 0;
                   });

  // What is drawn on the picture is kept, and painted from here.
  RECT client{};
  GetClientRect(picture1_.Handle(), &client);
  // The client rectangle starts at 0,0, so right and bottom are the size. The client edge makes
  // them smaller than Px(4575) by Px(3135).
  width_ = client.right;
  height_ = client.bottom;
  const WindowDC screen;
  memory_ = OwnedDC::CompatibleWith(screen.Get());
  // The bitmap is made compatible with the screen DC, because a new memory DC holds only a 1×1
  // monochrome bitmap. A zero size is raised to 1 so a bitmap is still created.
  bitmap_.Reset(CreateCompatibleBitmap(screen.Get(), width_ > 0 ? width_ : 1, height_ > 0 ? height_ : 1));
  // The bitmap stays selected for the DC's life; deleting the DC lets go of it.
  SelectObject(memory_.Get(), bitmap_.Get());
  // A StretchBlt that shrinks the screen into this DC drops the rows and columns it loses instead
  // of blending them.
  SetStretchBltMode(memory_.Get(), COLORONCOLOR);
  // Fills with the button face colour, so the first paint shows a blank picture instead of the new
  // bitmap's undefined contents.
  ClearPicture();
}

Form3::~Form3() { Unload(); }

void Form3::Show() { BringToFront(); }

void Form3::ClearPicture() {
  RECT all{0, 0, width_, height_};
  FillRect(memory_.Get(), &all, GetSysColorBrush(COLOR_BTNFACE));
  // The handle check lets this run after unloading. FALSE skips erasing, since the paint copies
  // the whole bitmap anyway.
  if (picture1_.Handle() != nullptr) InvalidateRect(picture1_.Handle(), nullptr, FALSE);
}

LRESULT Form3::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) {
    Unload();
    return 0;
  }
  return DefaultHandling(msg, wParam, lParam);
}

}  // namespace corvane::win
