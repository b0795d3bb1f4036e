// Quorvet's window.
#include "batcheditor/win32/form1.h"

#include "batcheditor/win32/quorvet_ids.h"
#include "platform/win32/window_kit.h"

namespace corvane::quorvet {

namespace {

using win::Px;

// Each item's identifier is the value OnCommand switches on.
HMENU MakeMenu() {
  HMENU menu = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, IDM_QUORVET_NEW, "&New");
  AppendMenuA(file, MF_STRING, IDM_QUORVET_SAVE, "&Save");
  AppendMenuA(file, MF_STRING, IDM_QUORVET_OPEN, "&Open");
  AppendMenuA(file, MF_STRING, IDM_QUORVET_EXIT, "&Exit");
  HMENU about = CreatePopupMenu();
  AppendMenuA(about, MF_STRING, IDM_QUORVET_ABOUT, "&About");
  // With MF_POPUP the submenu handle is passed in the identifier's place.
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(about), "&About");
  return menu;
}

}  // namespace

Form1::Form1() {
  // A fixed single border with a minimise button and no maximise button.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  HMENU menu = MakeMenu();
  // The client size is given in twips.
  Create({.className = QUORVET_FORM1_CLASS,
          .title = kCaption,
          .style = style,
          .exStyle = WS_EX_CONTROLPARENT,
          .menu = menu,
          .icon = MAKEINTRESOURCEA(IDI_QUORVET),
          .clientTwips = {6990, 4980}});
  // CreateControls needs Handle() as the parent, so it must come after Create.
  CreateControls();
  UseDialogKeys();
}

Form1::~Form1() { Unload(); }

void Form1::CreateControls() {
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  // Made in tab order.
  win::MakeControls(Handle(),
                    {
                        {&text1_, "EDIT", "", child | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL,
                         WS_EX_CLIENTEDGE, 0, 0, 6975, 4695, IDC_QUORVET_TEXT1},
                        {&combo1_, "COMBOBOX", "", child | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, 0, 4680,
                         5895, 315, IDC_QUORVET_COMBO1},
                        {&check1_, "BUTTON", "", child | BS_AUTOCHECKBOX, 0, 5880, 4680, 1695, 255,
                         IDC_QUORVET_CHECK1},
                    });
  // The batch text is never cut short.
  SendMessageA(text1_, EM_SETLIMITTEXT, 0, 0);
  // CBS_DROPDOWN gives the combo an edit part, and this sets the text shown in it.
  SetWindowTextA(combo1_, kComboText);
  SetWindowTextA(check1_, kAutoEnterText);
  // Auto-Enter starts ticked, so appended commands end with CR LF until the user unticks it.
  SendMessageA(check1_, BM_SETCHECK, BST_CHECKED, 0);

  text1Keys_.Attach(text1_, [this](UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    // A multi-line text box in a window with dialog keys closes its parent on
    // Esc; here that would end the program and lose the text.
    if ((msg == WM_KEYDOWN && wParam == VK_ESCAPE) || (msg == WM_CHAR && wParam == 0x1B)) return 0;
    // Every other message goes to the edit control's own procedure.
    return text1Keys_.CallOriginal(msg, wParam, lParam);
  });
}

void Form1::Load() { editor_.LoadBatchCommandList(); }

LRESULT Form1::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_SETCURSOR:
      // While busy_ is set, each WM_SETCURSOR puts up the hourglass. Returning TRUE stops default
      // handling from putting back the class cursor.
      if (busy_) {
        SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
        return TRUE;
      }
      break;
    case WM_DESTROY:
      // Posting quit makes RunMessageLoop in WinMain return, which is how End ends the program.
      PostQuitMessage(0);
      return 0;
  }
  return DefaultHandling(msg, wParam, lParam);
}

// Once the window is unloaded, no handle keeps a destroyed control's value.
void Form1::OnUnloaded() { text1_ = combo1_ = check1_ = nullptr; }

void Form1::OnCommand(int id, int code) {
  switch (id) {
    case IDC_QUORVET_COMBO1:
      // Only a change of selection appends a command; other combo notifications, such as typing in
      // its edit part, are ignored.
      if (code == CBN_SELCHANGE) editor_.AppendBatchCommand();
      return;
    case IDM_QUORVET_NEW:
      editor_.NewBatchFile();
      return;
    case IDM_QUORVET_SAVE:
      editor_.SaveBatchFile();
      return;
    case IDM_QUORVET_OPEN:
      editor_.OpenBatchFile();
      return;
    case IDM_QUORVET_EXIT:
      editor_.EndProgram();
      return;
    case IDM_QUORVET_ABOUT:
      editor_.ShowAboutText();
      return;
  }
}

std::string Form1::Text() { return win::WindowText(text1_); }

void Form1::SetText(std::string_view text) {
  // A string_view need not end in NUL, and SetWindowTextA needs a C string, so the text is copied
  // first.
  const std::string copy(text);
  SetWindowTextA(text1_, copy.c_str());
}

void Form1::MoveCaretToEnd() {
  // Using the length as both ends of the selection leaves an empty selection after the last
  // character. For example, with 12 characters it sends EM_SETSEL 12, 12. EM_SCROLLCARET then
  // brings the caret into view.
  const WPARAM end = static_cast<WPARAM>(GetWindowTextLengthA(text1_));
  SendMessageA(text1_, EM_SETSEL, end, static_cast<LPARAM>(end));
  SendMessageA(text1_, EM_SCROLLCARET, 0, 0);
}

void Form1::AddCommand(std::string_view entry) {
  const std::string copy(entry);
  SendMessageA(combo1_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

std::optional<std::string> Form1::SelectedCommand() {
  std::string entry;
  if (!win::ChosenComboText(combo1_, entry)) return std::nullopt;
  return entry;
}

bool Form1::AutoEnter() { return SendMessageA(check1_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

bool Form1::ShowOpenDialog(const std::string& filter, std::string& fileName) {
  // One CommonDialog1 serves both dialogs, so the filter and name are set on every call. FileName
  // is copied back even when the dialog was cancelled, but the editor ignores it then.
  CommonDialog1.Filter = filter;
  CommonDialog1.FileName = fileName;
  const bool chosen = CommonDialog1.ShowOpen(Handle());
  fileName = CommonDialog1.FileName;
  return chosen;
}

bool Form1::ShowSaveDialog(const std::string& filter, std::string& fileName) {
  CommonDialog1.Filter = filter;
  CommonDialog1.FileName = fileName;
  const bool chosen = CommonDialog1.ShowSave(Handle());
  fileName = CommonDialog1.FileName;
  return chosen;
}

void Form1::ShowMessage(const std::string& text) {
  // Before the window is shown (the start-up message) it owns no box.
  HWND owner = Handle() != nullptr && IsWindowVisible(Handle()) ? Handle() : nullptr;
  corvane::win::ShowMessageBox(owner, text, kAppTitle, MB_OK);
}

void Form1::SetBusy(bool busy) {
  // HandleMessage checks busy_ on each WM_SETCURSOR.
  busy_ = busy;
  // The read runs without a message pass, so the pointer is set here too.
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(busy ? IDC_WAIT : IDC_ARROW)));
}

void Form1::End() {
  // Taken down bound, so that its end also ends the message loop.
  if (Handle() != nullptr) DestroyWindow(Handle());
}

}  // namespace corvane::quorvet
