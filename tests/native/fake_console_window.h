// A console window in memory: records what the interpreter does to it and
// lets a test run code where the window would process its events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/console_window.h"
#include "platform/datetime.h"
#include "platform/runtime_error.h"

namespace corvane::testing {

class FakeConsoleWindow : public ConsoleWindow {
 public:
  std::string input;
  std::string output;
  std::string status;
  std::string caption = "Form";
  bool inputFocused = false;
  bool canFocus = true;
  int caretMoves = 0;
  int eventPasses = 0;
  // Runs at each pending-event pass, like an event that was waiting.
  std::function<void()> onEvents;

  std::string InputText() override { return input; }
  void SetInputText(std::string_view text) override { input = text; }
  void FocusInput() override {
    if (!canFocus) throw RuntimeError(5, "Corvane", "Invalid procedure call or argument");
    inputFocused = true;
  }
  void AppendOutput(std::string_view text) override { output += text; }
  std::string OutputText() override { return output; }
  void SetOutputText(std::string_view text) override { output = text; }
  void MoveOutputCaretToEnd() override { ++caretMoves; }
  void SetStatusText(std::string_view text) override { status = text; }
  void SetCaption(std::string_view text) override { caption = text; }
  void ProcessPendingEvents() override {
    ++eventPasses;
    if (onEvents) {
      // An event runs once.
      auto events = std::move(onEvents);
      onEvents = nullptr;
      events();
    }
  }
};

class FixedClock : public Clock {
 public:
  DateTime now{2026, 12, 17, 4, 40, 48, 0};
  DateTime Now() override { return now; }
  std::string NowText() override { return "12/17/2026 4:40:48 AM"; }
};

}  // namespace corvane::testing
