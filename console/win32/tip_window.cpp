// The tip-of-the-day window.
#include "console/win32/tip_window.h"

#include "console/help.h"
#include "console/win32/form1.h"
#include "platform/datetime.h"
#include "platform/win32/window_kit.h"

namespace corvane::win {

namespace {

constexpr int kNextTipId = 101;

// A folder listing of the path finds a file: a normal one, not a folder,
// hidden or system file.
bool ListingFindsFile(const std::string& path) {
  bool any = false;
  ForEachFolderEntry(path, [&any](const WIN32_FIND_DATAA& entry) {
    any = (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
    return !any;
  });
  return any;
}

}  // namespace

frmTip::frmTip(Form1& console) : console_(console), white_(CreateSolidBrush(RGB(255, 255, 255))) {
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  Create({.className = "CorvaneTipWindow",
          .title = "Tip of the Day",
          .style = style,
          .exStyle = exStyle,
          .parent = console_.Handle(),
          .clientTwips = {5415, 2850},
          .place = WindowSpec::Place::ScreenLeftEdge});
  KeepAboveOwner(Handle());

  picture1_.Create({.className = "CorvaneTipPicture",
                    .style = WS_CHILD | WS_VISIBLE,
                    .exStyle = WS_EX_CLIENTEDGE,
                    .x = Px(120),
                    .y = Px(120),
                    .width = Px(3735),
                    .height = Px(2715),
                    .parent = Handle(),
                    .menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(100))},
                   [this](UINT msg, WPARAM wParam, LPARAM lParam) { return HandlePictureMessage(msg, wParam, lParam); });
  SendMessageA(picture1_.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(ProgramFonts().sansSerif825), FALSE);
  const DWORD child = WS_CHILD | WS_VISIBLE;
  // A tip is shown as written: no character of it is taken as a shortcut.
  MakeControls(picture1_.Handle(),
               {
                   {&label1_, "STATIC", "Did you know...", child | SS_LEFT, 0, 540, 180, 2655, 255, 102},
                   {&lblTipText_, "STATIC", "", child | SS_LEFT | SS_NOPREFIX, 0, 180, 840, 3255, 1635, 103},
               });
  MakeControls(Handle(), {
                             {&cmdOK_, "BUTTON", "OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 4080, 120, 1215,
                              375, IDOK},
                             {&cmdNextTip_, "BUTTON", "&Next Tip", child | WS_TABSTOP | BS_PUSHBUTTON, 0, 4080,
                              600, 1215, 375, kNextTipId},
                         });
  UseDialogKeys();
  OpenTipWindow();
}

frmTip::~frmTip() { Unload(); }

void frmTip::Show() {
  if (Handle() == nullptr) return;
  ShowWindow(Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(Handle());
  SetFocus(cmdOK_);
}

void frmTip::OpenTipWindow() {
  RECT rect{};
  GetWindowRect(Handle(), &rect);
  SetWindowPos(Handle(), nullptr, 0, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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

void frmTip::CloseTipWindow() { Unload(); }

void frmTip::OnUnloaded() { label1_ = lblTipText_ = cmdOK_ = cmdNextTip_ = nullptr; }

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
  return DefaultHandling(msg, wParam, lParam);
}

// The picture: white, the information icon at its corner, its labels on white.
std::optional<LRESULT> frmTip::HandlePictureMessage(UINT msg, WPARAM wParam, LPARAM) {
  const HWND picture = picture1_.Handle();
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(picture, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, white_.Get());
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(picture, &paint);
      DrawIconEx(dc, 0, 0, LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_INFORMATION)), 32, 32, 0, nullptr,
                 DI_NORMAL);
      EndPaint(picture, &paint);
      return 0;
    }
    case WM_CTLCOLORSTATIC:
      SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(white_.Get());
    default:
      return std::nullopt;
  }
}

}  // namespace corvane::win
