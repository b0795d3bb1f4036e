#include "console/win32/form3.h"

#include "console/win32/form1.h"
#include "platform/win32/window_kit.h"
#include "platform/win32/error_barrier.h"

namespace corvane::win {

namespace {

constexpr char kClassName[] = "CorvaneScreenCap";
constexpr char kPictureClassName[] = "CorvaneScreenCapPicture";
constexpr int kTwipsPerPixel = 15;
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

}  // namespace

Form3::Form3(Form1& console) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  RegisterWindowClass(kClassName, &Form3::WindowProc);
  RegisterWindowClass(kPictureClassName, &Form3::PictureProc);

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT rect{0, 0, Px(4605), Px(3150)};
  AdjustWindowRectEx(&rect, style, FALSE, 0);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  hwnd_ = CreateWindowExA(0, kClassName, "Screen Cap", style, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                          (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, console.Handle(),
                          nullptr, instance, this);
  picture1_ = CreateWindowExA(WS_EX_CLIENTEDGE, kPictureClassName, "", WS_CHILD | WS_VISIBLE, 0, 0,
                              Px(4575), Px(3135), hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(101)),
                              instance, this);

  // What is drawn on the picture is kept, and painted from here.
  RECT client{};
  GetClientRect(picture1_, &client);
  width_ = client.right;
  height_ = client.bottom;
  HDC screen = GetDC(nullptr);
  memory_ = CreateCompatibleDC(screen);
  bitmap_ = CreateCompatibleBitmap(screen, width_ > 0 ? width_ : 1, height_ > 0 ? height_ : 1);
  ReleaseDC(nullptr, screen);
  oldBitmap_ = SelectObject(memory_, bitmap_);
  SetStretchBltMode(memory_, COLORONCOLOR);
  ClearPicture();
}

Form3::~Form3() {
  Unload();
  if (memory_ != nullptr) {
    SelectObject(memory_, oldBitmap_);
    DeleteDC(memory_);
  }
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

void Form3::Show() {
  BringWindowForward(hwnd_);
}

void Form3::ClearPicture() {
  RECT all{0, 0, width_, height_};
  FillRect(memory_, &all, GetSysColorBrush(COLOR_BTNFACE));
  if (picture1_ != nullptr) InvalidateRect(picture1_, nullptr, FALSE);
}

void Form3::Unload() {
  UnloadWindow(hwnd_);
  picture1_ = nullptr;
}

LRESULT CALLBACK Form3::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = WindowOwner<Form3>(hwnd, msg, lParam);
  if (self != nullptr && msg == WM_CLOSE) {
    Guarded([&] { self->Unload(); });
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK Form3::PictureProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = WindowOwner<Form3>(hwnd, msg, lParam);
  if (msg == WM_ERASEBKGND) return 1;
  if (msg == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (self != nullptr && self->memory_ != nullptr) {
      BitBlt(dc, 0, 0, self->width_, self->height_, self->memory_, 0, 0, SRCCOPY);
    }
    EndPaint(hwnd, &paint);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace corvane::win
