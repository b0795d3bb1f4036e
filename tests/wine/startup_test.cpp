// Start-up, the configuration window, keep-on-top and closing, with the real
// console window and a program folder of the test's own.
#include <windows.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/win32/form1.h"
#include "console/win32/form7.h"
#include "console/win32/splash.h"
#include "tests/support/console_folder_test.h"
#include "tests/support/wine_test_util.h"
#include "tests/support/file_bytes.h"

namespace corvane::win {
namespace {

namespace fs = std::filesystem;
using test_util::MessageBoxAnswerer;
using test_util::PumpUntil;

using test_files::ReadBytes;

class StartupTest : public test_util::ConsoleFolderTest {
 protected:
  void SetUp() override {
    MakeFolder("startup");
    fs::create_directories(folder / "System" / "Logs");
    WriteConfig("0\r\n255\r\n0\r\n0\r\n");
  }
  void WriteConfig(const std::string& bytes) {
    // Binary mode writes the CRLF pairs byte for byte; text mode on Windows would turn each "\n"
    // into "\r\n", giving "\r\r\n".
    std::ofstream out(folder / "System" / "config.cfg", std::ios::binary);
    out << bytes;
  }

  // Not shown yet: start-up shows it. Ending the program is counted.
  Form1& Make() {
    // The counter lets the close test check that ending the program fires exactly once.
    MakeConsole().OnEndProgram = [this] { ++ended; };
    return *form;
  }

  // Started as the program starts, and waited for until the console shows.
  Form1& Started() {
    Form1& f = Make();
    f.console().StartConsole();
    // EXPECT rather than ASSERT, because a helper returning a reference cannot use ASSERT; the
    // form is handed back even if the wait times out.
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(f.Handle()) && f.SplashWindow() == nullptr; }));
    return f;
  }

  std::vector<fs::path> Logs() {
    std::vector<fs::path> logs;
    // directory_iterator throws if the Logs folder is missing, which is why SetUp creates it. Its
    // order is unspecified, so callers only rely on the count or a single entry.
    for (const auto& entry : fs::directory_iterator(folder / "System" / "Logs")) logs.push_back(entry.path());
    return logs;
  }

  int ended = 0;
};

TEST_F(StartupTest, SplashFirstThenTheConsoleWithWelcomeAndDropdown) {
  Form1& f = Make();
  f.console().StartConsole();
  // Straight after StartConsole the splash is up and the main window is still hidden; the console
  // only appears once the splash is gone.
  ASSERT_NE(f.SplashWindow(), nullptr);
  EXPECT_TRUE(IsWindowVisible(f.SplashWindow()->Handle()));
  EXPECT_FALSE(IsWindowVisible(f.Handle()));
  RECT client{};
  GetClientRect(f.SplashWindow()->Handle(), &client);
  EXPECT_EQ(client.right, 400);

  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(f.Handle()) && f.SplashWindow() == nullptr; }));
  EXPECT_EQ(f.OutputText(), "Welcome To Corvane v.2.1");
  // The dropdown holds 54 entries, and entry 42 is checked as a sample.
  EXPECT_EQ(SendMessageA(f.Combo1(), CB_GETCOUNT, 0, 0), 54);
  char entry[64] = {};
  SendMessageA(f.Combo1(), CB_GETLBTEXT, 42, reinterpret_cast<LPARAM>(entry));
  EXPECT_STREQ(entry, "explorer");
  // The start-up tick has run and switched itself off.
  ASSERT_TRUE(PumpUntil([&] { return !f.Timerstart.Enabled(); }));
  EXPECT_EQ(f.OutputText(), "Welcome To Corvane v.2.1");
}

TEST_F(StartupTest, StartupCommandRunsWhenLineOneIsOn) {
  WriteConfig("1\r\n255\r\n0\r\n0\r\n");
  Form1& f = Started();
  ASSERT_TRUE(PumpUntil([&] { return !f.Timerstart.Enabled(); }));
  EXPECT_EQ(f.OutputText(), "Welcome To Corvane v.2.1\r\n - corvanestartup(Unknown Command)");
}

