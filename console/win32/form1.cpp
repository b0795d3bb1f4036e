// The console window and its controls: made, laid out and routed here, with
// the console's view of them and the small windows the console opens.
#include "console/win32/form1.h"

#include <commctrl.h>

#include "console/help.h"
#include "console/win32/form1_ids.h"
#include "console/win32/form2.h"
#include "console/win32/form3.h"
#include "console/win32/form5.h"
#include "console/win32/form6.h"
#include "console/win32/form7.h"
#include "console/win32/skin_catalogue.h"
#include "console/win32/splash.h"
#include "console/win32/tip_window.h"
#include "platform/runtime_error.h"
#include "platform/win32/runtime_win.h"
#include "platform/win32/window_kit.h"
#include "resources/resource_ids.h"
#include "scripteditor/win32/form4.h"
#include "skin/neoclass.h"
#include "skin/pending_events.h"

namespace corvane::win {

namespace {

HMENU MakeMenu() {
  HMENU menu = CreateMenu();
  HMENU about = CreatePopupMenu();
  AppendMenuA(about, MF_STRING, IDM_ABT, "&About");
  HMENU help = CreatePopupMenu();
  AppendMenuA(help, MF_STRING, IDM_TIPOD, "&Tips");
  AppendMenuA(help, MF_STRING, IDM_OTHERHELP, "Other Help");
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(about), "&About");
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
  return menu;
}

// Shared by the focus calls when their box cannot take focus. It raises the invalid-call error
// code with the console's name as the source.
[[noreturn]] void FailInvalidCall() {
  throw RuntimeError(kErrInvalidCall, "Corvane", "Invalid procedure call or argument");
}

}  // namespace

// The console is made before the window exists. os_ and clock_ are declared before console_ and so
// are already built when it takes them. An empty folder falls back to the program's own folder.
Form1::Form1(std::string programFolder) {
  console_ = std::make_unique<Console>(*this, os_, clock_,
                                       programFolder.empty() ? ProgramFolder() : programFolder);

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  HMENU menu = MakeMenu();
  Create({.className = CORVANE_FORM1_CLASS,
          .title = "Corvane",
          .style = style,
          .exStyle = WS_EX_CONTROLPARENT,
          .menu = menu,
          .classStyle = CS_DBLCLKS,
          .icon = MAKEINTRESOURCEA(IDI_CORVANE),
          .clientTwips = {7155, 2880}});
  caption_ = "Corvane";
  // Loaded from this module's resources and kept for the life of the form, since Pictures() hands
  // it out by reference.
  skinPictures_ = std::make_unique<SkinPictures>(GetModuleHandleA(nullptr));
  CreateControls();

  // cclick runs a command posted by another window. Timerstart applies the start-up settings after
  // its 1110 interval. Timerontop keeps the console above other windows every 1000.
  cclick.OnTimer = [this] { RunPostedCommand(); };
  Timerstart.OnTimer = [this] { console_->ApplyStartupSettings(); };
  Timerontop.OnTimer = [this] { console_->KeepConsoleOnTop(); };
  UseDialogKeys();
  // A drag by the skinned caption keeps the program's own loop running.
  skin::SetPendingEventsRunner(&corvane::win::ProcessPendingEvents);
  // The id is kept so the destructor can remove this hook before the members OnLoop touches are
  // destroyed.
  loopHookId_ = AddLoopHook([this](LoopMoment moment, const MSG* message) { OnLoop(moment, message); });
}

Form1::~Form1() {
  // The hook goes first and the timers are stopped next, so no loop callback or timer lambda
  // reaches a half-destroyed form.
  RemoveLoopHook(loopHookId_);
  for (Timer* timer : {&cclick, &Timerstart, &Timerontop, &Timer1}) timer->SetEnabled(false);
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
  // Runs last, after every owned window is gone. OnUnloaded then nulls the control handles.
  Unload();
}

