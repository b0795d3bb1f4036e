#include "console/win32/form1.h"

#include <commctrl.h>

#include <algorithm>

#include "console/theme.h"
#include "console/win32/form1_ids.h"
#include "console/win32/skin_catalogue.h"
#include "platform/runtime_error.h"
#include "console/help.h"
#include "console/win32/form2.h"
#include "console/win32/form3.h"
#include "console/win32/form5.h"
#include "console/win32/form6.h"
#include "console/win32/form7.h"
#include "scripteditor/win32/form4.h"
#include "console/win32/tip_window.h"
#include "console/win32/splash.h"
#include "platform/win32/events.h"
#include "platform/win32/runtime_win.h"
#include "platform/win32/window_kit.h"
#include "resources/resource_ids.h"
#include "skin/neoclass.h"
#include "platform/win32/error_barrier.h"

namespace corvane::win {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

// While work runs, appends reach the box ten times a second, or less often
// when an update itself is slow (so that updating takes at most a fifth of
// the time), but at least four times a second: each line costs the box the
// same however the lines are batched, and each update repaints it.
constexpr ULONGLONG kFlushEveryMs = 100;
constexpr ULONGLONG kFlushCostShare = 4;
constexpr ULONGLONG kFlushAtMostEveryMs = 250;
// The output box's scroll bar is a control of its own inside the box: under
// Wine redrawing a scroll bar costs about 9 ms, more than adding a batch of
// text costs, so while work runs the bar follows the text about once a second.
constexpr ULONGLONG kScrollEveryMs = 1000;
constexpr ULONGLONG kScrollCostShare = 24;

constexpr char kOldProcProperty[] = "CorvaneForm1";

constexpr UINT_PTR kWakeTimer = 1;

// What another program (a screen reader, an automation tool) reads an edit
// box with: the box must be up to date before it answers.
bool IsReadMessage(UINT msg) {
  switch (msg) {
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETOBJECT:
    case EM_GETLINE:
    case EM_GETLINECOUNT:
    case EM_LINELENGTH:
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR:
    case EM_GETSEL:
    case EM_GETHANDLE:
    case EM_GETFIRSTVISIBLELINE:
    case EM_POSFROMCHAR:
    case EM_CHARFROMPOS:
    case EM_GETTHUMB:
      return true;
    default:
      return false;
  }
}

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

std::string WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthA(hwnd);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(got < 0 ? 0 : got));
  return text;
}

Form1* FromWindow(HWND hwnd) {
  return reinterpret_cast<Form1*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

}  // namespace

Form1::Form1(std::string programFolder) {
  RegisterWindowClass(CORVANE_FORM1_CLASS, &Form1::WindowProc, CS_DBLCLKS, MAKEINTRESOURCEA(IDI_CORVANE));
  console_ = std::make_unique<Console>(*this, os_, clock_,
                                       programFolder.empty() ? ProgramFolder() : programFolder);

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  HMENU menu = CreateMenu();
  HMENU about = CreatePopupMenu();
  AppendMenuA(about, MF_STRING, IDM_ABT, "&About");
  HMENU help = CreatePopupMenu();
  AppendMenuA(help, MF_STRING, IDM_TIPOD, "&Tips");
  AppendMenuA(help, MF_STRING, IDM_OTHERHELP, "Other Help");
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(about), "&About");
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");

  RECT rect{0, 0, Px(7155), Px(2880)};
  AdjustWindowRectEx(&rect, style, TRUE, 0);
  hwnd_ = CreateWindowExA(WS_EX_CONTROLPARENT, CORVANE_FORM1_CLASS, "Corvane", style, CW_USEDEFAULT,
                          CW_USEDEFAULT, rect.right - rect.left, rect.bottom - rect.top, nullptr,
                          menu, Instance(), this);
  if (hwnd_ == nullptr) {
    throw RuntimeError(kErrInvalidCall, "Corvane", "The console window could not be created");
  }
  caption_ = "Corvane";
  skinPictures_ = std::make_unique<SkinPictures>(Instance());
  boxFont_ = CreateSansSerifFont(9.75);
  controlFont_ = CreateSansSerifFont(8.25);
  CreateControls();

  cclick.OnTimer = [this] { RunPostedCommand(); };
  Timerstart.OnTimer = [this] { console_->ApplyStartupSettings(); };
  Timerontop.OnTimer = [this] { console_->KeepConsoleOnTop(); };
  OnConfigButton = [this] { ShowConfigWindow(); };
  OnTipsButton = [this] { ShowTipOfTheDay(); };
  OnAboutMenu = [this] { ShowAboutWindow(); };
  OnTipsMenu = [this] { ShowTipOfTheDay(); };
  OnOtherHelpMenu = [this] { ShowOtherHelp(); };
  RegisterDialogWindow(hwnd_);
  loopHookId_ = AddLoopHook([this](LoopMoment moment, const MSG* message) { OnLoop(moment, message); });
}

