// The script editor window.
#include "scripteditor/win32/form4.h"

#include <algorithm>
#include <exception>

#include "console/console.h"
#include "console/scripts.h"
#include "console/win32/form1.h"
#include "platform/runtime_error.h"
#include "platform/win32/file_names.h"
#include "platform/win32/window_kit.h"
#include "scripteditor/script_editor.h"

namespace corvane::win {

namespace {

// The caption of the editor's message boxes and of the name errors it raises.
constexpr char kTitle[] = "Corvane";

// The text box is kept at the window's outer size less these (twips).
constexpr int kTextWidthMargin = 925;
// Example: a window 400 by 300 pixels outside is 6000 by 4500 twips, which leaves the text box
// 5075 by 3700 twips, or 338 by 246 pixels.
constexpr int kTextHeightMargin = 800;

// Control ids 101 to 107, in the order the controls are made; WM_COMMAND tells the combo boxes
// apart by them.
enum ControlId {
  kText1 = 101,
  kLabel1,
  kCombo1,
  kLabel2,
  kCombo2,
  kLabel3,
  kCombo3,
};

}  // namespace

// The menu bar is built before Create, which takes it in the spec; the window destroys it along
// with itself, and Create destroys it when the window cannot be made.
Form4::Form4(Form1& console) : console_(console) {
  HMENU menu = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, kMenuNew, "&New");
  AppendMenuA(file, MF_STRING, kMenuOpen, "&Open Script");
  AppendMenuA(file, MF_STRING, kMenuOpenCommand, "Open &Command");
  AppendMenuA(file, MF_STRING, kMenuSave, "&Save As Corvane Script");
  AppendMenuA(file, MF_STRING, kMenuSaveAsCommand, "S&ave As Command");
  AppendMenuA(file, MF_STRING, kMenuExitScript, "&Exit Scripter");
  HMENU help = CreatePopupMenu();
  AppendMenuA(help, MF_STRING, kMenuHelp, "&Help");
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");

  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  const DWORD exStyle = WS_EX_CONTROLPARENT;
  // Owned by the console, so the console taking the focus back after the
  // word does not bury the editor.
  Create({.className = "CorvaneScriptEditor",
          .title = kScriptEditorCaption,
          .style = style,
          .exStyle = exStyle,
          .parent = console_.Handle(),
          .menu = menu,
          .icon = IDI_APPLICATION,
          .clientTwips = {5295, 3855}});
  // These steps need the window's handle, so they follow Create, which throws when there is none;
  // the lists in turn need the combo boxes.
  KeepAboveOwner(Handle());
  CreateControls();
  UseDialogKeys();

  LoadScripterLists();
  // The window handles no WM_SIZE: each tick of Timer1 brings the text box to the window's current
  // size.
  Timer1.OnTimer = [this] { FitScriptTextToWindow(); };
  Timer1.SetEnabled(true);
}

Form4::~Form4() { Unload(); }

// Sizes are in twips: the text box starts 840 in from the left at the full client size until
// Timer1 fits it, and the labels and combo boxes share an 855-wide column at the left.
void Form4::CreateControls() {
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const DWORD combo = child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
  // Made in tab order: the text box comes first.
  MakeControls(Handle(), {
                             {&text1_, "EDIT", "",
                              child | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_AUTOHSCROLL |
                                  ES_AUTOVSCROLL | ES_WANTRETURN,
                              WS_EX_CLIENTEDGE, 840, 0, 5295, 3855, kText1},
                             {&labels_[0], "STATIC", "Single Commands:", child | SS_LEFT, 0, 0, 0, 855, 375, kLabel1},
                             {&combos_[0], "COMBOBOX", "", combo, 0, 0, 360, 855, 315, kCombo1},
                             {&labels_[1], "STATIC", "Commands w/sub commands:", child | SS_LEFT, 0, 0, 840, 855,
                              615, kLabel2},
                             {&combos_[1], "COMBOBOX", "", combo, 0, 0, 1440, 855, 315, kCombo2},
                             {&labels_[2], "STATIC", "Ext Commands:", child | SS_LEFT, 0, 0, 1920, 855, 375, kLabel3},
                             {&combos_[2], "COMBOBOX", "", combo, 0, 0, 2280, 855, 315, kCombo3},
                         });
  // A script of any length.
  SendMessageA(text1_, EM_SETLIMITTEXT, 0, 0);
  // CBS_DROPDOWN gives each combo box an edit part, which shows this word until an entry is
  // chosen.
  SetWindowTextA(combos_[0], "Single Commands");
  SetWindowTextA(combos_[1], "Cmd w/subs");
  SetWindowTextA(combos_[2], "ExtCommands");
  focus_ = text1_;
}

