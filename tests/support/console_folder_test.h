// Tests that give the console a program folder of its own: a fresh folder
// under the temporary folder, removed again after each test with the window.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "console/win32/form1.h"
#include "tests/support/wine_test_util.h"

namespace corvane::win::test_util {

class ConsoleFolderTest : public ::testing::Test {
 protected:
  // Makes %TEMP%\corvane-<name>-<process> afresh, empty.
  void MakeFolder(const std::string& name) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    folder = std::filesystem::path(temp) /
             ("corvane-" + name + "-" + std::to_string(GetCurrentProcessId()));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
  }

  // The console on the folder, shown, with an empty output box and input line.
  void OpenConsole() {
    form = std::make_unique<Form1>(folder.string());
    form->OnEndProgram = [] {};
    form->SetOutputText("");
    form->SetInputText("");
    ShowWindow(form->Handle(), SW_SHOWNORMAL);
    Pump(20);
  }

  // A line typed and entered.
  void Enter(const std::string& line) {
    form->SetInputText(line);
    form->ExecuteCommand();
  }

  void TearDown() override {
    form.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder;
  std::unique_ptr<Form1> form;
};

}  // namespace corvane::win::test_util
