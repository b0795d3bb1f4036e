/*
 * Exercises how Interpreter handles one typed line, using a fake window and a fixed clock. Enter
 * puts text in the input box and calls ExecuteCommand. That call either hands the line to the
 * first waiting stage in the pending chain, or echoes it and runs a matching word or reports it
 * unknown. A tail then records LastCommand, clears and focuses the box and stamps the status and
 * caption. The tests pin down that order, the error path and the external-command lookup hook,
 * along with nesting through reentrant calls and its depth limit and the rules AddWord and
 * RequireEveryPlaceServed enforce on the word table.
 */
#include "console/interpreter.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "tests/native/fake_console_window.h"

namespace corvane {
namespace {

using testing::FakeConsoleWindow;
using testing::FixedClock;

class InterpreterTest : public ::testing::Test {
 protected:
  FakeConsoleWindow window;
  FixedClock clock;
  // Declared after window and clock so both are built before the interpreter that takes references
  // to them.
  Interpreter interp{window, clock};

  // Mirrors typing a line and pressing Enter; the input box is the only way a line reaches
  // ExecuteCommand.
  void Enter(const std::string& line) {
    window.input = line;
    interp.ExecuteCommand();
  }

  // A word that waits for a typed script path; its stage takes the line.
  void AddScriptPathStage(std::function<void()> taken) {
    // The stage clears its own flag and the box; otherwise the next Enter would go to this stage
    // again.
    interp.AddWord({.word = "scriptpath",
                    .waits = PendingScriptPath,
                    .stage = [this, taken] {
                      taken();
                      interp.Pending[PendingScriptPath] = false;
                      window.SetInputText("");
                    }});
  }
};

TEST_F(InterpreterTest, UnknownLineIsEchoedAndAnswered) {
  Enter("foo");
  // An unknown line is echoed after a CRLF and a dash, followed directly by (Unknown Command).
  EXPECT_EQ(window.output, "\r\n - foo(Unknown Command)");
  EXPECT_EQ(interp.LastCommand, "foo");
  EXPECT_EQ(window.input, "");
  EXPECT_TRUE(window.inputFocused);
  // The status line carries the clock's NowText, so it shows the fixed clock's text.
  EXPECT_EQ(window.status, "Last Command Entered: 12/17/2026 4:40:48 AM");
  EXPECT_EQ(window.caption, "Corvane");
}

TEST_F(InterpreterTest, WordsMatchLowerCasedWholeLineAndEchoAsTyped) {
  int clocks = 0;
  interp.AddWord("clock", [&] {
    ++clocks;
    window.AppendOutput(" - It is Now");
  });
  struct Case {
    std::string line;
    std::string output;
    int runs;
  };
  // The whole line is lower-cased and compared with no trimming. So ClOcK matches, while a space
  // on either side or an extra word does not. The echo and LastCommand keep the line exactly as
  // typed.
  const Case cases[] = {
      {"ClOcK", "\r\n - ClOcK - It is Now", 1},
      {" clock", "\r\n -  clock(Unknown Command)", 0},
      {"clock ", "\r\n - clock (Unknown Command)", 0},
      {"clock now", "\r\n - clock now(Unknown Command)", 0},
  };
  for (const Case& c : cases) {
    window.output.clear();
    clocks = 0;
    Enter(c.line);
    EXPECT_EQ(window.output, c.output) << c.line;
    EXPECT_EQ(clocks, c.runs) << c.line;
    EXPECT_EQ(interp.LastCommand, c.line);
  }
}

TEST_F(InterpreterTest, EmptyLineChangesOnlyTheLabel) {
  Enter("foo");
  window.output = "kept";
  window.status.clear();
  window.inputFocused = false;
  // An empty line only refreshes the status: there is no echo and no focus, and LastCommand keeps
  // foo.
  Enter("");
  EXPECT_EQ(window.output, "kept");
  EXPECT_EQ(interp.LastCommand, "foo");
  EXPECT_FALSE(window.status.empty());
  EXPECT_FALSE(window.inputFocused);
}

TEST_F(InterpreterTest, InactiveConsoleLeavesLineUntouchedButStillLooksUpExtCommands) {
  int lookups = 0;
  // Counting the hook's calls shows the lookup happens even while the console is inactive.
  interp.FindExtCommand = [&] { ++lookups; };
  interp.ConsoleActive = false;
  Enter("clock");
  EXPECT_EQ(window.output, "");
  EXPECT_EQ(window.input, "clock");
  EXPECT_EQ(window.caption, "Form");
  EXPECT_EQ(lookups, 1);
  EXPECT_EQ(interp.LastCommand, "");

  interp.ConsoleActive = true;
  // The input was left as clock, so calling again without Enter runs the same line once the
  // console is active.
  interp.ExecuteCommand();
  EXPECT_EQ(window.output, "\r\n - clock(Unknown Command)");
  EXPECT_EQ(lookups, 2);
}

TEST_F(InterpreterTest, FailingActionTakesTheErrorPathAndLeavesTheLine) {
  interp.AddWord("boom", [&] {
    window.AppendOutput(" - part");
    // Output appended before the throw stays, and the error mark follows it.
    throw RuntimeError(53, "Corvane", "File not found");
  });
  Enter("foo");
  window.output.clear();
  Enter("boom");
  // The failed line stays in the box and LastCommand keeps foo, so the tail's record and clear
  // steps did not run.
  EXPECT_EQ(window.output, "\r\n - boom - part - (Error)");
  EXPECT_EQ(window.input, "boom");
  EXPECT_EQ(interp.LastCommand, "foo");

  // Enter again retries the same line.
  interp.ExecuteCommand();
  EXPECT_EQ(window.output, "\r\n - boom - part - (Error)\r\n - boom - part - (Error)");
}

TEST_F(InterpreterTest, FailureInsideTheTailComesAfterItsEarlierSteps) {
  // Focus is the step that throws. So the echo, the unknown answer, LastCommand and the cleared
  // box all come before it, and the error mark comes last.
  window.canFocus = false;
  Enter("foo");
  EXPECT_EQ(window.output, "\r\n - foo(Unknown Command) - (Error)");
  EXPECT_EQ(interp.LastCommand, "foo");
  EXPECT_EQ(window.input, "");
}

TEST_F(InterpreterTest, PendingChainTakesTheFirstFlagInOrderWithoutEchoOrTail) {
  std::vector<std::string> taken;
  // Makes a stage that records its name, prints it, then clears its flag and the box. flag is
  // taken by reference so the stage clears the interpreter's own entry.
  auto stage = [&](const char* name, bool& flag) {
    return [&, name] {
      taken.push_back(name);
      window.AppendOutput(std::string(" - ") + name);
      flag = false;
      window.SetInputText("");
    };
  };
  interp.AddWord({.word = "cdrom", .waits = PendingCdrom, .stage = stage("cdrom", interp.Pending[PendingCdrom])});
  interp.AddWord({.word = "taskbar",
                  .waits = PendingTaskbar,
                  .action = [&] { taken.push_back("word taskbar"); },
                  .stage = stage("taskbar", interp.Pending[PendingTaskbar])});
  interp.AddWord({.word = "delpath", .waits = PendingDelPath, .stage = stage("delpath", interp.Pending[PendingDelPath])});
  for (int index = 1; index <= 9; ++index) {
    interp.AddWord({.word = "setvar" + std::to_string(index), .waits = PendingSetVar(index), .stage = [&, index] {
                      taken.push_back("setvar" + std::to_string(index));
                      interp.Pending[PendingSetVar(index)] = false;
                      window.SetInputText("");
                    }});
  }

  // Four flags are set together, and each Enter is consumed by just one of them. The order is the
  // chain's, not the setting order: the set-variable places by index, then cdrom, then taskbar.
  interp.LastCommand = "before";
  interp.Pending[PendingTaskbar] = true;
  interp.Pending[PendingCdrom] = true;
  interp.Pending[PendingSetVar(7)] = true;
  interp.Pending[PendingSetVar(3)] = true;
  for (int i = 0; i < 4; ++i) Enter("taskbar");
  // Second stages leave the echo, the tail and LastCommand to themselves.
  EXPECT_EQ(interp.LastCommand, "before");
  EXPECT_EQ(window.input, "");
  Enter("taskbar");
  EXPECT_EQ(taken, (std::vector<std::string>{"setvar3", "setvar7", "cdrom", "taskbar",
                                             "word taskbar"}));
  // Each stage pass still writes a CRLF first: three for setvar3, setvar7 and cdrom, and one more
  // for taskbar. The fifth Enter then echoes taskbar as an ordinary word.
  EXPECT_EQ(window.output, "\r\n\r\n\r\n - cdrom\r\n - taskbar\r\n - taskbar");
  EXPECT_EQ(interp.LastCommand, "taskbar");
}

TEST_F(InterpreterTest, ScriptPathIsTakenFirstEvenWhileInactive) {
  int paths = 0, lookups = 0;
  AddScriptPathStage([&] { ++paths; });
  interp.FindExtCommand = [&] { ++lookups; };
  interp.ConsoleActive = false;
  // Script path and delete path both wait and the console is inactive, yet the script path stage
  // still takes the line before the lookup hook is reached.
  interp.Pending[PendingScriptPath] = true;
  interp.Pending[PendingDelPath] = true;
  Enter("C:\\a.krs");
  EXPECT_EQ(paths, 1);
  EXPECT_EQ(lookups, 0);
  EXPECT_EQ(window.output, "");
}

TEST_F(InterpreterTest, ExtCommandLookupCanHandTheLineToTheScriptPathPlace) {
  int paths = 0;
  AddScriptPathStage([&] { ++paths; });
  // The hook raises the script path flag, and within the same Enter the line goes to that stage.
  // Only the CRLF is written, with no echo.
  interp.FindExtCommand = [&] { interp.Pending[PendingScriptPath] = true; };
  Enter("myext");
  EXPECT_EQ(paths, 1);
  EXPECT_EQ(window.output, "\r\n");
}

TEST_F(InterpreterTest, EnterWaitingDuringEventProcessingRunsItsLineOnce) {
  int runs = 0;
  interp.AddWord("once", [&] { ++runs; });
  // Stands for an Enter pressed while the first line is still running; the line must still run and
  // echo only once.
  window.onEvents = [&] { interp.ExecuteCommand(); };  // the waiting Enter
  Enter("once");
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(window.output, "\r\n - once");
  EXPECT_EQ(interp.LastCommand, "once");
}

TEST_F(InterpreterTest, NestedRunFromAWordLeavesAnEmptyLastCommand) {
  interp.AddWord("last", [&] {
    // Puts the stored line back in the box and runs it from inside this word's action, one level
    // deep.
    window.SetInputText(interp.LastCommand);
    interp.ExecuteCommand();
  });
  Enter("foo");
  Enter("last");
  EXPECT_EQ(window.output,
            "\r\n - foo(Unknown Command)\r\n - last\r\n - foo(Unknown Command)");
  // After the nested run LastCommand ends up empty, so the next last runs an empty line and only
  // its own echo appears.
  EXPECT_EQ(interp.LastCommand, "");
  // A second "last" has nothing stored to run.
  const std::string before = window.output;
  Enter("last");
  EXPECT_EQ(window.output, before + "\r\n - last");
}

TEST_F(InterpreterTest, SelfRunningLineIsRefusedAtTheDepthLimitAndEveryRunFinishes) {
  int runs = 0;
  // Each run types itself again and reenters ExecuteCommand, so nesting grows until the run at the
  // limit is refused.
  interp.AddWord("var1", [&] {
    ++runs;
    window.SetInputText("var1");
    interp.ExecuteCommand();
  });
  Enter("var1");
  EXPECT_EQ(runs, Interpreter::kMaxNesting);
  EXPECT_EQ(interp.Depth(), 0);
  // The innermost refused run reports the error; each outer one ends with its tail.
  EXPECT_NE(window.output.find("\r\n - var1 - (Error)"), std::string::npos);
  // The first and last matches of the error mark coincide, so exactly one run failed.
  EXPECT_EQ(window.output.find(" - (Error)"), window.output.rfind(" - (Error)"));
  EXPECT_EQ(window.input, "");
  EXPECT_EQ(interp.LastCommand, "");

  // The console goes on.
  window.output.clear();
  Enter("foo");
  EXPECT_EQ(window.output, "\r\n - foo(Unknown Command)");
}

TEST_F(InterpreterTest, TableRefusesARowThatCouldNeverWorkAndKeepsNoTraceOfIt) {
  const Action stage = [] {};
  // This row takes PendingCdrom, the place the later door and two rows collide with.
  interp.AddWord({.word = "cdrom", .prompt = "open/close", .waits = PendingCdrom, .stage = stage});
  struct Case {
    const char* why;
    CommandWord row;
  };
  // Every row breaks one rule, and AddWord must throw a logic_error whose message quotes the word.
  const Case cases[] = {
      {"the word twice", {.word = "cdrom", .action = stage}},
      {"capitals, never matched", {.word = "Clock", .action = stage}},
      {"no word", {.word = "", .action = stage}},
      {"a placeholder", {.word = "later"}},
      {"a prompt it never prints", {.word = "ask", .prompt = "why", .action = stage}},
      {"a stage with no place", {.word = "lost", .action = stage, .stage = stage}},
      {"a place with no stage", {.word = "wait", .waits = PendingTaskbar}},
      {"a place already served", {.word = "door", .waits = PendingCdrom, .stage = stage}},
      {"a further place already served",
       {.word = "two", .waits = PendingCall, .stage = stage, .next = NextArgument{PendingCdrom, stage}}},
      {"both arguments at one place",
       {.word = "two", .waits = PendingCall, .stage = stage, .next = NextArgument{PendingCall, stage}}},
      {"a further argument without a first",
       {.word = "two", .action = stage, .next = NextArgument{PendingCall, stage}}},
      {"a further argument with no stage",
       {.word = "two", .waits = PendingCall, .stage = stage, .next = NextArgument{PendingTaskbar, nullptr}}},
      {"a place outside the chain",
       {.word = "far", .waits = static_cast<PendingPlace>(kPendingPlaceCount), .stage = stage}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    try {
      interp.AddWord(c.row);
      ADD_FAILURE() << "accepted";
    } catch (const std::logic_error& error) {
      EXPECT_NE(std::string(error.what()).find("\"" + c.row.word + "\""), std::string::npos) << error.what();
    }
  }
  // The refused rows took neither a word nor a place.
  EXPECT_EQ(interp.WordList(), std::vector<std::string>{"cdrom"});
  // A valid two-argument row: the first argument waits at PendingCall and the next at
  // PendingTaskbar.
  interp.AddWord({.word = "two", .waits = PendingCall, .stage = stage, .next = NextArgument{PendingTaskbar, stage}});
  Enter("two");
  EXPECT_EQ(window.output, "\r\n - two");
  // Entering the word echoes it and leaves it waiting at PendingCall for its first argument.
  EXPECT_TRUE(interp.Pending[PendingCall]);
}

TEST_F(InterpreterTest, ATableThatLeavesAPlaceUnservedIsRefusedOnceBuilt) {
  const Action stage = [] {};
  // Serves every place except the fourth set-variable one, so the check fails until that place
  // gets a word.
  for (std::size_t place = 0; place < kPendingPlaceCount; ++place) {
    if (place == PendingSetVar(4)) continue;
    interp.AddWord({.word = "wait" + std::to_string(place), .waits = static_cast<PendingPlace>(place), .stage = stage});
  }
  EXPECT_THROW(interp.RequireEveryPlaceServed(), std::logic_error);
  interp.AddWord({.word = "setvar4", .waits = PendingSetVar(4), .stage = stage});
  EXPECT_NO_THROW(interp.RequireEveryPlaceServed());
}

}  // namespace
}  // namespace corvane
