// The built program folder started as a user would start it, and driven from
// this separate program through window messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/win32/form1_ids.h"
#include "tests/support/e2e_util.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_links.h"
#include "tests/support/screen_picture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/waits.h"

namespace {

using corvane::e2e::TextOf;
using corvane::test_files::ReadBytes;
using corvane::test_files::TempFolder;
using corvane::test_waits::WaitFor;

struct FindData {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK FindConsole(HWND hwnd, LPARAM param) {
  auto* data = reinterpret_cast<FindData*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  char cls[64] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (pid == data->pid && std::string(cls) == CORVANE_FORM1_CLASS && IsWindowVisible(hwnd)) {
    data->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// Saves the whole screen, for people to look at.
void SaveScreenshot(const std::string& path) {
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  corvane::test_pictures::SaveScreenPicture(screen, path);
}

// Copies a folder tree; the program runs from a copy so that what it writes
// (logs) belongs to the test alone.
bool CopyTree(const std::string& from, const std::string& to) {
  CreateDirectoryA(to.c_str(), nullptr);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((from + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ok = CopyTree(from + "\\" + name, to + "\\" + name) && ok;
    } else {
      ok = CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE) && ok;
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return ok;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

// Starts the program of a program folder, with that folder as its current
// one, and waits for its console window; none when it did not start or show.
HWND StartConsole(const std::string& folder, PROCESS_INFORMATION& process) {
  std::string commandLine = "\"" + folder + "\\Corvane.exe\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                      &startup, &process)) {
    return nullptr;
  }
  CloseHandle(process.hThread);
  FindData data{process.dwProcessId, nullptr};
  WaitFor(
      [&] {
        EnumWindows(FindConsole, reinterpret_cast<LPARAM>(&data));
        return data.found != nullptr;
      },
      30000);
  return data.found;
}

class ConsoleEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    temp_ = std::make_unique<TempFolder>("e2e");
    folder_ = temp_->Path().string();
    if (!CopyTree(CORVANE_DIST_DIR, folder_)) return;
    // Logs of earlier runs from the build's folder are not this run's.
    const std::filesystem::path logs = temp_->Path() / "System" / "Logs";
    std::error_code ignored;
    std::filesystem::remove_all(logs, ignored);
    std::filesystem::create_directories(logs, ignored);
    form_ = StartConsole(folder_, process_);
  }

  static void TearDownTestSuite() {
    if (process_.hProcess == nullptr) return;
    if (form_ != nullptr) PostMessageA(form_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.hProcess, 15000) != WAIT_OBJECT_0) {
      TerminateProcess(process_.hProcess, 1);
    }
    CloseHandle(process_.hProcess);
    process_ = {};
    form_ = nullptr;
    temp_.reset();
  }

  void SetUp() override {
    ASSERT_NE(process_.hProcess, nullptr) << "Corvane.exe did not start from a copy of " CORVANE_DIST_DIR;
    ASSERT_NE(form_, nullptr) << "the console window did not appear";
    text1 = GetDlgItem(form_, IDC_TEXT1);
    text2 = GetDlgItem(form_, IDC_TEXT2);
    enter = GetDlgItem(form_, IDC_COMMAND1);
    ASSERT_NE(text1, nullptr);
    ASSERT_NE(text2, nullptr);
  }

  void SetInput(const std::string& line) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(text1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(line.c_str()),
                        SMTO_ABORTIFHUNG, 5000, &ignored);
  }

  bool OutputEndsWith(const std::string& tail, DWORD timeoutMs = 10000) {
    return WaitFor(
        [&] {
          const std::string out = TextOf(text2);
          return out.size() >= tail.size() && out.compare(out.size() - tail.size(), tail.size(), tail) == 0;
        },
        timeoutMs);
  }