void Form1::CreateControls() {
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const HFONT box = ProgramFonts().sansSerif975;
  HWND text1 = nullptr;
  HWND text2 = nullptr;
  // Made in tab order: Tab moves through the controls in this order.
  MakeControls(Handle(),
               {
                   {&text1, "EDIT", "Text1", child | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 0, 2040, 5415,
                    330, IDC_TEXT1, box},
                   {&commands_[0], "BUTTON", "&Enter", child | WS_TABSTOP | BS_PUSHBUTTON, 0, 5520, 2040, 1455, 375,
                    IDC_COMMAND1},
                   {&text2, "EDIT", "Text2\r\n",
                    child | WS_TABSTOP | WS_CLIPCHILDREN | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL,
                    WS_EX_CLIENTEDGE, 0, 360, 6975, 1575, IDC_TEXT2, box},
                   {&text3_, "EDIT", "Text3", WS_CHILD | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL, 0, 3600, 600,
                    1935, 765, IDC_TEXT3},
                   {&label1_, "STATIC", "", child | SS_LEFT | SS_NOPREFIX, 0, 120, 2400, 5295, 255, IDC_LABEL1},
                   {&commands_[4], "BUTTON", "Execute Script", child | WS_TABSTOP | BS_PUSHBUTTON, 0, 240, 0, 1335,
                    375, IDC_COMMAND5},
                   {&commands_[1], "BUTTON", "Script", child | WS_TABSTOP | BS_PUSHBUTTON, 0, 1560, 0, 1335, 375,
                    IDC_COMMAND2},
                   {&commands_[3], "BUTTON", "Save Log", child | WS_TABSTOP | BS_PUSHBUTTON, 0, 2880, 0, 1335, 375,
                    IDC_COMMAND4},
                   {&commands_[2], "BUTTON", "Tips", child | WS_TABSTOP | BS_PUSHBUTTON, 0, 4200, 0, 1335, 375,
                    IDC_COMMAND3},
                   {&combo1_, "COMBOBOX", "", child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0,
                    5520, 2400, 1455, 315, IDC_COMBO1},
                   {&commands_[5], "BUTTON", "Config", child | WS_TABSTOP | BS_PUSHBUTTON, 0, 5520, 0, 1215, 375,
                    IDC_COMMAND6},
               });
  SetWindowTextA(combo1_, "Cmd Dropdown");
  // A limit of 0 lifts the edit box's default text limit, so long scripts fit.
  SendMessageA(text3_, EM_SETLIMITTEXT, 0, 0);
  // script_ starts as the box's own text, so ScriptText matches the control before the console
  // writes anything.
  script_ = WindowText(text3_);

  // Lays the nine digit images in a row 480 twips apart: digit 1 sits at x 120 and digit 9 at x
  // 3960, each with id IDC_IMAGE1 + n - 1. digitBitmaps_ keeps each bitmap alive while its control
  // shows it.
  for (int n = 1; n <= 9; ++n) {
    digitBitmaps_[n - 1].Reset(static_cast<HBITMAP>(LoadImageA(
        GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_DIGIT1 + n - 1), IMAGE_BITMAP, 0, 0, 0)));
    MakeControls(Handle(), {{&images_[n - 1], "STATIC", "", child | SS_BITMAP | SS_NOTIFY, 0,
                             120 + 480 * (n - 1), 2640, 375, 375, IDC_IMAGE1 + n - 1}});
    SendMessageA(images_[n - 1], STM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(digitBitmaps_[n - 1].Get()));
  }

  // The output box calls BringCompanions before it writes, so the input line and the script box
  // reach their controls first. An edit in the input line arms the output box's wake.
  output_.Attach(text2, [this](OutputBox::Bring bring) { return BringCompanions(bring); });
  input_.Attach(
      text1, [this](int& keyAscii) { HandleCommandKeyPress(keyAscii); }, [this] { output_.ArmWake(); });
}

// ---- keeping the controls up to date

bool Form1::BringCompanions(OutputBox::Bring bring) {
  // Everything flushes the script and the input, Some flushes only the input, and Nothing flushes
  // neither. The result tells whether either still waits; for example, Nothing with a script
  // pending returns true.
  if (bring == OutputBox::Bring::Everything) FlushScript();
  if (bring != OutputBox::Bring::Nothing) FlushInput();
  return input_.HasPending() || scriptToControl_;
}

bool Form1::HasPendingWork() const {
  // The bar's lag behind the box is the box's own business.
  return output_.HasPending() || input_.HasPending() || scriptToControl_;
}

