#include "console/scripts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/native/fake_console_window.h"
#include "tests/native/recording_os.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::FakeConsoleWindow;
using testing::FixedClock;
using testing::RecordingOperatingSystem;

class ScriptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder / "System" / "extcommands");
    console = std::make_unique<Console>(window, os, clock, folder.string());
    console->NewLine = "\r\n";
    console->ScriptSourceMode = 1;
  }

  // A file under the test's folder; returns its path as the console writes it.
  std::string Write(const std::string& relative, const std::string& bytes) {
    std::string hostRelative = relative;
    for (char& ch : hostRelative) {
      if (ch == '\\') ch = '/';
    }
    std::ofstream out(folder / hostRelative, std::ios::binary);
    out << bytes;
    return folder.string() + "\\" + relative;
  }
  std::string ExtCommand(const std::string& name, const std::string& bytes) {
    os.folderFiles.push_back(name);
    return Write("System\\extcommands\\" + name, bytes);
  }

  void Enter(const std::string& line) {
    window.input = line;
    console->Interp().ExecuteCommand();
  }

  // A runaway that the console does not end would run for ever: past this
  // many event passes `stop` takes away what keeps it going, so the test
  // fails instead of hanging.
  void StopAfterEventPasses(int passes, std::function<void()> stop) {
    window.onEvents = [this, passes, stop] {
      if (window.eventPasses > passes) {
        stop();
      } else {
        StopAfterEventPasses(passes, stop);
      }
    };
  }

  test_files::TempFolder temp{"scripts"};
  const fs::path folder = temp.Path();
  FakeConsoleWindow window;
  RecordingOperatingSystem os;
  FixedClock clock;
  std::unique_ptr<Console> console;
};

TEST_F(ScriptsTest, TypedPathScriptStandsOnOneLineThenEachLineOnItsOwn) {
  const std::string path = Write("a.krs", "ptk\r\nfoo\r\n");
  Enter("execmode2");
  Enter("execscript");
  EXPECT_TRUE(console->Interp().Pending[PendingScriptPath]);
  Enter(path);
  EXPECT_EQ(window.output,
            "\r\n - execmode2\r\n - execscript - [Enter the Scripts path] - (Executing " + path +
                ")\r\n - ptk - Punish teht damn tker!\r\n - foo(Unknown Command) - (End Of Script)");
  EXPECT_EQ(console->ScriptSourceMode, 1);
  EXPECT_FALSE(console->Interp().Pending[PendingScriptPath]);
  EXPECT_EQ(window.input, "");
  EXPECT_EQ(window.scriptText, "");
  EXPECT_TRUE(window.inputFocused);
}

TEST_F(ScriptsTest, ExtCommandTypedAsALineRunsWithoutEchoingItsName) {
  const std::string path = ExtCommand("hello", "ptk");
  window.output = "before";
  Enter("hello");
  EXPECT_EQ(window.output, "before - [Enter the Scripts path]\r\n - (Executing " + path +
                               ")\r\n - ptk - Punish teht damn tker! - (End Of Script)");
  EXPECT_EQ(os.lastListedFolder, folder.string() + "\\System\\extcommands");
}

TEST_F(ScriptsTest, DialogScriptRunsAndACancelledDialogRunsNothing) {
  os.chosenFile = Write("b.krs", "ptk\r\n");
  Enter("execscript");
  EXPECT_EQ(window.output, "\r\n - execscript\r\n - ptk - Punish teht damn tker! - (End Of Script)");
  EXPECT_EQ(window.calls, (std::vector<std::string>{"Busy", "NotBusy"}));
  EXPECT_EQ(os.calls.front(),
            "ChooseFileToOpen 1424 \"Corvane Scripts (*.krs)|*.krs\" \"\"");

  // Cancelled, also after an earlier choice: nothing runs.
  os.chosenFile.reset();
  window.output.clear();
  Enter("execscript");
  EXPECT_EQ(window.output, "\r\n - execscript - (End Of Script)");
}

TEST_F(ScriptsTest, MissingFileTakesEachModesErrorPath) {
  os.chosenFile = folder.string() + "\\missing.krs";
  Enter("execscript");
  EXPECT_EQ(window.output, "\r\n - execscript - (Error)");
  EXPECT_FALSE(window.busy);

  window.output.clear();
  console->ScriptSourceMode = 2;
  Enter("execscript");
  Enter(folder.string() + "\\missing.krs");
  EXPECT_EQ(window.output, "\r\n - execscript - [Enter the Scripts path] - (Executing " + folder.string() +
                               "\\missing.krs) - (Unable to execute script)");
  EXPECT_EQ(window.input, "");
  EXPECT_FALSE(console->Interp().Pending[PendingScriptPath]);
}

