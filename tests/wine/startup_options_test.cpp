// The startup-script options window, its chooser and the screen capture,
// with the real console window and a program folder of the test's own.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/win32/form1.h"
#include "console/win32/form3.h"
#include "console/win32/form5.h"
#include "console/win32/form6.h"
#include "tests/support/console_folder_test.h"
#include "tests/support/wine_test_util.h"
#include "tests/support/file_bytes.h"

namespace corvane::win {
namespace {

namespace fs = std::filesystem;
using test_util::MessageBoxAnswerer;
using test_util::PumpUntil;
using test_util::TextOf;

// CharUpperBuffA changes the case in place by the ANSI code page, so a path the chooser reports as
// "c:\" compares equal to "C:\".
std::string Upper(std::string text) {
  CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

using test_files::ReadBytes;

// Each test runs in its own program folder named "options", with a System subfolder and the
// console already open, so Startup.krf starts out missing.
class StartupOptionsTest : public test_util::ConsoleFolderTest {
 protected:
  void SetUp() override {
    MakeFolder("options");
    fs::create_directories(folder / "System");
    OpenConsole();
  }
  // The file the options window's OK button writes: the typed path followed by CRLF, as one line.
  fs::path Pointer() const { return folder / "System" / "Startup.krf"; }
  // BM_CLICK presses and releases the button inside SendMessage, so the click handler has run by
  // the time the next line checks its effects.
  static void Click(HWND button) { SendMessageA(button, BM_CLICK, 0, 0); }

  // Each call shows the window and returns the same object. Once that window has been closed its
  // Handle is null, and this call loads it again.
  Form5& Options() {
    form->ShowStartupOptions();
    EXPECT_NE(form->StartupOptionsWindow(), nullptr);
    return *form->StartupOptionsWindow();
  }

  // Chooses a file in the chooser's file list as a click would.
  static void ChooseFile(Form6& chooser, const std::string& name) {
    // LB_FINDSTRINGEXACT with -1 searches the whole list from the start. LB_SETCURSEL raises no
    // notification, so the test sends LBN_SELCHANGE by hand, as a click would. An ASSERT failing
    // here leaves only this helper, not the test.
    HWND list = chooser.File1().Handle();
    const LRESULT index = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(name.c_str()));
    ASSERT_NE(index, LB_ERR) << name;
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(chooser.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
  }

};

// Both cases write exactly one line, including the empty path, which writes "\r\n". Each case then
// closes the window and reloads it, to show the box is filled back from the file.
TEST_F(StartupOptionsTest, OkWritesOneLineAndTheNextLoadReadsIt) {
  struct Case {
    std::string typed;
    std::string bytes;
  };
  const Case cases[] = {
      {"C:\\scripts\\morning.krs", "C:\\scripts\\morning.krs\r\n"},
      {"", "\r\n"},
  };
  // Each pass ends with WM_CLOSE, so the next pass's Options() loads the window afresh.
  for (const Case& c : cases) {
    Form5& options = Options();
    EXPECT_TRUE(IsWindowVisible(options.Handle()));
    EXPECT_EQ(TextOf(options.Handle()), "Options");
    EXPECT_TRUE(IsWindowEnabled(options.Text1()));
    SetWindowTextA(options.Text1(), c.typed.c_str());
    Click(options.Command2());
    EXPECT_EQ(ReadBytes(Pointer()), c.bytes);
    // Hidden, still loaded.
    ASSERT_NE(form->StartupOptionsWindow()->Handle(), nullptr);
    // OK only hides the window; the close below is what unloads it.
    EXPECT_FALSE(IsWindowVisible(options.Handle()));

    // Closed, then loaded again from the file.
    SendMessageA(options.Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(form->StartupOptionsWindow()->Handle(), nullptr);
    EXPECT_EQ(TextOf(Options().Text1()), c.typed);
    SendMessageA(form->StartupOptionsWindow()->Handle(), WM_CLOSE, 0, 0);
  }
}

// Removing System makes the write fail. The program must report this in a message box and leave
// the window open with the path still typed.
TEST_F(StartupOptionsTest, MissingOrUnwritableStartupFileKeepsTheProgramGoing) {
  // Missing: an empty, usable path box.
  Form5& options = Options();
  EXPECT_EQ(TextOf(options.Text1()), "");
  EXPECT_TRUE(IsWindowEnabled(options.Text1()));

  // Unwritable (its folder is gone): said so, and the window keeps the path.
  fs::remove_all(folder / "System");
  SetWindowTextA(options.Text1(), "C:\\kept.krs");
  {
    // Scoped so the answerer only catches the box raised by this click and no later one.
    MessageBoxAnswerer answerer;
    Click(options.Command2());
    EXPECT_EQ(answerer.Answered(), 1);
    EXPECT_NE(answerer.LastText().find("could not be saved"), std::string::npos) << answerer.LastText();
  }
  EXPECT_TRUE(IsWindowVisible(options.Handle()));
  EXPECT_EQ(TextOf(options.Text1()), "C:\\kept.krs");
  EXPECT_FALSE(fs::exists(Pointer()));
}

TEST_F(StartupOptionsTest, ChooserFillsThePathAndADriveRootGivesTwoBackslashes) {
  // The process id keeps two runs from sharing the root file. It sits at the drive root because
  // only there does the folder path already end in a backslash.
  const std::string rootName = "corvane-root-" + std::to_string(GetCurrentProcessId()) + ".krs";
  const std::string rootFile = "C:\\" + rootName;
  { std::ofstream(rootFile) << "beep\r\n"; }
  // Deletes the root file when the test ends, whether it passes or an ASSERT stops it.
  struct Remove {
    std::string path;
    ~Remove() { DeleteFileA(path.c_str()); }
  } removeRootFile{rootFile};
  fs::create_directories(folder / "scripts");
  { std::ofstream(folder / "scripts" / "evening.krs") << "clock\r\n"; }

  Form5& options = Options();
  Click(options.Command1());
  Form6* chooser = form->StartupScriptChooser();
  ASSERT_NE(chooser, nullptr);
  EXPECT_TRUE(IsWindowVisible(chooser->Handle()));
  EXPECT_EQ(TextOf(chooser->Handle()), "Select Startup Script");

  // Drive c: chosen: the folder list goes to it, the file list follows.
  HWND drives = chooser->Drive1().Handle();
  // CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand after selecting
  // "c:".
  const LRESULT c = SendMessageA(drives, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>("c:"));
  ASSERT_NE(c, CB_ERR);
  SendMessageA(drives, CB_SETCURSEL, static_cast<WPARAM>(c), 0);
  SendMessageA(chooser->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(drives), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(drives));
  EXPECT_EQ(Upper(chooser->Dir1().Path()), "C:\\");
  EXPECT_EQ(chooser->File1().Path(), chooser->Dir1().Path());
  ChooseFile(*chooser, rootName);
  // The drive root's path "C:\" plus "\" plus the name gives "C:\\name", so characters 2 and 3 are
  // both backslashes.
  EXPECT_EQ(TextOf(options.Text1()), chooser->Dir1().Path() + "\\" + rootName);
  EXPECT_EQ(TextOf(options.Text1()).substr(2, 2), "\\\\");

  // A folder opened by double click: one backslash before the name.
  HWND dirs = chooser->Dir1().Handle();
  chooser->Dir1().SetPath(folder.string());
  const auto& entries = chooser->Dir1().Entries();
  const auto sub = std::find(entries.begin(), entries.end(), (folder / "scripts").string());
  ASSERT_NE(sub, entries.end());
  // The position of the scripts folder in Entries() is used as the list index, which assumes the
  // list shows the entries in that same order.
  SendMessageA(dirs, LB_SETCURSEL, static_cast<WPARAM>(sub - entries.begin()), 0);
  // A double click opens the folder, and the file list moves to it as well.
  SendMessageA(chooser->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(dirs), LBN_DBLCLK),
               reinterpret_cast<LPARAM>(dirs));
  EXPECT_EQ(chooser->File1().Path(), (folder / "scripts").string());
  ChooseFile(*chooser, "evening.krs");
  // The chooser's OK hides it, and the full path stays in the options box.
  Click(chooser->Command1());
  EXPECT_FALSE(IsWindowVisible(chooser->Handle()));
  const std::string chosen = (folder / "scripts" / "evening.krs").string();
  EXPECT_EQ(TextOf(options.Text1()), chosen);

  Click(options.Command2());
  EXPECT_EQ(ReadBytes(Pointer()), chosen + "\r\n");

  // With the options window closed, a choice loads it again (not shown).
  SendMessageA(options.Handle(), WM_CLOSE, 0, 0);
  // With the options window unloaded, choosing a file loads it again, hidden, and fills its path
  // box.
  chooser->Dir1().SetPath("C:\\");
  ChooseFile(*chooser, rootName);
  ASSERT_NE(form->StartupOptionsWindow()->Handle(), nullptr);
  EXPECT_FALSE(IsWindowVisible(form->StartupOptionsWindow()->Handle()));
  EXPECT_EQ(TextOf(form->StartupOptionsWindow()->Text1()), chooser->Dir1().Path() + "\\" + rootName);
}

// A window of one colour over the whole screen, then the capture.
TEST_F(StartupOptionsTest, ScreenCaptureFillsItsPictureWithTheScreen) {
  // A topmost, borderless window of one colour covers the whole screen, so any pixel the capture
  // takes should be that colour.
  const COLORREF colour = RGB(20, 160, 90);
  HBRUSH brush = CreateSolidBrush(colour);
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = brush;
  wc.lpszClassName = "CorvaneTestCover";
  RegisterClassA(&wc);
  HWND cover = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0,
                               0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                               nullptr, wc.hInstance, nullptr);
  // UpdateWindow paints at once, but the screen can show it later. The test pumps until three
  // pixels, at a corner, the centre and the opposite corner, all show the cover.
  UpdateWindow(cover);
  // The capture copies the screen: wait until the screen shows the cover.
  const auto screenShows = [](POINT at, COLORREF wanted) {
    HDC screen = GetDC(nullptr);
    const COLORREF seen = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return seen == wanted;
  };
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_TRUE(PumpUntil([&] {
    return screenShows({1, 1}, colour) && screenShows({screenW / 2, screenH / 2}, colour) &&
           screenShows({screenW - 2, screenH - 2}, colour);
  })) << "the cover never showed";

  // The cover is removed only after the capture, so the capture copies it.
  form->CaptureScreen();
  Form3* cap = form->ScreenCapWindow();
  ASSERT_NE(cap, nullptr);
  DestroyWindow(cover);
  DeleteObject(brush);

  EXPECT_TRUE(IsWindowVisible(cap->Handle()));
  EXPECT_EQ(TextOf(cap->Handle()), "Screen Cap");
  RECT picture{};
  GetClientRect(cap->Picture1(), &picture);
  // The picture's scale matches its client area, and the width check rejects a picture left nearly
  // empty.
  EXPECT_EQ(cap->ScaleWidth(), picture.right);
  EXPECT_EQ(cap->ScaleHeight(), picture.bottom);
  EXPECT_GT(picture.right, 250);
  const int w = cap->ScaleWidth(), h = cap->ScaleHeight();
  // These pixels are read from the memory copy. The on-screen picture is checked separately below,
  // since it may paint later.
  for (POINT at : {POINT{1, 1}, POINT{w / 2, h / 2}, POINT{w - 2, h - 2}}) {
    EXPECT_EQ(GetPixel(cap->PictureDC(), at.x, at.y), colour) << at.x << "," << at.y;
  }

  // What the picture shows on the screen is the copy.
  const auto pictureShows = [&] {
    HDC dc = GetDC(cap->Picture1());
    const COLORREF seen = GetPixel(dc, w / 2, h / 2);
    ReleaseDC(cap->Picture1(), dc);
    return seen == colour;
  };
  EXPECT_TRUE(PumpUntil(pictureShows));

  // A second capture uses the window already loaded.
  form->CaptureScreen();
  EXPECT_EQ(form->ScreenCapWindow(), cap);
  EXPECT_TRUE(IsWindowVisible(cap->Handle()));
}

}  // namespace
}  // namespace corvane::win
