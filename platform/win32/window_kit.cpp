#include "platform/win32/window_kit.h"

#include "platform/win32/events.h"

#include <set>
#include <string>
#include <vector>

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

struct KeptSearch {
  HWND owner;
  std::vector<HWND> kept;
};

BOOL CALLBACK CollectKept(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<KeptSearch*>(param);
  if (GetWindow(hwnd, GW_OWNER) == search->owner && IsWindowVisible(hwnd) && !IsIconic(hwnd) &&
      IsKeptAboveOwner(hwnd)) {
    try {
      search->kept.push_back(hwnd);
    } catch (...) {
      return FALSE;
    }
  }
  return TRUE;
}

// Puts the shown windows of this thread that the owner keeps back above it.
// They are listed from the top and raised from the lowest, so that they keep
// their order among themselves.
void RaiseKeptWindows(HWND owner) {
  KeptSearch search{owner, {}};
  EnumThreadWindows(GetCurrentThreadId(), &CollectKept, reinterpret_cast<LPARAM>(&search));
  const std::vector<HWND>& kept = search.kept;
  const HWND top =
      (GetWindowLongA(owner, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 ? HWND_TOPMOST : HWND_TOP;
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  for (auto hwnd = kept.rbegin(); hwnd != kept.rend(); ++hwnd) {
    // Wine still counts the window first when its owner has just covered
    // it, and passes a move to the top over; a move behind the owner is
    // carried out, ends above the owner all the same, and raises it. The
    // move to the top then settles it wherever the first one left it.
    SetWindowPos(*hwnd, owner, 0, 0, 0, 0, kFlags);
    SetWindowPos(*hwnd, top, 0, 0, 0, 0, kFlags);
  }
}

// Called from the message loop after a focus change, so after the window
// taking the focus has been raised.
void CALLBACK OnFocusChanged(HWINEVENTHOOK, DWORD, HWND hwnd, LONG, LONG, DWORD, DWORD) {
  if (hwnd == nullptr || !IsWindow(hwnd)) return;
  const HWND root = GetAncestor(hwnd, GA_ROOT);
  if (root == nullptr) return;
  try {
    RaiseKeptWindows(root);
  } catch (...) {
  }
}

// Shared, so loaded once and never destroyed: a class keeps its icons for
// as long as the program runs.
HICON LoadClassIcon(const char* icon, int widthMetric, int heightMetric) {
  const int width = GetSystemMetrics(widthMetric);
  const int height = GetSystemMetrics(heightMetric);
  for (HINSTANCE module : {GetModuleHandleA(nullptr), HINSTANCE{}}) {
    if (HANDLE loaded = LoadImageA(module, icon, IMAGE_ICON, width, height, LR_SHARED)) {
      return static_cast<HICON>(loaded);
    }
  }
  return nullptr;
}

}  // namespace

void RegisterWindowClass(const char* name, WNDPROC proc, UINT style, const char* icon) {
  static std::set<std::string> registered;
  if (!registered.insert(name).second) return;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  if (icon != nullptr) {
    wc.hIcon = LoadClassIcon(icon, SM_CXICON, SM_CYICON);
    wc.hIconSm = LoadClassIcon(icon, SM_CXSMICON, SM_CYSMICON);
  }
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  RegisterClassExA(&wc);
}

HFONT CreateSansSerifFont(double points, bool bold) {
  HDC screen = GetDC(nullptr);
  const int height =
      -MulDiv(static_cast<int>(points * 100 + 0.5), GetDeviceCaps(screen, LOGPIXELSY), 7200);
  ReleaseDC(nullptr, screen);
  return CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
}

void UnloadWindow(HWND& hwnd) {
  if (hwnd == nullptr) return;
  HWND going = hwnd;
  hwnd = nullptr;
  UnregisterDialogWindow(going);
  SetWindowLongPtrA(going, GWLP_USERDATA, 0);
  DestroyWindow(going);
}

void BringWindowForward(HWND hwnd) {
  if (hwnd == nullptr) return;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  BringWindowToTop(hwnd);
  SetForegroundWindow(hwnd);
}

void KeepAboveOwner(HWND hwnd) {
  if (hwnd == nullptr) return;
  SetPropA(hwnd, MAKEINTATOM(KeptAboveOwnerAtom()), reinterpret_cast<HANDLE>(1));
  // One hook for the user-interface thread, for the program's life.
  static const HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &OnFocusChanged,
                      GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
  (void)hook;
}

}  // namespace corvane::win
