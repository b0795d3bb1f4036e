/*
 * Binds Win32 windows and modal dialogs to C++ objects, and subclasses controls. Create registers
 * the class once, sizes and places the window and hands the object to CreateWindowExA. Procedure
 * keeps the object in the window's user data from WM_NCCREATE on (DialogProcedure uses DWLP_USER
 * from WM_INITDIALOG on) and passes each message to the virtual HandleMessage. Unbind, run by
 * Unload or at WM_NCDESTROY, clears that slot and calls OnUnloaded, so the object outlives its
 * window. ControlSubclass puts one static procedure on a control, which finds its helper in
 * g_subclassed, or in g_passedThrough after a release it could not undo.
 */
#include "platform/win32/window.h"

#include <set>
#include <string>
#include <unordered_map>

#include "platform/runtime_error.h"
#include "platform/win32/error_barrier.h"
#include "platform/win32/events.h"
#include "platform/win32/window_kit.h"

namespace corvane::win {

namespace {

// Shared, so loaded once and never destroyed: a class keeps its icons for
// as long as the program runs. The stock icon where the program has none.
HICON LoadClassIcon(const char* icon, int widthMetric, int heightMetric) {
  const int width = GetSystemMetrics(widthMetric);
  const int height = GetSystemMetrics(heightMetric);
  // Tried in the program's module first, then with no module, where LoadImageA finds the system's
  // stock icons by id; the size is the one the given metrics ask for.
  for (HINSTANCE module : {GetModuleHandleA(nullptr), HINSTANCE{}}) {
    if (HANDLE loaded = LoadImageA(module, icon, IMAGE_ICON, width, height, LR_SHARED)) {
      return static_cast<HICON>(loaded);
    }
  }
  return nullptr;
}

void RegisterClassOnce(const WindowSpec& spec, WNDPROC procedure) {
  static std::set<std::string> registered;
  // Keyed on the class name alone: a later spec with the same name but another class style or icon
  // reuses the first registration, and its own settings are ignored.
  if (!registered.insert(spec.className).second) return;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = spec.classStyle;
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  if (spec.icon != nullptr) {
    wc.hIcon = LoadClassIcon(spec.icon, SM_CXICON, SM_CYICON);
    wc.hIconSm = LoadClassIcon(spec.icon, SM_CXSMICON, SM_CYSMICON);
  }
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = spec.className;
  RegisterClassExA(&wc);
}

// Controls of ours that are subclassed, and those let go of while another
// procedure was put on top of ours: their messages still pass through here
// to the control's own procedure. User-interface thread only.
std::unordered_map<HWND, ControlSubclass*> g_subclassed;
std::unordered_map<HWND, WNDPROC> g_passedThrough;

}  // namespace

// ------------------------------------------------------------------ windows

Window::~Window() { Unload(); }

void Window::Create(const WindowSpec& spec) {
  RegisterClassOnce(spec, &Window::Procedure);
  int x = spec.x, y = spec.y, width = spec.width, height = spec.height;
  // Either size alone switches to twips; e.g. {5295, 3855} gives a client area of 353 by 257
  // pixels, which AdjustWindowRectEx grows by the frame, the caption and the menu bar.
  if (spec.clientTwips.cx > 0 || spec.clientTwips.cy > 0) {
    RECT outer{0, 0, Px(spec.clientTwips.cx), Px(spec.clientTwips.cy)};
    const bool menu = spec.menu != nullptr && (spec.style & WS_CHILD) == 0;
    AdjustWindowRectEx(&outer, spec.style, menu ? TRUE : FALSE, spec.exStyle);
    width = outer.right - outer.left;
    height = outer.bottom - outer.top;
  }
  if (spec.place != WindowSpec::Place::AsGiven) {
    // A screen 1920 wide and a window 400 wide give x 760 for the centre; the left edge takes x 0,
    // and both take the same centred y.
    x = spec.place == WindowSpec::Place::ScreenCentre ? (GetSystemMetrics(SM_CXSCREEN) - width) / 2 : 0;
    y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  }
  CreateWindowExA(spec.exStyle, spec.className, spec.title, spec.style, x, y, width, height, spec.parent,
                  spec.menu, GetModuleHandleA(nullptr), this);
  // The result is judged by hwnd_, which WM_NCCREATE set and a WM_NCDESTROY during a failed
  // creation cleared again.
  if (hwnd_ == nullptr) {
    // A menu becomes the window's only once the window is made.
    if ((spec.style & WS_CHILD) == 0 && spec.menu != nullptr && IsMenu(spec.menu)) DestroyMenu(spec.menu);
    throw RuntimeError(kErrInvalidCall, "Corvane", std::string("The window ") + spec.className +
                                                       " could not be made");
  }
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefaultHandling(msg, wParam, lParam);
}

LRESULT Window::DefaultHandling(UINT msg, WPARAM wParam, LPARAM lParam) {
  // A dialog procedure answers FALSE for what it leaves, and the dialog manager then does the
  // default work itself.
  if (dialog_) return FALSE;
  return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

INT_PTR Window::RunModalDialog(HWND owner, LPCDLGTEMPLATEA dialogTemplate) {
  dialog_ = true;
  const INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate, owner,
                                                 &Window::DialogProcedure, reinterpret_cast<LPARAM>(this));
  // WM_NCDESTROY has normally unbound the object already; Handle() is null afterwards in every
  // case, the dialog shown or not.
  hwnd_ = nullptr;
  return result;
}

void Window::BringToFront() {
  if (hwnd_ == nullptr) return;
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  BringWindowToTop(hwnd_);
  SetForegroundWindow(hwnd_);
}

void Window::UseDialogKeys() {
  dialogKeys_ = true;
  if (hwnd_ != nullptr) RegisterDialogWindow(hwnd_);
}

void Window::Unload() {
  if (hwnd_ == nullptr) return;
  const HWND going = hwnd_;
  // Unbound before DestroyWindow, so WM_DESTROY and WM_NCDESTROY find no object in the window's
  // slot and go to the default handling.
  Unbind();
  DestroyWindow(going);
}

void Window::Unbind() {
  const HWND going = hwnd_;
  hwnd_ = nullptr;
  if (dialogKeys_) UnregisterDialogWindow(going);
  SetWindowLongPtrA(going, dialog_ ? DWLP_USER : GWLP_USERDATA, 0);
  OnUnloaded();
}

INT_PTR CALLBACK Window::DialogProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    auto* self = reinterpret_cast<Window*>(lParam);
    // The pointer comes as the dialog's init parameter from RunModalDialog; messages before
    // WM_INITDIALOG find no object and get FALSE.
    SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
    self->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, DWLP_USER));
  if (self == nullptr) return FALSE;
  const INT_PTR result = Guarded([&] { return self->HandleMessage(msg, wParam, lParam); }, LRESULT{FALSE});
  // A window that goes other than by Unload (the close box, its owner going) is unbound after its
  // last message; the check leaves alone an object no longer bound to this window.
  if (msg == WM_NCDESTROY && self->hwnd_ == hwnd) Guarded([&] { self->Unbind(); });
  return result;
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    // CreateWindowExA passed the object as lpCreateParams; messages before WM_NCCREATE, such as
    // WM_GETMINMAXINFO, find no object and get the default.
    auto* self = static_cast<Window*>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  const LRESULT result = Guarded([&] { return self->HandleMessage(msg, wParam, lParam); }, LRESULT{0});
  if (msg == WM_NCDESTROY && self->hwnd_ == hwnd) Guarded([&] { self->Unbind(); });
  return result;
}