Form1::~Form1() {
  RemoveLoopHook(loopHookId_);
  cclick.SetEnabled(false);
  Timerstart.SetEnabled(false);
  Timerontop.SetEnabled(false);
  Timer1.SetEnabled(false);
  form7_.reset();
  form4_.reset();
  splash_.reset();
  // The engine gives the window back its own procedure while it still exists.
  skinEngine_.reset();
  tipWindow_.reset();
  form2_.reset();
  form6_.reset();
  form5_.reset();
  form3_.reset();
  if (hwnd_ != nullptr) {
    UnregisterDialogWindow(hwnd_);
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    if (text1_ != nullptr && text1OldProc_ != nullptr) {
      SetWindowLongPtrA(text1_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(text1OldProc_));
    }
    DestroyWindow(hwnd_);
  }
  for (HBITMAP bitmap : digitBitmaps_) {
    if (bitmap != nullptr) DeleteObject(bitmap);
  }
  if (boxFont_ != nullptr) DeleteObject(boxFont_);
  if (largeFont_ != nullptr) DeleteObject(largeFont_);
  if (backBrush_ != nullptr) DeleteObject(backBrush_);
  if (controlFont_ != nullptr) DeleteObject(controlFont_);
  for (const TaggedColours& tagged : taggedColours_) DeleteObject(tagged.brush);
}

void Form1::CreateControls() {
  struct ControlPlan {
    HWND* target;
    const char* cls;
    const char* text;
    DWORD style;
    int left, top, width, height, id;
    bool boxFont;
  };
  const DWORD child = WS_CHILD | WS_VISIBLE;
  // Created in tab order: Tab moves through the controls in creation order.
  const ControlPlan plans[] = {
      {&text1_, "EDIT", "Text1", child | WS_TABSTOP | ES_AUTOHSCROLL, 0, 2040, 5415, 330,
       IDC_TEXT1, true},
      {&commands_[0], "BUTTON", "&Enter", child | WS_TABSTOP | BS_PUSHBUTTON, 5520, 2040, 1455,
       375, IDC_COMMAND1, false},
      {&text2_, "EDIT", "Text2\r\n",
       child | WS_TABSTOP | WS_CLIPCHILDREN | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL, 0, 360,
       6975, 1575, IDC_TEXT2, true},
      {&text3_, "EDIT", "Text3", WS_CHILD | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL, 3600,
       600, 1935, 765, IDC_TEXT3, false},
      {&label1_, "STATIC", "", child | SS_LEFT | SS_NOPREFIX, 120, 2400, 5295, 255, IDC_LABEL1,
       false},
      {&commands_[4], "BUTTON", "Execute Script", child | WS_TABSTOP | BS_PUSHBUTTON, 240, 0,
       1335, 375, IDC_COMMAND5, false},
      {&commands_[1], "BUTTON", "Script", child | WS_TABSTOP | BS_PUSHBUTTON, 1560, 0, 1335,
       375, IDC_COMMAND2, false},
      {&commands_[3], "BUTTON", "Save Log", child | WS_TABSTOP | BS_PUSHBUTTON, 2880, 0, 1335,
       375, IDC_COMMAND4, false},
      {&commands_[2], "BUTTON", "Tips", child | WS_TABSTOP | BS_PUSHBUTTON, 4200, 0, 1335, 375,
       IDC_COMMAND3, false},
      {&combo1_, "COMBOBOX", "", child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
       5520, 2400, 1455, 315, IDC_COMBO1, false},
      {&commands_[5], "BUTTON", "Config", child | WS_TABSTOP | BS_PUSHBUTTON, 5520, 0, 1215, 375,
       IDC_COMMAND6, false},
  };
  for (const ControlPlan& s : plans) {
    int height = Px(s.height);
    // A combo box's height includes its dropped list.
    if (s.target == &combo1_) height = Px(s.height) + 200;
    *s.target = CreateWindowExA(s.target == &text1_ || s.target == &text2_ ? WS_EX_CLIENTEDGE : 0,
                                s.cls, s.text, s.style, Px(s.left), Px(s.top), Px(s.width), height,
                                hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(s.id)),
                                Instance(), nullptr);
    SendMessageA(*s.target, WM_SETFONT, reinterpret_cast<WPARAM>(s.boxFont ? boxFont_ : controlFont_),
                 FALSE);
  }
  SetWindowTextA(combo1_, "Cmd Dropdown");
  // The transcript is never cut short.
  SendMessageA(text2_, EM_SETLIMITTEXT, 0, 0);
  SendMessageA(text3_, EM_SETLIMITTEXT, 0, 0);
  script_ = WindowText(text3_);

  for (int n = 1; n <= 9; ++n) {
    digitBitmaps_[n - 1] = static_cast<HBITMAP>(
        LoadImageA(Instance(), MAKEINTRESOURCEA(IDB_DIGIT1 + n - 1), IMAGE_BITMAP, 0, 0, 0));
    images_[n - 1] = CreateWindowExA(
        0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY, Px(120 + 480 * (n - 1)),
        Px(2640), Px(375), Px(375), hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_IMAGE1 + n - 1)), Instance(), nullptr);
    SendMessageA(images_[n - 1], STM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(digitBitmaps_[n - 1]));
  }

  outputScroll_ = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 0, 0,
                                  text2_, nullptr, Instance(), nullptr);
  SetPropA(text2_, kOldProcProperty, reinterpret_cast<HANDLE>(this));
  text2OldProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(text2_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Form1::Text2Proc)));
  PlaceOutputScroll();

  SetPropA(text1_, kOldProcProperty, reinterpret_cast<HANDLE>(this));
  text1OldProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(text1_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Form1::Text1Proc)));
}