TEST_F(ScriptsTest, LineRulesOfTheFormat) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string output;  // after " - (Executing <path>)"
  };
  const Case cases[] = {
      {"empty", "", " - (End Of Script)"},
      {"ends with an empty line", "ptk\r\n\r\n", "\r\n - ptk - Punish teht damn tker! - (End Of Script)"},
      {"lone CR ends a line", "ptk\rfoo", "\r\n - ptk - Punish teht damn tker!\r\n - foo(Unknown Command) - (End Of Script)"},
      {"lone LF is a character", "foo\nbar\r\n", "\r\n - foo\nbar(Unknown Command) - (End Of Script)"},
      {"no final line end", "foo", "\r\n - foo(Unknown Command) - (End Of Script)"},
      // The input line ends at a NUL, and so does a script line.
      {"NUL cuts its line", "ptk\0abc\r\nfoo\0\0\r\n"s,
       "\r\n - ptk - Punish teht damn tker!\r\n - foo(Unknown Command) - (End Of Script)"},
      {"NUL first leaves an empty line", "\0ptk\r\nfoo\r\n"s,
       "\r\n - foo(Unknown Command) - (End Of Script)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("case.krs", c.bytes);
    window.output.clear();
    console->Interp().Pending[PendingScriptPath] = true;
    Enter(path);
    EXPECT_EQ(window.output, " - (Executing " + path + ")" + c.output);
  }
}

TEST_F(ScriptsTest, ExtCommandNamesMatchWholeAndByCase) {
  ExtCommand("Hello", "ptk");
  ExtCommand("run.krs", "ptk");
  for (const char* line : {"hello", "HELLO", "run", "Hello "}) {
    window.output.clear();
    Enter(line);
    EXPECT_EQ(window.output, std::string("\r\n - ") + line + "(Unknown Command)") << line;
  }
  window.output.clear();
  Enter("run.krs");
  EXPECT_NE(window.output.find("(End Of Script)"), std::string::npos);
  EXPECT_EQ(console->ExtCommandNames[0], "Hello");
  EXPECT_EQ(console->ExtCommandNames[1], "run.krs");
}

TEST_F(ScriptsTest, InactiveConsoleStillFindsTheExtCommandAndTakesItsPath) {
  const std::string path = ExtCommand("hello", "ptk\r\nfoo\r\n");
  console->Interp().ConsoleActive = false;
  window.output = "x";
  Enter("hello");
  EXPECT_EQ(window.output, "x - [Enter the Scripts path]");
  EXPECT_EQ(window.input, path);
  // The next Enter runs it; each line meets the inactive console.
  console->Interp().ExecuteCommand();
  EXPECT_EQ(window.output, "x - [Enter the Scripts path] - (Executing " + path + ") - (End Of Script)");
}

TEST_F(ScriptsTest, NestedScriptRunsAtOnceAndTheOuterGoesOn) {
  const std::string inner = Write("inner.krs", "ptk\r\n");
  const std::string outer = Write("outer.krs", "execmode2\r\nexecscript\r\n" + inner + "\r\nfoo\r\n");
  console->Interp().Pending[PendingScriptPath] = true;
  Enter(outer);
  EXPECT_EQ(window.output, " - (Executing " + outer + ")\r\n - execmode2\r\n - execscript - [Enter the Scripts path] - (Executing " +
                               inner + ")\r\n - ptk - Punish teht damn tker! - (End Of Script)\r\n - foo(Unknown Command) - (End Of Script)");
  EXPECT_EQ(console->ScriptSourceMode, 1);
}

TEST_F(ScriptsTest, DeletedExtCommandNoLongerRunsThoughTheTableStillHoldsIt) {
  ExtCommand("a", "ptk");
  ExtCommand("b", "ptk");
  Enter("foo");
  os.folderFiles = {"b"};
  window.output.clear();
  Enter("a");
  EXPECT_EQ(window.output, "\r\n - a(Unknown Command)");
  EXPECT_EQ(console->ExtCommandNames[0], "b");
  EXPECT_EQ(console->ExtCommandNames[1], "b");
}

