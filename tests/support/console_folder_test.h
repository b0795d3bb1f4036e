// The console fixture: the real console window on a program folder of the
// test's own (a TempFolder), removed again after each test with the window.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "console/win32/form1.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wine_test_util.h"

namespace corvane::win::test_util {

class ConsoleFolderTest : public ::testing::Test {
 protected:
  // Makes the test's folder afresh, empty; the name says whose it is.
  void MakeFolder(const std::string& name) {
    temp_.emplace(name);
    folder = temp_->Path();
  }

  // The console on the folder, made as the program makes it and not yet
  // shown; ending the program does nothing.
  Form1& MakeConsole() {
    form = std::make_unique<Form1>(folder.string());
    form->OnEndProgram = [] {};
    return *form;
  }

  // The console on the folder, shown, with an empty output box and input
  // line, once what showing it set off has been handled.
  Form1& OpenConsole() {
    MakeConsole();
    form->SetOutputText("");
    form->SetInputText("");
    ShowWindow(form->Handle(), SW_SHOWNORMAL);
    EXPECT_TRUE(PumpUntilIdle());
    return *form;
  }

  // The console made the active window with the focus in its input line, as
  // a user who clicked into it; waits until the display has made it so.
  void FocusConsole() {
    SetForegroundWindow(form->Handle());
    form->FocusInput();
    EXPECT_TRUE(PumpUntil([this] {
      return GetForegroundWindow() == form->Handle() && GetFocus() == form->Text1() && QueueIsEmpty();
    })) << "the console did not become the active window";
  }

  // A line typed and entered.
  void Enter(const std::string& line) {
    form->SetInputText(line);
    form->ExecuteCommand();
  }

  void TearDown() override {
    form.reset();
    temp_.reset();
  }

 private:
  std::optional<test_files::TempFolder> temp_;  // declared first: it outlives the window

 protected:
  std::filesystem::path folder;
  std::unique_ptr<Form1> form;
};

}  // namespace corvane::win::test_util
