// Scripts and ExtCommands run by the real console from real files.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/win32/form1.h"
#include "tests/wine/console_folder_test.h"
#include "tests/wine/wine_test_util.h"

namespace corvane::win {
namespace {

namespace fs = std::filesystem;
using test_util::DialogDriver;
using test_util::FileNameEdit;
using test_util::Pump;
using test_util::PumpUntil;

class ScriptsOnWindowTest : public test_util::ConsoleFolderTest {
 protected:
  void SetUp() override {
    MakeFolder("scripts");
    fs::create_directories(folder / "System" / "extcommands");
    OpenConsole();
    form->console().NewLine = "\r\n";
    form->console().ScriptSourceMode = 1;
    SetForegroundWindow(form->Handle());
    form->FocusInput();
    Pump(20);
  }
  std::string Write(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path.string();
  }

};

TEST_F(ScriptsOnWindowTest, ExtCommandRunsByTypingItsName) {
  Write(folder / "System" / "extcommands" / "greet", "ptk\r\nfoo\r\n");
  SetWindowTextA(form->Text1(), "greet");
  PostMessageA(form->Text1(), WM_KEYDOWN, VK_RETURN, 0x001C0001);
  const std::string expected = " - [Enter the Scripts path]\r\n - (Executing " + folder.string() +
                               "\\System\\extcommands\\greet)\r\n - ptk - Punish teht damn tker!\r\n - "
                               "foo(Unknown Command) - (End Of Script)";
  ASSERT_TRUE(PumpUntil([&] { return form->OutputText() == expected; })) << form->OutputText();
  EXPECT_EQ(form->ScriptText(), "");
  EXPECT_EQ(form->console().ExtCommandNames[0], "greet");
}

TEST_F(ScriptsOnWindowTest, ScriptRunsThroughTheOpenDialog) {
  const std::string script = Write(folder / "run.krs", "ptk\r\n");
  DialogDriver driver([&](HWND dialog) {
    HWND edit = FileNameEdit(dialog);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(script.c_str()));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  form->SetInputText("execscript");
  form->ExecuteCommand();
  ASSERT_TRUE(driver.Finish());
  EXPECT_EQ(form->OutputText(), "\r\n - execscript\r\n - ptk - Punish teht damn tker! - (End Of Script)");
  EXPECT_EQ(form->console().ScriptDialogFileName, script);
}

}  // namespace
}  // namespace corvane::win
