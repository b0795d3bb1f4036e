// The configuration window.
#include "console/win32/form7.h"

#include <commctrl.h>

#include <algorithm>

#include "console/settings.h"
#include "console/win32/form1.h"
#include "platform/textfile.h"
#include "platform/win32/runtime_win.h"
#include "platform/win32/window_kit.h"

namespace corvane::win {

namespace {

// IDs run from 101 to 108 in the listed order. kCheck1 to kCheck4 must stay contiguous at 101 to
// 104, because the click handler turns an ID into a check number by subtraction.
enum ControlId {
  kCheck1 = 101,
  kCheck2,
  kCheck3,
  kCheck4,
  kLabel1,
  kSlider1,
  kCommand1,
  kText3,
};

}  // namespace

Form7::Form7(Form1& console) : console_(console) {
  // The trackbar class belongs to ICC_BAR_CLASSES and is registered before Slider1 is created.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);

  // A fixed tool window: a small caption with its close box alone.
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;
  Create({.className = "CorvaneConfigWindow",
          .title = "Corvane Config",
          .style = style,
          .exStyle = exStyle,
          .parent = console_.Handle(),
          .clientTwips = {2985, 3240}});
  KeepAboveOwner(Handle());

  const DWORD child = WS_CHILD | WS_VISIBLE;
  const DWORD check = child | WS_TABSTOP | BS_3STATE | BS_MULTILINE;
  // checks_[n-1] holds Check n. Check4 has neither WS_VISIBLE nor WS_TABSTOP, and Text3 is hidden
  // and only receives the text built on save. BS_3STATE buttons do not toggle themselves, so
  // HandleMessage toggles them.
  MakeControls(Handle(),
               {
                   {&checks_[2], "BUTTON", "Run corvane when your computer starts up?", check, 0, 120, 120, 2655,
                    495, kCheck3},
                   {&checks_[3], "BUTTON", "Keep Corvane on top?", WS_CHILD | BS_3STATE | BS_MULTILINE, 0, 2160,
                    120, 2775, 615, kCheck4},
                   {&checks_[0], "BUTTON", "Run \"corvanestartup\" ExtCommand on Corvane start?", check, 0, 120,
                    600, 2655, 735, kCheck1},
                   {&checks_[1], "BUTTON", "Enable Window Transparency? (Reccommended for Windows 2000 only)",
                    check, 0, 120, 1320, 2775, 615, kCheck2},
                   {&label1_, "STATIC", "Corvane Window Transparency", child | SS_CENTER, 0, 240, 2160, 2535,
                    255, kLabel1},
                   {&slider1_, TRACKBAR_CLASSA, "", child | WS_TABSTOP | TBS_HORZ | TBS_NOTICKS, 0, 120, 2400,
                    2775, 255, kSlider1},
                   {&command1_, "BUTTON", "Save and Apply Settings", child | WS_TABSTOP | BS_PUSHBUTTON, 0, 0,
                    2880, 3015, 375, kCommand1},
                   {&text3_, "EDIT", "", WS_CHILD | ES_MULTILINE, 0, 1680, 2040, 855, 285, kText3},
               });
  // Range 0 to 255, the span of the BYTE level passed to TranslucentForm.
  SendMessageA(slider1_, TBM_SETRANGE, TRUE, MAKELPARAM(0, 255));
  UseDialogKeys();
}

Form7::~Form7() { Unload(); }

// n must be between 1 and 4: it is not checked.
HWND Form7::Check(int n) const { return checks_[n - 1]; }

void Form7::Show() {
  if (Handle() == nullptr) return;
  // Settings are read again on each Show, so clicks that were not saved are discarded.
  LoadSettingsDialog();
  // Over the middle of the console, on the screen.
  RECT console{}, own{};
  GetWindowRect(console_.Handle(), &console);
  GetWindowRect(Handle(), &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  // Example: a console from x 100 to 700 and a window 300 wide give left = 400 − 150 = 250. The
  // clamp then keeps the window on screen, and because max comes last, a window wider than the
  // screen lands at 0.
  int left = (console.left + console.right) / 2 - width / 2;
  int top = (console.top + console.bottom) / 2 - height / 2;
  left = std::max(0, std::min(left, GetSystemMetrics(SM_CXSCREEN) - width));
  top = std::max(0, std::min(top, GetSystemMetrics(SM_CYSCREEN) - height));
  SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(Handle());
}

int Form7::CheckValue(int n) const {
  const LRESULT state = SendMessageA(checks_[n - 1], BM_GETCHECK, 0, 0);
  // Ticked maps to 1, grey to 2 and anything else to 0. SetCheckValue uses the same codes.
  return state == BST_CHECKED ? 1 : state == BST_INDETERMINATE ? 2 : 0;
}

void Form7::SetCheckValue(int n, int value) {
  const WPARAM state = value == 1 ? BST_CHECKED : value == 2 ? BST_INDETERMINATE : BST_UNCHECKED;
  SendMessageA(checks_[n - 1], BM_SETCHECK, state, 0);
}

void Form7::LoadSettingsDialog() {
  Console& console = console_.console();
  // Replaces ConfigLines wholesale, and the indexing below needs at least four entries. Check3 is
  // not loaded here and keeps its state.
  console.Config = ReadConfigLines(console.ConfigPath());
  SendMessageA(slider1_, TBM_SETPOS, TRUE, SliderValueOf(console.Config[1]));
  SetCheckValue(1, CheckValueOf(console.Config[0]));
  SetCheckValue(2, CheckValueOf(console.Config[2]));
  SetCheckValue(4, CheckValueOf(console.Config[3]));
}

bool Form7::TranslucentForm(HWND frm, BYTE level) {
  // Any handle other than the console window returns false without doing anything.
  if (frm != console_.Handle()) return false;
  return console_.TranslucentForm(level);
}

void Form7::SaveAndApplySettings() {
  const int check1 = CheckValue(1);
  // The mask keeps the position within 0 to 255.
  const int slider = static_cast<int>(SendMessageA(slider1_, TBM_GETPOS, 0, 0)) & 0xFF;
  const int check2 = CheckValue(2);
  const int check4 = CheckValue(4);

  // A grey Check4 (2) leaves the on-top timer as it was.
  if (check4 == 1) {
    console_.SetOnTopTimer(true);
  } else if (check4 == 0) {
    console_.SetOnTopTimer(false);
  }
  // Check3 is not written to the file. When ticked it posts a command instead.
  if (CheckValue(3) == 1) console_.PostCommand("runonstartup");

  // The argument order must match the line indexes LoadSettingsDialog reads back: Check1, slider,
  // Check2, Check4.
  const std::string text = ConfigFileText(check1, slider, check2, check4);
  SetWindowTextA(text3_, text.c_str());

  // Translucency is applied only when Check2 is ticked. Unticking it does not change the window
  // here.
  if (check2 == 1) TranslucentForm(console_.Handle(), static_cast<BYTE>(slider));

  // This notice appears before the write, so after a failed write the user sees it followed by the
  // failure message.
  ShowMessageBox(Handle(), "You will have to restart Corvane for some settings to take effect.", "Corvane");

  const std::string path = console_.console().ConfigPath();
  try {
    // Close is called inside the try, so a failure while closing is reported too.
    TextFileWriter file(path);
    file.WriteLine(text);
    file.Close();
  } catch (const std::exception&) {
    // Saying nothing would pass a lost setting off as saved.
    ShowMessageBox(Handle(), "The settings could not be saved to " + path + ".", "Corvane");
  }
  // The window unloads whether or not the write succeeded.
  Unload();
}

void Form7::OnUnloaded() {
  for (HWND& check : checks_) check = nullptr;
  label1_ = slider1_ = command1_ = text3_ = nullptr;
}

LRESULT Form7::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // Only clicks are handled, and all other notifications go to default handling.
      if (HIWORD(wParam) != BN_CLICKED) break;
      if (id == kCommand1) {
        SaveAndApplySettings();
        return 0;
      }
      if (id >= kCheck1 && id <= kCheck4) {
        // A click ticks or unticks; a grey box becomes unticked.
        const int n = id - kCheck1 + 1;
        // Example: 0 becomes 1, 1 becomes 0, and grey (2) is not 0, so it becomes 0.
        SetCheckValue(n, CheckValue(n) == 0 ? 1 : 0);
        return 0;
      }
      break;
    }
    case WM_CLOSE:
      // The close box saves nothing.
      Unload();
      return 0;
    default:
      break;
  }
  return DefaultHandling(msg, wParam, lParam);
}

}  // namespace corvane::win
