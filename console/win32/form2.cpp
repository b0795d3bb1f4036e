#include "console/win32/form2.h"

#include "console/help.h"
#include "console/win32/form1.h"
#include "platform/win32/window_kit.h"
#include "platform/win32/error_barrier.h"

namespace corvane::win {

namespace {

constexpr char kClassName[] = "CorvaneAboutBox";
constexpr int kTwipsPerPixel = 15;
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

}  // namespace

Form2::Form2(Form1& console) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  RegisterWindowClass(kClassName, &Form2::WindowProc);
  font_ = CreateSansSerifFont(8.25);
  titleFont_ = CreateSansSerifFont(13.5, true);

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  RECT rect{0, 0, Px(4725), Px(2055)};
  AdjustWindowRectEx(&rect, style, FALSE, 0);
  const int height = rect.bottom - rect.top;
  hwnd_ = CreateWindowExA(0, kClassName, "About Corvane", style, 0,
                          (GetSystemMetrics(SM_CYSCREEN) - height) / 2, rect.right - rect.left,
                          height, console.Handle(), nullptr, instance, this);
  KeepAboveOwner(hwnd_);

  struct Line {
    int label;  // Label1 .. Label5
    int top, height;
    const char* text;
  };
  const Line lines[] = {
      {1, 240, 375, "Corvane"},       {3, 720, 255, "Version 2.1"},    {2, 1080, 255, kAboutAuthorLine},
      {4, 1440, 255, kAboutEmailLine}, {5, 1800, 255, kAboutArtistLine},
  };
  for (const Line& line : lines) {
    HWND label = CreateWindowExA(0, "STATIC", line.text, WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX,
                                 0, Px(line.top), Px(4695), Px(line.height), hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + line.label)),
                                 instance, nullptr);
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(line.label == 1 ? titleFont_ : font_), FALSE);
    labels_[line.label - 1] = label;
  }
  PlaceAboutBox();
}

Form2::~Form2() {
  Unload();
  if (font_ != nullptr) DeleteObject(font_);
  if (titleFont_ != nullptr) DeleteObject(titleFont_);
}

void Form2::PlaceAboutBox() {
  RECT rect{};
  GetWindowRect(hwnd_, &rect);
  SetWindowPos(hwnd_, nullptr, 0, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form2::Show() {
  if (hwnd_ == nullptr) return;
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
}

void Form2::BringToFront() {
  BringWindowForward(hwnd_);
}

void Form2::Unload() {
  UnloadWindow(hwnd_);
  for (HWND& label : labels_) label = nullptr;
}

LRESULT CALLBACK Form2::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = WindowOwner<Form2>(hwnd, msg, lParam);
  if (self != nullptr && msg == WM_CLOSE) {
    Guarded([&] { self->Unload(); });
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace corvane::win
