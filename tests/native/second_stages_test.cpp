/*
 * Tests the console's second stages, where a prompting word sets a pending flag and the next line
 * entered is taken as that word's argument rather than as a command. The fixture builds a Console
 * on a fake window, an operating-system double that records calls and can be made to throw for one
 * named service, and a clock whose readings are scripted and logged. Enter puts a line in the
 * input and runs ExecuteCommand, as a user pressing Enter would. RunCases clears the flags, runs
 * the prompting word, clears output and calls, then runs the argument lines. It compares the
 * appended output, the recorded calls and the flags still set, named by PendingNames.
 */
#include "console/second_stages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/native/fake_console_window.h"
#include "tests/native/recording_os.h"

namespace corvane {
namespace {

using testing::FakeConsoleWindow;
using testing::RecordingOperatingSystem;
using Calls = std::vector<std::string>;
using Lines = std::vector<std::string>;

// A clock that moves on by a step at every reading, after an optional list
// of readings given as seconds from the start of 17 December 2026.
class SteppingClock : public Clock {
 public:
  // Readings handed out in order before stepping takes over; Now indexes it by how many readings
  // were taken, so clearing `readings` also restarts the script.
  std::vector<double> script;
  // Noon, as seconds: 12 * 3600 = 43200.
  double start = 12 * 3600;
  double step = 0.25;
  // Pause tests read this to measure elapsed time and to count how often the clock was read.
  std::vector<double> readings;  // what Now() answered, in seconds

  // The first readings come from `script`; after that the first reading is `start` and each later
  // one is the previous plus `step`. For script {3600, 3601, 3} and step 0.5 the answers are 3600,
  // 3601, 3, 3.5, 4 and so on.
  DateTime Now() override {
    double at;
    if (readings.size() < script.size()) {
      at = script[readings.size()];
    } else if (readings.empty()) {
      at = start;
    } else {
      at = readings.back() + step;
    }
    readings.push_back(at);
    return At(at);
  }
  // Fixed text, whatever the readings; the clock command prints this.
  std::string NowText() override { return "12/17/2026 12:00:00 PM"; }

  // Splits rounded milliseconds into whole days, which are added to the day field, and the time
  // within the day. For 86401.5 s: ms = 86401500, one whole day so day 18, inDay = 1500, giving
  // 00:00:01.500.
  static DateTime At(double seconds) {
    const long long ms = std::llround(seconds * 1000);
    const long long inDay = ms % 86'400'000;
    DateTime t{2026, 12, static_cast<int>(17 + ms / 86'400'000), 0, 0, 0, 0};
    t.hour = static_cast<int>(inDay / 3'600'000);
    t.minute = static_cast<int>(inDay / 60'000 % 60);
    t.second = static_cast<int>(inDay / 1000 % 60);
    t.millisecond = static_cast<int>(inDay % 1000);
    return t;
  }
};

// The double, with one service that fails when a test names it.
class FailingOperatingSystem : public RecordingOperatingSystem {
 public:
  // Compared by Fail with each overriding service's own name; only the matching service throws.
  std::string failing;

  // Records the call before it can throw, so a failing SendMciString still shows in os.calls;
  // ShowTaskbar does the same, while the other overrides throw before recording and leave no call.
  void SendMciString(const std::string& command) override {
    RecordingOperatingSystem::SendMciString(command);
    Fail("SendMciString");
  }
  void ShowTaskbar(bool show) override {
    RecordingOperatingSystem::ShowTaskbar(show);
    Fail("ShowTaskbar");
  }
  bool PlaySoundFile(const std::string& path) override {
    Fail("PlaySoundFile");
    return RecordingOperatingSystem::PlaySoundFile(path);
  }
  std::intptr_t ShellOpen(WindowHandle owner, const std::string& file,
                          const std::optional<std::string>& parameters, const std::string& folder,
                          int windowStyle) override {
    Fail("ShellOpen");
    return RecordingOperatingSystem::ShellOpen(owner, file, parameters, folder, windowStyle);
  }
  bool ShellFileCopy(const std::string& src, const std::string& dest) override {
    Fail("ShellFileCopy");
    return RecordingOperatingSystem::ShellFileCopy(src, dest);
  }
  bool KillFolder(const std::string& path) override {
    Fail("KillFolder");
    return RecordingOperatingSystem::KillFolder(path);
  }
  bool ChangeComputerName(const std::string& name) override {
    Fail("ChangeComputerName");
    return RecordingOperatingSystem::ChangeComputerName(name);
  }
  void ShowMessageBox(WindowHandle owner, const std::string& text,
                      const std::string& title) override {
    Fail("ShowMessageBox");
    RecordingOperatingSystem::ShowMessageBox(owner, text, title);
  }