HWND Form1::Command(int n) const { return commands_[n - 1]; }

void Form1::OnLoop(LoopMoment moment, const MSG* message) {
  switch (moment) {
    case LoopMoment::Idle:
      FlushScript();
      FlushInput();
      FlushOutput();
      SyncOutputScroll();
      return;
    case LoopMoment::AfterPass: {
      const ULONGLONG now = GetTickCount64();
      if (now - lastFlush_ >= flushEveryMs_) {
        FlushInput();
        FlushOutput();
      }
      if (now - lastScrollSync_ >= scrollEveryMs_) SyncOutputScroll();
      return;
    }
    case LoopMoment::BeforeDispatch: {
      // Keys and clicks must meet the controls as the console left them.
      const UINT msg = message->message;
      const bool input = (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) ||
                         (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
                         (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
      if (!input) return;
      FlushInput();
      if (message->hwnd == text2_) {
        FlushOutput();
        caretAtEnd_ = false;  // the user may move it
      }
      return;
    }
  }
}

bool Form1::HasPendingWork() const {
  return !pendingOutput_.empty() || inputToControl_ || scriptToControl_ || scrollStale_;
}

void Form1::ArmWake() {
  if (wakeArmed_ || hwnd_ == nullptr) return;
  wakeArmed_ = SetTimer(hwnd_, kWakeTimer, USER_TIMER_MINIMUM, nullptr) != 0;
}

void Form1::OnWake() {
  if (!InEventPass()) {
    // Nothing is running: everything goes to the controls now.
    FlushScript();
    FlushInput();
    FlushOutput();
    SyncOutputScroll();
  } else if (GetTickCount64() - lastFlush_ >= flushEveryMs_) {
    // Work runs (a modal box inside it, perhaps): keep to the batching.
    FlushInput();
    FlushOutput();
  }
  if (!HasPendingWork()) {
    KillTimer(hwnd_, kWakeTimer);
    wakeArmed_ = false;
  }
}

LRESULT CALLBACK Form1::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    auto* self = static_cast<Form1*>(create->lpCreateParams);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  }
  Form1* form = FromWindow(hwnd);
  if (form == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  return Guarded([&] { return form->HandleMessage(msg, wParam, lParam); }, LRESULT{0});
}

LRESULT Form1::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_KEYDOWN:
      HandleFormKeyDown(static_cast<int>(wParam));
      return 0;
    case WM_SETCURSOR:
      if (busy_) {
        SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
        return TRUE;
      }
      break;
    case WM_TIMER:
      if (wParam == kWakeTimer) {
        OnWake();
        return 0;
      }
      break;
    case WM_GETFONT:
      // The window's own font, as the skin draws its caption with it.
      return reinterpret_cast<LRESULT>(controlFont_);
    case WM_ERASEBKGND:
      if (backBrush_ != nullptr) {
        RECT client;
        GetClientRect(hwnd_, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, backBrush_);
        return 1;
      }
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
      if (HBRUSH brush = TaggedControlBrush(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam))) {
        return reinterpret_cast<LRESULT>(brush);
      }
      break;
    case WM_CLOSE:
      // Every way of closing the console: close box, system menu, skin.
      console_->CloseConsole();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (wParam) console_->CloseConsole();
      return 0;
    case WM_NCDESTROY:
      hwnd_ = nullptr;
      text1_ = text2_ = text3_ = label1_ = combo1_ = nullptr;
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

