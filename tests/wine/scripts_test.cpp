// Scripts and ExtCommands run by the real console from real files.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/interpreter.h"
#include "console/win32/form1.h"
#include "platform/win32/events.h"
#include "tests/support/console_folder_test.h"
#include "tests/support/wine_test_util.h"

namespace corvane::win {
namespace {

namespace fs = std::filesystem;
using test_util::DialogDriver;
using test_util::FileNameEdit;
using test_util::PumpUntil;
using test_util::TextOf;

class ScriptsOnWindowTest : public test_util::ConsoleFolderTest {
 protected:
  void SetUp() override {
    MakeFolder("scripts");
    fs::create_directories(folder / "System" / "extcommands");
    OpenConsole();
    form->console().NewLine = "\r\n";
    form->console().ScriptSourceMode = 1;
    FocusConsole();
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

// A file whose name the code page cannot write is no ExtCommand: its narrow
// look-alike would be a path to another file ("．．＼pwn" reads as "..\pwn").
TEST_F(ScriptsOnWindowTest, FileNamedBeyondTheCodePageIsNoExtCommand) {
  Write(folder / "System" / "pwn", "ptk\r\n");
  Write(folder / "System" / "extcommands" / L"\xFF0E\xFF0E\xFF3Cpwn", "ptk\r\n");
  ASSERT_TRUE(fs::exists(folder / "System" / "extcommands" / L"\xFF0E\xFF0E\xFF3Cpwn"));
  Enter("..\\pwn");
  EXPECT_EQ(form->OutputText(), "\r\n - ..\\pwn(Unknown Command)");
}

// The input line ends at a NUL; a script line is cut there too and the lines
// after it run as they stand.
TEST_F(ScriptsOnWindowTest, LineHoldingANulRunsUpToItAndTheNextLinesRun) {
  Write(folder / "System" / "extcommands" / "cut", std::string("ptk\0abc\r\nrandnum\r\n", 18));
  Enter("cut");
  const std::string start = " - [Enter the Scripts path]\r\n - (Executing " + folder.string() +
                            "\\System\\extcommands\\cut)\r\n - ptk - Punish teht damn tker!\r\n - randnum - ";
  const std::string end = " - (End Of Script)";
  const std::string output = form->OutputText();
  ASSERT_EQ(output.rfind(start, 0), 0u) << output;
  ASSERT_GE(output.size(), start.size() + end.size());
  EXPECT_EQ(output.substr(output.size() - end.size()), end) << output;
  const std::string number = output.substr(start.size(), output.size() - start.size() - end.size());
  EXPECT_FALSE(number.empty());
  EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << output;
}

// A script that names itself twice ends where it repeats: after the refused
// run, each script of the chain runs none of its remaining lines and ends as
// usual, so it takes about the depth's number of runs, not 2^depth.
TEST_F(ScriptsOnWindowTest, ExtCommandNamingItselfTwiceEndsAndTheConsoleGoesOn) {
  Write(folder / "System" / "extcommands" / "loop", "loop\r\nloop\r\n");
  std::string ending = " - (Error)";
  for (int i = 0; i < Interpreter::kMaxNesting; ++i) ending += " - (End Of Script)";
  const auto endsWith = [](const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  };
  SetWindowTextA(form->Text1(), "loop");
  PostMessageA(form->Text1(), WM_KEYDOWN, VK_RETURN, 0x001C0001);
  ASSERT_TRUE(PumpUntil([&] { return endsWith(form->OutputText(), ending); }, 20000))
      << form->OutputText().substr(0, 400);
  const std::string output = form->OutputText();
  size_t runs = 0;
  for (size_t at = output.find(" - (Executing "); at != std::string::npos; at = output.find(" - (Executing ", at + 1)) {
    ++runs;
  }
  EXPECT_EQ(runs, static_cast<size_t>(Interpreter::kMaxNesting));
  EXPECT_EQ(output.find(" - (Error)"), output.rfind(" - (Error)"));
  EXPECT_EQ(form->console().Interp().Depth(), 0);

  SetWindowTextA(form->Text1(), "ptk");
  PostMessageA(form->Text1(), WM_KEYDOWN, VK_RETURN, 0x001C0001);
  ASSERT_TRUE(PumpUntil([&] { return endsWith(form->OutputText(), ending + "\r\n - ptk - Punish teht damn tker!"); }))
      << form->OutputText().substr(output.size() - 100);
}

// A script naming itself by several spellings of its path is one source: it
// ends after the depth's number of runs and one error, as by one spelling.
TEST_F(ScriptsOnWindowTest, ScriptNamingItselfBySeveralSpellingsEndsAsByOne) {
  std::string lines;
  std::string dots;
  for (int i = 1; i <= 5; ++i) {
    dots += ".\\";
    lines += "execmode2\r\nexecscript\r\n" + folder.string() + "\\" + dots + (i % 2 ? "SELF.krs" : "self.krs") +
             "\r\n";
  }
  const std::string script = Write(folder / "self.krs", lines);
  Enter("execmode2");
  Enter("execscript");
  Enter(script);
  const std::string output = form->OutputText();
  const auto count = [&output](const std::string& piece) {
    size_t found = 0;
    for (size_t at = output.find(piece); at != std::string::npos; at = output.find(piece, at + 1)) ++found;
    return found;
  };
  EXPECT_EQ(count(" - (Executing "), static_cast<size_t>(Interpreter::kMaxNesting));
  EXPECT_EQ(count(" - (End Of Script)"), static_cast<size_t>(Interpreter::kMaxNesting));
  EXPECT_EQ(count(" - (Error)"), 1u);
  EXPECT_EQ(form->console().Interp().Depth(), 0);
}

// Only the repetition ends: the script around a runaway variable runs its next
// line and ends as usual, and the input line is empty again.
TEST_F(ScriptsOnWindowTest, ScriptGoesOnAfterARunawayVariable) {
  Write(folder / "System" / "extcommands" / "main", "var1\r\nptk\r\n");
  Enter("setvar1");
  Enter("var1");
  const std::string end = " - (Error)\r\n - ptk - Punish teht damn tker! - (End Of Script)";
  SetWindowTextA(form->Text1(), "main");
  PostMessageA(form->Text1(), WM_KEYDOWN, VK_RETURN, 0x001C0001);
  ASSERT_TRUE(PumpUntil([&] {
    const std::string output = form->OutputText();
    return output.size() >= end.size() && output.compare(output.size() - end.size(), end.size(), end) == 0;
  })) << form->OutputText().substr(0, 400);
  const std::string output = form->OutputText();
  EXPECT_EQ(output.find(" - (Error)"), output.rfind(" - (Error)"));
  EXPECT_EQ(TextOf(form->Text1()), "");
}

// The console keeps the running script's text itself; the hidden box follows
// once the console is idle, and is empty again after a run.
TEST_F(ScriptsOnWindowTest, HiddenScriptBoxFollowsTheScriptTextWhenIdle) {
  // The program's own loop until it has been idle once: the quit asked for
  // at that moment ends it once every hook has had its idle turn.
  const auto runUntilIdle = [] {
    const int hook = AddLoopHook([](LoopMoment moment, const MSG*) {
      if (moment == LoopMoment::Idle) PostQuitMessage(0);
    });
    RunMessageLoop();
    RemoveLoopHook(hook);
  };
  EXPECT_EQ(form->ScriptText(), "Text3");
  form->SetScriptText("ptk\r\nfoo\r\n");
  EXPECT_EQ(form->ScriptText(), "ptk\r\nfoo\r\n");
  EXPECT_EQ(TextOf(form->Text3()), "Text3");
  runUntilIdle();
  EXPECT_EQ(TextOf(form->Text3()), "ptk\r\nfoo\r\n");

  const std::string script = Write(folder / "run.krs", "ptk\r\n");
  form->SetInputText("execmode2");
  form->ExecuteCommand();
  form->SetInputText("execscript");
  form->ExecuteCommand();
  form->SetInputText(script);
  form->ExecuteCommand();
  EXPECT_EQ(form->ScriptText(), "");
  runUntilIdle();
  EXPECT_EQ(TextOf(form->Text3()), "");
  EXPECT_NE(form->OutputText().find(" - ptk - Punish teht damn tker! - (End Of Script)"), std::string::npos)
      << form->OutputText();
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
