#include "console/win32/tip_window.h"

#include "console/help.h"
#include "console/win32/form1.h"
#include "platform/datetime.h"
#include "platform/win32/events.h"
#include "platform/win32/window_kit.h"
#include "platform/win32/error_barrier.h"

namespace corvane::win {

namespace {

constexpr char kClassName[] = "CorvaneTipWindow";
constexpr char kPictureClassName[] = "CorvaneTipPicture";
constexpr int kTwipsPerPixel = 15;
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

constexpr int kNextTipId = 101;

// A folder listing of the path finds a file: a normal one, not a folder,
// hidden or system file.
bool ListingFindsFile(const std::string& path) {
  WIN32_FIND_DATAA found{};
  HANDLE find = FindFirstFileA(path.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool any = false;
  do {
    any = (found.dwFileAttributes &
           (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
  } while (!any && FindNextFileA(find, &found));
  FindClose(find);
  return any;
}

}  // namespace

frmTip::frmTip(Form1& console) : console_(console) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  RegisterWindowClass(kClassName, &frmTip::WindowProc);
  RegisterWindowClass(kPictureClassName, &frmTip::PictureProc);
  white_ = CreateSolidBrush(RGB(255, 255, 255));
  font_ = CreateSansSerifFont(8.25);

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT rect{0, 0, Px(5415), Px(2850)};
  AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  const int height = rect.bottom - rect.top;
  hwnd_ = CreateWindowExA(exStyle, kClassName, "Tip of the Day", style, 0,
                          (GetSystemMetrics(SM_CYSCREEN) - height) / 2, rect.right - rect.left,
                          height, console_.Handle(), nullptr, instance, this);
  KeepAboveOwner(hwnd_);

  const auto make = [&](HWND parent, const char* cls, const char* text, DWORD controlStyle,
                        DWORD controlExStyle, int left, int top, int width, int h, int id) {
    HWND control = CreateWindowExA(controlExStyle, cls, text, WS_CHILD | WS_VISIBLE | controlStyle,
                                   Px(left), Px(top), Px(width), Px(h), parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
  };
  picture1_ = make(hwnd_, kPictureClassName, "", 0, WS_EX_CLIENTEDGE, 120, 120, 3735, 2715, 100);
  label1_ = make(picture1_, "STATIC", "Did you know...", SS_LEFT, 0, 540, 180, 2655, 255, 102);
  // A tip is shown as written: no character of it is taken as a shortcut.
  lblTipText_ = make(picture1_, "STATIC", "", SS_LEFT | SS_NOPREFIX, 0, 180, 840, 3255, 1635, 103);
  cmdOK_ = make(hwnd_, "BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 4080, 120, 1215, 375, IDOK);
  cmdNextTip_ = make(hwnd_, "BUTTON", "&Next Tip", WS_TABSTOP | BS_PUSHBUTTON, 0, 4080, 600, 1215,
                     375, kNextTipId);
  RegisterDialogWindow(hwnd_);
  OpenTipWindow();
}

frmTip::~frmTip() {
  if (hwnd_ != nullptr) {
    UnregisterDialogWindow(hwnd_);
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  if (font_ != nullptr) DeleteObject(font_);
  if (white_ != nullptr) DeleteObject(white_);
}

void frmTip::Show() {
  if (hwnd_ == nullptr) return;
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
  SetFocus(cmdOK_);
}

void frmTip::BringToFront() {
  BringWindowForward(hwnd_);
}

void frmTip::OpenTipWindow() {
  RECT rect{};
  GetWindowRect(hwnd_, &rect);
  SetWindowPos(hwnd_, nullptr, 0, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Console& console = console_.console();
  console.Random.Randomize(SecondsSinceMidnight(console.Time().Now()));
  std::string path = console.ProgramFolder() + "\\" + "tips.txt";
  if (!LoadTips(path)) SetWindowTextA(lblTipText_, TipsNotFoundText().c_str());
}

bool frmTip::LoadTips(std::string& path) {
  if (path.empty()) return false;
  if (!ListingFindsFile(path)) return false;
  // Unlike a missing file, one that cannot be read used to end the program;
  // now it shows the same text as a missing one.
  if (!ReadTipLines(path, TipList)) return false;
  ShowRandomTip();
  return true;
}

void frmTip::ShowRandomTip() {
  const float r = console_.console().Random.Next();
  CurrentTip = TipPosition(r, TipList.size());
  DisplayCurrentTip();
}

void frmTip::DisplayCurrentTip() {
  if (TipList.empty()) return;
  // Before any draw there is no current tip to show.
  if (CurrentTip < 1 || static_cast<size_t>(CurrentTip) > TipList.size()) return;
  SetWindowTextA(lblTipText_, TipList[static_cast<size_t>(CurrentTip) - 1].c_str());
}

void frmTip::NextTip() { ShowRandomTip(); }

void frmTip::CloseTipWindow() {
  UnloadWindow(hwnd_);
  picture1_ = label1_ = lblTipText_ = cmdOK_ = cmdNextTip_ = nullptr;
}

LRESULT CALLBACK frmTip::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  frmTip* self = WindowOwner<frmTip>(hwnd, msg, lParam);
  if (self == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  if (msg == WM_NCCREATE) self->hwnd_ = hwnd;
  return Guarded([&] { return self->HandleMessage(msg, wParam, lParam); }, LRESULT{0});
}

LRESULT frmTip::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case DM_GETDEFID:
      return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      // OK is the default and the cancel button: Enter and Esc press it.
      if ((id == IDOK || id == IDCANCEL) && code == BN_CLICKED) {
        CloseTipWindow();
        return 0;
      }
      if (id == kNextTipId && code == BN_CLICKED) {
        NextTip();
        return 0;
      }
      break;
    }
    case WM_CLOSE:
      CloseTipWindow();
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK frmTip::PictureProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<frmTip*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_ERASEBKGND: {
      if (self == nullptr) break;
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, self->white_);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      DrawIconEx(dc, 0, 0, LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_INFORMATION)), 32, 32, 0,
                 nullptr, DI_NORMAL);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_CTLCOLORSTATIC:
      if (self == nullptr) break;
      SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(self->white_);
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace corvane::win