void Form1::OnCommand(int id, int code) {
  switch (id) {
    case IDC_TEXT1:
      if (code == EN_CHANGE && !writingInput_) {
        inputFromControl_ = true;
        inputToControl_ = false;
      }
      return;
    case IDC_COMMAND1:
      if (code == BN_CLICKED) ExecuteCommand();
      return;
    case IDC_COMMAND5:
      if (code == BN_CLICKED) PressExecuteScriptButton();
      return;
    case IDC_COMMAND2:
      if (code == BN_CLICKED) PressScriptButton();
      return;
    case IDC_COMMAND4:
      if (code == BN_CLICKED) PressSaveLogButton();
      return;
    case IDC_COMMAND3:
      if (code == BN_CLICKED) PressTipsButton();
      return;
    case IDC_COMMAND6:
      if (code == BN_CLICKED) PressConfigButton();
      return;
    case IDC_COMBO1:
      if (code == CBN_SELCHANGE) RunDropdownCommand();
      return;
    case IDM_ABT:
      if (OnAboutMenu) OnAboutMenu();
      return;
    case IDM_TIPOD:
      if (OnTipsMenu) OnTipsMenu();
      return;
    case IDM_OTHERHELP:
      if (OnOtherHelpMenu) OnOtherHelpMenu();
      return;
    default:
      if (id >= IDC_IMAGE1 && id < IDC_IMAGE1 + 9 && code == STN_CLICKED) {
        PressDigit(id - IDC_IMAGE1 + 1);
      }
      return;
  }
}

LRESULT CALLBACK Form1::Text2Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* form = reinterpret_cast<Form1*>(GetPropA(hwnd, kOldProcProperty));
  if (form == nullptr || form->text2OldProc_ == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  return Guarded([&] { return form->HandleOutputBoxMessage(hwnd, msg, wParam, lParam); }, LRESULT{0});
}

LRESULT Form1::HandleOutputBoxMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Form1* form = this;
  const WNDPROC old = text2OldProc_;
  switch (msg) {
    case WM_SIZE:
    case WM_SETFONT: {
      // The box lays its text out afresh; keep it clear of the bar.
      const LRESULT result = CallWindowProcA(old, hwnd, msg, wParam, lParam);
      form->PlaceOutputScroll();
      return result;
    }
    case WM_VSCROLL:
      if (lParam != 0 && reinterpret_cast<HWND>(lParam) == form->outputScroll_) {
        form->ScrollOutput(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_NCDESTROY:
      RemovePropA(hwnd, kOldProcProperty);
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
      form->outputScroll_ = nullptr;
      return CallWindowProcA(old, hwnd, msg, wParam, lParam);
    default:
      if (!form->pendingOutput_.empty() && IsReadMessage(msg)) form->FlushOutput();
      break;
  }
  return CallWindowProcA(old, hwnd, msg, wParam, lParam);
}

void Form1::PlaceOutputScroll() {
  if (text2_ == nullptr || outputScroll_ == nullptr) return;
  RECT client;
  GetClientRect(text2_, &client);
  const int width = std::min<int>(GetSystemMetrics(SM_CXVSCROLL), client.right);
  MoveWindow(outputScroll_, client.right - width, 0, width, client.bottom, TRUE);
  RECT text = client;
  text.right -= width;
  SendMessageA(text2_, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&text));

  // Lines that fit, for the bar's page.
  const auto font = reinterpret_cast<HFONT>(SendMessageA(text2_, WM_GETFONT, 0, 0));
  HDC dc = GetDC(text2_);
  HGDIOBJ previous = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(text2_, dc);
  outputLineHeight_ = std::max<int>(1, metrics.tmHeight);
  SyncOutputScroll();
}

