// The tip of the day, the about box and the "Other Help" message, opened
// from the real console window with a program folder of the test's own.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "console/help.h"
#include "console/win32/form1.h"
#include "console/win32/form1_ids.h"
#include "console/win32/form2.h"
#include "console/win32/tip_window.h"
#include "tests/support/console_folder_test.h"
#include "tests/support/wine_test_util.h"

namespace corvane::win {
namespace {

namespace fs = std::filesystem;
using test_util::MessageBoxAnswerer;
using test_util::PumpUntil;
using test_util::TextOf;

// Each test works in a fresh program folder of its own, holding a "help" folder and System/Logs,
// with the console opened over it. The helpers write that folder's tips.txt and reach the tip
// window through the console form, which keeps its frmTip object between openings.
class HelpWindowsTest : public test_util::ConsoleFolderTest {
 protected:
  // The folders are made before OpenConsole, so they already exist when the console starts over
  // this folder.
  void SetUp() override {
    MakeFolder("help");
    fs::create_directories(folder / "System" / "Logs");
    OpenConsole();
  }
  // Binary mode writes the bytes exactly as given; in text mode each "\n" of a case's "\r\n" would
  // gain a second "\r" on Windows.
  void WriteTips(const std::string& bytes) {
    std::ofstream out(folder / "tips.txt", std::ios::binary);
    out << bytes;
  }
  std::string TipsPath() const { return (folder / "tips.txt").string(); }

  // EXPECT rather than ASSERT, because ASSERT_* only works in a function returning void. A null
  // tip window would still crash the test at the dereference below.
  frmTip& OpenTips() {
    form->ShowTipOfTheDay();
    EXPECT_NE(form->TipWindow(), nullptr);
    return *form->TipWindow();
  }
  // Reads the label of whatever tip window the form holds now, so it follows a window that was
  // closed and opened again.
  std::string Shown() { return TextOf(form->TipWindow()->lblTipText()); }
  void ClickNextTip() { SendMessageA(form->TipWindow()->cmdNextTip(), BM_CLICK, 0, 0); }

};

// The cases cover a line with and without its line end, an "&" kept as written, an empty line, an
// empty file, and no file at all, which shows TipsNotFoundText(). With at most one tip, five
// clicks of Next Tip must leave the same text.
TEST_F(HelpWindowsTest, TipWindowShowsALineOrTheNotFoundTextAndNextTipKeepsIt) {
  struct Case {
    const char* name;
    bool write;
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {
      {"one line", true, "Type cls to empty the output box.\r\n", "Type cls to empty the output box."},
      {"one line, no line end", true, "Only & this", "Only & this"},
      {"one empty line", true, "\r\n", ""},
      {"empty file", true, "", ""},
      {"missing file", false, "", TipsNotFoundText()},
  };
  for (const Case& c : cases) {
    std::error_code ignored;
    // Removing the file first means each case sees only its own file, and the missing-file case
    // relies on this. The error_code overload keeps the first pass, where no file exists yet, from
    // throwing.
    fs::remove(folder / "tips.txt", ignored);
    if (c.write) WriteTips(c.bytes);
    frmTip& tip = OpenTips();
    EXPECT_TRUE(IsWindowVisible(tip.Handle())) << c.name;
    EXPECT_EQ(Shown(), c.shown) << c.name;
    for (int n = 0; n < 5; ++n) ClickNextTip();
    EXPECT_EQ(Shown(), c.shown) << c.name;
    SendMessageA(tip.cmdOK(), BM_CLICK, 0, 0);
    // OK closes the window, but the form keeps its frmTip. TipWindow() therefore stays non-null
    // and only its Handle() becomes null.
    EXPECT_EQ(form->TipWindow()->Handle(), nullptr) << c.name;
  }
}

// Sizes are written as a number divided by 15: 5415 / 15 gives a client area 361 wide, and 2850 /
// 15 gives 190 high. The window sits at the left edge, has no minimise or maximise box, keeps the
// tip label inside Picture1, and has CurrentTip 1 after one opening with one tip.
TEST_F(HelpWindowsTest, TipWindowPlaceSizeAndControls) {
  WriteTips("a tip\r\n");
  frmTip& tip = OpenTips();
  RECT window{}, client{};
  GetWindowRect(tip.Handle(), &window);
  GetClientRect(tip.Handle(), &client);
  EXPECT_EQ(window.left, 0);
  EXPECT_EQ(client.right, 5415 / 15);
  EXPECT_EQ(client.bottom, 2850 / 15);
  EXPECT_EQ(TextOf(tip.Handle()), "Tip of the Day");
  const LONG style = GetWindowLongA(tip.Handle(), GWL_STYLE);
  EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  EXPECT_EQ(TextOf(tip.Label1()), "Did you know...");
  EXPECT_EQ(TextOf(tip.cmdOK()), "OK");
  EXPECT_EQ(TextOf(tip.cmdNextTip()), "&Next Tip");
  EXPECT_EQ(GetParent(tip.lblTipText()), tip.Picture1());
  EXPECT_EQ(tip.CurrentTip, 1);
}

// The set of texts seen over 81 showings must be exactly the three lines. Any text not from the
// file, or any line never shown, makes the sets differ.
TEST_F(HelpWindowsTest, EveryTipComesFromTheFileAndEachCanCome) {
  WriteTips("first\r\nsecond\r\nthird\r\n");
  OpenTips();
  std::set<std::string> seen{Shown()};
  for (int n = 0; n < 80; ++n) {
    ClickNextTip();
    seen.insert(Shown());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"first", "second", "third"}));
}

// Asking again while the window is open keeps the same window and text. TipList stays at 2
// entries, so the file was not read into it a second time. After WM_CLOSE, the next opening reads
// the file anew, in file order.
TEST_F(HelpWindowsTest, OpeningAgainWhileOpenChangesNothingAndAReloadReadsTheFileOnce) {
  WriteTips("one\r\ntwo\r\n");
  frmTip& tip = OpenTips();
  const HWND window = tip.Handle();
  const std::string shown = Shown();
  form->ShowTipOfTheDay();
  EXPECT_EQ(form->TipWindow()->Handle(), window);
  EXPECT_EQ(form->TipWindow()->TipList.size(), 2u);
  EXPECT_EQ(Shown(), shown);

  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  OpenTips();
  EXPECT_EQ(form->TipWindow()->TipList, (std::vector<std::string>{"one", "two"}));
}

// Four runs cover each key with the focus on either button. The keys are posted, so they travel
// through the queue as typed keys do, and PumpUntil dispatches them until the tip window has no
// handle. lParam 1 is a repeat count of 1; 0xC0000001 adds the previous-state and transition bits
// of a key release.
TEST_F(HelpWindowsTest, EnterAndEscCloseTheTipWindowWhereverTheFocus) {
  WriteTips("a tip\r\n");
  for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
    for (bool onNextTip : {false, true}) {
      frmTip& tip = OpenTips();
      HWND focus = onNextTip ? tip.cmdNextTip() : tip.cmdOK();
      SetFocus(focus);
      PostMessageA(focus, WM_KEYDOWN, key, 1);
      PostMessageA(focus, WM_KEYUP, key, 0xC0000001);
      EXPECT_TRUE(PumpUntil([&] { return form->TipWindow()->Handle() == nullptr; }))
          << "key " << key << (onNextTip ? " on Next Tip" : " on OK");
    }
  }
}