  static std::unique_ptr<TempFolder> temp_;
  static PROCESS_INFORMATION process_;
  static HWND form_;
  static std::string folder_;
  HWND text1 = nullptr;
  HWND text2 = nullptr;
  HWND enter = nullptr;
};

std::unique_ptr<TempFolder> ConsoleEndToEnd::temp_;
PROCESS_INFORMATION ConsoleEndToEnd::process_{};
HWND ConsoleEndToEnd::form_ = nullptr;
std::string ConsoleEndToEnd::folder_;

TEST_F(ConsoleEndToEnd, TypedLineAndEnterKeyIsAnswered) {
  SetInput("foo");
  PostMessageA(text1, WM_KEYDOWN, VK_RETURN, 0x001C0001);
  PostMessageA(text1, WM_KEYUP, VK_RETURN, 0xC01C0001);
  EXPECT_TRUE(OutputEndsWith("\r\n - foo(Unknown Command)")) << TextOf(text2);
  EXPECT_TRUE(WaitFor([&] { return TextOf(text1).empty(); }, 5000));
}

TEST_F(ConsoleEndToEnd, EnterButtonRunsTheLineAndScreenshotIsSaved) {
  SetInput("Hello Corvane");
  PostMessageA(enter, BM_CLICK, 0, 0);
  EXPECT_TRUE(OutputEndsWith("\r\n - Hello Corvane(Unknown Command)")) << TextOf(text2);
  // A picture for people, no check: Wine gives no event for when what the
  // window painted has reached the display, so it is given a moment.
  Sleep(300);
  SaveScreenshot(std::string(CORVANE_BUILD_DIR) + "\\corvane-e2e.bmp");
}

// As a screen reader or an automation tool drives a window: the line set and
// the button clicked with sent messages, the box read back the moment the
// click returns, ten times in a row.
TEST_F(ConsoleEndToEnd, EachLineIsAnsweredByTheTimeItsSynchronousClickReturns) {
  for (int n = 0; n < 10; ++n) {
    const std::string line = "synchronous " + std::to_string(n);
    SetInput(line);
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(SendMessageTimeoutA(enter, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 10000, &ignored));
    const std::string out = TextOf(text2);
    const std::string answer = "\r\n - " + line + "(Unknown Command)";
    EXPECT_TRUE(out.size() >= answer.size() &&
                out.compare(out.size() - answer.size(), answer.size(), answer) == 0)
        << "after " << line << ": " << out.substr(out.size() > 200 ? out.size() - 200 : 0);
    EXPECT_EQ(TextOf(text1), "") << "after " << line;
  }
}

TEST_F(ConsoleEndToEnd, StartsWithTheWelcomeText) {
  EXPECT_TRUE(OutputEndsWith("Welcome To Corvane v.2.1")) << TextOf(text2);
}

TEST_F(ConsoleEndToEnd, ClosingTheWindowSavesOneLogAndEndsTheProgram) {
  SetInput("before closing");
  PostMessageA(enter, BM_CLICK, 0, 0);
  ASSERT_TRUE(OutputEndsWith("\r\n - before closing(Unknown Command)")) << TextOf(text2);
  const std::string transcript = TextOf(text2);
  PostMessageA(form_, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(process_.hProcess, 15000), WAIT_OBJECT_0);
  form_ = nullptr;
  DWORD code = 1;
  GetExitCodeProcess(process_.hProcess, &code);
  EXPECT_EQ(code, 0u);

  const std::string logs = folder_ + "\\System\\Logs";
  const auto names = FilesIn(logs);
  ASSERT_EQ(names.size(), 1u);
  const std::string log = ReadBytes(logs + "\\" + names[0]);
  EXPECT_EQ(log.rfind(transcript + " - Log Saved ", 0), 0u) << log;
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
}

// A program folder copied from the build, started from a folder, and its
// console driven with sent messages; the program is closed at the end.
class StartedConsole {
 public:
  explicit StartedConsole(const std::string& folder) : form_(StartConsole(folder, process_)) {}
  ~StartedConsole() {
    if (process_.hProcess == nullptr) return;
    if (form_ != nullptr) PostMessageA(form_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.hProcess, 15000) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hProcess);
  }
  StartedConsole(const StartedConsole&) = delete;
  StartedConsole& operator=(const StartedConsole&) = delete;

  bool Started() const { return form_ != nullptr; }

  // Enters the line and gives the whole transcript once it has run.
  std::string Run(const std::string& line) const {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(GetDlgItem(form_, IDC_TEXT1), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(line.c_str()),
                        SMTO_ABORTIFHUNG, 5000, &ignored);
    SendMessageTimeoutA(GetDlgItem(form_, IDC_COMMAND1), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 30000, &ignored);
    return TextOf(GetDlgItem(form_, IDC_TEXT2));
  }

