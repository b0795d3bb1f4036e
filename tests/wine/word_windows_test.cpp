// The windows that words open, as the screen shows them: each word typed
// into the console and entered leaves its window on top where it stands,
// and the console taking the focus back later does not cover it either.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "console/win32/form1.h"
#include "console/win32/form2.h"
#include "console/win32/form7.h"
#include "console/win32/tip_window.h"
#include "scripteditor/win32/form4.h"
#include "tests/support/console_folder_test.h"
#include "tests/support/wine_test_util.h"

namespace corvane::win {
namespace {

namespace fs = std::filesystem;
using test_util::Pump;
using test_util::PumpUntil;
using test_util::PumpUntilIdle;
using test_util::QueueIsEmpty;

// Long enough for the display's answers to a raise to come back and be
// handled: until then Wine's own record of the order can still be the old
// one. Wine gives no event for their arrival.
constexpr DWORD kSettleMs = 500;

class WordWindowsTest : public test_util::ConsoleFolderTest {
 protected:
  void SetUp() override {
    MakeFolder("word-windows");
    fs::create_directories(folder / "System" / "Logs");
    fs::create_directories(folder / "System" / "extcommands");
    std::ofstream(folder / "tips.txt", std::ios::binary) << "a tip\r\n";
    OpenConsole();
    // Where the program's start-up puts it.
    form->CentreOnScreen();
    FocusConsole();
  }

  // The word typed into the input line, then Enter; back once the keys and
  // all they set off have been handled.
  void Type(const std::string& word) {
    for (char c : word) PostMessageA(form->Text1(), WM_CHAR, static_cast<unsigned char>(c), 1);
    PostMessageA(form->Text1(), WM_CHAR, VK_RETURN, 1);
    EXPECT_TRUE(PumpUntilIdle());
  }

  static void ClickAt(POINT point) {
    SetCursorPos(point.x, point.y);
    INPUT clicks[2]{};
    clicks[0].type = clicks[1].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, clicks, sizeof clicks[0]);
  }

  static RECT Rect(HWND hwnd) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return rect;
  }

  static HWND TopWindowAt(POINT point) { return GetAncestor(WindowFromPoint(point), GA_ROOT); }

  static POINT Centre(HWND hwnd) {
    const RECT rect = Rect(hwnd);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }

  // What the screen shows at the window's centre, with the places of both
  // windows for a failure's message.
  ::testing::AssertionResult SeenAtItsCentre(HWND hwnd) {
    const HWND seen = TopWindowAt(Centre(hwnd));
    if (seen == hwnd) return ::testing::AssertionSuccess();
    const RECT own = Rect(hwnd);
    const RECT console = Rect(form->Handle());
    std::ostringstream out;
    out << "the window at " << own.left << "," << own.top << "-" << own.right << "," << own.bottom
        << " is covered by " << (seen == form->Handle() ? "the console" : "another window")
        << "; the console is at " << console.left << "," << console.top << "-" << console.right
        << "," << console.bottom;
    return ::testing::AssertionFailure() << out.str();
  }

  // The window comes to be what the screen shows at its centre, and still is
  // once the display's answers to the raises have come back: the console
  // must not come up over it then either.
  ::testing::AssertionResult StaysSeenAtItsCentre(HWND hwnd) {
    PumpUntil([&] { return static_cast<bool>(SeenAtItsCentre(hwnd)); });
    Pump(kSettleMs);  // what must not happen meanwhile: no event to wait for
    return SeenAtItsCentre(hwnd);
  }

  // A point of the console's client area beside the window.
  POINT ConsolePointBeside(HWND hwnd) {
    RECT client{};
    GetClientRect(form->Handle(), &client);
    MapWindowPoints(form->Handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    const RECT own = Rect(hwnd);
    const int middle = (client.top + client.bottom) / 2;
    for (POINT point : {POINT{client.left + 12, middle}, POINT{client.right - 12, middle}}) {
      if (!PtInRect(&own, point) && TopWindowAt(point) == form->Handle()) return point;
    }
    ADD_FAILURE() << "no point of the console beside the window";
    return {client.left + 12, middle};
  }
};

TEST_F(WordWindowsTest, EveryWindowAWordOpensStaysAboveTheConsole) {
  struct Case {
    const char* word;
    std::function<HWND(Form1&)> window;
  };
  const auto config = [](Form1& f) { return f.ConfigWindow() ? f.ConfigWindow()->Handle() : nullptr; };
  const auto tip = [](Form1& f) { return f.TipWindow() ? f.TipWindow()->Handle() : nullptr; };
  const Case cases[] = {
      {"config", config},
      {"showconsole", config},
      {"script", [](Form1& f) { return f.ScriptEditor() ? f.ScriptEditor()->Handle() : nullptr; }},
      {"about", [](Form1& f) { return f.AboutWindow() ? f.AboutWindow()->Handle() : nullptr; }},
      {"tips", tip},
      {"tip", tip},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Type(c.word);
    const HWND window = c.window(*form);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(StaysSeenAtItsCentre(window)) << "after the word";
    // The word's tail gave the input line the focus: the window is modeless.
    EXPECT_EQ(GetFocus(), form->Text1());

    // Dragged over the middle of the console and used, then the user clicks
    // back into the console beside it.
    const POINT middle = Centre(form->Handle());
    const RECT own = Rect(window);
    SetWindowPos(window, nullptr, middle.x - (own.right - own.left) / 2,
                 middle.y - (own.bottom - own.top) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetForegroundWindow(window);
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window && QueueIsEmpty(); }));
    ClickAt(ConsolePointBeside(window));
    PumpUntil([&] { return GetForegroundWindow() == form->Handle(); });
    EXPECT_TRUE(StaysSeenAtItsCentre(window)) << "after a click into the console";
    EXPECT_EQ(GetForegroundWindow(), form->Handle());

    // The word again, with the window open and over the console.
    Type(c.word);
    EXPECT_EQ(c.window(*form), window);
    EXPECT_TRUE(StaysSeenAtItsCentre(window)) << "after the word again";

    SendMessageA(window, WM_CLOSE, 0, 0);
    PumpUntil([&] { return !IsWindow(window); });
    EXPECT_FALSE(IsWindow(window));
  }
}

}  // namespace
}  // namespace corvane::win