TEST_F(ScriptsTest, MoreThanTenThousandFilesRunNothing) {
  ExtCommand("x", "ptk");
  for (int i = 0; i < 10000; ++i) os.folderFiles.push_back("f" + std::to_string(i));
  Enter("x");
  EXPECT_EQ(window.output, "\r\n - x(Unknown Command)");
  EXPECT_EQ(console->ExtCommandNames[0], "x");
  EXPECT_EQ(console->ExtCommandNames[9999], "f9998");
}

TEST_F(ScriptsTest, ScriptLongerThan32767LinesTakesTheErrorPaths) {
  std::string big;
  for (int i = 0; i < 32768; ++i) big += "\r\n";
  const std::string path = Write("big.krs", big);
  os.chosenFile = path;
  Enter("execscript");
  EXPECT_EQ(window.output, "\r\n - execscript - (Error)");
  window.output.clear();
  console->Interp().Pending[PendingScriptPath] = true;
  Enter(path);
  EXPECT_EQ(window.output, " - (Executing " + path + ") - (Unable to execute script)");

  // One line fewer runs (every line empty: nothing to show for them).
  Write("big.krs", big.substr(2));
  window.output.clear();
  console->Interp().Pending[PendingScriptPath] = true;
  Enter(path);
  EXPECT_EQ(window.output, " - (Executing " + path + ") - (End Of Script)");
}

TEST_F(ScriptsTest, SelfRunningExtCommandEndsInAnErrorAndTheConsoleGoesOn) {
  ExtCommand("loop", "loop\r\n");
  Enter("loop");
  EXPECT_NE(window.output.find(" - (Error)"), std::string::npos);
  EXPECT_EQ(console->Interp().Depth(), 0);
  window.output.clear();
  Enter("ptk");
  EXPECT_EQ(window.output, "\r\n - ptk - Punish teht damn tker!");
}

size_t Count(const std::string& text, const std::string& piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
  return count;
}

// Runs `type` once, in the tail of the first line that answered "ptk": its
// answer is out and the input line is empty. `typed` tells that it ran.
void TypeInTheFirstPtksTail(FakeConsoleWindow& window, const std::function<void()>& type, bool& typed) {
  window.onEvents = [&window, type, &typed] {
    if (Count(window.output, "Punish") == 1 && window.input.empty()) {
      typed = true;
      type();
    } else {
      TypeInTheFirstPtksTail(window, type, typed);
    }
  };
}

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Left to itself, each script would go down the full depth again for each of
// its lines: about 2^100 runs for a script that names itself twice. The
// runaway ends where it repeats: every script of the chain runs none of its
// remaining lines and finishes as usual.
TEST_F(ScriptsTest, ExtCommandsThatRunThemselvesManyTimesEndWithinTheDepth) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes
  } cases[] = {
      {"names itself twice", {{"loop", "loop\r\nloop\r\n"}}},
      {"names itself ten times", {{"loop", Repeated("loop\r\n", 10)}}},
      {"two name each other twice", {{"loop", "ping\r\nping\r\n"}, {"ping", "loop\r\nloop\r\n"}}},
      {"a line after the runaway one", {{"loop", "loop\r\nptk\r\n"}}},
  };
  const int depth = Interpreter::kMaxNesting;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    os.folderFiles.clear();
    for (const auto& [name, bytes] : c.files) ExtCommand(name, bytes);
    os.listings = 0;
    window.output.clear();
    window.eventPasses = 0;
    StopAfterEventPasses(100 * depth, [this] { os.folderFiles.clear(); });
    Enter("loop");
    // Each run down to the depth looks its line up once and starts its
    // script; the one beyond is refused, and each script then ends.
    std::string expected;
    for (int level = 0; level < depth; ++level) {
      const std::string& name = c.files[level % c.files.size()].first;
      expected += " - [Enter the Scripts path]\r\n - (Executing " + folder.string() + "\\System\\extcommands\\" +
                  name + ")";
    }
    expected += " - (Error)" + Repeated(" - (End Of Script)", depth);
    EXPECT_EQ(window.output, expected);
    EXPECT_EQ(os.listings, depth);
    EXPECT_EQ(console->Interp().Depth(), 0);
    EXPECT_EQ(window.input, "");
    EXPECT_FALSE(console->Interp().Pending[PendingScriptPath]);

    // The next line runs normally.
    window.output.clear();
    Enter("ptk");
    EXPECT_EQ(window.output, "\r\n - ptk - Punish teht damn tker!");
  }
}