void Form1::SyncOutputScroll() {
  if (text2_ == nullptr || outputScroll_ == nullptr) return;
  scrollStale_ = false;
  const ULONGLONG start = GetTickCount64();
  lastScrollSync_ = start;
  RECT text{};
  SendMessageA(text2_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  const int page = std::max<int>(1, (text.bottom - text.top) / outputLineHeight_);
  const int lines = static_cast<int>(SendMessageA(text2_, EM_GETLINECOUNT, 0, 0));
  const int first = static_cast<int>(SendMessageA(text2_, EM_GETFIRSTVISIBLELINE, 0, 0));
  if (page == scrollShown_[0] && lines == scrollShown_[1] && first == scrollShown_[2]) return;
  scrollShown_ = {page, lines, first};
  SCROLLINFO info{sizeof info, SIF_ALL | SIF_DISABLENOSCROLL, 0, std::max(0, lines - 1),
                  static_cast<UINT>(page), first, 0};
  SetScrollInfo(outputScroll_, SB_CTL, &info, TRUE);
  lastScrollSync_ = GetTickCount64();
  scrollEveryMs_ = std::max(kScrollEveryMs, kScrollCostShare * (lastScrollSync_ - start));
}

void Form1::ScrollOutput(int request) {
  if (text2_ == nullptr || outputScroll_ == nullptr) return;
  FlushOutput();
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(outputScroll_, SB_CTL, &info);
  const int first = static_cast<int>(SendMessageA(text2_, EM_GETFIRSTVISIBLELINE, 0, 0));
  const int page = std::max<int>(1, static_cast<int>(info.nPage));
  int target = first;
  switch (request) {
    case SB_LINEUP: target = first - 1; break;
    case SB_LINEDOWN: target = first + 1; break;
    case SB_PAGEUP: target = first - page; break;
    case SB_PAGEDOWN: target = first + page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: target = info.nTrackPos; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = info.nMax; break;
    default: return;
  }
  if (target != first) SendMessageA(text2_, EM_LINESCROLL, 0, target - first);
  caretAtEnd_ = false;
  SyncOutputScroll();
}

LRESULT CALLBACK Form1::Text1Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* form = reinterpret_cast<Form1*>(GetPropA(hwnd, kOldProcProperty));
  if (form == nullptr || form->text1OldProc_ == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  return Guarded([&] { return form->HandleInputLineMessage(hwnd, msg, wParam, lParam); }, LRESULT{0});
}

LRESULT Form1::HandleInputLineMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Form1* form = this;
  const WNDPROC old = text1OldProc_;
  switch (msg) {
    case WM_GETDLGCODE: {
      // Enter and Esc belong to the input line, not to the dialog keys.
      LRESULT code = CallWindowProcA(old, hwnd, msg, wParam, lParam);
      const MSG* m = reinterpret_cast<const MSG*>(lParam);
      if (m != nullptr && (m->message == WM_KEYDOWN || m->message == WM_CHAR) &&
          (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE)) {
        code |= DLGC_WANTMESSAGE;
      }
      return code;
    }
    case WM_SETFOCUS:
      form->text1Focused_ = true;
      return CallWindowProcA(old, hwnd, msg, wParam, lParam);
    case WM_KILLFOCUS:
      form->text1Focused_ = false;
      return CallWindowProcA(old, hwnd, msg, wParam, lParam);
    case WM_CHAR: {
      int key = static_cast<int>(wParam);
      form->HandleCommandKeyPress(key);
      if (key == 0) return 0;
      return CallWindowProcA(old, hwnd, msg, static_cast<WPARAM>(key), lParam);
    }
    case WM_NCDESTROY:
      RemovePropA(hwnd, kOldProcProperty);
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
      return CallWindowProcA(old, hwnd, msg, wParam, lParam);
    default:
      if (form->inputToControl_ && IsReadMessage(msg)) form->FlushInput();
      return CallWindowProcA(old, hwnd, msg, wParam, lParam);
  }
}

// ---- input paths

void Form1::HandleCommandKeyPress(int& keyAscii) {
  if (keyAscii == 13) {
    SendTabKeystroke();
    keyAscii = 0;
    ExecuteCommand();
    MoveOutputCaretToEnd();
    ProcessPendingEvents();
    FocusInput();
    MoveOutputCaretToEnd();
  }
  if (keyAscii == 27) {
    SendTabKeystroke();
    keyAscii = 0;
    Interp().ConsoleActive = false;
    FocusInput();
  }
  if (keyAscii == 96) {
    SendTabKeystroke();
    keyAscii = 0;
    Interp().ConsoleActive = true;
    FocusInput();
  }
  MoveOutputCaretToEnd();
}