 private:
  void Fail(const std::string& name) {
    // A RuntimeError, which the console handles as it would a failing system call.
    if (failing == name) throw RuntimeError(kErrInvalidCall, "Corvane", "scripted failure");
  }
};

// The names of the flags that are set, blank-separated.
std::string PendingNames(const PendingArguments& p) {
  // The order here is the order of the names in the result; the nine variable flags follow in
  // index order.
  const std::pair<const char*, PendingPlace> flags[] = {
      {"DelPath", PendingDelPath},
      {"Website", PendingWebsite},
      {"ScriptPath", PendingScriptPath},
      {"PcName", PendingPcName},
      {"BeepFrequency", PendingBeepFrequency},
      {"DelFolder", PendingDelFolder},
      {"Call", PendingCall},
      {"BeepDuration", PendingBeepDuration},
      {"Pause", PendingPause},
      {"MsgBox", PendingMsgBox},
      {"PlayWav", PendingPlayWav},
      {"CopySource", PendingCopySource},
      {"Remark", PendingRemark},
      {"RunExe", PendingRunExe},
      {"CopyDest", PendingCopyDest},
      {"Cdrom", PendingCdrom},
      {"Taskbar", PendingTaskbar},
      {"DesktopIcons", PendingDesktopIcons},
  };
  std::string names;
  // Joins the names with single blanks and no leading blank, so no flags set gives the empty text.
  auto add = [&names](const std::string& name) { names += (names.empty() ? "" : " ") + name; };
  for (const auto& [name, place] : flags) {
    if (p[place]) add(name);
  }
  for (int i = 1; i <= 9; ++i) {
    if (p[PendingSetVar(i)]) add("SetVar" + std::to_string(i));
  }
  return names;
}

class SecondStagesTest : public ::testing::Test {
 protected:
  // The folder passed here is the working folder runexe hands to ShellOpen.
  void SetUp() override { console = std::make_unique<Console>(window, os, clock, "C:\\Corvane"); }

  void Enter(const std::string& line) {
    window.input = line;
    // ExecuteCommand reads its line from window.input, so setting it first stands in for typing.
    console->Interp().ExecuteCommand();
  }
  void EnterAll(const Lines& lines) {
    for (const std::string& line : lines) Enter(line);
  }
  // Sets a variable the way a user does.
  void SetVar(int index, const std::string& value) {
    // The first line prompts for the variable, the second is its value; output and calls are then
    // cleared so the test sees only what follows.
    EnterAll({"setvar" + std::to_string(index), value});
    window.output.clear();
    os.calls.clear();
  }
  std::string Pending() { return PendingNames(console->Interp().Pending); }