void Form4::Show() {
  const HWND window = Handle();
  if (window == nullptr) return;
  // The first showing after Create puts the focus in the remembered control; later calls only
  // restore a minimised window and raise it.
  if (!IsWindowVisible(window)) {
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetFocus(focus_ != nullptr ? focus_ : text1_);
    return;
  }
  ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
  BringWindowToTop(window);
  SetForegroundWindow(window);
}

// ---- the lists

void Form4::LoadScripterLists() {
  // Entries go in the order given, as the combo boxes are not sorted.
  for (const std::string& word : CommandWordList()) {
    SendMessageA(combos_[0], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(word.c_str()));
  }
  for (const std::string& entry : SubCommandTemplates()) {
    SendMessageA(combos_[1], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  }
  // ListNormalFiles or the copy may throw; the first two lists are already filled by then.
  try {
    const std::vector<std::string> listing =
        ListNormalFiles(console_.console().ProgramFolder() + "\\system\\extcommands");
    // The names also go into the console's ExtCommandNames table from slot 0; CopyExtCommandNames
    // stops at the table's size, and only what it copied is listed.
    for (const std::string& name : CopyExtCommandNames(listing, console_.console().ExtCommandNames)) {
      SendMessageA(combos_[2], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
  } catch (const std::exception&) {
    // The ExtCommand list stays as far as it got; nothing is reported.
  }
}

void Form4::InsertEntry(HWND combo) {
  std::string entry;
  // Nothing chosen (CB_ERR) inserts nothing. A sub-command template brings its CR LF lines, so
  // each placeholder lands on a line of its own.
  if (!ChosenComboText(combo, entry)) return;
  // Replaces the selection, or goes in at the caret; the caret ends behind it.
  SendMessageA(text1_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(entry.c_str()));
}

void Form4::InsertSingleCommandEntry() { InsertEntry(combos_[0]); }
void Form4::InsertSubCommandEntry() { InsertEntry(combos_[1]); }
void Form4::InsertExtCommandEntry() { InsertEntry(combos_[2]); }

// ---- the window

void Form4::NewScript() { SetScriptText(""); }

// The window goes but the object stays with Handle() null; LoadedWindow and ShowOrBringForward
// make a new one in its place.
void Form4::ExitScripter() { Unload(); }

void Form4::ShowScripterHelp() { ShowMessageBox(Handle(), ScripterHelpText(), kTitle); }

void Form4::FitScriptTextToWindow() {
  if (Handle() == nullptr) return;
  RECT outer;
  GetWindowRect(Handle(), &outer);
  // A window smaller than the margins (dragged low, minimised) leaves the
  // text box with no size rather than a negative one.
  const long width = std::max<long>(0, (outer.right - outer.left) * kTwipsPerPixel - kTextWidthMargin);
  const long height = std::max<long>(0, (outer.bottom - outer.top) * kTwipsPerPixel - kTextHeightMargin);
  SetWindowPos(text1_, nullptr, 0, 0, static_cast<int>(width / kTwipsPerPixel),
               static_cast<int>(height / kTwipsPerPixel), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string Form4::ScriptText() const { return WindowText(text1_); }

void Form4::SetScriptText(const std::string& text) { SetWindowTextA(text1_, text.c_str()); }

void Form4::SetCaption(const std::string& text) { SetWindowTextA(Handle(), text.c_str()); }

// ---- files

template <typename Operation>
void Form4::RunFileOperation(const char* failureMessage, Operation operation) {
  // A failure thrown as a std::exception shows only the message given here; what the error itself
  // said is not shown.
  try {
    operation();
  } catch (const std::exception&) {
    ShowMessageBox(Handle(), failureMessage, kTitle);
  }
}

namespace {

// A name that would leave the ExtCommands folder fails like a missing file.
// It is judged as the file system will read it.
void RequireExtCommandName(const std::string& name) {
  // WidePath gives the name as the file system reads it; each 16-bit wchar_t of Windows is copied
  // as one char16_t.
  const std::wstring wide = WidePath(name);
  if (!IsExtCommandName(std::u16string(wide.begin(), wide.end()))) {
    throw RuntimeError(kErrBadFileNameOrNumber, kTitle, "Bad file name or number");
  }
}

}  // namespace

void Form4::OpenScript() {
  RunFileOperation("Unable To Open Script", [this] {
    CommonDialog1.Filter = kScriptFilter;
    // A cancelled dialog or an empty file name ends here with no message.
    if (!CommonDialog1.ShowOpen(Handle()) || CommonDialog1.FileName.empty()) return;
    const std::string path = CommonDialog1.FileName;
    SetCaption(FileCaption(path));
    // The busy pointer goes off on both the failure and the success path; the failure then reaches
    // RunFileOperation's message.
    console_.SetBusyPointer(true);
    std::string text;
    try {
      text = ReadScriptFile(path);
    } catch (...) {
      console_.SetBusyPointer(false);
      throw;
    }
    SetScriptText(text);
    console_.SetBusyPointer(false);
  });
}

void Form4::OpenExtCommand() {
  RunFileOperation("Unable to open command", [this] {
    const std::string name = InputBox(Handle(), "What ExtCommand would you like to edit?", kTitle);
    const std::string path = ExtCommandOpenPath(console_.console().ProgramFolder(), name);
    SetCaption(FileCaption(path));
    // The name is checked before the file is touched; an empty name passes the check, and reading
    // the folder itself then fails.
    RequireExtCommandName(name);
    SetScriptText(ReadScriptFile(path));
  });
}

void Form4::SaveScriptAs() {
  RunFileOperation("Unable to Save Script", [this] {
    CommonDialog1.Filter = kScriptFilter;
    if (!CommonDialog1.ShowSave(Handle()) || CommonDialog1.FileName.empty()) return;
    const std::string path = CommonDialog1.FileName;
    SetCaption(FileCaption(path));
    WriteScriptFile(path, ScriptText());
  });
}

void Form4::SaveExtCommandAs() {
  RunFileOperation("Unable To Save Command", [this] {
    const std::string name = InputBox(
        Handle(),
        "What would you like to name this command? Keep in mind this is what you will type to "
        "call this command.",
        kTitle);
    const std::string path = ExtCommandSavePath(console_.console().ProgramFolder(), name);
    SetCaption(FileCaption(path));
    RequireExtCommandName(name);
    WriteScriptFile(path, ScriptText());
  });
}

void Form4::SaveScriptProjectAs() {
  CommonDialog1.Filter = kScriptProjectFilter;
  if (!CommonDialog1.ShowSave(Handle()) || CommonDialog1.FileName.empty()) return;
  WriteScriptFile(CommonDialog1.FileName, ScriptText());
}

// ---- messages

void Form4::OnUnloaded() {
  Timer1.SetEnabled(false);
  text1_ = nullptr;
  focus_ = nullptr;
  for (HWND& h : labels_) h = nullptr;
  for (HWND& h : combos_) h = nullptr;
}

LRESULT Form4::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      // A menu item's WM_COMMAND carries no control handle; a control's carries its handle, with
      // its notification in the high word of wParam.
      if (lParam == 0) {  // a menu item
        switch (id) {
          case kMenuNew: NewScript(); return 0;
          case kMenuOpen: OpenScript(); return 0;
          case kMenuOpenCommand: OpenExtCommand(); return 0;
          case kMenuSave: SaveScriptAs(); return 0;
          case kMenuSaveAsCommand: SaveExtCommandAs(); return 0;
          case kMenuExitScript: ExitScripter(); return 0;
          case kMenuHelp: ShowScripterHelp(); return 0;
          default: return 0;
        }
      }
      // Choosing an entry from the list inserts it at once; typing in a combo box's edit part
      // sends other codes and inserts nothing.
      if (code == CBN_SELCHANGE) {
        if (id == kCombo1) InsertSingleCommandEntry();
        if (id == kCombo2) InsertSubCommandEntry();
        if (id == kCombo3) InsertExtCommandEntry();
      }
      return 0;
    }
    case WM_ACTIVATE:
      // Coming back, the focus returns to the control that had it.
      if (LOWORD(wParam) == WA_INACTIVE) {
        // Deactivation records which of the window's controls has the focus, ignoring a window
        // outside it.
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(Handle(), focus)) focus_ = focus;
      } else if (!HIWORD(wParam) && focus_ != nullptr && IsWindow(focus_)) {
        // A non-zero HIWORD means the window is minimised, and then no focus is set. Answering 0
        // keeps DefWindowProcA from moving the focus itself.
        SetFocus(focus_);
        return 0;
      }
      break;
    case WM_CLOSE:
      // The close box unloads the window without a question.
      Unload();
      // Unload, not the default DestroyWindow, so the object is unbound before the window's last
      // messages.
      return 0;
    default:
      break;
  }
  return DefaultHandling(msg, wParam, lParam);
}

}  // namespace corvane::win
