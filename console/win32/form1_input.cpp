// The console window's input paths: every way a line reaches the interpreter
// (the input line's keys, the buttons, the dropdown, the digit keys, the
// form's own key, and a command posted by another window).
#include "console/win32/form1.h"

#include "platform/win32/events.h"
#include "platform/win32/window_kit.h"

namespace corvane::win {

void Form1::HandleCommandKeyPress(int& keyAscii) {
  if (keyAscii == 13) {
    SendTabKeystroke();
    keyAscii = 0;
    ExecuteCommand();
    MoveOutputCaretToEnd();
    ProcessPendingEvents();
    FocusInput();
    MoveOutputCaretToEnd();
  }
  if (keyAscii == 27) {
    SendTabKeystroke();
    keyAscii = 0;
    Interp().ConsoleActive = false;
    FocusInput();
  }
  if (keyAscii == 96) {
    SendTabKeystroke();
    keyAscii = 0;
    Interp().ConsoleActive = true;
    FocusInput();
  }
  MoveOutputCaretToEnd();
}

void Form1::RunDropdownCommand() {
  std::string entry;
  if (!ChosenComboText(combo1_, entry)) return;
  SetInputText(entry);
  ExecuteCommand();
  FocusInput();
}

void Form1::PressExecuteScriptButton() {
  SetInputText("execscript");
  ExecuteCommand();
}

void Form1::PressScriptButton() {
  SetInputText("script");
  ExecuteCommand();
}

void Form1::PressSaveLogButton() {
  SetInputText("savlog");
  ExecuteCommand();
}

void Form1::PressTipsButton() { ShowTipOfTheDay(); }

void Form1::PressConfigButton() { ShowConfigWindow(); }

void Form1::PressDigit(int digit) {
  SetInputText(std::string(1, static_cast<char>('0' + digit)));
  ExecuteCommand();
}

void Form1::HandleFormKeyDown(int keyCode) {
  if (keyCode == 28) ExecuteCommand();
}

void Form1::RunPostedCommand() {
  ExecuteCommand();
  cclick.SetEnabled(false);
}

void Form1::PostCommand(const std::string& line) {
  SetInputText(line);
  cclick.SetEnabled(true);
}

}  // namespace corvane::win
