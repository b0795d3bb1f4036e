#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/native/fake_console_window.h"
#include "tests/native/recording_os.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::FakeConsoleWindow;
using testing::FixedClock;
using testing::RecordingOperatingSystem;
using Calls = std::vector<std::string>;

const std::vector<std::string> kWordsInOrder = {
    "shutdown", "restart", "exit", "website", "clock", "screensav", "killk", "savlog", "deltemp",
    "deltempnet", "delhist", "delcookies", "randnum", "controlp", "accessp", "addrem",
    "displaysettings", "netproperties", "joysticksettings", "mousesettings", "keyboardsettings",
    "printersettings", "modemsettings", "sysprop", "addhardware", "themes", "timedate", "explorer",
    "formred", "formdef", "formblue", "formgreen", "formorange", "formyellow", "formsky",
    "formpurple", "formdefmode", "formminimode", "execscript", "formbkg", "script", "delpath",
    "cdrom", "taskbar", "runonstartup", "cls", "dicons", "about", "tips", "tip", "copyfile",
    "clearfloppy", "playwav", "ptk", "runexe", "logoff", "//", "last", "setvar1", "setvar2",
    "setvar3", "setvar4", "setvar5", "setvar6", "setvar7", "setvar8", "setvar9", "pcname", "pause",
    "msgbox", "var1", "var2", "var3", "var4", "var5", "var6", "var7", "var8", "var9", "skin1",
    "skin2", "skin3", "skin4", "skin5", "skin6", "execmode2", "execmode1", "quorvet", "bottom",
    "beep", "cache", "uncache", "print", "config", "call", "showconsole", "delfolder",
};

class WordsTest : public ::testing::Test {
 protected:
  void SetUp() override { Make("C:\\Corvane"); }

  void Make(const std::string& folder) {
    window = FakeConsoleWindow();
    os = RecordingOperatingSystem();
    console = std::make_unique<Console>(window, os, clock, folder);
  }

  // What one line appends after its own new line and echo.
  std::string Appended(const std::string& line) {
    window.output.clear();
    window.input = line;
    console->Interp().ExecuteCommand();
    const std::string frame = "\r\n - " + line;
    if (window.output.rfind(frame, 0) != 0) return "<no echo> " + window.output;
    return window.output.substr(frame.size());
  }

  FakeConsoleWindow window;
  RecordingOperatingSystem os;
  FixedClock clock;
  std::unique_ptr<Console> console;
};

TEST_F(WordsTest, TableHoldsThe97WordsInMatchingOrder) {
  const auto words = console->Interp().WordList();
  EXPECT_EQ(words, kWordsInOrder);
  EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), 97u);
}

struct WordCase {
  std::string line;
  std::string appended;
  Calls system;  // what the operating system was asked, in order
  Calls host;    // what the window was asked beyond text
};

