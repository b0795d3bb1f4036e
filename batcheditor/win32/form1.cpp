#include "batcheditor/win32/form1.h"

#include <exception>

#include "batcheditor/win32/quorvet_ids.h"
#include "platform/runtime_error.h"
#include "platform/win32/events.h"
#include "platform/win32/window_kit.h"
#include "platform/win32/error_barrier.h"

namespace corvane::quorvet {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

// Room for the dropped list of all the batch commands.
constexpr int kComboListHeight = 200;

constexpr char kText1Property[] = "QuorvetForm1";

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

HMENU MakeMenu() {
  HMENU menu = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, IDM_QUORVET_NEW, "&New");
  AppendMenuA(file, MF_STRING, IDM_QUORVET_SAVE, "&Save");
  AppendMenuA(file, MF_STRING, IDM_QUORVET_OPEN, "&Open");
  AppendMenuA(file, MF_STRING, IDM_QUORVET_EXIT, "&Exit");
  HMENU about = CreatePopupMenu();
  AppendMenuA(about, MF_STRING, IDM_QUORVET_ABOUT, "&About");
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(about), "&About");
  return menu;
}

Form1* FromWindow(HWND hwnd) {
  return reinterpret_cast<Form1*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

}  // namespace

Form1::Form1() {
  corvane::win::RegisterWindowClass(QUORVET_FORM1_CLASS, &Form1::WindowProc, 0,
                                    MAKEINTRESOURCEA(IDI_QUORVET));

  // A fixed single border with a minimise button and no maximise button.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT rect{0, 0, Px(6990), Px(4980)};
  AdjustWindowRectEx(&rect, style, TRUE, WS_EX_CONTROLPARENT);
  hwnd_ = CreateWindowExA(WS_EX_CONTROLPARENT, QUORVET_FORM1_CLASS, kCaption, style, CW_USEDEFAULT,
                          CW_USEDEFAULT, rect.right - rect.left, rect.bottom - rect.top, nullptr,
                          MakeMenu(), Instance(), this);
  if (hwnd_ == nullptr) {
    throw RuntimeError(kErrInvalidCall, kAppTitle, "The window could not be created");
  }
  font_ = corvane::win::CreateSansSerifFont(8.25);
  CreateControls();
  corvane::win::RegisterDialogWindow(hwnd_);
}

Form1::~Form1() {
  if (hwnd_ != nullptr) {
    corvane::win::UnregisterDialogWindow(hwnd_);
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  if (font_ != nullptr) DeleteObject(font_);
}

void Form1::CreateControls() {
  struct ControlPlan {
    HWND* target;
    const char* cls;
    DWORD exStyle;
    DWORD style;
    int left, top, width, height, id;
  };
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  // Created in tab order.
  const ControlPlan plans[] = {
      {&text1_, "EDIT", WS_EX_CLIENTEDGE,
       child | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL, 0, 0, 6975, 4695,
       IDC_QUORVET_TEXT1},
      {&combo1_, "COMBOBOX", 0, child | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, 4680, 5895,
       315, IDC_QUORVET_COMBO1},
      {&check1_, "BUTTON", 0, child | BS_AUTOCHECKBOX, 5880, 4680, 1695, 255, IDC_QUORVET_CHECK1},
  };
  for (const ControlPlan& s : plans) {
    // A combo box's height includes its dropped list.
    const int height = Px(s.height) + (s.target == &combo1_ ? kComboListHeight : 0);
    *s.target = CreateWindowExA(s.exStyle, s.cls, "", s.style, Px(s.left), Px(s.top),
                                Px(s.width), height, hwnd_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(s.id)), Instance(),
                                nullptr);
    SendMessageA(*s.target, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
  // The batch text is never cut short.
  SendMessageA(text1_, EM_SETLIMITTEXT, 0, 0);
  SetWindowTextA(combo1_, kComboText);
  SetWindowTextA(check1_, kAutoEnterText);
  SendMessageA(check1_, BM_SETCHECK, BST_CHECKED, 0);

  SetPropA(text1_, kText1Property, reinterpret_cast<HANDLE>(this));
  text1OldProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(text1_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Form1::Text1Proc)));
}