void ChildWindow::Create(const WindowSpec& spec, Handler handler) {
  handler_ = std::move(handler);
  Window::Create(spec);
}

LRESULT ChildWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (handler_) {
    if (const std::optional<LRESULT> answer = handler_(msg, wParam, lParam)) return *answer;
  }
  return DefaultHandling(msg, wParam, lParam);
}

// --------------------------------------------------------------- subclassing

void ControlSubclass::Attach(HWND control, Handler handler) {
  // Letting go first means one helper holds one control at a time; a null control leaves the
  // helper released.
  Release();
  if (control == nullptr) return;
  handler_ = std::move(handler);
  control_ = control;
  // Registered before the procedure is swapped, so the first message through it already finds this
  // helper; the returned procedure is what CallOriginal forwards to.
  g_subclassed[control] = this;
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlSubclass::Procedure)));
}

void ControlSubclass::Release() {
  if (control_ == nullptr) return;
  const HWND control = control_;
  control_ = nullptr;
  g_subclassed.erase(control);
  // Only while ours is on top can the old procedure go back; taking ours from under another would
  // cut that one's chain.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(control, GWLP_WNDPROC)) == &ControlSubclass::Procedure) {
    SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
  } else if (IsWindow(control)) {
    // Another procedure came on top of ours: ours stays in its chain and
    // passes every message on.
    g_passedThrough[control] = original_;
  }
  original_ = nullptr;
  handler_ = nullptr;
}

LRESULT ControlSubclass::CallOriginal(UINT msg, WPARAM wParam, LPARAM lParam) const {
  return CallWindowProcA(original_, control_, msg, wParam, lParam);
}

LRESULT CALLBACK ControlSubclass::Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto found = g_subclassed.find(hwnd);
  if (found == g_subclassed.end()) {
    const auto passed = g_passedThrough.find(hwnd);
    // Neither attached nor passed through: the window has only Windows' default handling to fall
    // back on.
    if (passed == g_passedThrough.end()) return DefWindowProcA(hwnd, msg, wParam, lParam);
    const WNDPROC original = passed->second;
    // WM_NCDESTROY is the control's last message, so the entry goes before its handle can be
    // reused.
    if (msg == WM_NCDESTROY) g_passedThrough.erase(passed);
    return CallWindowProcA(original, hwnd, msg, wParam, lParam);
  }
  ControlSubclass* self = found->second;
  const LRESULT result = Guarded([&] { return self->handler_(msg, wParam, lParam); }, LRESULT{0});
  if (msg == WM_NCDESTROY) {
    // The control is gone (its own procedure has seen its end through the
    // handler): there is nothing left to put back.
    const auto still = g_subclassed.find(hwnd);
    // Looked up again because the handler may have released or re-attached the helper, which makes
    // found invalid; an entry still here is dropped and its helper left with nothing to restore,
    // so its Release does nothing.
    if (still != g_subclassed.end()) {
      ControlSubclass* owner = still->second;
      g_subclassed.erase(still);
      owner->control_ = nullptr;
      owner->original_ = nullptr;
    }
  }
  return result;
}

}  // namespace corvane::win