TEST_F(StartupTest, BrokenSettingsFileStillStarts) {
  WriteConfig("yes\r\n\r\n1\r\n1\r\nfifth\r\n");
  Form1& f = Started();
  ASSERT_TRUE(PumpUntil([&] { return !f.Timerstart.Enabled(); }));
  EXPECT_EQ(f.console().Config, (ConfigLines{"0", "255", "1", "1"}));
  // Line 3 on: translucent at the default level.
  BYTE alpha = 0;
  DWORD flags = 0;
  EXPECT_TRUE(GetLayeredWindowAttributes(f.Handle(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 255);
}

TEST_F(StartupTest, ConfigWindowSavesFourLinesAndAppliesTranslucencyAtOnce) {
  Form1& f = Started();
  f.ShowConfigWindow();
  Form7* config = f.ConfigWindow();
  ASSERT_NE(config, nullptr);
  HWND window = config->Handle();
  ASSERT_NE(window, nullptr);
  // Opening it again brings the same window to the front.
  f.ShowConfigWindow();
  EXPECT_EQ(f.ConfigWindow()->Handle(), window);
  // The fourth check box exists but is kept hidden.
  EXPECT_FALSE(IsWindowVisible(config->Check(4)));

  SendMessageA(config->Check(2), BM_CLICK, 0, 0);
  SendMessageA(config->Check(3), BM_CLICK, 0, 0);
  SendMessageA(config->Slider1(), TBM_SETPOS, TRUE, 128);
  {
    // The answerer dismisses the message box the save button raises; the count proves exactly one
    // box appeared.
    MessageBoxAnswerer answerer;
    SendMessageA(config->Command1(), BM_CLICK, 0, 0);
    EXPECT_EQ(answerer.Answered(), 1);
    EXPECT_EQ(answerer.LastText(), "You will have to restart Corvane for some settings to take effect.");
  }
  EXPECT_EQ(ReadBytes(folder / "System" / "config.cfg"), "0\r\n128\r\n1\r\n0\r\n");
  // Layered alone (Windows itself keeps the edge of a captioned window).
  EXPECT_EQ(GetWindowLongA(f.Handle(), GWL_EXSTYLE) & ~WS_EX_WINDOWEDGE, WS_EX_LAYERED);
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(f.Handle(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 128);
  // Saving destroys the config window, and its wrapper reports no handle afterwards.
  EXPECT_EQ(config->Handle(), nullptr);
  EXPECT_FALSE(IsWindow(window));

  // The ticked "run when the computer starts" posts its word to the console,
  // which writes the Run value (removed again: this is Wine's registry).
  ASSERT_TRUE(PumpUntil([&] { return !f.cclick.Enabled(); }));
  EXPECT_EQ(f.OutputText(), "Welcome To Corvane v.2.1\r\n - runonstartup");
  HKEY run = nullptr;
  ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", &run),
            ERROR_SUCCESS);
  char value[MAX_PATH * 2] = {};
  DWORD size = sizeof value;
  EXPECT_EQ(RegQueryValueExA(run, "Corvane", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size),
            ERROR_SUCCESS);
  EXPECT_NE(std::string(value).find("Corvane.exe"), std::string::npos) << value;
  RegDeleteValueA(run, "Corvane");
  RegCloseKey(run);

  // Opened again, the window shows what was saved; its close box saves nothing.
  f.ShowConfigWindow();
  config = f.ConfigWindow();
  EXPECT_EQ(SendMessageA(config->Slider1(), TBM_GETPOS, 0, 0), 128);
  EXPECT_EQ(SendMessageA(config->Check(2), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(config->Check(3), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  SendMessageA(config->Slider1(), TBM_SETPOS, TRUE, 10);
  SendMessageA(config->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(config->Handle(), nullptr);
  EXPECT_EQ(ReadBytes(folder / "System" / "config.cfg"), "0\r\n128\r\n1\r\n0\r\n");
}

TEST_F(StartupTest, KeepOnTopRaisesTheConsoleOverTheForegroundWindow) {
  Form1& f = Started();
  f.console().Config[3] = "1";
  HWND other = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 100,
                               100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  SetForegroundWindow(other);
  // Waiting for an empty queue makes the timer's first tick see the other window already in front.
  EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == other && test_util::QueueIsEmpty(); }));
  f.SetOnTopTimer(true);
  EXPECT_TRUE(PumpUntil([&] { return (GetWindowLongA(f.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }));
  // Raising the console also takes the topmost flag away from the other window.
  EXPECT_EQ(GetWindowLongA(other, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_TRUE(f.Timerontop.Enabled());

  // A line 4 of 0 stops the timer at its next tick.
  f.console().Config[3] = "0";
  EXPECT_TRUE(PumpUntil([&] { return !f.Timerontop.Enabled(); }));
  DestroyWindow(other);
}

TEST_F(StartupTest, ClosingTheWindowWritesOneLogOfTheBoxAndEnds) {
  Form1& f = Started();
  f.AppendOutput("\r\n - foo(Unknown Command)");
  SendMessageA(f.Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(ended, 1);
  const auto logs = Logs();
  ASSERT_EQ(logs.size(), 1u);
  // rfind with position 0 acts as a starts-with check.
  EXPECT_EQ(logs[0].filename().string().rfind("log_", 0), 0u);
  // The log holds the box text as it is after closing, including its " - Log Saved " note,
  // followed by one CRLF.
  EXPECT_EQ(ReadBytes(logs[0]), f.OutputText() + "\r\n");
  EXPECT_EQ(f.OutputText().rfind("Welcome To Corvane v.2.1\r\n - foo(Unknown Command) - Log Saved ", 0), 0u);
}

}  // namespace
}  // namespace corvane::win