// Was: a tips.txt that is there but cannot be read ended the program.
TEST_F(HelpWindowsTest, UnreadableTipsFileShowsTheNotFoundText) {
  WriteTips("locked away\r\n");
  // Share mode 0 opens tips.txt for this handle alone, so the tip window's own read fails while
  // the lock is held. The window must still open, showing the not-found text with an empty
  // TipList.
  HANDLE lock = CreateFileA(TipsPath().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  frmTip& tip = OpenTips();
  EXPECT_TRUE(IsWindowVisible(tip.Handle()));
  EXPECT_EQ(Shown(), TipsNotFoundText());
  EXPECT_TRUE(tip.TipList.empty());
  CloseHandle(lock);

  // A hidden file is not found by the listing either.
  SetFileAttributesA(TipsPath().c_str(), FILE_ATTRIBUTE_HIDDEN);
  // LoadTips returns false for a hidden file and for an empty path. It returns true once the
  // attributes are normal again, after which the label shows the file's only line.
  std::string path = TipsPath();
  EXPECT_FALSE(tip.LoadTips(path));
  std::string none;
  EXPECT_FALSE(tip.LoadTips(none));
  SetFileAttributesA(TipsPath().c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(tip.LoadTips(path));
  EXPECT_EQ(Shown(), "locked away");
}

// Typed words run through ExecuteCommand and echo "\r\n - " plus the word into the output. Button
// and menu ids arrive as WM_COMMAND and leave the output empty. Each case closes what it opened,
// so the next case opens its window anew.
TEST_F(HelpWindowsTest, WordsButtonAndMenusOpenTheirWindows) {
  WriteTips("a tip\r\n");
  struct Case {
    std::string word;  // empty: a control or menu item instead
    int id;
    bool about;
  };
  const Case cases[] = {
      {"about", 0, true},          {"tips", 0, false},          {"tip", 0, false},
      {"", IDC_COMMAND3, false},   {"", IDM_TIPOD, false},      {"", IDM_ABT, true},
  };
  for (const Case& c : cases) {
    form->SetOutputText("");
    if (!c.word.empty()) {
      form->SetInputText(c.word);
      form->ExecuteCommand();
      EXPECT_EQ(form->OutputText(), "\r\n - " + c.word);
    } else {
      // BN_CLICKED is 0, which is also the high word a menu command carries, so one call serves
      // button ids and menu ids alike.
      SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(c.id, BN_CLICKED), 0);
      EXPECT_EQ(form->OutputText(), "");
    }
    // A form that has never opened a window of that kind gives a null pointer, hence the check
    // before calling Handle().
    HWND opened = c.about ? (form->AboutWindow() ? form->AboutWindow()->Handle() : nullptr)
                          : (form->TipWindow() ? form->TipWindow()->Handle() : nullptr);
    ASSERT_NE(opened, nullptr) << c.word << c.id;
    EXPECT_TRUE(IsWindowVisible(opened)) << c.word << c.id;
    SendMessageA(opened, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(opened));
  }
}

// Sizes are divided by 15: the client is 4725 / 15 = 315 by 2055 / 15 = 137. Each of labels 1 to 5
// is 4695 / 15 = 313 wide and centred, and label 1 uses a bold font.
TEST_F(HelpWindowsTest, AboutBoxAtTheLeftEdgeWithItsLines) {
  form->ShowAboutWindow();
  Form2& about = *form->AboutWindow();
  RECT window{}, client{};
  GetWindowRect(about.Handle(), &window);
  GetClientRect(about.Handle(), &client);
  EXPECT_EQ(window.left, 0);
  EXPECT_GE(window.top, 0);
  EXPECT_EQ(client.right, 4725 / 15);
  EXPECT_EQ(client.bottom, 2055 / 15);
  EXPECT_EQ(TextOf(about.Handle()), "About Corvane");
  EXPECT_EQ(TextOf(about.Label(1)), "Corvane");
  EXPECT_EQ(TextOf(about.Label(3)), "Version 2.1");
  for (int n = 1; n <= 5; ++n) {
    RECT label{};
    GetWindowRect(about.Label(n), &label);
    EXPECT_EQ(label.right - label.left, 4695 / 15) << n;
    EXPECT_NE(GetWindowLongA(about.Label(n), GWL_STYLE) & SS_CENTER, 0) << n;
  }
  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(about.Label(1), WM_GETFONT, 0, 0)), sizeof font, &font);
  EXPECT_EQ(font.lfWeight, FW_BOLD);

  // Moved and opened again: it only comes to the front where it is.
  SetWindowPos(about.Handle(), nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The box was moved to x 40, and a second ShowAboutWindow must leave it there rather than place
  // it at the left edge again.
  form->ShowAboutWindow();
  GetWindowRect(about.Handle(), &window);
  EXPECT_EQ(window.left, 40);
}

