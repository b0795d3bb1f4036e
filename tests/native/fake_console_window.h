// A console window in memory: records what the interpreter does to it and
// lets a test run code where the window would process its events.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/datetime.h"
#include "platform/runtime_error.h"

namespace corvane::testing {

// Implements ConsoleHost with plain fields: setters store text, while show, hide, timer and skin
// calls are logged by name in calls. The focus calls can be made to throw.
class FakeConsoleWindow : public ConsoleHost {
 public:
  // What the host was asked to do, in order ("ShowConsole", "Translucent 128" ...).
  std::vector<std::string> calls;
  // Collects the entries from every AddDropdownEntries call, appended in order.
  std::vector<std::string> dropdown;
  // Starts visible so a test can see StartConsole hide the window.
  bool visible = true;
  bool startTimer = false;
  bool onTopTimer = false;
  bool ended = false;
  // Runs inside ShowConsole after the call is logged, letting a test act at the moment the console
  // appears.
  std::function<void()> onShowConsole;

  std::string input;
  std::string output;
  std::string status;
  std::string caption = "Form";
  bool inputFocused = false;
  // Clearing this makes FocusInput and FocusOutput throw a RuntimeError, which is how tests push a
  // failure into the end of a command.
  bool canFocus = true;
  int caretMoves = 0;
  // Counts every ProcessPendingEvents call, whether or not an event was set, so a test can bound a
  // runaway.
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
  void CentreOnScreen() override { calls.push_back("CentreOnScreen"); }
  void ShowConsole() override {
    calls.push_back("ShowConsole");
    visible = true;
    if (onShowConsole) onShowConsole();
  }
  void HideConsole() override {
    calls.push_back("HideConsole");
    visible = false;
  }
  void ShowSplash() override { calls.push_back("ShowSplash"); }
  void AddDropdownEntries(const std::vector<std::string>& entries) override {
    dropdown.insert(dropdown.end(), entries.begin(), entries.end());
  }
  // Always reports success, so tests never take a failed-translucency branch.
  bool TranslucentForm(std::uint8_t level) override {
    calls.push_back("Translucent " + std::to_string(level));
    return true;
  }
  void SetStartTimer(bool enabled) override {
    calls.push_back(enabled ? "StartTimer on" : "StartTimer off");
    startTimer = enabled;
  }
  void SetOnTopTimer(bool enabled) override {
    calls.push_back(enabled ? "OnTopTimer on" : "OnTopTimer off");
    onTopTimer = enabled;
  }
  void RaiseAboveForeground() override { calls.push_back("RaiseAboveForeground"); }
  WindowHandle OwnerWindow() override { return reinterpret_cast<WindowHandle>(0x590); }
  void SetBackColor(std::uint32_t colour) override {
    char text[32];
    // Logs the colour as eight upper-case hex digits so tests can compare it as text.
    std::snprintf(text, sizeof text, "BackColor %08X", static_cast<unsigned>(colour));
    calls.push_back(text);
  }
  void FormDefMode() override { calls.push_back("FormDefMode"); }
  void ShowConfigWindow() override { calls.push_back("ShowConfigWindow"); }
  void ShowScriptEditor() override { calls.push_back("ShowScriptEditor"); }
  void ShowAboutWindow() override { calls.push_back("ShowAboutWindow"); }
  void ShowTipOfTheDay() override { calls.push_back("ShowTipOfTheDay"); }
  std::string scriptText;
  bool busy = false;
  std::string ScriptText() override { return scriptText; }
  void SetScriptText(std::string_view text) override { scriptText = text; }
  void SetBusyPointer(bool on) override {
    calls.push_back(on ? "Busy" : "NotBusy");
    busy = on;
  }
  void FocusOutput() override {
    if (!canFocus) throw RuntimeError(5, "Corvane", "Invalid procedure call or argument");
    inputFocused = false;
  }
  void CreateSkinEngine() override { calls.push_back("CreateSkinEngine"); }
  void Set_Skin(std::int16_t iStyle) override { calls.push_back("Set_Skin " + std::to_string(iStyle)); }
  void EndProgram() override {
    calls.push_back("EndProgram");
    ended = true;
  }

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

// now drives Now() and a test may change it, but NowText always returns the same text. So only
// names formatted from Now() follow a change.
class FixedClock : public Clock {
 public:
  DateTime now{2026, 12, 17, 4, 40, 48, 0};
  DateTime Now() override { return now; }
  std::string NowText() override { return "12/17/2026 4:40:48 AM"; }
};

}  // namespace corvane::testing