// Different files that each name the next twice are a program of the user's:
// every line runs.
TEST_F(ScriptsTest, FilesThatEachNameTheNextTwiceRunEveryLine) {
  ExtCommand("one", "two\r\ntwo\r\n");
  ExtCommand("two", "three\r\nthree\r\n");
  ExtCommand("three", "ptk\r\n");
  Enter("one");
  EXPECT_EQ(Count(window.output, "Punish"), 4u);
  EXPECT_EQ(Count(window.output, " - (End Of Script)"), 7u);
  EXPECT_EQ(window.output.find(" - (Error)"), std::string::npos);
}

TEST_F(ScriptsTest, DialogScriptThatRunsItselfTwiceEndsWithinTheDepth) {
  os.chosenFile = Write("twice.krs", "execscript\r\nexecscript\r\n");
  StopAfterEventPasses(100 * Interpreter::kMaxNesting, [this] { os.chosenFile.reset(); });
  Enter("execscript");
  const int depth = Interpreter::kMaxNesting;
  size_t dialogs = 0;
  for (const std::string& call : os.calls) dialogs += call.rfind("ChooseFileToOpen", 0) == 0;
  EXPECT_EQ(dialogs, static_cast<size_t>(depth));
  // The refused run reports the error; each script then ends, and each
  // "execscript" with its tail.
  EXPECT_EQ(window.output, Repeated("\r\n - execscript", depth) + " - (Error)" +
                               Repeated(" - (End Of Script)", depth));
  EXPECT_FALSE(window.busy);
  EXPECT_EQ(window.input, "");
  EXPECT_EQ(console->Interp().LastCommand, "");

  os.chosenFile.reset();
  window.output.clear();
  Enter("ptk");
  EXPECT_EQ(window.output, "\r\n - ptk - Punish teht damn tker!");
}

// A variable holds one line, and "last" one stored line; through an
// ExtCommand that names them twice, each runs itself twice.
TEST_F(ScriptsTest, VariableOrLastRunningItselfTwiceThroughAnExtCommandEndsWithinTheDepth) {
  const int depth = Interpreter::kMaxNesting;
  const auto level = [this](const std::string& echo, const std::string& name) {
    return echo + " - [Enter the Scripts path]\r\n - (Executing " + folder.string() + "\\System\\extcommands\\" +
           name + ")";
  };

  ExtCommand("twice", "var1\r\nvar1\r\n");
  console->VarValues[1] = "twice";
  StopAfterEventPasses(100 * depth, [this] { os.folderFiles.clear(); });
  Enter("var1");
  // Each level is a variable run and a script run.
  EXPECT_EQ(window.output, Repeated(level("\r\n - var1 - (var command)", "twice"), depth / 2) + " - (Error)" +
                               Repeated(" - (End Of Script)", depth / 2));
  EXPECT_EQ(os.listings, depth);
  EXPECT_EQ(console->Interp().Depth(), 0);
  EXPECT_EQ(window.input, "");
  window.output.clear();
  Enter("ptk");
  EXPECT_EQ(window.output, "\r\n - ptk - Punish teht damn tker!");

  // "again" is stored as the last line before its ExtCommand exists.
  os.folderFiles.clear();
  Enter("again");
  EXPECT_EQ(console->Interp().LastCommand, "again");
  ExtCommand("again", "last\r\nlast\r\n");
  os.listings = 0;
  window.output.clear();
  window.eventPasses = 0;
  StopAfterEventPasses(100 * depth, [this] { os.folderFiles.clear(); });
  Enter("last");
  EXPECT_EQ(window.output, Repeated(level("\r\n - last", "again"), depth / 2) + " - (Error)" +
                               Repeated(" - (End Of Script)", depth / 2));
  EXPECT_EQ(os.listings, depth);
  EXPECT_EQ(console->Interp().LastCommand, "");
  window.output.clear();
  Enter("ptk");
  EXPECT_EQ(window.output, "\r\n - ptk - Punish teht damn tker!");
}

// Only the repetition ends: a script that starts a runaway variable runs its
// next line and ends as usual.
TEST_F(ScriptsTest, ScriptGoesOnAfterARunawayVariableInOneOfItsLines) {
  const std::string path = ExtCommand("main", "var1\r\nptk\r\n");
  console->VarValues[1] = "var1";
  Enter("main");
  const int depth = Interpreter::kMaxNesting;
  // The typed line and the script's first line take two levels.
  EXPECT_EQ(window.output, " - [Enter the Scripts path]\r\n - (Executing " + path + ")" +
                               Repeated("\r\n - var1 - (var command)", depth - 1) + " - (Error)" +
                               "\r\n - ptk - Punish teht damn tker! - (End Of Script)");
  EXPECT_EQ(window.input, "");
  EXPECT_EQ(console->Interp().Depth(), 0);
}