// Answered() of 1 means exactly one message box came up for the menu command. Its text must be
// OtherHelpText(), and nothing may go to the output.
TEST_F(HelpWindowsTest, OtherHelpIsAMessageBoxWithBothAddresses) {
  MessageBoxAnswerer answerer;
  SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(IDM_OTHERHELP, 0), 0);
  EXPECT_EQ(answerer.Answered(), 1);
  EXPECT_EQ(answerer.LastText(), OtherHelpText());
  EXPECT_EQ(form->OutputText(), "");
}

// The tips shipped beside the program: each one a line of its own that fits
// the label whole.
TEST(ShippedTipsTest, EveryTipFitsTheTipLabel) {
  // Reads the tips.txt kept in a "dist" folder beside the test executable and requires at least
  // ten lines in it.
  char exe[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  const fs::path dist = fs::path(exe).parent_path() / "dist";
  std::vector<std::string> tips;
  ASSERT_TRUE(ReadTipLines((dist / "tips.txt").string(), tips)) << dist;
  ASSERT_GE(tips.size(), 10u);

  // A console form over that folder opens its tip window, and the text shown must be one of the
  // file's lines.
  Form1 form(dist.string());
  form.OnEndProgram = [] {};
  form.ShowTipOfTheDay();
  frmTip& tip = *form.TipWindow();
  const std::string shown = TextOf(tip.lblTipText());
  EXPECT_NE(std::find(tips.begin(), tips.end(), shown), tips.end()) << shown;

  RECT label{};
  GetClientRect(tip.lblTipText(), &label);
  // The label's own font goes into its DC, so the measurement matches what the label draws.
  // DT_CALCRECT only measures, wrapping at the label's width, and DT_NOPREFIX counts "&" as a
  // character rather than an underline mark. The old object is put back before the DC is released.
  HDC dc = GetDC(tip.lblTipText());
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(tip.lblTipText(), WM_GETFONT, 0, 0)));
  for (const std::string& line : tips) {
    EXPECT_FALSE(line.empty());
    RECT needed{0, 0, label.right, 0};
    DrawTextA(dc, line.c_str(), static_cast<int>(line.size()), &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // A line fits when its wrapped text is no taller and no wider than the label's client area.
    EXPECT_LE(needed.bottom, label.bottom) << line;
    EXPECT_LE(needed.right, label.right) << line;
  }
  SelectObject(dc, old);
  ReleaseDC(tip.lblTipText(), dc);
}

}  // namespace
}  // namespace corvane::win