 private:
  PROCESS_INFORMATION process_{};
  HWND form_ = nullptr;
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whether every file of a program folder is there.
void ExpectProgramFiles(const std::string& app) {
  for (const char* file : {"\\Corvane.exe", "\\tips.txt", "\\System\\config.cfg", "\\System\\theme.txt",
                           "\\System\\quorvet.exe"}) {
    EXPECT_NE(GetFileAttributesA((app + file).c_str()), INVALID_FILE_ATTRIBUTES) << file;
  }
}

// Windows keeps the running program's file, so its folder, and every folder
// above it, could only be deleted in part: the program's settings, skins,
// ExtCommands, logs, tips and Quorvet would go and the program stay. The
// program runs from a folder of the test's own, one level down in another,
// so that a deletion that went wrong would take only the test's files.
TEST(ConsoleOwnFolderEndToEnd, DelfolderNeverTakesTheProgramsFolderOrOneAboveIt) {
  const TempFolder temp("e2e-own");
  const std::string above = temp.Path().string();
  const std::string app = above + "\\Corvane Program Folder";
  ASSERT_TRUE(CopyTree(CORVANE_DIST_DIR, app));
  corvane::test_files::WriteBytes(temp.Path() / "beside.txt", "b");
  ASSERT_TRUE(CreateDirectoryA((app + "\\scratch").c_str(), nullptr));
  corvane::test_files::WriteBytes(std::filesystem::path(app) / "scratch" / "work.txt", "w");

  const StartedConsole console(app);
  ASSERT_TRUE(console.Started()) << "the console window did not appear";
  std::string upper = app;
  CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
  char shortName[MAX_PATH] = {};
  GetShortPathNameA(app.c_str(), shortName, MAX_PATH);
  const std::string forms[] = {
      ".", ".\\", app, app + "\\", upper, shortName, "..\\Corvane Program Folder", app + "\\System\\..",
      "\\\\?\\" + app, above, above + "\\",
  };
  for (const std::string& form : forms) {
    SCOPED_TRACE(form);
    console.Run("delfolder");
    const std::string out = console.Run(form);
    EXPECT_TRUE(EndsWith(out, " - (Path " + form + " not found)")) << out.substr(0, 300);
    ExpectProgramFiles(app);
    EXPECT_NE(GetFileAttributesA((app + "\\scratch\\work.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA((above + "\\beside.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  }
  // A folder inside the program's folder is deleted as any other.
  console.Run("delfolder");
  const std::string out = console.Run(app + "\\scratch");
  EXPECT_TRUE(EndsWith(out, " - (" + app + "\\scratch deleted.)")) << out;
  EXPECT_EQ(GetFileAttributesA((app + "\\scratch").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Started through a linked folder, the program's folder and the folders
// above it are those the file system finally names, which the name it was
// started by never passes through.
TEST(ConsoleOwnFolderEndToEnd, DelfolderNeverTakesTheRealFoldersAboveAProgramStartedThroughALink) {
  const TempFolder temp("e2e-link");
  const std::string real = temp.Path().string() + "\\real";
  const std::string app = real + "\\corv";
  ASSERT_TRUE(CreateDirectoryA(real.c_str(), nullptr));
  ASSERT_TRUE(CopyTree(CORVANE_DIST_DIR, app));
  corvane::test_files::WriteBytes(std::filesystem::path(real) / "beside.txt", "b");
  const std::string linked = temp.Path().string() + "\\corvlink";
  const corvane::test_files::Link link(linked, app, corvane::test_files::Link::To::Folder);
  if (!link.Made()) GTEST_SKIP() << "no folder link can be made here";

  const StartedConsole console(linked);
  ASSERT_TRUE(console.Started()) << "the console window did not appear";
  for (const std::string& form : {real, app, temp.Path().string()}) {
    SCOPED_TRACE(form);
    console.Run("delfolder");
    const std::string out = console.Run(form);
    EXPECT_TRUE(EndsWith(out, " - (Path " + form + " not found)")) << out.substr(0, 300);
    ExpectProgramFiles(app);
    EXPECT_NE(GetFileAttributesA((real + "\\beside.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

// The word typed into the input line and entered; each window it opens is
// what the screen shows at that window's centre once the word's tail has
// given the input line the focus again.
TEST_F(ConsoleEndToEnd, WindowsThatWordsOpenAreSeenAboveTheConsole) {
  struct Case {
    const char* word;
    const char* windowClass;
  };
  const Case cases[] = {
      {"config", "CorvaneConfigWindow"}, {"showconsole", "CorvaneConfigWindow"},
      {"script", "CorvaneScriptEditor"}, {"about", "CorvaneAboutBox"},
      {"tips", "CorvaneTipWindow"},      {"tip", "CorvaneTipWindow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    for (const char* letter = c.word; *letter != '\0'; ++letter) {
      PostMessageA(text1, WM_CHAR, static_cast<unsigned char>(*letter), 1);
    }
    PostMessageA(text1, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageA(text1, WM_KEYUP, VK_RETURN, 0xC01C0001);
    ASSERT_TRUE(OutputEndsWith(std::string("\r\n - ") + c.word)) << TextOf(text2);
    HWND window = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
          window = FindWindowA(c.windowClass, nullptr);
          return window != nullptr && IsWindowVisible(window);
        },
        10000));
    RECT rect{};
    const auto seenAtItsCentre = [&] {
      GetWindowRect(window, &rect);
      const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
      return GetAncestor(WindowFromPoint(centre), GA_ROOT) == window;
    };
    WaitFor(seenAtItsCentre, 5000);
    // And it stays so while the display's answers to the raises come back:
    // the console must not come up over it then. Wine gives no event for
    // their arrival, so this is a time.
    Sleep(500);
    EXPECT_TRUE(seenAtItsCentre()) << "the console covers the window at " << rect.left << "," << rect.top;

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(window); }, 5000));
  }
}

}  // namespace