// Lines typed while a script runs run as they would at any time, a runaway
// among them, and the script loses none of its lines.
TEST_F(ScriptsTest, LinesTypedDuringAScriptRunWhileARunawayAmongThemEnds) {
  const std::string path = ExtCommand("three", "ptk\r\nptk\r\nptk\r\n");
  console->VarValues[1] = "var1";
  bool typed = false;
  TypeInTheFirstPtksTail(window, [this] {
    Enter("var1");
    Enter("clock");
  }, typed);
  Enter("three");
  ASSERT_TRUE(typed);
  const int depth = Interpreter::kMaxNesting;
  const std::string punish = "\r\n - ptk - Punish teht damn tker!";
  // The typed "var1" runs two levels below the typed line.
  EXPECT_EQ(window.output, " - [Enter the Scripts path]\r\n - (Executing " + path + ")" + punish +
                               Repeated("\r\n - var1 - (var command)", depth - 2) + " - (Error)" +
                               "\r\n - clock - It is Now " + clock.NowText() + punish + punish +
                               " - (End Of Script)");
  window.output.clear();
  Enter("clock");
  EXPECT_EQ(window.output, "\r\n - clock - It is Now " + clock.NowText());
}

// A file is one source however its path is spelled: a script naming itself
// by several spellings ends as one naming itself by one. As distinct
// sources the spellings would start each other again: about 100 * 2^5 runs.
TEST_F(ScriptsTest, ScriptNamingItselfBySeveralSpellingsEndsAsByOne) {
  const int depth = Interpreter::kMaxNesting;
  // Spelling i has i times ".\" before the name; spelling 0 is typed.
  const auto spelling = [this](int i) { return folder.string() + "\\" + Repeated(".\\", i) + "self.krs"; };
  const struct {
    const char* name;
    int first, last;  // the spellings the script names, one per run of it
  } cases[] = {
      {"one spelling", 0, 0},
      {"five other spellings", 1, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string lines;
    for (int i = c.first; i <= c.last; ++i) lines += "execmode2\r\nexecscript\r\n" + spelling(i) + "\r\n";
    Write("self.krs", lines);
    for (int i = 0; i <= c.last; ++i) os.fileIdentities[spelling(i)] = "self";
    window.output.clear();
    window.eventPasses = 0;
    StopAfterEventPasses(100 * depth, [this] { fs::remove(folder / "self.krs"); });
    console->Interp().Pending[PendingScriptPath] = true;
    Enter(spelling(0));
    // Each run down to the depth starts the next; the deepest one's first
    // line is refused, and every run then ends.
    EXPECT_EQ(Count(window.output, " - (Executing "), static_cast<size_t>(depth));
    EXPECT_EQ(Count(window.output, " - (End Of Script)"), static_cast<size_t>(depth));
    EXPECT_EQ(Count(window.output, " - (Error)"), 1u);
    EXPECT_EQ(console->Interp().Depth(), 0);
  }
}

// ExtCommands m1 to mk, each holding the lines m1 to mk, with mk typed: every
// file names itself, and the ones above each repetition go on and start it
// again. Each source runs away once, and started again in the same line runs
// nothing.
TEST_F(ScriptsTest, ExtCommandsThatEachNameThemAllRunAwayOnceEach) {
  const size_t depth = Interpreter::kMaxNesting;
  for (size_t k : {3u, 10u}) {
    SCOPED_TRACE(k);
    std::string lines;
    for (size_t i = 1; i <= k; ++i) lines += "m" + std::to_string(i) + "\r\n";
    os.folderFiles.clear();
    for (size_t i = 1; i <= k; ++i) ExtCommand("m" + std::to_string(i), lines);
    // The typed mk runs once. Its line j starts mj, which runs away once: it
    // is started at the depth - 1 levels below mk (the chain holds `depth`
    // sources when the run beyond is refused), and each but the deepest,
    // whose first line is refused, first starts m1 to mj-1, which have ended
    // and run nothing. So 1 + sum over j of (depth - 1) + (depth - 2)(j - 1)
    // runs (592 for k = 3, 5,401 for k = 10), and one error per source.
    const size_t runs = 1 + k * (depth - 1) + (depth - 2) * k * (k - 1) / 2;
    window.output.clear();
    window.eventPasses = 0;
    StopAfterEventPasses(static_cast<int>(20 * runs), [this] { os.folderFiles.clear(); });
    Enter("m" + std::to_string(k));
    EXPECT_EQ(Count(window.output, " - (Executing "), runs);
    EXPECT_EQ(Count(window.output, " - (End Of Script)"), runs);
    EXPECT_EQ(Count(window.output, " - (Error)"), k);
    EXPECT_EQ(console->Interp().Depth(), 0);

    window.onEvents = nullptr;
    window.output.clear();
    Enter("ptk");
    EXPECT_EQ(window.output, "\r\n - ptk - Punish teht damn tker!");
  }
}

// What ran away is remembered for the rest of the typed line: a variable
// started again there runs nothing, unless it was set again in between, which
// makes it another source even with the same value. A line typed meanwhile,
// and the next typed line, start with nothing remembered.
TEST_F(ScriptsTest, RunawayIsRememberedForTheTypedLineOnly) {
  const std::string path =
      ExtCommand("main", "var1\r\nptk\r\nvar1\r\nsetvar1\r\nvar1\r\nvar1\r\nvar1\r\n");
  console->VarValues[1] = "var1";
  bool typed = false;
  TypeInTheFirstPtksTail(window, [this] { Enter("var1"); }, typed);
  Enter("main");
  ASSERT_TRUE(typed);
  const int depth = Interpreter::kMaxNesting;
  const std::string var = "\r\n - var1 - (var command)";
  // The script's lines run a level below the typed line, and the line typed
  // during ptk's tail another level below.
  EXPECT_EQ(window.output, " - [Enter the Scripts path]\r\n - (Executing " + path + ")" +
                               Repeated(var, depth - 1) + " - (Error)" +
                               "\r\n - ptk - Punish teht damn tker!" + Repeated(var, depth - 2) + " - (Error)" +
                               var + "\r\n - setvar1 - [Enter the value for variable 1]\r\n - (Value set) - var1" +
                               Repeated(var, depth - 1) + " - (Error)" + var + " - (End Of Script)");

  window.output.clear();
  Enter("var1");
  EXPECT_EQ(window.output, Repeated(var, depth) + " - (Error)");
}

// "last" with another line stored is another source too.
TEST_F(ScriptsTest, LastRunsAgainOnceAnotherLineIsStored) {
  // "again" is stored as the last line before its ExtCommand exists; a line
  // that names an ExtCommand stores nothing.
  Enter("again");
  ExtCommand("again", "last\r\n");
  ExtCommand("outer", "last\r\nptk\r\nlast\r\n");
  window.output.clear();
  Enter("outer");
  EXPECT_EQ(Count(window.output, " - (Error)"), 1u);
  const std::string end =
      "\r\n - ptk - Punish teht damn tker!\r\n - last\r\n - ptk - Punish teht damn tker! - (End Of Script)";
  ASSERT_GE(window.output.size(), end.size());
  EXPECT_EQ(window.output.substr(window.output.size() - end.size()), end);
}

TEST_F(ScriptsTest, WaitingPathOrAddressTakesAnExtCommandNameAsTyped) {
  ExtCommand("notes", "ptk");
  struct Case {
    const char* word;
    std::string appended;  // by the stage alone: no script ran
    std::string taken;     // the stage's call, with the line as typed
  };
  const Case cases[] = {
      {"delpath", "\r\n - notes - (File Deleted)", "DeleteFilesByPattern \"notes\""},
      {"website", "\r\n - (Navigating to notes)", "ShellOpen 1424 \"notes\" null \"C:\\\" 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Enter(c.word);
    window.output.clear();
    os.calls.clear();
    Enter("notes");
    EXPECT_EQ(os.calls, std::vector<std::string>{c.taken});
    EXPECT_EQ(window.output, c.appended);
    EXPECT_FALSE(console->Interp().Pending[PendingScriptPath]);
  }
}

TEST_F(ScriptsTest, ExecmodeWordsSetTheMode) {
  Enter("execmode2");
  EXPECT_EQ(console->ScriptSourceMode, 2);
  Enter("EXECMODE1");
  EXPECT_EQ(console->ScriptSourceMode, 1);
}

}  // namespace
}  // namespace corvane