  FakeConsoleWindow window;
  // Tests reset recorded calls and configured results by assigning a fresh FailingOperatingSystem
  // to this member.
  FailingOperatingSystem os;
  SteppingClock clock;
  std::unique_ptr<Console> console;
};

struct StageCase {
  // Element 0 is entered before output is cleared; only the elements after it count towards
  // `appended` and `system`.
  Lines lines;           // the prompting word, then the argument lines
  std::string appended;  // everything the argument lines appended
  Calls system;
  // Names as PendingNames gives them; the default empty text means every flag was cleared.
  std::string pending = "";  // flags still set afterwards
};

// Runs the prompting word, then checks what the argument lines did.
void RunCases(FakeConsoleWindow& window, RecordingOperatingSystem& os, Console& console,
              const std::vector<StageCase>& cases) {
  for (const StageCase& c : cases) {
    SCOPED_TRACE(c.lines[0] + " / " + (c.lines.size() > 1 ? c.lines[1] : ""));
    // Clears whatever an earlier case left waiting, such as CopyDest after a copy given no
    // destination.
    console.Interp().Pending = PendingArguments();
    window.input = c.lines[0];
    console.Interp().ExecuteCommand();
    // Clearing after the prompting word keeps its echo and prompt out of `appended`.
    window.output.clear();
    os.calls.clear();
    for (size_t i = 1; i < c.lines.size(); ++i) {
      window.input = c.lines[i];
      console.Interp().ExecuteCommand();
    }
    EXPECT_EQ(window.output, c.appended);
    EXPECT_EQ(os.calls, c.system);
    EXPECT_EQ(PendingNames(console.Interp().Pending), c.pending);
  }
}

TEST_F(SecondStagesTest, PathFileProgramAndAddressStages) {
  const std::vector<StageCase> cases = {
      {{"delpath", "c:\\temp\\*.log"},
       "\r\n - c:\\temp\\*.log - (File Deleted)",
       {"DeleteFilesByPattern \"c:\\temp\\*.log\""}},
      // The line is the argument, whatever word it looks like.
      {{"delpath", "cls"}, "\r\n - cls - (File Deleted)", {"DeleteFilesByPattern \"cls\""}},
      {{"copyfile", "C:\\my docs\\a.txt", "D:\\b.txt"},
       "\r\n - [Enter the destination path]\r\n(File C:\\my docs\\a.txt copied to D:\\b.txt)",
       {"ShellFileCopy \"C:\\my docs\\a.txt\" \"D:\\b.txt\""}},
      {{"copyfile", "C:\\a.txt"}, "\r\n - [Enter the destination path]", {}, "CopyDest"},
      {{"playwav", "C:\\ding.wav"},
       "\r\n - (Playing C:\\ding.wav)",
       {"PlaySoundFile \"C:\\ding.wav\""}},
      {{"runexe", "C:\\Program Files\\x.exe "},
       "\r\n - C:\\Program Files\\x.exe  - (Opened C:\\Program Files\\x.exe )",
       {"ShellOpen 1424 \"C:\\Program Files\\x.exe \" \"\" \"C:\\Corvane\" 1"}},
      {{"call", "notepad.exe readme.txt"},
       "\r\n - notepad.exe readme.txt",
       {"StartProgram \"c:\\windows\\notepad.exe readme.txt\" 1"}},
      {{"delfolder", "C:\\old\\"}, "\r\n - (C:\\old\\ deleted.)", {"KillFolder \"C:\\old\\\""}},
      {{"website", "www.example.com"},
       "\r\n - (Navigating to www.example.com)",
       {"ShellOpen 1424 \"www.example.com\" null \"C:\\\" 1"}},
  };
  // The fields checked below keep the last value each stage took over all the cases.
  RunCases(window, os, *console, cases);
  // From the second copyfile case, which took a source but no destination; the destination stays
  // from the first case.
  EXPECT_EQ(console->CopySourcePath, "C:\\a.txt");
  EXPECT_EQ(console->CopyDestPath, "D:\\b.txt");
  EXPECT_EQ(console->WavPath, "C:\\ding.wav");
  EXPECT_EQ(console->ExePath, "C:\\Program Files\\x.exe ");
  EXPECT_EQ(console->CallTarget, "notepad.exe readme.txt");
  EXPECT_EQ(console->DelFolderTarget, "C:\\old\\");
}

TEST_F(SecondStagesTest, PathStagesReportFailuresAndClearTheirFlag) {
  struct Failure {
    StageCase stage;
    std::function<void()> arrange;
  };
  // shellOpenResult at kShellOpenFailedAtMost reports the file missing, and one above it reports
  // the program opened, so the two runexe cases pin the boundary.
  const std::vector<Failure> failures = {
      {{{"delpath", "c:\\none\\*.x"},
        "\r\n - c:\\none\\*.x - (File not found)",
        {"DeleteFilesByPattern \"c:\\none\\*.x\""}},
       [&] { os.deleteFilesError = kErrFileNotFound; }},
      // A file that cannot go: nothing said.
      {{{"delpath", "c:\\locked.txt"}, "\r\n", {"DeleteFilesByPattern \"c:\\locked.txt\""}},
       [&] { os.deleteFilesError = kErrPathFileAccess; }},
      // The copy report stands whatever the shell made of it.
      {{{"copyfile", "C:\\missing", "D:\\"},
        "\r\n - [Enter the destination path]\r\n(File C:\\missing copied to D:\\)",
        {"ShellFileCopy \"C:\\missing\" \"D:\\\""}},
       [&] { os.shellFileCopyResult = false; }},
      {{{"playwav", "C:\\no.wav"}, "\r\n - (File not found)", {"PlaySoundFile \"C:\\no.wav\""}},
       [&] { os.playSoundResult = false; }},
      {{{"runexe", "x.exe"},
        "\r\n - x.exe - (File not found)",
        {"ShellOpen 1424 \"x.exe\" \"\" \"C:\\Corvane\" 1"}},
       [&] { os.shellOpenResult = kShellOpenFailedAtMost; }},
      {{{"runexe", "x.exe"},
        "\r\n - x.exe - (Opened x.exe)",
        {"ShellOpen 1424 \"x.exe\" \"\" \"C:\\Corvane\" 1"}},
       [&] { os.shellOpenResult = kShellOpenFailedAtMost + 1; }},
      {{{"call", "tool.exe"},
        "\r\n - tool.exe",
        {"StartProgram \"c:\\windows\\tool.exe\" 1",
         "StartProgram \"c:\\windows\\system32\\tool.exe\" 1"}},
       [&] { os.missingPrograms = {"c:\\windows\\tool.exe"}; }},
      {{{"call", "nothing.exe"},
        "\r\n - nothing.exe - (File not found.)",
        {"StartProgram \"c:\\windows\\nothing.exe\" 1",
         "StartProgram \"c:\\windows\\system32\\nothing.exe\" 1"}},
       [&] {
         // Both places the call stage tries are missing, so it reports not found after two
         // attempts.
         os.missingPrograms = {"c:\\windows\\nothing.exe", "c:\\windows\\system32\\nothing.exe"};
       }},
      {{{"delfolder", "C:\\nope\\"},
        "\r\n - (Path C:\\nope\\ not found)",
        {"KillFolder \"C:\\nope\\\""}},
       [&] { os.killFolderResult = false; }},
      {{{"website", "bad:x"},
        "\r\n - (There was an error.) - (Navigating to bad:x)",
        {"ShellOpen 1424 \"bad:x\" null \"C:\\\" 1"}},
       [&] { os.shellOpenResult = 2; }},
  };
  // Each failure gets a fresh double, so results arranged for one case do not leak into the next.
  for (const Failure& f : failures) {
    os = FailingOperatingSystem();
    f.arrange();
    RunCases(window, os, *console, {f.stage});
    // The input line is emptied after every failure here, whatever the stage reported.
    EXPECT_EQ(window.input, "");
  }
  // The next line is an ordinary command again.
  window.output.clear();
  // A plain command after all the failures is run as a command, so no stage left its flag set.
  Enter("foo");
  EXPECT_EQ(window.output, "\r\n - foo(Unknown Command)");
}

TEST_F(SecondStagesTest, DeviceSystemAndMessageStages) {
  const std::vector<StageCase> cases = {
      {{"cdrom", "open"}, "\r\n - Opened", {"SendMciString \"set CDAudio door open\""}},
      {{"cdrom", "close"}, "\r\n - Closed", {"SendMciString \"set CDAudio door closed\""}},
      {{"taskbar", "hide"}, "\r\n - Hidden", {"ShowTaskbar false"}},
      {{"taskbar", "show"}, "\r\n - Shown", {"ShowTaskbar true"}},
      {{"dicons", "hide"}, "\r\n - Hidden", {"ShowDesktopIcons false"}},
      {{"dicons", "show"}, "\r\n - Shown", {"ShowDesktopIcons true"}},
      {{"//", "shutdown"}, "\r\n - shutdown", {}},
      {{"//", "var1"}, "\r\n - var1", {}},
      {{"pcname", "BOX 2"},
       "\r\n - BOX 2 - (Your computers name has been changed)",
       {"ChangeComputerName \"BOX 2\""}},
      {{"msgbox", "Hello, world"},
       "\r\n - Hello, world",
       {"ShowMessageBox 1424 \"Hello, world\" \"Corvane\""}},
      {{"beep", "440", "500"},
       "\r\n - 440 - [Enter the beep duration]\r\n - 500",
       {"Beep 440 500"}},
      {{"beep", "440"}, "\r\n - 440 - [Enter the beep duration]", {}, "BeepDuration"},
      {{"beep", "abc", "100"}, "\r\n - abc - [Enter the beep duration]\r\n - 100 - (Error)", {}},
      {{"beep", "440", "x"}, "\r\n - 440 - [Enter the beep duration]\r\n - x - (Error)", {}},
      // A length Windows would hold the thread for weeks over is refused.
      {{"beep", "440", "-1"},
       "\r\n - 440 - [Enter the beep duration]\r\n - -1 - (Error)",
       {"Beep 440 -1"}},
      {{"beep", "440.5", "99.5"},
       "\r\n - 440.5 - [Enter the beep duration]\r\n - 99.5",
       {"Beep 440 100"}},
  };
  RunCases(window, os, *console, cases);
  EXPECT_EQ(console->NewPcName, "BOX 2");
  EXPECT_EQ(console->MsgBoxText, "Hello, world");
  // The stage keeps the lines as typed, "440.5" and "99.5", while the Beep call got 440 and 100.
  EXPECT_EQ(console->BeepArgs[1], "440.5");
  EXPECT_EQ(console->BeepArgs[2], "99.5");
}

TEST_F(SecondStagesTest, ShowHideAndDoorWordsWaitForTheirExactWords) {
  const std::vector<StageCase> cases = {
      {{"cdrom", "Open"}, "\r\n", {}, "Cdrom"},
      {{"cdrom", "open "}, "\r\n", {}, "Cdrom"},
      {{"cdrom", "Open", "taskbar", "open"},
       "\r\n\r\n\r\n - Opened",
       {"SendMciString \"set CDAudio door open\""}},
      {{"taskbar", "HIDE"}, "\r\n", {}, "Taskbar"},
      {{"taskbar", "hide", "hide"},
       "\r\n - Hidden\r\n - hide(Unknown Command)",
       {"ShowTaskbar false"}},
      {{"dicons", "shown"}, "\r\n", {}, "DesktopIcons"},
  };
  RunCases(window, os, *console, cases);
  // A rejected line stays in the input line.
  console->Interp().Pending = PendingArguments();
  // "Show" is not one of the exact words, so the flag stays and the line is left in the input to
  // correct.
  EnterAll({"dicons", "Show"});
  EXPECT_EQ(window.input, "Show");
}

TEST_F(SecondStagesTest, ClearfloppyEmptiesDriveARootAndSaysNothing) {
  // With no error, file not found or path not found from the delete, the output is the echo alone.
  for (long error : {0L, kErrFileNotFound, kErrPathNotFound}) {
    os = FailingOperatingSystem();
    os.deleteFilesError = error;
    window.output.clear();
    Enter("clearfloppy");
    EXPECT_EQ(window.output, "\r\n - clearfloppy") << error;
    EXPECT_EQ(os.calls, Calls{"DeleteFilesByPattern \"A:\\*\""}) << error;
    EXPECT_EQ(window.input, "") << error;
  }
}

TEST_F(SecondStagesTest, SubstitutionTakesOnlyTheExactNameOfAVariable) {
  SetVar(1, "first value");
  // Holds the name of another variable; the checks expect it shown as stored, not replaced a
  // second time.
  SetVar(3, "var2");  // not replaced a second time
  struct Case {
    std::string line;
    std::string shown;
  };
  // Only exact, lower-case "var1" to "var9" are replaced; variable 2 was never set, so "var2"
  // shows as empty text.
  const Case cases[] = {
      {"var1", "first value"}, {"VAR1", "VAR1"},   {"Var1", "Var1"}, {" var1", " var1"},
      {"var1 ", "var1 "},      {"var10", "var10"}, {"var0", "var0"}, {"var2", ""},
      {"var3", "var2"},        {"var", "var"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Reset so each msgbox starts from a clean set of flags.
    console->Interp().Pending = PendingArguments();
    EnterAll({"msgbox", c.line});
    EXPECT_EQ(os.calls.back(), "ShowMessageBox 1424 \"" + c.shown + "\" \"Corvane\"");
    EXPECT_EQ(console->MsgBoxText, c.shown);
  }
}

TEST_F(SecondStagesTest, EveryStageThatSubstitutesShowsAndUsesTheValue) {
  SetVar(5, "V");
  const std::vector<StageCase> cases = {
      {{"delpath", "var5"}, "\r\n - V - (File Deleted)", {"DeleteFilesByPattern \"V\""}},
      {{"copyfile", "var5", "var5"},
       "\r\n - [Enter the destination path]\r\n(File V copied to V)",
       {"ShellFileCopy \"V\" \"V\""}},
      {{"playwav", "var5"}, "\r\n - (Playing V)", {"PlaySoundFile \"V\""}},
      {{"runexe", "var5"},
       "\r\n - V - (Opened V)",
       {"ShellOpen 1424 \"V\" \"\" \"C:\\Corvane\" 1"}},
      {{"call", "var5"}, "\r\n - V", {"StartProgram \"c:\\windows\\V\" 1"}},
      {{"delfolder", "var5"}, "\r\n - (V deleted.)", {"KillFolder \"V\""}},
      {{"website", "var5"}, "\r\n - (Navigating to V)", {"ShellOpen 1424 \"V\" null \"C:\\\" 1"}},
      {{"pcname", "var5"},
       "\r\n - V - (Your computers name has been changed)",
       {"ChangeComputerName \"V\""}},
      {{"msgbox", "var5"}, "\r\n - V", {"ShowMessageBox 1424 \"V\" \"Corvane\""}},
      {{"beep", "var5", "var5"}, "\r\n - V - [Enter the beep duration]\r\n - V - (Error)", {}},
      // These compare or echo the line as typed.
      {{"cdrom", "var5"}, "\r\n", {}, "Cdrom"},
      {{"taskbar", "var5"}, "\r\n", {}, "Taskbar"},
      {{"//", "var5"}, "\r\n - var5", {}},
      {{"setvar6", "var5"}, "\r\n - (Value set) - var5", {}},
  };
  RunCases(window, os, *console, cases);
  // An unset variable is the empty text.
  console->Interp().Pending = PendingArguments();
  // Variable 9 is unset, so the delete pattern becomes empty text.
  EnterAll({"delpath", "var9"});
  EXPECT_EQ(os.calls.back(), "DeleteFilesByPattern \"\"");

  SetVar(7, "1");
  console->Interp().Pending = PendingArguments();
  Enter("pause");
  window.output.clear();
  // Substituted before the pause reads it, so the value "1" is echoed and paused for.
  Enter("var7");
  EXPECT_EQ(window.output, "\r\n - 1 - (done pausing)");
}

TEST_F(SecondStagesTest, FailingServicesTakeEachStagesOwnPath) {
  struct Case {
    std::string failing;
    StageCase stage;
    std::string inputAfter;
  };
  const std::vector<Case> cases = {
      {"SendMciString",
       {{"cdrom", "open"}, "\r\n", {"SendMciString \"set CDAudio door open\""}},
       ""},
      {"ShowTaskbar", {{"taskbar", "show"}, "\r\n", {"ShowTaskbar true"}, "Taskbar"}, "show"},
      {"PlaySoundFile", {{"playwav", "a.wav"}, "\r\n", {}}, ""},
      {"ShellOpen", {{"runexe", "a.exe"}, "\r\n - a.exe", {}}, ""},
      {"ShellOpen", {{"website", "a.b"}, "\r\n - (There was an error.)", {}}, ""},
      {"KillFolder", {{"delfolder", "C:\\x"}, "\r\n - (Path C:\\x not found)", {}}, ""},
      // The copy ends silently and asks for the destination again.
      {"ShellFileCopy",
       {{"copyfile", "a", "b"}, "\r\n - [Enter the destination path]\r\n", {}, "CopyDest"},
       ""},
      // No handler of their own: the interpreter's error, the flag kept.
      {"ChangeComputerName", {{"pcname", "N"}, "\r\n - (Error)", {}, "PcName"}, "N"},
      {"ShowMessageBox", {{"msgbox", "M"}, "\r\n - M - (Error)", {}, "MsgBox"}, ""},
  };
  // The named service throws inside the stage; inputAfter is what the stage leaves in the input
  // afterwards.
  for (const Case& c : cases) {
    os = FailingOperatingSystem();
    os.failing = c.failing;
    RunCases(window, os, *console, {c.stage});
    EXPECT_EQ(window.input, c.inputAfter) << c.failing;
  }
}

TEST_F(SecondStagesTest, AFocusThatCannotBeGivenEndsInTheInterpretersError) {
  EnterAll({"delpath"});
  window.output.clear();
  // The stage's work is done before it fails to give the focus, so the deletion is reported and
  // the error is added after it.
  window.canFocus = false;
  Enter("c:\\a.txt");
  // Deleted and reported, then the handler cannot give the focus either.
  EXPECT_EQ(window.output, "\r\n - c:\\a.txt - (File Deleted) - (Error)");
  // The flag is cleared even though the stage ended in an error.
  EXPECT_EQ(Pending(), "");
}

TEST_F(SecondStagesTest, SetvarStoresTheLineWholeAndVarRunsIt) {
  Enter("setvar1");
  EXPECT_EQ(window.output, "\r\n - setvar1 - [Enter the value for variable 1]");
  Enter("");  // an empty line leaves the variable waiting
  EXPECT_EQ(Pending(), "SetVar1");
  Enter(" Clock ");
  EXPECT_EQ(window.output,
            "\r\n - setvar1 - [Enter the value for variable 1]\r\n - (Value set) -  Clock ");
  EXPECT_EQ(console->VarValues[1], " Clock ");
  EXPECT_EQ(Pending(), "");

  SetVar(2, "clock");
  // As a command the variable word is matched in any case, unlike substitution inside a stage,
  // which takes only the exact lower-case name.
  Enter("VaR2");
  EXPECT_EQ(window.output,
            "\r\n - VaR2 - (var command)\r\n - clock - It is Now 12/17/2026 12:00:00 PM");
  // A variable run leaves no stored last line.
  EXPECT_EQ(console->Interp().LastCommand, "");
  EXPECT_EQ(window.input, "");

  window.output.clear();
  Enter("var4");  // never set
  EXPECT_EQ(window.output, "\r\n - var4 - (var command)");
}

TEST_F(SecondStagesTest, VariablesWaitInIndexOrderBetweenMessageBoxAndWaveFile) {
  EnterAll({"setvar3", "setvar2"});  // the second line is variable 3's value
  EXPECT_EQ(console->VarValues[3], "setvar2");
  EXPECT_EQ(Pending(), "");

  // Flags set out of order; the lines are taken in the stages' fixed order, not in the order they
  // were set.
  PendingArguments& pending = console->Interp().Pending;
  pending[PendingPlayWav] = true;
  pending[PendingSetVar(4)] = true;
  pending[PendingSetVar(2)] = true;
  pending[PendingMsgBox] = true;
  window.output.clear();
  // "box" goes to the message box, "two" to variable 2, "four" to variable 4 and "a.wav" to the
  // wave file.
  EnterAll({"box", "two", "four", "a.wav"});
  EXPECT_EQ(window.output,
            "\r\n - box\r\n - (Value set) - two\r\n - (Value set) - four\r\n - (Playing a.wav)");
  EXPECT_EQ(os.calls,
            (Calls{"ShowMessageBox 1424 \"box\" \"Corvane\"", "PlaySoundFile \"a.wav\""}));
  EXPECT_EQ(console->VarValues[2], "two");
  EXPECT_EQ(console->VarValues[4], "four");
}

TEST_F(SecondStagesTest, AVariableHoldingAPromptedWordPromptsAndTakesTheNextLine) {
  SetVar(1, "cdrom");
  EnterAll({"var1", "open"});
  // The variable's value runs as a typed line: cdrom prompts, and "open" is its argument.
  EXPECT_EQ(window.output, "\r\n - var1 - (var command)\r\n - cdrom - [open/close]\r\n - Opened");
  EXPECT_EQ(os.calls, Calls{"SendMciString \"set CDAudio door open\""});
}

TEST_F(SecondStagesTest, AVariableThatRunsItselfEndsInAnErrorAtTheDepthLimit) {
  SetVar(1, "var1");
  Enter("var1");
  // The refused run reports the error; every variable run above it ends with
  // its tail, so the input line is empty again.
  std::string expected;
  // One echo per allowed level; the run beyond kMaxNesting is refused.
  for (int i = 0; i < Interpreter::kMaxNesting; ++i) expected += "\r\n - var1 - (var command)";
  expected += " - (Error)";
  EXPECT_EQ(window.output, expected);
  EXPECT_EQ(window.input, "");
  EXPECT_EQ(console->Interp().LastCommand, "");
  EXPECT_EQ(console->Interp().Depth(), 0);
  // The console carries on.
  window.output.clear();
  Enter("foo");
  EXPECT_EQ(window.output, "\r\n - foo(Unknown Command)");
}

// ---- the pause

TEST_F(SecondStagesTest, PauseLastsItsRoundedSecondsWhileEventsRun) {
  struct Case {
    std::string line;
    double waited;  // from its first reading of the clock to its last
  };
  // The clock moves a quarter second per reading; 0 or less ends after one pass.
  const Case cases[] = {{"1", 1}, {"2.5", 2}, {"3.5", 4}, {" 2 ", 2}, {"0", 0.25}, {"-5", 0.25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    console->Interp().Pending = PendingArguments();
    Enter("pause");
    window.output.clear();
    os.calls.clear();
    clock.readings.clear();
    // Event passes are counted from here so passes from earlier cases are left out.
    const int passesBefore = window.eventPasses;
    Enter(c.line);
    EXPECT_EQ(window.output, "\r\n - " + c.line + " - (done pausing)");
    EXPECT_EQ(Pending(), "");
    EXPECT_EQ(window.input, "");
    // At least a start and an end reading are needed to measure the wait.
    ASSERT_GE(clock.readings.size(), 2u);
    EXPECT_DOUBLE_EQ(clock.readings.back() - clock.readings.front(), c.waited);
    // Events ran before every reading after the first (and once before the
    // stage); between passes it slept, never spun.
    EXPECT_EQ(window.eventPasses - passesBefore, static_cast<int>(clock.readings.size()));
    // One WaitForEvents per reading, less two. For "1" the readings run 0 to 1.0 in quarters: five
    // readings, three waits.
    EXPECT_EQ(os.calls.size(), clock.readings.size() - 2);
    for (const std::string& call : os.calls) {
      ASSERT_EQ(call.rfind("WaitForEvents ", 0), 0u) << call;
      // Skips the 14 characters of "WaitForEvents " to read the milliseconds.
      const int ms = std::stoi(call.substr(14));
      EXPECT_GE(ms, 1);
      // No single wait is longer than the whole pause.
      EXPECT_LE(ms, c.waited * 1000);
    }
  }
}

TEST_F(SecondStagesTest, PauseMeasuresElapsedTimeAcrossMidnightAndClockChanges) {
  struct Case {
    std::string name;
    std::vector<double> script;
    double step;
    double endsAt;  // the reading at which it ends
  };
  const double day = 86400;
  // Elapsed time is summed from forward steps only. Across midnight: day - 1.5 to day + 1.5 is 3
  // s. Set back an hour: 3600 to 3601 gives 1 s, the jump to 3 adds nothing, and 3 to 5 gives 2 s,
  // so it ends at 5. Set back a day: 1 s, then 10 to 12, so it ends at 12.
  const Case cases[] = {
      {"spanning midnight", {day - 1.5}, 0.5, day + 1.5},
      {"clock set back an hour", {3600, 3601, 3, 3.5}, 0.5, 5},
      {"clock set back a day", {day + 10, day + 11, 10}, 1, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console->Interp().Pending = PendingArguments();
    Enter("pause");
    clock.script.clear();
    clock.readings.clear();
    // Set after clearing the readings so the script is used from its start; the pause's own
    // readings begin here.
    clock.script = c.script;
    clock.step = c.step;
    Enter("3");
    EXPECT_EQ(Pending(), "");
    EXPECT_DOUBLE_EQ(clock.readings.back(), c.endsAt);
    // Leaves normal stepping for the next case.
    clock.script.clear();
  }
}

TEST_F(SecondStagesTest, PauseRejectsWhatIsNotANumberInRangeAndKeepsWaiting) {
  SetVar(2, "abc");
  // 40000 and -32769 lie outside -32768 to 32767; "var2" becomes "abc" before it is checked.
  for (const std::string line : {"abc", "40000", "-32769", "var2"}) {
    SCOPED_TRACE(line);
    console->Interp().Pending = PendingArguments();
    Enter("pause");
    window.output.clear();
    Enter(line);
    EXPECT_EQ(window.output, "\r\n - (there was an error)");
    EXPECT_EQ(Pending(), "Pause");
    // The line stays (a variable already replaced) to be corrected.
    EXPECT_EQ(window.input, line == "var2" ? "abc" : line);
  }
  // Rejected by its trailing letter; the flag stays, so the following "0" is taken as the pause's
  // length.
  Enter("32767x");
  Enter("0");
  EXPECT_EQ(window.output,
            "\r\n - (there was an error)\r\n - (there was an error)\r\n - 0 - (done pausing)");
  EXPECT_EQ(Pending(), "");
}

TEST_F(SecondStagesTest, ALineEnteredDuringAPauseStartsANestedPause) {
  Enter("pause");
  window.output.clear();
  clock.readings.clear();
  // Events first run before the stage; the line comes at the pause's first pass.
  window.onEvents = [&] {
    window.onEvents = [&] {
      window.input = "1";
      console->Interp().ExecuteCommand();
    };
  };
  Enter("2");
  // The inner pause reports first; the outer one then finds the line empty.
  EXPECT_EQ(window.output, "\r\n\r\n - 1 - (done pausing) -  - (done pausing)");
  EXPECT_EQ(Pending(), "");
  // The outer pause still lasts its own two seconds after the inner one ends.
  EXPECT_GE(clock.readings.back() - clock.readings.front(), 2);
}

TEST_F(SecondStagesTest, AMessageBoxKeepsItsFlagUntilItCloses) {
  Enter("msgbox");
  bool pendingWhileOpen = false;
  // Runs while the box is open, capturing whether the flag is still set then.
  os.whileMessageBox = [&] { pendingWhileOpen = console->Interp().Pending[PendingMsgBox]; };
  Enter("Hi");
  EXPECT_TRUE(pendingWhileOpen);
  EXPECT_EQ(Pending(), "");
}

TEST(SubstituteVariableTest, LeavesOtherLinesAlone) {
  FakeConsoleWindow window;
  RecordingOperatingSystem os;
  testing::FixedClock clock;
  Console console(window, os, clock, "C:\\Corvane");
  console.VarValues[9] = "nine";
  // Only the exact text "var9" is replaced; a trailing line end, a blank or a bare digit leaves
  // the line as it was.
  for (const std::string line : {"var9", "var9\r\n", "var 9", "9"}) {
    window.input = line;
    SubstituteVariable(console);
    EXPECT_EQ(window.input, line == "var9" ? "nine" : line) << line;
  }
}

}  // namespace
}  // namespace corvane