void Form1::RunDropdownCommand() {
  const LRESULT index = SendMessageA(combo1_, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return;
  const LRESULT length = SendMessageA(combo1_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR) return;
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(combo1_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  SetInputText(text);
  ExecuteCommand();
  FocusInput();
}

void Form1::PressExecuteScriptButton() {
  SetInputText("execscript");
  ExecuteCommand();
}

void Form1::PressScriptButton() {
  SetInputText("script");
  ExecuteCommand();
}

void Form1::PressSaveLogButton() {
  SetInputText("savlog");
  ExecuteCommand();
}

void Form1::PressTipsButton() {
  if (OnTipsButton) OnTipsButton();
}

void Form1::PressConfigButton() {
  if (OnConfigButton) OnConfigButton();
}

void Form1::PressDigit(int digit) {
  SetInputText(std::string(1, static_cast<char>('0' + digit)));
  ExecuteCommand();
}

void Form1::HandleFormKeyDown(int keyCode) {
  if (keyCode == 28) ExecuteCommand();
}

void Form1::RunPostedCommand() {
  ExecuteCommand();
  cclick.SetEnabled(false);
}

void Form1::PostCommand(const std::string& line) {
  SetInputText(line);
  cclick.SetEnabled(true);
}

// ---- the window as the interpreter sees it

std::string Form1::InputText() {
  if (inputFromControl_ && text1_ != nullptr) {
    input_ = WindowText(text1_);
    inputFromControl_ = false;
  }
  return input_;
}

void Form1::SetInputText(std::string_view text) {
  if (text1_ == nullptr) throw RuntimeError(kErrInvalidCall, "Corvane", "The console window is closed");
  // The line as the input line itself would hold it: up to a NUL.
  input_ = text.substr(0, text.find('\0'));
  inputFromControl_ = false;
  inputToControl_ = true;
  ArmWake();
}

void Form1::FlushInput() {
  if (!inputToControl_ || text1_ == nullptr) return;
  inputToControl_ = false;
  writingInput_ = true;
  SetWindowTextA(text1_, input_.c_str());
  writingInput_ = false;
}

void Form1::FocusInput() {
  if (text1_ == nullptr || !IsWindowVisible(text1_) || !IsWindowEnabled(text1_) ||
      !IsWindowEnabled(hwnd_)) {
    throw RuntimeError(kErrInvalidCall, "Corvane", "Invalid procedure call or argument");
  }
  if (!text1Focused_) SetFocus(text1_);
}

void Form1::AppendOutput(std::string_view text) {
  pendingOutput_.append(text);
  if (GetTickCount64() - lastFlush_ >= flushEveryMs_) {
    FlushOutput();
  } else {
    ArmWake();
  }
}

void Form1::FlushOutput() {
  // The box's own answers to our questions below come back through here.
  if (flushingOutput_) return;
  const ULONGLONG start = GetTickCount64();
  lastFlush_ = start;
  if (pendingOutput_.empty() || text2_ == nullptr) return;
  flushingOutput_ = true;
  std::string batch;
  batch.swap(pendingOutput_);
  // The box holds no NUL: the bytes on either side of one still arrive.
  if (batch.find('\0') != std::string::npos) std::erase(batch, '\0');
  const LRESULT length = SendMessageA(text2_, WM_GETTEXTLENGTH, 0, 0);
  SendMessageA(text2_, EM_SETSEL, static_cast<WPARAM>(length), length);
  SendMessageA(text2_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(batch.c_str()));
  SendMessageA(text2_, EM_SCROLLCARET, 0, 0);
  flushingOutput_ = false;
  caretAtEnd_ = true;
  scrollStale_ = true;
  ArmWake();
  lastFlush_ = GetTickCount64();
  flushEveryMs_ =
      std::clamp(kFlushCostShare * (lastFlush_ - start), kFlushEveryMs, kFlushAtMostEveryMs);
}

std::string Form1::OutputText() {
  FlushOutput();
  return text2_ ? WindowText(text2_) : std::string();
}

void Form1::SetOutputText(std::string_view text) {
  pendingOutput_.clear();
  caretAtEnd_ = false;
  if (text2_ == nullptr) return;
  std::string whole(text);
  std::erase(whole, '\0');
  SetWindowTextA(text2_, whole.c_str());
  scrollStale_ = true;
  ArmWake();
}

void Form1::MoveOutputCaretToEnd() {
  // A flush leaves the caret at the end anyway.
  if (caretAtEnd_ || !pendingOutput_.empty() || text2_ == nullptr) return;
  const LRESULT length = SendMessageA(text2_, WM_GETTEXTLENGTH, 0, 0);
  SendMessageA(text2_, EM_SETSEL, static_cast<WPARAM>(length), length);
  SendMessageA(text2_, EM_SCROLLCARET, 0, 0);
  caretAtEnd_ = true;
}

void Form1::SetStatusText(std::string_view text) {
  if (label1_ == nullptr || text == status_) return;
  status_ = text;
  SetWindowTextA(label1_, status_.c_str());
}

void Form1::SetCaption(std::string_view text) {
  if (hwnd_ == nullptr || text == caption_) return;
  caption_ = text;
  SetWindowTextA(hwnd_, caption_.c_str());
}

void Form1::ProcessPendingEvents() { corvane::win::ProcessPendingEvents(); }

// ---- the window as the console's start-up and settings drive it

void Form1::CentreOnScreen() {
  RECT rect;
  GetWindowRect(hwnd_, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  SetWindowPos(hwnd_, nullptr, GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2,
               GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form1::ShowConsole() {
  if (hwnd_ == nullptr) return;
  const bool wasVisible = IsWindowVisible(hwnd_) != FALSE;
  ShowWindow(hwnd_, SW_SHOW);
  if (!wasVisible) {
    SetForegroundWindow(hwnd_);
    if (GetFocus() == nullptr || GetAncestor(GetFocus(), GA_ROOT) != hwnd_) SetFocus(text1_);
  }
}

void Form1::HideConsole() {
  if (hwnd_ != nullptr) ShowWindow(hwnd_, SW_HIDE);
}

void Form1::ShowSplash() {
  if (!splash_) splash_ = std::make_unique<Splash>(*this);
  splash_->Show();
}

void Form1::UnloadSplash() { splash_.reset(); }

void Form1::AddDropdownEntries(const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    SendMessageA(combo1_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  }
}

bool Form1::TranslucentForm(std::uint8_t level) {
  // The extended style becomes layered alone, as the console always did.
  SetWindowLongA(hwnd_, GWL_EXSTYLE, WS_EX_LAYERED);
  SetLastError(0);
  SetLayeredWindowAttributes(hwnd_, 0, level, LWA_ALPHA);
  return GetLastError() == 0;
}

void Form1::SetStartTimer(bool enabled) { Timerstart.SetEnabled(enabled); }

void Form1::SetOnTopTimer(bool enabled) { Timerontop.SetEnabled(enabled); }

void Form1::RaiseAboveForeground() {
  if (hwnd_ == GetForegroundWindow()) return;
  SetWindowPos(GetForegroundWindow(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
}

void Form1::EndProgram() {
  if (OnEndProgram) {
    auto end = OnEndProgram;
    end();
    return;
  }
  // At once: no further event of any window runs.
  ExitProcess(0);
}

void Form1::SetBackColor(std::uint32_t colour) {
  if (backBrush_ != nullptr) DeleteObject(backBrush_);
  backBrush_ = nullptr;
  if (colour & kSystemColourFlag) {
    backBrush_ = CreateSolidBrush(GetSysColor(static_cast<int>(colour & 0xFF)));
  } else {
    backBrush_ = CreateSolidBrush(static_cast<COLORREF>(colour & 0xFFFFFF));
  }
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Form1::FormDefMode() {
  if (largeFont_ == nullptr) largeFont_ = CreateSansSerifFont(18, true);
  const auto size = [](HWND hwnd, int widthTwips, int heightTwips) {
    SetWindowPos(hwnd, nullptr, 0, 0, Px(widthTwips), Px(heightTwips),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  size(hwnd_, 7065, 3045);
  size(text2_, 6975, 1575);
  size(text1_, 5415, 645);
  SendMessageA(text1_, WM_SETFONT, reinterpret_cast<WPARAM>(largeFont_), TRUE);
  SendMessageA(text2_, WM_SETFONT, reinterpret_cast<WPARAM>(largeFont_), TRUE);
  SetWindowPos(commands_[0], nullptr, Px(5520), Px(1680), Px(1455), Px(615),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string Form1::ScriptText() { return text3_ ? script_ : std::string(); }

void Form1::SetScriptText(std::string_view text) {
  if (text3_ == nullptr) return;
  script_ = text;
  scriptToControl_ = true;
  ArmWake();
}

void Form1::FlushScript() {
  if (!scriptToControl_ || text3_ == nullptr) return;
  scriptToControl_ = false;
  SetWindowTextA(text3_, script_.c_str());
}

void Form1::SetBusyPointer(bool busy) {
  busy_ = busy;
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(busy ? IDC_WAIT : IDC_ARROW)));
}

void Form1::FocusOutput() {
  if (text2_ == nullptr || !IsWindowVisible(text2_) || !IsWindowEnabled(text2_) ||
      !IsWindowEnabled(hwnd_)) {
    throw RuntimeError(kErrInvalidCall, "Corvane", "Invalid procedure call or argument");
  }
  SetFocus(text2_);
}

void Form1::ShowConfigWindow() {
  if (form7_ && form7_->Handle() != nullptr) {
    form7_->BringToFront();
    return;
  }
  form7_ = std::make_unique<Form7>(*this);
  form7_->Show();
}

void Form1::ShowScriptEditor() {
  if (!form4_ || form4_->Handle() == nullptr) form4_ = std::make_unique<Form4>(*this);
  form4_->Show();
}

// ---- skins

void Form1::CreateSkinEngine() { skinEngine_ = std::make_shared<skin::cNeoClass>(); }

void Form1::Set_Skin(std::int16_t iStyle) {
  // Each step that fails is passed over and the next one runs.
  const auto step = [](auto&& action) {
    try {
      action();
    } catch (...) {
    }
  };
  // The old engine goes first: its end gives the window back its own
  // procedure and deletes what it drew with.
  step([&] { skinEngine_.reset(); });
  step([&] { skinEngine_ = std::make_shared<skin::cNeoClass>(); });
  step([&] {
    if (skinEngine_) ConfigureSkin(*skinEngine_, *skinPictures_, iStyle);
  });
  step([&] {
    if (skinEngine_ && hwnd_ != nullptr) skinEngine_->Attach(Describe());
  });
  step([&] { ApplySkinColors(iStyle); });
  step([&] {
    if (hwnd_ == nullptr) return;
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
  });
}

skin::SkinnedForm Form1::Describe() const {
  using skin::ControlKind;
  skin::SkinnedForm form{hwnd_, "Form1", {}};
  const auto add = [&form](ControlKind kind, const char* name, HWND handle) {
    form.controls.push_back(skin::FormControl{kind, name, std::nullopt, std::string(), handle});
  };
  add(ControlKind::CommandButton, "Command5", commands_[4]);
  add(ControlKind::CommandButton, "Command2", commands_[1]);
  add(ControlKind::CommandButton, "Command4", commands_[3]);
  add(ControlKind::CommandButton, "Command3", commands_[2]);
  add(ControlKind::CommandButton, "Command6", commands_[5]);
  add(ControlKind::TextBox, "Text2", text2_);
  add(ControlKind::TextBox, "Text3", text3_);
  add(ControlKind::TextBox, "Text1", text1_);
  add(ControlKind::CommandButton, "Command1", commands_[0]);
  add(ControlKind::ComboBox, "Combo1", combo1_);
  add(ControlKind::Label, "Label1", nullptr);
  static const char* const kImages[] = {"Image1", "Image2", "Image3", "Image4", "Image5",
                                        "Image6", "Image7", "Image8", "Image9"};
  for (const char* image : kImages) add(ControlKind::Image, image, nullptr);
  for (const char* timer : {"cclick", "Timerstart", "Timerontop", "Timer1"}) add(ControlKind::Timer, timer, nullptr);
  add(ControlKind::Other, "CommonDialog1", nullptr);
  for (const char* menu : {"About", "abt", "hulpizzle", "tipod", "otherhelp"}) add(ControlKind::Menu, menu, nullptr);
  return form;
}

void Form1::ApplySkinColors(std::int16_t iStyle) {
  const SkinColours colours = SkinColoursFor(iStyle);
  for (const skin::FormControl& control : Describe().controls) {
    std::uint32_t back = 0;
    if (control.tag == "xb") {
      back = colours.backXb;
    } else if (control.tag == "xa") {
      back = colours.backXa;
    } else {
      continue;
    }
    // Only controls with a window of their own take colours.
    if (control.handle == nullptr) continue;
    auto found = std::find_if(taggedColours_.begin(), taggedColours_.end(),
                              [&](const TaggedColours& t) { return t.control == control.handle; });
    if (found == taggedColours_.end()) {
      taggedColours_.push_back(TaggedColours{control.handle, 0, 0, nullptr});
      found = taggedColours_.end() - 1;
    }
    if (found->brush != nullptr) DeleteObject(found->brush);
    found->text = colours.text;
    found->back = back;
    found->brush = CreateSolidBrush(back);
    InvalidateRect(control.handle, nullptr, TRUE);
  }
}

HBRUSH Form1::TaggedControlBrush(HWND control, HDC dc) {
  for (const TaggedColours& tagged : taggedColours_) {
    if (tagged.control != control) continue;
    SetTextColor(dc, tagged.text);
    SetBkColor(dc, tagged.back);
    return tagged.brush;
  }
  return nullptr;
}

// ---- the small windows

void Form1::ShowAboutWindow() {
  if (form2_ && form2_->Handle() != nullptr) {
    form2_->BringToFront();
    return;
  }
  form2_ = std::make_unique<Form2>(*this);
  form2_->Show();
}

void Form1::ShowTipOfTheDay() {
  if (tipWindow_ && tipWindow_->Handle() != nullptr) {
    tipWindow_->BringToFront();
    return;
  }
  tipWindow_ = std::make_unique<frmTip>(*this);
  tipWindow_->Show();
}

void Form1::ShowOtherHelp() { ShowMessageBox(hwnd_, OtherHelpText(), "Corvane"); }

Form5& Form1::LoadStartupOptions() {
  if (!form5_ || form5_->Handle() == nullptr) form5_ = std::make_unique<Form5>(*this);
  return *form5_;
}

void Form1::ShowStartupOptions() { LoadStartupOptions().Show(); }

void Form1::ShowStartupScriptChooser() {
  if (!form6_ || form6_->Handle() == nullptr) form6_ = std::make_unique<Form6>(*this);
  form6_->Show();
}

void Form1::CaptureScreen() {
  if (!form3_ || form3_->Handle() == nullptr) form3_ = std::make_unique<Form3>(*this);
  form3_->ClearPicture();
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  StretchBlt(form3_->PictureDC(), 0, 0, form3_->ScaleWidth(), form3_->ScaleHeight(), screen, 0, 0,
             screenWidth, screenHeight, SRCCOPY);
  ReleaseDC(nullptr, screen);
  form3_->Show();
}

}  // namespace corvane::win
