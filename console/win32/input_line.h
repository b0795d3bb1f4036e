// The console's input line (Text1) as the console writes and reads it. What
// the console writes waits until the user could see or touch it, or anyone
// reads the control; what is typed is read from the control again only after
// it changed on its own (typing, pasting, another program). Its keys go to
// the console's key handler first.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/win32/window.h"

namespace corvane::win {

class InputLine {
 public:
  // The console's key handler: it may change the character code, or cancel
  // the key by setting it to 0.
  using KeyPress = std::function<void(int& keyAscii)>;

  InputLine() = default;
  InputLine(const InputLine&) = delete;
  InputLine& operator=(const InputLine&) = delete;

  // Takes over the edit control the window made for it. onPending is called
  // when something waits to be written to the control.
  void Attach(HWND edit, KeyPress onKeyPress, std::function<void()> onPending);
  HWND Handle() const { return edit_; }

  std::string Text();
  // As the control itself would take it: up to a NUL.
  void SetText(std::string_view text);
  // The control now holds what the console wrote.
  void Flush();
  bool HasPending() const { return toControl_; }
  // The control's EN_CHANGE: read it again next time, unless we wrote it.
  void ControlChanged();
  bool Focused() const { return focused_; }

 private:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

  HWND edit_ = nullptr;
  ControlSubclass subclass_;
  KeyPress onKeyPress_;
  std::function<void()> onPending_;
  std::string text_;
  bool fromControl_ = true;
  bool toControl_ = false;
  bool writing_ = false;
  bool focused_ = false;
};

}  // namespace corvane::win
