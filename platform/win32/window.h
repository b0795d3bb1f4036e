// One base for the program's windows and one helper for subclassing a
// control. A window is bound to its object when it is made and unbound when
// it goes; every message in between reaches the object's HandleMessage. A
// subclassed control's messages reach a handler first, and the control gets
// its own procedure back by itself. An error that leaves a handler stops in
// these two places (see error_barrier.h).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace corvane::win {

// What a window is made with; positions and sizes in pixels, unless the
// client area is given in twips: the window is then sized around it.
struct WindowSpec {
  enum class Place {
    AsGiven,         // x and y, or where Windows puts it
    ScreenCentre,    // the middle of the screen
    ScreenLeftEdge,  // the screen's left edge, halfway down
  };

  const char* className = nullptr;  // a class of ours, registered on first use
  const char* title = "";
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  int width = CW_USEDEFAULT;
  int height = CW_USEDEFAULT;
  HWND parent = nullptr;  // a top-level window's owner, or a child's parent
  HMENU menu = nullptr;   // a top-level window's menu (destroyed if the window cannot be made), or a child's id
  UINT classStyle = 0;
  const char* icon = nullptr;  // the class's icon: a resource of the program
  SIZE clientTwips{};          // the client area's size in twips; none: width and height
  Place place = Place::AsGiven;
};

class Window {
 public:
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  // Null before the window is made and once it has gone.
  HWND Handle() const { return hwnd_; }
  // Shows the window again, restored, above the others and active.
  void BringToFront();

 protected:
  Window() = default;

  // Makes the window, bound to this object. Throws RuntimeError when it
  // cannot be made.
  void Create(const WindowSpec& spec);
  // Shows a modal dialog made from a template, bound to this object from its
  // WM_INITDIALOG on, and returns what EndDialog gave (-1 when it could not
  // be shown). Its messages reach HandleMessage, whose answer is a dialog
  // procedure's: TRUE for a message it took.
  INT_PTR RunModalDialog(HWND owner, LPCDLGTEMPLATEA dialogTemplate);
  // Every message while the window is bound; the default leaves it to Windows.
  virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultHandling(UINT msg, WPARAM wParam, LPARAM lParam);
  // Tab and the other dialog keys move the focus between the window's controls.
  void UseDialogKeys();
  // Takes the window down, unbound first, so that no message of its end
  // reaches an object half taken apart. Handle() is null afterwards.
  void Unload();
  // Once the window has gone, however it went: forget what belonged to it.
  virtual void OnUnloaded() {}

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static INT_PTR CALLBACK DialogProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Unbind();

  HWND hwnd_ = nullptr;
  bool dialogKeys_ = false;
  bool dialog_ = false;  // a dialog's messages Windows handles when we do not
};

// A window of ours made when it is first needed, and made anew once it has
// been closed (its object stays behind with no window).
template <class W, class... Args>
W& LoadedWindow(std::unique_ptr<W>& slot, Args&&... args) {
  if (!slot || slot->Handle() == nullptr) slot = std::make_unique<W>(std::forward<Args>(args)...);
  return *slot;
}

// A window of ours brought to the front when it is loaded, else made and shown.
template <class W, class... Args>
void ShowOrBringForward(std::unique_ptr<W>& slot, Args&&... args) {
  if (slot && slot->Handle() != nullptr) {
    slot->BringToFront();
    return;
  }
  slot = std::make_unique<W>(std::forward<Args>(args)...);
  slot->Show();
}

// A child window whose messages a handler of its owner answers, such as a
// picture box that paints itself; what the handler leaves goes to Windows.
class ChildWindow : public Window {
 public:
  using Handler = std::function<std::optional<LRESULT>(UINT msg, WPARAM wParam, LPARAM lParam)>;

  ChildWindow() = default;
  ~ChildWindow() override { Unload(); }
  void Create(const WindowSpec& spec, Handler handler);

 private:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  Handler handler_;
};

// A control whose messages reach a handler before the control's own
// procedure. The handler passes on what it does not take with CallOriginal,
// the control's last message (WM_NCDESTROY) too. The control's own procedure
// comes back when the helper lets go; a control that ends first needs none.
class ControlSubclass {
 public:
  using Handler = std::function<LRESULT(UINT msg, WPARAM wParam, LPARAM lParam)>;

  ControlSubclass() = default;
  ~ControlSubclass() { Release(); }
  ControlSubclass(const ControlSubclass&) = delete;
  ControlSubclass& operator=(const ControlSubclass&) = delete;

  void Attach(HWND control, Handler handler);
  void Release();
  LRESULT CallOriginal(UINT msg, WPARAM wParam, LPARAM lParam) const;
  HWND Control() const { return control_; }

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  HWND control_ = nullptr;
  WNDPROC original_ = nullptr;
  Handler handler_;
};

}  // namespace corvane::win
