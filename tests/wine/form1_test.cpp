// The real console window under Wine: real controls, real messages.
#include "console/win32/form1.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/win32/form1_ids.h"
#include "platform/win32/events.h"
#include "tests/support/console_folder_test.h"
#include "tests/support/wine_test_util.h"

namespace corvane::win {
namespace {

using test_util::PumpUntil;
using test_util::PumpUntilIdle;
using test_util::TextOf;

class Form1Test : public test_util::ConsoleFolderTest {
 protected:
  void SetUp() override {
    MakeFolder("form1");
    OpenConsole();
    FocusConsole();
  }

  // The input line as the user sees it once the console is idle.
  std::string ShownInput() {
    form->FlushInput();
    return TextOf(form->Text1());
  }

  // Types a line and presses Enter as the keyboard would deliver it.
  void TypeAndEnter(const std::string& line) {
    SetFocus(form->Text1());
    SetWindowTextA(form->Text1(), line.c_str());
    PostMessageA(form->Text1(), WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageA(form->Text1(), WM_KEYUP, VK_RETURN, 0xC01C0001);
  }
};

TEST_F(Form1Test, TypedLineAndEnterIsEchoedAndAnsweredAndFocusReturns) {
  TypeAndEnter("foo");
  ASSERT_TRUE(PumpUntil([&] { return form->OutputText() == "\r\n - foo(Unknown Command)"; }))
      << form->OutputText();
  ASSERT_TRUE(PumpUntilIdle());  // and the Tab the console injected with it
  EXPECT_EQ(ShownInput(), "");
  EXPECT_EQ(GetFocus(), form->Text1());
  EXPECT_EQ(form->Interp().LastCommand, "foo");
  EXPECT_EQ(TextOf(form->Label1()).rfind("Last Command Entered: ", 0), 0u);
  // The control itself holds the whole line once the box is idle.
  form->FlushOutput();
  EXPECT_EQ(TextOf(form->Text2()), "\r\n - foo(Unknown Command)");
}

TEST_F(Form1Test, EnterButtonRunsTheLine) {
  SetWindowTextA(form->Text1(), "bar");
  SendMessageA(form->Command(1), BM_CLICK, 0, 0);
  EXPECT_EQ(form->OutputText(), "\r\n - bar(Unknown Command)");
}

TEST_F(Form1Test, EscStopsTheConsoleAndBackquoteWakesItWithoutTyping) {
  SetFocus(form->Text1());
  PostMessageA(form->Text1(), WM_CHAR, 27, 0x00010001);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_FALSE(form->Interp().ConsoleActive);
  // The injected Tab is handled after the handler gave the focus back.
  EXPECT_EQ(GetFocus(), form->Command(1));

  TypeAndEnter("foo");
  ASSERT_TRUE(PumpUntilIdle());  // the Enter has been handled, and ran nothing
  EXPECT_EQ(form->OutputText(), "");
  EXPECT_EQ(ShownInput(), "foo");

  SetFocus(form->Text1());
  PostMessageA(form->Text1(), WM_CHAR, '`', 0x00290001);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(form->Interp().ConsoleActive);
  EXPECT_EQ(ShownInput(), "foo");  // the backquote never lands in the line

  TypeAndEnter("foo");
  ASSERT_TRUE(PumpUntil([&] { return form->OutputText() == "\r\n - foo(Unknown Command)"; }));
}

TEST_F(Form1Test, OrdinaryCharactersReachTheInputLine) {
  SetFocus(form->Text1());
  for (char c : std::string("ab~")) PostMessageA(form->Text1(), WM_CHAR, static_cast<WPARAM>(c), 1);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(ShownInput(), "ab~");
}

TEST_F(Form1Test, TypingAfterTheConsoleWroteTheLineKeepsBothInStep) {
  form->SetInputText("ab");
  SetFocus(form->Text1());
  PostMessageA(form->Text1(), WM_CHAR, 'c', 1);
  ASSERT_TRUE(PumpUntilIdle());
  const std::string seen = ShownInput();
  EXPECT_EQ(seen.size(), 3u) << seen;
  EXPECT_NE(seen.find('c'), std::string::npos) << seen;
  EXPECT_EQ(form->InputText(), seen);

  // A program that sets the line from outside is seen too.
  SendMessageA(form->Text1(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("outside"));
  EXPECT_EQ(form->InputText(), "outside");
}

TEST_F(Form1Test, ButtonsAndDigitKeysEnterTheirLines) {
  struct Case {
    HWND control;
    UINT notify;
    std::string line;
  };
  const Case cases[] = {
      {form->Command(5), BN_CLICKED, "execscript"},
      {form->Command(2), BN_CLICKED, "script"},
      {form->Command(4), BN_CLICKED, "savlog"},
      {form->Image(3), STN_CLICKED, "3"},
      {form->Image(9), STN_CLICKED, "9"},
  };
  for (const Case& c : cases) {
    form->SetOutputText("");
    SetWindowTextA(form->Text1(), "half a li");
    SendMessageA(form->Handle(), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(c.control), c.notify), reinterpret_cast<LPARAM>(c.control));
    EXPECT_EQ(form->OutputText().rfind("\r\n - " + c.line, 0), 0u) << form->OutputText();
    EXPECT_EQ(form->Interp().LastCommand, c.line);
  }
  // No word is a digit: a digit key alone is an unknown line.
  EXPECT_EQ(form->OutputText(), "\r\n - 9(Unknown Command)");
}

TEST_F(Form1Test, TipsAndConfigAppendNothingAndKeepTheLine) {
  SetWindowTextA(form->Text1(), "typed");
  SendMessageA(form->Command(3), BM_CLICK, 0, 0);
  SendMessageA(form->Command(6), BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntilIdle());  // what the two windows set off, all handled
  EXPECT_EQ(form->OutputText(), "");
  EXPECT_EQ(ShownInput(), "typed");
}

TEST_F(Form1Test, DropdownEntryRunsAsTypedAndFocusesTheInputLine) {
  SendMessageA(form->Combo1(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("ptk"));
  SendMessageA(form->Combo1(), CB_SETCURSEL, 0, 0);
  SetFocus(form->Command(1));
  SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(IDC_COMBO1, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(form->Combo1()));
  EXPECT_EQ(form->OutputText(), "\r\n - ptk - Punish teht damn tker!");
  EXPECT_EQ(GetFocus(), form->Text1());
}

TEST_F(Form1Test, PostedCommandRunsOnceAndSwitchesTheTimerOff) {
  form->PostCommand("posted");
  EXPECT_TRUE(form->cclick.Enabled());
  ASSERT_TRUE(PumpUntil([&] { return !form->cclick.Enabled(); }));
  ASSERT_TRUE(PumpUntilIdle());  // the timer is off: nothing left can run the line again
  EXPECT_EQ(form->OutputText(), "\r\n - posted(Unknown Command)");
}

TEST_F(Form1Test, FormKeyDown28RunsTheLine) {
  SetWindowTextA(form->Text1(), "k");
  form->HandleFormKeyDown(27);
  EXPECT_EQ(form->OutputText(), "");
  form->HandleFormKeyDown(28);
  EXPECT_EQ(form->OutputText(), "\r\n - k(Unknown Command)");
}

TEST_F(Form1Test, HiddenWindowTakesTheErrorPathInTheTail) {
  ShowWindow(form->Handle(), SW_HIDE);
  SetWindowTextA(form->Text1(), "foo");
  form->ExecuteCommand();
  EXPECT_EQ(form->OutputText(), "\r\n - foo(Unknown Command) - (Error)");
  EXPECT_EQ(form->Interp().LastCommand, "foo");
}

TEST_F(Form1Test, LongTranscriptIsKeptWhole) {
  std::string expected;
  const std::string piece = " - 0123456789012345678901234567890123456789(Unknown)";
  for (int i = 0; expected.size() < 100000; ++i) {
    form->AppendOutput("\r\n");
    form->AppendOutput(piece + std::to_string(i));
    expected += "\r\n" + piece + std::to_string(i);
  }
  EXPECT_EQ(form->OutputText(), expected);
  EXPECT_EQ(TextOf(form->Text2()).size(), expected.size());
  // And a typed line still lands at the end.
  SetWindowTextA(form->Text1(), "tail");
  form->ExecuteCommand();
  EXPECT_EQ(form->OutputText(), expected + "\r\n - tail(Unknown Command)");
}

TEST_F(Form1Test, AppendsGoAtTheEndWhateverTheCaret) {
  form->AppendOutput("abc");
  form->FlushOutput();
  SendMessageA(form->Text2(), EM_SETSEL, 0, 1);
  form->AppendOutput("def");
  EXPECT_EQ(form->OutputText(), "abcdef");
  DWORD start = 0, end = 0;
  SendMessageA(form->Text2(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 6u);
  EXPECT_EQ(end, 6u);
}

// The output box's scroll bar follows the box once idle and scrolls it.
TEST_F(Form1Test, OutputScrollBarFollowsAndScrollsTheBox) {
  const HWND bar = form->OutputScrollBar();
  ASSERT_NE(bar, nullptr);
  // It sits inside the box, at its right edge, and the text keeps clear of it.
  RECT client{}, barRect{}, text{};
  GetClientRect(form->Text2(), &client);
  GetWindowRect(bar, &barRect);
  MapWindowPoints(nullptr, form->Text2(), reinterpret_cast<POINT*>(&barRect), 2);
  SendMessageA(form->Text2(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  EXPECT_EQ(barRect.right, client.right);
  EXPECT_EQ(barRect.bottom - barRect.top, client.bottom);
  EXPECT_LE(text.right, barRect.left);

  const auto info = [&] {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(bar, SB_CTL, &si);
    return si;
  };
  const auto first = [&] {
    return static_cast<int>(SendMessageA(form->Text2(), EM_GETFIRSTVISIBLELINE, 0, 0));
  };
  // While events are processed the bar catches up with the box.
  const auto settle = [&] {
    form->FlushOutput();
    return PumpUntil([&] {
      const int count = static_cast<int>(SendMessageA(form->Text2(), EM_GETLINECOUNT, 0, 0));
      return info().nMax == count - 1 && info().nPos == first();
    });
  };
  for (int i = 0; i < 200; ++i) form->AppendOutput("\r\nline " + std::to_string(i));
  ASSERT_TRUE(settle());
  const int lines = static_cast<int>(SendMessageA(form->Text2(), EM_GETLINECOUNT, 0, 0));
  EXPECT_EQ(lines, 201);
  EXPECT_EQ(info().nMax, lines - 1);
  EXPECT_GT(first(), 150);  // the end is shown
  EXPECT_EQ(info().nPos, first());
  EXPECT_GE(static_cast<int>(info().nPage), 1);

  SendMessageA(form->Text2(), WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(bar));
  const int afterLineUp = first();
  SendMessageA(form->Text2(), WM_VSCROLL, SB_TOP, reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(first(), 0);
  EXPECT_EQ(info().nPos, 0);
  SendMessageA(form->Text2(), WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(first(), 1);
  SendMessageA(form->Text2(), WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(first(), 1 + static_cast<int>(info().nPage));
  EXPECT_EQ(info().nPos, first());
  SendMessageA(form->Text2(), WM_VSCROLL, SB_BOTTOM, reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(first(), afterLineUp + 1);

  // Scrolling the box itself (keys, wheel) moves the bar once idle.
  SendMessageA(form->Text2(), EM_LINESCROLL, 0, -40);
  EXPECT_TRUE(settle());
  const int beforeWheel = first();
  SendMessageA(form->Text2(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_LT(first(), beforeWheel);
  EXPECT_TRUE(settle());
  // New output brings the end back into view.
  form->AppendOutput("\r\nlast");
  EXPECT_TRUE(settle());
  EXPECT_EQ(info().nMax, lines);
  EXPECT_GT(first(), 150);
}


// The box's text as the edit control itself holds it, not brought up to date
// first as a reader's question would.
std::string RawText(HWND edit) {
  WNDCLASSA editClass{};
  GetClassInfoA(nullptr, "EDIT", &editClass);
  const auto length = CallWindowProcA(editClass.lpfnWndProc, edit, WM_GETTEXTLENGTH, 0, 0);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const auto got = CallWindowProcA(editClass.lpfnWndProc, edit, WM_GETTEXT, text.size(),
                                   reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(got));
  return text;
}

// What the console writes while the loop only waits (as after a line run
// from a message another program sent) reaches the controls on its own.
TEST_F(Form1Test, PendingOutputReachesTheBoxWhileTheLoopOnlyWaits) {
  form->FlushOutput();
  form->AppendOutput("\r\nwritten while waiting");  // inside the batch interval: held back
  form->SetInputText("left in the line");
  ASSERT_TRUE(form->HasPendingWork());
  ASSERT_EQ(RawText(form->Text2()).find("written while waiting"), std::string::npos);
  // A bare loop, with none of the idle work of the program's own loop, until
  // the controls hold what was written; a timer of the test's own bounds it.
  const auto written = [&] {
    return RawText(form->Text2()) == "\r\nwritten while waiting" &&
           RawText(form->Text1()) == "left in the line" && !form->HasPendingWork();
  };
  const UINT_PTR bound = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); });
  MSG msg;
  while (!written() && GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  KillTimer(nullptr, bound);
  EXPECT_EQ(RawText(form->Text2()), "\r\nwritten while waiting");
  EXPECT_EQ(RawText(form->Text1()), "left in the line");
  EXPECT_FALSE(form->HasPendingWork());
  // Reads from outside the console answer from what it wrote last.
  form->AppendOutput(" and more");
  EXPECT_EQ(TextOf(form->Text2()), "\r\nwritten while waiting and more");
  form->SetInputText("changed");
  EXPECT_EQ(TextOf(form->Text1()), "changed");
}

// A NUL in what the console writes loses nothing around it.
TEST_F(Form1Test, NulBytesInOutputAndInputLoseNothing) {
  using namespace std::string_literals;
  form->AppendOutput("ab\0cd"s);
  form->AppendOutput("\r\nef\0"s);
  form->AppendOutput("gh"s);
  EXPECT_EQ(form->OutputText(), "abcd\r\nefgh");
  EXPECT_EQ(RawText(form->Text2()), "abcd\r\nefgh");
  // The input line holds what the control would: up to the NUL.
  form->SetInputText("ptk\0abc"s);
  EXPECT_EQ(form->InputText(), "ptk");
  EXPECT_EQ(ShownInput(), "ptk");
}

}  // namespace
}  // namespace corvane::win
