#include "console/win32/form5.h"

#include <exception>

#include "console/startup_script.h"
#include "console/win32/form1.h"
#include "platform/win32/events.h"
#include "platform/win32/runtime_win.h"
#include "platform/win32/window_kit.h"
#include "platform/win32/error_barrier.h"

namespace corvane::win {

namespace {

constexpr char kClassName[] = "CorvaneStartupOptions";
constexpr int kTwipsPerPixel = 15;
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

enum ControlId { kLabel1 = 101, kText1, kCommand1, kLabel2, kCommand2, kCheck1 };

std::string WindowText(HWND hwnd) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

HFONT CreateSmallFont(double points) {
  HDC screen = GetDC(nullptr);
  const int height = -MulDiv(static_cast<int>(points * 100 + 0.5), GetDeviceCaps(screen, LOGPIXELSY), 7200);
  ReleaseDC(nullptr, screen);
  return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Small Fonts");
}

}  // namespace

Form5::Form5(Form1& console) : console_(console) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  RegisterWindowClass(kClassName, &Form5::WindowProc);
  font_ = CreateSansSerifFont(8.25);
  smallFont_ = CreateSmallFont(6);

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_CONTROLPARENT;
  RECT rect{0, 0, Px(4200), Px(1455)};
  AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  hwnd_ = CreateWindowExA(exStyle, kClassName, "Options", style, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                          (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, console_.Handle(),
                          nullptr, instance, this);

  struct ControlPlan {
    HWND* target;
    const char* cls;
    const char* text;
    DWORD style;
    DWORD exStyle;
    int left, top, width, height, id;
  };
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const ControlPlan plans[] = {
      {&label1_, "STATIC", "Start up Script:", child | SS_LEFT, 0, 120, 120, 1335, 255, kLabel1},
      {&text1_, "EDIT", "", child | WS_TABSTOP | WS_DISABLED | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 120, 480,
       3375, 285, kText1},
      {&command1_, "BUTTON", "...", child | WS_TABSTOP | BS_PUSHBUTTON, 0, 3600, 480, 495, 255, kCommand1},
      {&label2_, "STATIC", "This feature is somewhat buggy.", child | SS_LEFT, 0, 120, 840, 3375, 135,
       kLabel2},
      {&command2_, "BUTTON", "OK", child | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 1080, 4215, 375, kCommand2},
      // Below the client area as the window was drawn: never seen.
      {&check1_, "BUTTON", "Run Corvane when Windows starts?", child | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 120,
       1920, 3855, 255, kCheck1},
  };
  for (const ControlPlan& s : plans) {
    *s.target = CreateWindowExA(s.exStyle, s.cls, s.text, s.style, Px(s.left), Px(s.top), Px(s.width),
                                Px(s.height), hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(s.id)),
                                instance, nullptr);
    SendMessageA(*s.target, WM_SETFONT, reinterpret_cast<WPARAM>(s.target == &label2_ ? smallFont_ : font_),
                 FALSE);
  }
  RegisterDialogWindow(hwnd_);
  LoadStartupScriptPath();
}

Form5::~Form5() {
  Unload();
  if (font_ != nullptr) DeleteObject(font_);
  if (smallFont_ != nullptr) DeleteObject(smallFont_);
}

void Form5::Show() {
  BringWindowForward(hwnd_);
}

void Form5::SetScriptPath(const std::string& path) {
  if (text1_ != nullptr) SetWindowTextA(text1_, path.c_str());
}

void Form5::LoadStartupScriptPath() {
  std::string path;
  try {
    path = ReadStartupScriptPath(StartupScriptPointer(console_.console().ProgramFolder()));
  } catch (const std::exception&) {
    // No file yet, or one that cannot be read: no path to show.
  }
  SetWindowTextA(text1_, path.c_str());
  EnableWindow(text1_, TRUE);
  console_.SetBusyPointer(false);
}

void Form5::BrowseStartupScript() { console_.ShowStartupScriptChooser(); }

void Form5::SaveStartupScriptPath() {
  const std::string file = StartupScriptPointer(console_.console().ProgramFolder());
  try {
    WriteStartupScriptPath(file, WindowText(text1_));
  } catch (const std::exception&) {
    // Hiding now would pass the lost path off as saved.
    ShowMessageBox(hwnd_, "The startup script could not be saved to " + file + ".", "Corvane");
    return;
  }
  ShowWindow(hwnd_, SW_HIDE);
}

void Form5::Unload() {
  UnloadWindow(hwnd_);
  label1_ = text1_ = command1_ = label2_ = command2_ = check1_ = nullptr;
}

LRESULT CALLBACK Form5::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Form5* self = WindowOwner<Form5>(hwnd, msg, lParam);
  if (self == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  if (msg == WM_NCCREATE) self->hwnd_ = hwnd;
  return Guarded([&] { return self->HandleMessage(msg, wParam, lParam); }, LRESULT{0});
}

LRESULT Form5::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kCommand1) {
        BrowseStartupScript();
        return 0;
      }
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kCommand2) {
        SaveStartupScriptPath();
        return 0;
      }
      break;
    case WM_PAINT: {
      // Line1 across the window above "OK" (Line2 lies below the client area).
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd_, &paint);
      MoveToEx(dc, 0, Px(1080), nullptr);
      LineTo(dc, Px(4200), Px(1080));
      EndPaint(hwnd_, &paint);
      return 0;
    }
    case WM_CLOSE:
      Unload();
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

}  // namespace corvane::win