TEST_F(WordsTest, EveryDirectWordAppendsItsTextAndCallsItsServices) {
  const std::string cp = "StartProgram \"rundll32.exe shell32.dll,Control_RunDLL";
  const std::vector<WordCase> cases = {
      {"shutdown", "", {"StartProgram \"shutdown -s -f -t 0\" 2", "ShutdownWindows"}, {}},
      {"restart", "", {"RestartWindows"}, {}},
      {"clock", " - It is Now 12/17/2026 4:40:48 AM", {}, {}},
      {"CLOCK", " - It is Now 12/17/2026 4:40:48 AM", {}, {}},
      {"screensav", "", {"ToggleScreenSaverActive true"}, {}},
      {"killk", "", {"StartProgram \"rundll32 krnl386.exe,exitkernel\" 2"}, {}},
      {"deltemp", "", {"KillFolder \"c:\\WINDOWS\\Temp\""}, {}},
      {"deltempnet", "", {"KillFolder \"C:\\WINDOWS\\Temporary Internet Files\""}, {}},
      {"delhist", "", {"KillFolder \"C:\\WINDOWS\\History\""}, {}},
      {"delcookies", "", {"KillFolder \"C:\\WINDOWS\\Cookies\""}, {}},
      {"controlp", "", {cp + "\" 1"}, {}},
      {"accessp", "", {cp + " access.cpl\" 1"}, {}},
      {"addrem", "", {cp + " appwiz.cpl\" 1"}, {}},
      {"displaysettings", "", {cp + " desk.cpl,,3\" 1"}, {}},
      {"netproperties", "", {cp + " inetcpl.cpl\" 1"}, {}},
      {"joysticksettings", "", {cp + " joy.cpl\" 1"}, {}},
      {"mousesettings", "", {cp + " main.cpl @0\" 1"}, {}},
      {"keyboardsettings", "", {cp + " main.cpl @1\" 1"}, {}},
      {"printersettings", "", {cp + " main.cpl @2\" 1"}, {}},
      {"modemsettings", "", {cp + " modem.cpl\" 1"}, {}},
      {"sysprop", "", {cp + " sysdm.cpl\" 1"}, {}},
      {"addhardware", "", {cp + " sysdm.cpl @1\" 1"}, {}},
      {"themes", "", {cp + " themes.cpl\" 1"}, {}},
      {"timedate", "", {cp + " timedate.cpl\" 1"}, {}},
      {"explorer", "", {"StartProgram \"explorer\" 2"}, {}},
      {"formred", "", {}, {"BackColor 000000FF"}},
      {"formdef", "", {}, {"BackColor 8000000F"}},
      {"formblue", "", {}, {"BackColor 00FF0000"}},
      {"formgreen", "", {}, {"BackColor 0000FF00"}},
      {"formorange", "", {}, {"BackColor 000080FF"}},
      {"formyellow", "", {}, {"BackColor 0000FFFF"}},
      {"formsky", "", {}, {"BackColor 00FFFF00"}},
      {"formpurple", "", {}, {"BackColor 00FF00FF"}},
      {"formdefmode", "", {}, {"FormDefMode"}},
      {"formminimode", " - (This command is disabled)", {}, {}},
      {"formbkg", "", {"PaintDesktopOn 1424"}, {}},
      {"runonstartup", "", {"AddToStartup \"Corvane\" \"C:\\Corvane\\Corvane.exe\""}, {}},
      {"ptk", " - Punish teht damn tker!", {}, {}},
      {"logoff", "", {"LogOff"}, {}},
      {"quorvet", "",
       {"ShellOpen 1424 \"C:\\Corvane\\System\\quorvet.exe\" \"\" \"C:\\Corvane\" 1"}, {}},
      {"print", "", {"PrintText \"print\""}, {}},
      {"PRINT", "", {"PrintText \"PRINT\""}, {}},
      {"config", "", {}, {"ShowConfigWindow"}},
      {"showconsole", "", {}, {"ShowConfigWindow"}},
      // Before start-up no script source is chosen: echoed, nothing else.
      {"execscript", "", {}, {}},
      // Words that open a window ask the host for it.
      {"script", "", {}, {"ShowScriptEditor"}},
      {"about", "", {}, {"ShowAboutWindow"}},
      {"tips", "", {}, {"ShowTipOfTheDay"}},
      {"tip", "", {}, {"ShowTipOfTheDay"}},
      {"clearfloppy", "", {"DeleteFilesByPattern \"A:\\*\""}, {}},
      {"skin3", "", {}, {"Set_Skin 2"}},
      {"execmode1", "", {}, {}},
      {"execmode2", "", {}, {}},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.line);
    os.calls.clear();
    window.calls.clear();
    EXPECT_EQ(Appended(c.line), c.appended);
    EXPECT_EQ(os.calls, c.system);
    EXPECT_EQ(window.calls, c.host);
    EXPECT_EQ(console->Interp().LastCommand, c.line);
    EXPECT_EQ(window.input, "");
  }
}

TEST_F(WordsTest, PromptedWordsPrintTheirPromptAndSetTheirFlag) {
  struct Prompt {
    std::string line;
    std::string appended;
    PendingPlace flag;
  };
  const std::vector<Prompt> cases = {
      {"website", " - [Enter The URL]", PendingWebsite},
      {"delpath", " - [Enter Path]", PendingDelPath},
      {"cdrom", " - [open/close]", PendingCdrom},
      {"taskbar", " - [show/hide]", PendingTaskbar},
      {"dicons", " - [show/hide]", PendingDesktopIcons},
      {"copyfile", " - [Enter the source file path]", PendingCopySource},
      {"playwav", " - [Enter the path to the .wav file]", PendingPlayWav},
      {"runexe", " - [Enter the path to the .EXE file]", PendingRunExe},
      {"//", "", PendingRemark},
      {"pcname", " - [Enter your PC's new name]", PendingPcName},
      {"pause", " - [Enter the number of seconds to pause]", PendingPause},
      {"msgbox", " - [What should the msgbox say?]", PendingMsgBox},
      {"beep", " - [Enter the beep frequency]", PendingBeepFrequency},
      {"call", " - [What Windows program do you want to call?]", PendingCall},
      {"delfolder", " - [Enter the folders path.]", PendingDelFolder},
  };
  for (const Prompt& c : cases) {
    SCOPED_TRACE(c.line);
    console->Interp().Pending = PendingArguments();
    EXPECT_EQ(Appended(c.line), c.appended);
    EXPECT_TRUE(console->Interp().Pending[c.flag]);
    EXPECT_TRUE(os.calls.empty());
  }
  for (int n = 1; n <= 9; ++n) {
    console->Interp().Pending = PendingArguments();
    const std::string word = "setvar" + std::to_string(n);
    EXPECT_EQ(Appended(word), " - [Enter the value for variable " + std::to_string(n) + "]");
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(console->Interp().Pending[PendingSetVar(i)], i == n) << word;
  }
}

