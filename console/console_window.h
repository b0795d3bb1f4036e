// The console window as the interpreter sees it. The real one is the Win32
// window; tests use a double.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

class ConsoleWindow {
 public:
  virtual ~ConsoleWindow() = default;

  // The input line.
  virtual std::string InputText() = 0;
  virtual void SetInputText(std::string_view text) = 0;
  // Gives the focus to the input line; throws RuntimeError when it cannot
  // (the window hidden or disabled).
  virtual void FocusInput() = 0;

  // The output box. Appends go at the end, whatever the caret.
  virtual void AppendOutput(std::string_view text) = 0;
  virtual std::string OutputText() = 0;
  virtual void SetOutputText(std::string_view text) = 0;
  virtual void MoveOutputCaretToEnd() = 0;

  // The status label and the window caption.
  virtual void SetStatusText(std::string_view text) = 0;
  virtual void SetCaption(std::string_view text) = 0;

  // Runs every waiting window event before returning; any handler, the
  // interpreter included, may run inside.
  virtual void ProcessPendingEvents() = 0;
};

}  // namespace corvane
