// The window kit: controls from tables, texts of windows, and keeping the
// program's tool windows above the console.
#include "platform/win32/window_kit.h"

#include <array>
#include <cstddef>
#include <string>

#include "platform/win32/handles.h"

namespace corvane::win {

namespace {

// The property that marks a window KeepAboveOwner looks after.
ATOM KeptAboveOwnerAtom() {
  static const ATOM atom = GlobalAddAtomA("CorvaneKeptAboveOwner");
  return atom;
}

bool IsKeptAboveOwner(HWND hwnd) {
  return GetPropA(hwnd, MAKEINTATOM(KeptAboveOwnerAtom())) != nullptr;
}

// The windows an owner keeps above it: a handful (the configuration window,
// the script editor, the about box, the tip window), so a fixed list does,
// and nothing here can fail on the way back to Windows.
struct KeptSearch {
  HWND owner;
  std::array<HWND, 16> kept{};
  std::size_t count = 0;
};

BOOL CALLBACK CollectKept(HWND hwnd, LPARAM param) noexcept {
  auto* search = reinterpret_cast<KeptSearch*>(param);
  if (GetWindow(hwnd, GW_OWNER) == search->owner && IsWindowVisible(hwnd) && !IsIconic(hwnd) &&
      IsKeptAboveOwner(hwnd)) {
    search->kept[search->count++] = hwnd;
  }
  return search->count < search->kept.size();
}

// Puts the shown windows of this thread that the owner keeps back above it.
// They are listed from the top and raised from the lowest, so that they keep
// their order among themselves.
void RaiseKeptWindows(HWND owner) noexcept {
  KeptSearch search{owner};
  EnumThreadWindows(GetCurrentThreadId(), &CollectKept, reinterpret_cast<LPARAM>(&search));
  const HWND top = (GetWindowLongA(owner, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 ? HWND_TOPMOST : HWND_TOP;
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  for (std::size_t i = search.count; i-- > 0;) {
    // Wine still counts the window first when its owner has just covered
    // it, and passes a move to the top over; a move behind the owner is
    // carried out, ends above the owner all the same, and raises it. The
    // move to the top then settles it wherever the first one left it.
    SetWindowPos(search.kept[i], owner, 0, 0, 0, 0, kFlags);
    SetWindowPos(search.kept[i], top, 0, 0, 0, 0, kFlags);
  }
}

// Called from the message loop after a focus change, so after the window
// taking the focus has been raised.
void CALLBACK OnFocusChanged(HWINEVENTHOOK, DWORD, HWND hwnd, LONG, LONG, DWORD, DWORD) noexcept {
  if (hwnd == nullptr || !IsWindow(hwnd)) return;
  if (const HWND root = GetAncestor(hwnd, GA_ROOT)) RaiseKeptWindows(root);
}

}  // namespace

void KeepAboveOwner(HWND hwnd) {
  if (hwnd == nullptr) return;
  SetPropA(hwnd, MAKEINTATOM(KeptAboveOwnerAtom()), reinterpret_cast<HANDLE>(1));
  // One hook for the user-interface thread, for the program's life.
  static const HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &OnFocusChanged,
                      GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
  (void)hook;
}

void MakeControls(HWND parent, std::initializer_list<ControlSpec> controls) {
  // The height a combo box is made with includes its dropped list.
  constexpr int kDroppedListPx = 200;
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  for (const ControlSpec& c : controls) {
    const bool combo = lstrcmpiA(c.cls, "COMBOBOX") == 0;
    *c.target = CreateWindowExA(c.exStyle, c.cls, c.text, c.style, Px(c.left), Px(c.top), Px(c.width),
                                Px(c.height) + (combo ? kDroppedListPx : 0), parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
    const HFONT font = c.font != nullptr ? c.font : ProgramFonts().sansSerif825;
    SendMessageA(*c.target, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
}

std::string WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthA(hwnd);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(got < 0 ? 0 : got));
  return text;
}

bool IsTextReadMessage(UINT msg) {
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

bool ChosenComboText(HWND combo, std::string& text) {
  const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return false;
  const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR) return false;
  text.assign(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return true;
}

}  // namespace corvane::win