TEST_F(WordsTest, FailedProgramStartTakesTheErrorPathBeforeShuttingDown) {
  os.missingPrograms = {"shutdown -s -f -t 0", "explorer"};
  EXPECT_EQ(Appended("shutdown"), " - (Error)");
  EXPECT_EQ(os.calls, (Calls{"StartProgram \"shutdown -s -f -t 0\" 2"}));
  EXPECT_EQ(window.input, "shutdown");
  EXPECT_EQ(Appended("explorer"), " - (Error)");
}

TEST_F(WordsTest, MissingPrinterTakesTheErrorPath) {
  os.printerMissing = true;
  EXPECT_EQ(Appended("print"), " - (Error)");
}

TEST_F(WordsTest, RunValueIsQuotedWhenTheFolderHasABlank) {
  Make("C:\\Program Files\\Corvane");
  Appended("runonstartup");
  EXPECT_EQ(os.calls,
            (Calls{"AddToStartup \"Corvane\" \"\"C:\\Program Files\\Corvane\\Corvane.exe\"\""}));
}

TEST_F(WordsTest, ClsEmptiesTheBoxAndKeepsTheLine) {
  window.output = "before";
  window.input = "Cls";
  console->Interp().ExecuteCommand();
  EXPECT_EQ(window.output, "");
  EXPECT_EQ(console->Interp().LastCommand, "Cls");
}

TEST_F(WordsTest, CacheAndUncacheRepeatTheBoxAsItStood) {
  window.output = "first";
  window.input = "uncache";
  console->Interp().ExecuteCommand();
  EXPECT_EQ(window.output, "first\r\n - uncache");  // nothing cached yet

  window.output = "first";
  window.input = "cache";
  console->Interp().ExecuteCommand();
  const std::string cached = "first\r\n - cache";
  EXPECT_EQ(console->CachedOutput, cached);
  window.input = "uncache";
  console->Interp().ExecuteCommand();
  EXPECT_EQ(window.output, cached + "\r\n - uncache" + cached);
  window.input = "cls";
  console->Interp().ExecuteCommand();
  window.input = "uncache";
  console->Interp().ExecuteCommand();
  EXPECT_EQ(window.output, "\r\n - uncache" + cached);
}

TEST_F(WordsTest, LastRunsTheStoredLineOnceThenNothing) {
  Appended("ptk");
  EXPECT_EQ(Appended("last"), "\r\n - ptk - Punish teht damn tker!");
  EXPECT_EQ(console->Interp().LastCommand, "");
  EXPECT_EQ(Appended("last"), "");
}

TEST_F(WordsTest, RandnumAppendsANumberBelow1000AndMovesOn) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    const std::string appended = Appended(i % 2 ? "RANDNUM" : "randnum");
    ASSERT_EQ(appended.rfind(" - ", 0), 0u) << appended;
    const int n = std::stoi(appended.substr(3));
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 1000);
    EXPECT_EQ(appended.substr(3), std::to_string(n));
    seen.insert(appended);
  }
  // The clock stands still here, yet the numbers still change.
  EXPECT_GT(seen.size(), 10u);
}

TEST_F(WordsTest, ExitSavesOneLogAndEnds) {
  const test_files::TempFolder temp("words-exit");
  const fs::path folder = temp.Path();
  fs::create_directories(folder / "System" / "Logs");
  Make(folder.string());
  window.output = "Welcome To Corvane v.2.1";
  window.input = "exit";
  console->Interp().ExecuteCommand();
  EXPECT_TRUE(window.ended);
  const std::string expected = "Welcome To Corvane v.2.1\r\n - exit - Log Saved 12/17/2026 4:40:48 AM";
  std::vector<fs::path> logs(fs::directory_iterator(folder / "System" / "Logs"), {});
  ASSERT_EQ(logs.size(), 1u);
  std::ifstream in(logs[0], std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected + "\r\n");
}

TEST_F(WordsTest, SavlogAppendsTheNote) {
  EXPECT_EQ(Appended("savlog"), " - Log Saved 12/17/2026 4:40:48 AM");
}

TEST_F(WordsTest, BottomMovesTheCaretAndAppendsNothing) {
  const int before = window.caretMoves;
  EXPECT_EQ(Appended("bottom"), "");
  EXPECT_GT(window.caretMoves, before);
}

}  // namespace
}  // namespace corvane