void Form1::OnLoop(LoopMoment moment, const MSG* message) {
  switch (moment) {
    case LoopMoment::Idle:
      // When idle, everything is flushed in order, script, input, output, and the scroll bar is
      // synced last.
      FlushScript();
      FlushInput();
      output_.Flush();
      output_.SyncScrollBar();
      return;
    case LoopMoment::AfterPass:
      // Between passes the input and output are flushed only when the output box says a flush is
      // due. The input goes first so the line is current before the output text lands.
      if (output_.FlushDue()) {
        FlushInput();
        output_.Flush();
      }
      output_.SyncScrollBarIfDue();
      return;
    case LoopMoment::BeforeDispatch: {
      // Keys and clicks must meet the controls as the console left them.
      const UINT msg = message->message;
      // The ranges are key messages, client mouse messages, and non-client mouse messages from
      // move through middle-button double-click.
      const bool input = (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) ||
                         (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
                         (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
      if (!input) return;
      FlushInput();
      // Only a message aimed at the output box itself needs the box readied for the user.
      if (message->hwnd == output_.Handle()) output_.BeforeUserInput();
      return;
    }
  }
}

// ---- messages

LRESULT Form1::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      // LOWORD is the control or menu id and HIWORD is the notification code. For a menu item the
      // code is 0.
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_KEYDOWN:
      HandleFormKeyDown(static_cast<int>(wParam));
      return 0;
    case WM_SETCURSOR:
      // busy_ is set by SetBusyPointer. Returning TRUE stops the default handling from putting the
      // arrow back as the mouse moves.
      if (busy_) {
        SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
        return TRUE;
      }
      break;
    case WM_GETFONT:
      // The window's own font, as the skin draws its caption with it.
      return reinterpret_cast<LRESULT>(ProgramFonts().sansSerif825);
    case WM_ERASEBKGND:
      // With no brush set, the default handling erases the background.
      if (backBrush_) {
        RECT client;
        GetClientRect(Handle(), &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, backBrush_.Get());
        return 1;
      }
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
      // A null brush means the control is not tagged, so it keeps its default colours.
      if (HBRUSH brush = TaggedControlBrush(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam))) {
        return reinterpret_cast<LRESULT>(brush);
      }
      break;
    case WM_CLOSE:
      // Every way of closing the console: close box, system menu, skin.
      console_->CloseConsole();
      return 0;
    case WM_QUERYENDSESSION:
      // The console always agrees to end the session.
      return TRUE;
    case WM_ENDSESSION:
      // A nonzero wParam means the session really is ending, not that the end was cancelled.
      if (wParam) console_->CloseConsole();
      return 0;
    default:
      break;
  }
  return DefaultHandling(msg, wParam, lParam);
}

void Form1::OnUnloaded() {
  // After unload these handles read as null, so SetStatusText returns early and ScriptText gives
  // an empty string.
  text3_ = label1_ = combo1_ = nullptr;
  commands_.fill(nullptr);
  images_.fill(nullptr);
}

void Form1::OnCommand(int id, int code) {
  const bool clicked = code == BN_CLICKED;
  switch (id) {
    case IDC_TEXT1:
      if (code == EN_CHANGE) input_.ControlChanged();
      return;
    case IDC_COMMAND1:
      if (clicked) ExecuteCommand();
      return;
    case IDC_COMMAND5:
      if (clicked) PressExecuteScriptButton();
      return;
    case IDC_COMMAND2:
      if (clicked) PressScriptButton();
      return;
    case IDC_COMMAND4:
      if (clicked) PressSaveLogButton();
      return;
    case IDC_COMMAND3:
      if (clicked) PressTipsButton();
      return;
    case IDC_COMMAND6:
      if (clicked) PressConfigButton();
      return;
    case IDC_COMBO1:
      if (code == CBN_SELCHANGE) RunDropdownCommand();
      return;
    case IDM_ABT:
      ShowAboutWindow();
      return;
    case IDM_TIPOD:
      ShowTipOfTheDay();
      return;
    case IDM_OTHERHELP:
      ShowOtherHelp();
      return;
    default:
      // Nine image ids map to digits 1 to 9; 1023 gives 3. STN_CLICKED arrives only because the
      // images were made with SS_NOTIFY.
      if (id >= IDC_IMAGE1 && id < IDC_IMAGE1 + 9 && code == STN_CLICKED) PressDigit(id - IDC_IMAGE1 + 1);
      return;
  }
}

