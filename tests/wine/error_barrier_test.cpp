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
#include "platform/win32/window.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wine_test_util.h"

namespace corvane::win {
namespace {

using test_util::MessageBoxAnswerer;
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
  // Passes go on after the one whose hook failed.
  EXPECT_TRUE(PumpUntil([&] { return answerer.Answered() == 1 && afterPasses > 1; }, 5000));
  RemoveLoopHook(failing);
  RemoveLoopHook(counting);
  EXPECT_TRUE(failed);
  EXPECT_EQ(answerer.LastText(), "the hook failed");
  EXPECT_GT(afterPasses, 1);
}

// A window of ours and a subclassed control whose handlers fail: each error
// is reported, the message gets the fallback answer, and both go on working.
class FailingWindow : public Window {
 public:
  FailingWindow() { Create({.className = "CorvaneFailingWindow", .style = WS_OVERLAPPEDWINDOW}); }
  ~FailingWindow() override { Unload(); }
  int handled = 0;

 private:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_USER) throw RuntimeError(kErrFileNotFound, "Corvane", "File not found");
    if (msg == WM_USER + 1) return ++handled;
    return DefaultHandling(msg, wParam, lParam);
  }
};

TEST(ErrorBarrierTest, AWindowOrControlHandlerThatFailsIsReportedAndGoesOn) {
  FailingWindow window;
  {
    MessageBoxAnswerer answerer;
    EXPECT_EQ(SendMessageA(window.Handle(), WM_USER, 0, 0), 0);
    EXPECT_TRUE(PumpUntil([&] { return answerer.Answered() == 1; }, 5000));
    EXPECT_EQ(answerer.LastText(), "File not found");
  }
  EXPECT_EQ(SendMessageA(window.Handle(), WM_USER + 1, 0, 0), 1);

  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 50, 20, window.Handle(), nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  ControlSubclass subclass;
  subclass.Attach(edit, [&](UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg == WM_USER) throw std::runtime_error("the control's handler failed");
    return subclass.CallOriginal(msg, wParam, lParam);
  });
  {
    MessageBoxAnswerer answerer;
    SendMessageA(edit, WM_USER, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return answerer.Answered() == 1; }, 5000));
    EXPECT_EQ(answerer.LastText(), "the control's handler failed");
  }
  SetWindowTextA(edit, "still an edit");
  EXPECT_EQ(test_util::TextOf(edit), "still an edit");
}

// The console's own key handler: Enter in the input line of a hidden console
// cannot give the focus back after the interpreter's run.
TEST(ErrorBarrierTest, AConsoleHandlerThatFailsIsReportedAndTheConsoleGoesOn) {
  // Not the console fixture: the window must stay hidden.
  const test_files::TempFolder folder("barrier");
  Form1 form(folder.Path().string());
  form.OnEndProgram = [] {};
  form.SetOutputText("");
  {
    MessageBoxAnswerer answerer;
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
