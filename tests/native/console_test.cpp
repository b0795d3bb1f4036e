/*
 * Drives Console against a fake window, a recording operating system and a fixed clock, with a
 * temporary folder standing in for its home. Each fixture test first arranges files and window
 * state. It then builds a fresh console with Make, calls one entry point and checks three things:
 * the window's text, the host calls recorded in order, and the files left in the log folder. The
 * free SettingsTest cases check the helpers that turn config lines into on and off switches,
 * dialog values and saved file text.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/native/fake_console_window.h"
#include "tests/native/recording_os.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::FakeConsoleWindow;
using testing::FixedClock;

using test_files::ReadBytes;
using test_files::TempFolder;
using test_files::WriteBytes;

class ConsoleTest : public ::testing::Test {
 protected:
  // Both spellings are made because the config file is read under "system" while logs go to
  // "System/Logs". On a case-sensitive file system these are two separate folders.
  void SetUp() override {
    fs::create_directories(folder / "system");
    fs::create_directories(folder / "System" / "Logs");
  }

  // Lists whatever sits in the log folder, in directory order, so a test can count the files and
  // read the single one back.
  std::vector<fs::path> Logs() {
    std::vector<fs::path> logs;
    for (const auto& entry : fs::directory_iterator(folder / "System" / "Logs")) logs.push_back(entry.path());
    return logs;
  }

  TempFolder temp{"console"};
  const fs::path folder = temp.Path();
  FakeConsoleWindow window;
  testing::RecordingOperatingSystem os;
  FixedClock clock;
  // Held by pointer so Make can rebuild the console inside one test, as the config loop does for
  // each case.
  std::unique_ptr<Console> console;

  // Replaces any earlier console, so a reference taken from a previous Make dangles after the next
  // call.
  Console& Make() {
    console = std::make_unique<Console>(window, os, clock, folder.string());
    return *console;
  }
};

TEST_F(ConsoleTest, SaveLogAppendsTheNoteAndWritesTheWholeBox) {
  Console& c = Make();
  // The note goes on the end of whatever the box holds, with no new line. The file gets the box
  // plus one trailing CRLF, and its name is the clock's time as month, day, year, then hour,
  // minute, second.
  window.output = "Welcome To Corvane v.2.1\r\n - savlog";
  c.SaveLog();
  const std::string expected = "Welcome To Corvane v.2.1\r\n - savlog - Log Saved 12/17/2026 4:40:48 AM";
  EXPECT_EQ(window.output, expected);
  ASSERT_EQ(Logs().size(), 1u);
  EXPECT_EQ(Logs()[0].filename(), "log_12172026_044048.txt");
  EXPECT_EQ(ReadBytes(Logs()[0]), expected + "\r\n");
}

TEST_F(ConsoleTest, EmptyBoxStillGivesTheNoteAndTwoSavesInOneSecondGiveOneFile) {
  Console& c = Make();
  // An empty box still gets the note, so the file starts with the space before the dash.
  c.SaveLog();
  ASSERT_EQ(Logs().size(), 1u);
  EXPECT_EQ(ReadBytes(Logs()[0]), " - Log Saved 12/17/2026 4:40:48 AM\r\n");
  // A second save in the same second reuses the file name and overwrites the file with the now
  // longer box.
  c.SaveLog();
  ASSERT_EQ(Logs().size(), 1u);
  // The later file holds both notes.
  EXPECT_EQ(ReadBytes(Logs()[0]),
            " - Log Saved 12/17/2026 4:40:48 AM - Log Saved 12/17/2026 4:40:48 AM\r\n");
  // Only the file name follows now; the fixed clock's NowText never changes. So the notes read the
  // same, but a second file appears.
  clock.now.second = 49;
  c.SaveLog();
  EXPECT_EQ(Logs().size(), 2u);
}

TEST_F(ConsoleTest, MissingLogFolderWritesNothingAndKeepsTheNote) {
  // With the log folder gone the write produces no file, yet the note is still appended. The
  // unchanged caret count shows the caret is not moved.
  fs::remove_all(folder / "System" / "Logs");
  Console& c = Make();
  window.output = "x";
  const int caretMovesBefore = window.caretMoves;
  c.SaveLog();
  EXPECT_EQ(window.output, "x - Log Saved 12/17/2026 4:40:48 AM");
  EXPECT_EQ(window.caretMoves, caretMovesBefore);
}

TEST_F(ConsoleTest, CloseSavesOneLogAndEndsEvenWhenTheLogFails) {
  Console& c = Make();
  window.output = "line";
  // CloseConsole saves a log and then ends the program through the host.
  c.CloseConsole();
  EXPECT_TRUE(window.ended);
  EXPECT_EQ(Logs().size(), 1u);

  // Removing the whole System folder makes the save fail, and EndProgram must still be reached.
  fs::remove_all(folder / "System");
  window.ended = false;
  c.CloseConsole();
  EXPECT_TRUE(window.ended);
}

// One table row: file holds the exact config bytes, and expected holds the four lines LoadConfig
// should leave in Config.
struct ConfigCase {
  const char* name;
  const char* file;  // nullptr: no file
  ConfigLines expected;
};

TEST_F(ConsoleTest, ConfigFileIsReadWithDefaultsForWhatCannotBeRead) {
  // A line is kept as written when it reads as a number, and the level line only when it is also
  // within 0 to 255. Anything else falls back to the default for its slot: 0, 255, 0, 0. A
  // one-line file keeps that line and defaults the other three.
  const ConfigCase cases[] = {
      {"missing", nullptr, {"0", "255", "0", "0"}},
      {"plain", "1\r\n128\r\n1\r\n0\r\n", {"1", "128", "1", "0"}},
      {"kept as written", "1.0\r\n 7 \r\n2\r\n1", {"1.0", " 7 ", "2", "1"}},
      {"fifth line ignored", "1\r\n2\r\n1\r\n1\r\nextra\r\n", {"1", "2", "1", "1"}},
      {"short file", "1\r\n", {"1", "255", "0", "0"}},
      {"empty file", "", {"0", "255", "0", "0"}},
      {"not numbers", "yes\r\n\r\nx\r\n-\r\n", {"0", "255", "0", "0"}},
      {"level out of range", "0\r\n300\r\n1\r\n0\r\n", {"0", "255", "1", "0"}},
      {"negative level", "0\r\n-1\r\n1\r\n0\r\n", {"0", "255", "1", "0"}},
  };
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's file is removed first, so each case sees only its own bytes, or none.
    fs::remove(folder / "system" / "config.cfg");
    if (c.file != nullptr) WriteBytes(folder / "system" / "config.cfg", c.file);
    Console& console = Make();
    console.LoadConfig();
    EXPECT_EQ(console.Config, c.expected);
    // Loading arms the start timer whatever the file held, even when there is no file.
    EXPECT_TRUE(window.startTimer);
  }
}

TEST(SettingsTest, OnMeansExactlyOne) {
  struct Case {
    const char* line;
    bool on;
    bool off;
  };
  // On and off mean the number is exactly one or exactly zero, with surrounding spaces allowed. 2,
  // 0.9999, empty text and words are neither.
  const Case cases[] = {{"1", true, false},   {"1.0", true, false}, {" 1 ", true, false},
                        {"2", false, false},  {"0", false, true},   {"0.0", false, true},
                        {"", false, false},   {"on", false, false}, {"0.9999", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(LineIsOn(c.line), c.on) << c.line;
    EXPECT_EQ(LineIsOff(c.line), c.off) << c.line;
  }
}

TEST(SettingsTest, DialogValuesAreAlwaysSound) {
  // 1.0 reads as 1, while 7 and x both come back as 0. A slider level of 300 comes back as 255.
  EXPECT_EQ(CheckValueOf("1"), 1);
  EXPECT_EQ(CheckValueOf("2"), 2);
  EXPECT_EQ(CheckValueOf("1.0"), 1);
  EXPECT_EQ(CheckValueOf("7"), 0);
  EXPECT_EQ(CheckValueOf("x"), 0);
  EXPECT_EQ(SliderValueOf("128"), 128);
  EXPECT_EQ(SliderValueOf("300"), 255);
}

TEST(SettingsTest, SavedFileIsFourPlainIntegerLines) {
  // Four integers are joined by CRLF, with no line end after the last.
  EXPECT_EQ(ConfigFileText(1, 128, 0, 2), "1\r\n128\r\n0\r\n2");
}

TEST_F(ConsoleTest, StartConsoleFillsTheDropdownWelcomesAndArmsTheStartTimer) {
  WriteBytes(folder / "system" / "config.cfg", "0\r\n255\r\n0\r\n0\r\n");
  Console& c = Make();
  // Both boxes hold text and the console is inactive, so the test can see StartConsole replace the
  // output, clear the input and reactivate it.
  window.input = "Text1";
  window.output = "Text2\r\n";
  c.Interp().ConsoleActive = false;
  c.StartConsole();

  // The list keeps a repeated entry: positions 10 and 42 both hold explorer, giving 54 items.
  ASSERT_EQ(window.dropdown.size(), 54u);
  EXPECT_EQ(window.dropdown.front(), "config");
  EXPECT_EQ(window.dropdown[10], "explorer");
  EXPECT_EQ(window.dropdown[42], "explorer");
  EXPECT_EQ(window.dropdown.back(), "erasefloppy");
  EXPECT_EQ(window.output, "Welcome To Corvane v.2.1");
  EXPECT_EQ(window.input, "");
  EXPECT_TRUE(c.Interp().ConsoleActive);
  EXPECT_EQ(c.NewLine, "\r\n");
  EXPECT_EQ(c.ScriptSourceMode, 1);
  // The window stays hidden here; ApplyStartupSettings later shows it and turns the start timer
  // off.
  EXPECT_FALSE(window.visible);
  EXPECT_TRUE(window.startTimer);
  EXPECT_EQ(window.calls.front(), "CentreOnScreen");
}

TEST_F(ConsoleTest, StartupTickAppliesTheSettingsOnceEvenWhenItTicksAgainInside) {
  // The first line switches the startup command on and the second is the level. The third and
  // fourth switch translucency and the on-top timer, and 1.0 counts as on.
  WriteBytes(folder / "system" / "config.cfg", "1\r\n128\r\n1.0\r\n1\r\n");
  Console& c = Make();
  c.StartConsole();
  window.output.clear();
  int startupRuns = 0;
  // corvanestartup is registered as a plain word so its run can be counted and can reenter
  // ApplyStartupSettings from inside.
  c.Interp().AddWord("corvanestartup", [&] {
    ++startupRuns;
    // A slow start-up command: the timer ticks again meanwhile.
    c.ApplyStartupSettings();
  });
  window.calls.clear();
  // Two more ticks after the nested one must change nothing, because the first tick alone applies
  // the settings.
  c.ApplyStartupSettings();
  c.ApplyStartupSettings();

  EXPECT_EQ(startupRuns, 1);
  EXPECT_EQ(window.output, "\r\n - corvanestartup");
  EXPECT_EQ(window.calls, (std::vector<std::string>{"Translucent 128", "OnTopTimer on", "ShowConsole",
                                                    "StartTimer off"}));
  EXPECT_EQ(c.TranslucencyLevel, 128);
}

TEST_F(ConsoleTest, StartupTickWithSettingsOffOnlyShowsTheConsole) {
  // A first line of 0 skips the startup command. With 2 on the third line and 0 on the fourth,
  // translucency and the on-top timer are left alone even though a level of 128 is given.
  WriteBytes(folder / "system" / "config.cfg", "0\r\n128\r\n2\r\n0\r\n");
  Console& c = Make();
  c.StartConsole();
  window.calls.clear();
  c.ApplyStartupSettings();
  EXPECT_EQ(window.output, "Welcome To Corvane v.2.1");
  EXPECT_EQ(window.calls, (std::vector<std::string>{"ShowConsole", "StartTimer off"}));
}

TEST_F(ConsoleTest, StartupCommandWithoutExtCommandIsAnUnknownLine) {
  WriteBytes(folder / "system" / "config.cfg", "1\r\n255\r\n0\r\n0\r\n");
  Console& c = Make();
  c.StartConsole();
  c.ApplyStartupSettings();
  // With no word and no external file, the startup command is echoed as an unknown line after the
  // welcome text.
  EXPECT_EQ(window.output, "Welcome To Corvane v.2.1\r\n - corvanestartup(Unknown Command)");
}

TEST_F(ConsoleTest, StartupExtCommandThatRunsItselfTwiceStillLetsStartUpFinish) {
  WriteBytes(folder / "system" / "config.cfg", "1\r\n255\r\n0\r\n0\r\n");
  fs::create_directories(folder / "System" / "extcommands");
  // The script runs itself twice and the folder listing reports the file. So each run nests
  // another until the interpreter refuses one at kMaxNesting.
  WriteBytes(folder / "System" / "extcommands" / "corvanestartup", "corvanestartup\r\ncorvanestartup\r\n");
  os.folderFiles = {"corvanestartup"};
  Console& c = Make();
  c.NewLine = "\r\n";
  c.StartConsole();
  // Were the runaway not ended, the command would go on for ever; past this
  // many event passes it loses its file, so the test fails instead.
  std::function<void()> watch = [&] {
    // The watch re-arms itself at each pass because the fake window drops an event once it has
    // run.
    if (window.eventPasses > 100 * Interpreter::kMaxNesting) {
      os.folderFiles.clear();
    } else {
      window.onEvents = watch;
    }
  };
  window.onEvents = watch;
  window.calls.clear();
  c.ApplyStartupSettings();

  // There is one folder listing per accepted nested run, kMaxNesting in all; the refused run lists
  // nothing.
  EXPECT_EQ(os.listings, Interpreter::kMaxNesting);
  ASSERT_GE(window.calls.size(), 2u);
  // Start-up still ends by showing the console and turning its timer off, after every nested
  // script has returned.
  EXPECT_EQ(window.calls[window.calls.size() - 2], "ShowConsole");
  EXPECT_EQ(window.calls.back(), "StartTimer off");
  EXPECT_EQ(c.Interp().Depth(), 0);
  // The refused run reports the error; every run of the command then ends.
  std::string expected = "Welcome To Corvane v.2.1";
  for (int i = 0; i < Interpreter::kMaxNesting; ++i) {
    // Each accepted run prints a prompt, then an executing line naming the backslash path under
    // the console folder.
    expected += " - [Enter the Scripts path]\r\n - (Executing " + folder.string() +
                "\\System\\extcommands\\corvanestartup)";
  }
  expected += " - (Error)";
  for (int i = 0; i < Interpreter::kMaxNesting; ++i) expected += " - (End Of Script)";
  EXPECT_EQ(window.output, expected);
}

TEST_F(ConsoleTest, KeepOnTopStopsItsTimerWhenTheLineIsZero) {
  Console& c = Make();
  // Config is set directly, so this runs without LoadConfig or a file.
  c.Config = {"0", "255", "0", "0"};
  window.onTopTimer = true;
  c.KeepConsoleOnTop();
  EXPECT_FALSE(window.onTopTimer);
  EXPECT_EQ(window.calls.back(), "RaiseAboveForeground");  // the rest of the tick still runs

  // With 1 on that line, the timer is left running.
  c.Config[3] = "1";
  window.onTopTimer = true;
  c.KeepConsoleOnTop();
  EXPECT_TRUE(window.onTopTimer);
}

}  // namespace
}  // namespace corvane
