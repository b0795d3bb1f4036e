/*
 * Keeps the console's copy of the input edit control's text in text_ and syncs it in each
 * direction only when needed. SetText stores the text and marks it pending in toControl_, calling
 * onPending so the owner can arrange a Flush. Flush writes the text with writing_ set, so the
 * EN_CHANGE that ControlChanged receives during that write is ignored. A change that does not come
 * from Flush sets fromControl_, so the next Text() reads the control once. The subclassed window
 * procedure flushes pending text before the messages IsTextReadMessage picks, tracks focus, and
 * runs each typed character through the key handler first.
 */
#include "console/win32/input_line.h"

#include "platform/win32/window_kit.h"

namespace corvane::win {

void InputLine::Attach(HWND edit, KeyPress onKeyPress, std::function<void()> onPending) {
  edit_ = edit;
  onKeyPress_ = std::move(onKeyPress);
  onPending_ = std::move(onPending);
  subclass_.Attach(edit_, [this](UINT msg, WPARAM wParam, LPARAM lParam) {
    return HandleMessage(msg, wParam, lParam);
  });
}

std::string InputLine::Text() {
  if (fromControl_ && edit_ != nullptr) {
    text_ = WindowText(edit_);
    fromControl_ = false;
  }
  return text_;
}

void InputLine::SetText(std::string_view text) {
  // Keeps text only up to the first NUL: "ab\0cd" is stored as "ab". With no NUL, find gives npos
  // and substr keeps the whole string.
  text_ = text.substr(0, text.find('\0'));
  fromControl_ = false;
  // Clearing fromControl_ makes Text() return the written value even if typing came before it.
  toControl_ = true;
  if (onPending_) onPending_();
}

void InputLine::Flush() {
  if (!toControl_ || edit_ == nullptr) return;
  toControl_ = false;
  // writing_ covers SetWindowTextA because the control sends EN_CHANGE during the call, and
  // ControlChanged must not treat that as the user's change.
  writing_ = true;
  SetWindowTextA(edit_, text_.c_str());
  writing_ = false;
}

void InputLine::ControlChanged() {
  if (writing_) return;
  fromControl_ = true;
  toControl_ = false;
}

LRESULT InputLine::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE: {
      // Enter and Esc belong to the input line, not to the dialog keys.
      LRESULT code = subclass_.CallOriginal(msg, wParam, lParam);
      const MSG* m = reinterpret_cast<const MSG*>(lParam);
      if (m != nullptr && (m->message == WM_KEYDOWN || m->message == WM_CHAR) &&
          (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE)) {
        code |= DLGC_WANTMESSAGE;
      }
      return code;
    }
    case WM_SETFOCUS:
      focused_ = true;
      break;
    case WM_KILLFOCUS:
      focused_ = false;
      break;
    case WM_CHAR: {
      int key = static_cast<int>(wParam);
      if (onKeyPress_) onKeyPress_(key);
      // A key set to 0 by the handler is swallowed. Otherwise the key, which the handler may have
      // changed, goes to the edit control.
      if (key == 0) return 0;
      return subclass_.CallOriginal(msg, static_cast<WPARAM>(key), lParam);
    }
    case WM_NCDESTROY:
      // After destruction, Text() and Flush() stop touching the handle.
      edit_ = nullptr;
      break;
    default:
      if (toControl_ && IsTextReadMessage(msg)) Flush();
      break;
  }
  return subclass_.CallOriginal(msg, wParam, lParam);
}

}  // namespace corvane::win
