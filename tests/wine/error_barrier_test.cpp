// Errors that no handler takes stop where Windows called the program: the
// run time's message box says what went wrong, and the program goes on.
#include "platform/win32/error_barrier.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "console/win32/form1.h"
#include "platform/runtime_error.h"
#include "platform/win32/events.h"
#include "platform/win32/timer.h"
#include "tests/wine/wine_test_util.h"

namespace corvane::win {
namespace {

using test_util::MessageBoxAnswerer;
using test_util::Pump;
using test_util::PumpUntil;

TEST(ErrorBarrierTest, ATimerTickThatFailsIsReportedAndTheTimerGoesOn) {
  MessageBoxAnswerer answerer;
  Timer timer(10);
  int ticks = 0;
  timer.OnTimer = [&] {
    if (++ticks == 1) throw RuntimeError(kErrInvalidCall, "Corvane", "Invalid procedure call or argument");
  };
  timer.SetEnabled(true);
  EXPECT_TRUE(PumpUntil([&] { return answerer.Answered() == 1 && ticks >= 3; }, 10000));
  timer.SetEnabled(false);
  EXPECT_EQ(answerer.LastText(), "Invalid procedure call or argument");
  EXPECT_EQ(answerer.Answered(), 1);
}

TEST(ErrorBarrierTest, ALoopHookThatFailsIsReportedAndTheOtherHooksStillRun) {
  MessageBoxAnswerer answerer;
  bool failed = false;
  int afterPasses = 0;
  const int failing = AddLoopHook([&](LoopMoment moment, const MSG*) {
    if (moment == LoopMoment::AfterPass && !failed) {
      failed = true;
      throw std::runtime_error("the hook failed");
    }
  });
  const int counting = AddLoopHook([&](LoopMoment moment, const MSG*) {
    if (moment == LoopMoment::AfterPass) ++afterPasses;
  });
  Pump(20);
  EXPECT_TRUE(PumpUntil([&] { return answerer.Answered() == 1; }, 5000));
  Pump(20);
  RemoveLoopHook(failing);
  RemoveLoopHook(counting);
  EXPECT_TRUE(failed);
  EXPECT_EQ(answerer.LastText(), "the hook failed");
  EXPECT_GT(afterPasses, 1);
}

// The console's own handlers: a button whose handler fails, and Enter in the
// input line of a hidden console, whose key handler cannot give the focus back
// after the interpreter's run.
TEST(ErrorBarrierTest, AConsoleHandlerThatFailsIsReportedAndTheConsoleGoesOn) {
  Form1 form;
  form.OnEndProgram = [] {};
  form.OnTipsButton = [] { throw RuntimeError(kErrFileNotFound, "Corvane", "File not found"); };
  form.SetOutputText("");
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  Pump(20);
  {
    MessageBoxAnswerer answerer;
    SendMessageA(form.Command(3), BM_CLICK, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return answerer.Answered() == 1; }, 5000));
    EXPECT_EQ(answerer.LastText(), "File not found");
  }
  {
    MessageBoxAnswerer answerer;
    ShowWindow(form.Handle(), SW_HIDE);
    form.SetInputText("foo");
    form.FlushInput();
    SendMessageA(form.Text1(), WM_CHAR, 13, 0);
    EXPECT_TRUE(PumpUntil([&] { return answerer.Answered() == 1; }, 5000));
    EXPECT_EQ(answerer.LastText(), "Invalid procedure call or argument");
    EXPECT_EQ(form.OutputText(), "\r\n - foo(Unknown Command) - (Error)");
  }
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  form.SetInputText("bar");
  form.ExecuteCommand();
  EXPECT_EQ(form.OutputText(), "\r\n - foo(Unknown Command) - (Error)\r\n - bar(Unknown Command)");
}

}  // namespace
}  // namespace corvane::win