void Form1::Load() { editor_.LoadBatchCommandList(); }

LRESULT CALLBACK Form1::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    auto* self = static_cast<Form1*>(create->lpCreateParams);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  }
  Form1* form = FromWindow(hwnd);
  if (form == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  return win::Guarded([&] { return form->HandleMessage(msg, wParam, lParam); }, LRESULT{0});
}

LRESULT CALLBACK Form1::Text1Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* form = reinterpret_cast<Form1*>(GetPropA(hwnd, kText1Property));
  if (form == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  // A multi-line text box in a window with dialog keys closes its parent on
  // Esc; here that would end the program and lose the text.
  if ((msg == WM_KEYDOWN && wParam == VK_ESCAPE) || (msg == WM_CHAR && wParam == 0x1B)) return 0;
  const WNDPROC old = form->text1OldProc_;
  if (msg == WM_NCDESTROY) {
    RemovePropA(hwnd, kText1Property);
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  }
  return CallWindowProcA(old, hwnd, msg, wParam, lParam);
}

LRESULT Form1::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      // Nothing may leave a handler through the system's frames.
      try {
        OnCommand(LOWORD(wParam), HIWORD(wParam));
      } catch (const std::exception& error) {
        ShowMessage(error.what());
      }
      return 0;
    case WM_SETCURSOR:
      if (busy_) {
        SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
        return TRUE;
      }
      break;
    case WM_DESTROY:
      corvane::win::UnregisterDialogWindow(hwnd_);
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      HWND hwnd = hwnd_;
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
  }
  return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

void Form1::OnCommand(int id, int code) {
  switch (id) {
    case IDC_QUORVET_COMBO1:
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

std::string Form1::Text() {
  const int length = GetWindowTextLengthA(text1_);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(text1_, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(got < 0 ? 0 : got));
  return text;
}

void Form1::SetText(std::string_view text) {
  const std::string copy(text);
  SetWindowTextA(text1_, copy.c_str());
}

void Form1::MoveCaretToEnd() {
  const WPARAM end = static_cast<WPARAM>(GetWindowTextLengthA(text1_));
  SendMessageA(text1_, EM_SETSEL, end, static_cast<LPARAM>(end));
  SendMessageA(text1_, EM_SCROLLCARET, 0, 0);
}

void Form1::AddCommand(std::string_view entry) {
  const std::string copy(entry);
  SendMessageA(combo1_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

std::optional<std::string> Form1::SelectedCommand() {
  const LRESULT index = SendMessageA(combo1_, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return std::nullopt;
  const LRESULT length = SendMessageA(combo1_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR) return std::nullopt;
  std::string entry(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT got = SendMessageA(combo1_, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                   reinterpret_cast<LPARAM>(entry.data()));
  entry.resize(got == CB_ERR ? 0 : static_cast<std::size_t>(got));
  return entry;
}

bool Form1::AutoEnter() { return SendMessageA(check1_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

bool Form1::ShowOpenDialog(const std::string& filter, std::string& fileName) {
  CommonDialog1.Filter = filter;
  CommonDialog1.FileName = fileName;
  const bool chosen = CommonDialog1.ShowOpen(hwnd_);
  fileName = CommonDialog1.FileName;
  return chosen;
}

bool Form1::ShowSaveDialog(const std::string& filter, std::string& fileName) {
  CommonDialog1.Filter = filter;
  CommonDialog1.FileName = fileName;
  const bool chosen = CommonDialog1.ShowSave(hwnd_);
  fileName = CommonDialog1.FileName;
  return chosen;
}

void Form1::ShowMessage(const std::string& text) {
  // Before the window is shown (the start-up message) it owns no box.
  HWND owner = hwnd_ != nullptr && IsWindowVisible(hwnd_) ? hwnd_ : nullptr;
  corvane::win::ShowMessageBox(owner, text, kAppTitle, MB_OK);
}

void Form1::SetBusy(bool busy) {
  busy_ = busy;
  // The read runs without a message pass, so the pointer is set here too.
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(busy ? IDC_WAIT : IDC_ARROW)));
}

void Form1::End() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

}  // namespace corvane::quorvet