// ---- the window as the interpreter sees it

std::string Form1::InputText() { return input_.Text(); }

void Form1::SetInputText(std::string_view text) {
  // Writing to the input line after the window is gone is an error, while reading it is not
  // checked here.
  if (input_.Handle() == nullptr) throw RuntimeError(kErrInvalidCall, "Corvane", "The console window is closed");
  input_.SetText(text);
}

void Form1::FocusInput() {
  const HWND text1 = input_.Handle();
  // Focus is refused unless the input line exists, is visible and enabled, and the form itself is
  // enabled.
  if (text1 == nullptr || !IsWindowVisible(text1) || !IsWindowEnabled(text1) || !IsWindowEnabled(Handle())) {
    FailInvalidCall();
  }
  if (!input_.Focused()) SetFocus(text1);
}

void Form1::AppendOutput(std::string_view text) { output_.Append(text); }

std::string Form1::OutputText() { return output_.Text(); }

void Form1::SetOutputText(std::string_view text) { output_.SetText(text); }

void Form1::MoveOutputCaretToEnd() { output_.MoveCaretToEnd(); }

void Form1::SetStatusText(std::string_view text) {
  // A repeat of the same text makes no window call; status_ holds what the label last showed.
  if (label1_ == nullptr || text == status_) return;
  status_ = text;
  SetWindowTextA(label1_, status_.c_str());
}

void Form1::SetCaption(std::string_view text) {
  if (Handle() == nullptr || text == caption_) return;
  caption_ = text;
  SetWindowTextA(Handle(), caption_.c_str());
}

void Form1::ProcessPendingEvents() { corvane::win::ProcessPendingEvents(); }

// Returns the cached text, which may not have reached the box yet, rather than the control's own
// text.
std::string Form1::ScriptText() { return text3_ ? script_ : std::string(); }

// Only stores the text and arms the output box's wake. FlushScript copies it into the control
// later.
void Form1::SetScriptText(std::string_view text) {
  if (text3_ == nullptr) return;
  script_ = text;
  scriptToControl_ = true;
  output_.ArmWake();
}

void Form1::FlushScript() {
  if (!scriptToControl_ || text3_ == nullptr) return;
  // The flag is cleared before the copy, so FlushScript writes a given text at most once.
  scriptToControl_ = false;
  SetWindowTextA(text3_, script_.c_str());
}

void Form1::SetBusyPointer(bool busy) {
  busy_ = busy;
  // Sets the pointer at once. WM_SETCURSOR keeps it while busy_ holds.
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(busy ? IDC_WAIT : IDC_ARROW)));
}

void Form1::FocusOutput() {
  const HWND text2 = output_.Handle();
  if (text2 == nullptr || !IsWindowVisible(text2) || !IsWindowEnabled(text2) || !IsWindowEnabled(Handle())) {
    FailInvalidCall();
  }
  SetFocus(text2);
}

// ---- the window as the console's start-up and settings drive it

void Form1::CentreOnScreen() {
  RECT rect;
  GetWindowRect(Handle(), &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // Uses the primary screen's size and the whole window's size; a 480-wide window on a 1920 screen
  // lands at x 960 - 240 = 720.
  SetWindowPos(Handle(), nullptr, GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2,
               GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form1::ShowConsole() {
  const HWND window = Handle();
  if (window == nullptr) return;
  const bool wasVisible = IsWindowVisible(window) != FALSE;
  ShowWindow(window, SW_SHOW);
  // Only a window that was hidden is brought forward. The input line gets focus when the focus is
  // not already somewhere inside this window.
  if (!wasVisible) {
    SetForegroundWindow(window);
    if (GetFocus() == nullptr || GetAncestor(GetFocus(), GA_ROOT) != window) SetFocus(input_.Handle());
  }
}

void Form1::HideConsole() {
  if (Handle() != nullptr) ShowWindow(Handle(), SW_HIDE);
}

void Form1::AddDropdownEntries(const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    // The combo has no CBS_SORT, so each entry is appended after the last.
    SendMessageA(combo1_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  }
}

bool Form1::TranslucentForm(std::uint8_t level) {
  // The extended style becomes layered alone, as the console always did.
  SetWindowLongA(Handle(), GWL_EXSTYLE, WS_EX_LAYERED);
  // The error is cleared first, so GetLastError reports only this call's failure. The level is the
  // alpha, where 255 is opaque.
  SetLastError(0);
  SetLayeredWindowAttributes(Handle(), 0, level, LWA_ALPHA);
  return GetLastError() == 0;
}

void Form1::SetStartTimer(bool enabled) { Timerstart.SetEnabled(enabled); }

void Form1::SetOnTopTimer(bool enabled) { Timerontop.SetEnabled(enabled); }

void Form1::RaiseAboveForeground() {
  // When the console is already the foreground window nothing moves. Otherwise the foreground
  // window loses topmost and the console gains it.
  if (Handle() == GetForegroundWindow()) return;
  SetWindowPos(GetForegroundWindow(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
}

void Form1::EndProgram() {
  if (OnEndProgram) {
    // The handler is copied before the call, so the call still has a target if the handler
    // replaces OnEndProgram.
    auto end = OnEndProgram;
    end();
    return;
  }
  // At once: no further event of any window runs.
  ExitProcess(0);
}

void Form1::SetBackColor(std::uint32_t colour) {
  // With kSystemColourFlag set, the low byte is a system colour index. Otherwise the low 24 bits
  // are the colour, red lowest: 0x8E503D has red 0x3D.
  const COLORREF rgb = (colour & kSystemColourFlag) ? GetSysColor(static_cast<int>(colour & 0xFF))
                                                    : static_cast<COLORREF>(colour & 0xFFFFFF);
  backBrush_.Reset(CreateSolidBrush(rgb));
  // Erasing is requested so WM_ERASEBKGND paints with the new brush.
  InvalidateRect(Handle(), nullptr, TRUE);
}

void Form1::FormDefMode() {
  const HFONT large = ProgramFonts().sansSerif18Bold;
  const auto size = [](HWND hwnd, int widthTwips, int heightTwips) {
    SetWindowPos(hwnd, nullptr, 0, 0, Px(widthTwips), Px(heightTwips), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  // Sizes are in twips, converted by Px. The input line grows from 330 to 645 high, and the Enter
  // button moves to y 1680 and becomes 615 high to match.
  size(Handle(), 7065, 3045);
  size(output_.Handle(), 6975, 1575);
  size(input_.Handle(), 5415, 645);
  SendMessageA(input_.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(large), TRUE);
  SendMessageA(output_.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(large), TRUE);
  SetWindowPos(commands_[0], nullptr, Px(5520), Px(1680), Px(1455), Px(615), SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- the small windows, each made when first opened

void Form1::ShowSplash() { LoadedWindow(splash_, *this).Show(); }

// Destroys the splash window; a later ShowSplash makes a fresh one.
void Form1::UnloadSplash() { splash_.reset(); }

void Form1::ShowConfigWindow() { ShowOrBringForward(form7_, *this); }

void Form1::ShowScriptEditor() { LoadedWindow(form4_, *this).Show(); }

void Form1::ShowAboutWindow() { ShowOrBringForward(form2_, *this); }

void Form1::ShowTipOfTheDay() { ShowOrBringForward(tipWindow_, *this); }

void Form1::ShowOtherHelp() { ShowMessageBox(Handle(), OtherHelpText(), "Corvane"); }

Form5& Form1::LoadStartupOptions() { return LoadedWindow(form5_, *this); }

void Form1::ShowStartupOptions() { LoadStartupOptions().Show(); }

void Form1::ShowStartupScriptChooser() { LoadedWindow(form6_, *this).Show(); }

void Form1::CaptureScreen() {
  Form3& capture = LoadedWindow(form3_, *this);
  // The picture is cleared, then the full screen, SM_CXSCREEN by SM_CYSCREEN, is stretched to fill
  // the picture's scale width and height.
  capture.ClearPicture();
  const WindowDC screen;
  StretchBlt(capture.PictureDC(), 0, 0, capture.ScaleWidth(), capture.ScaleHeight(), screen.Get(), 0, 0,
             GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), SRCCOPY);
  capture.Show();
}

}  // namespace corvane::win
