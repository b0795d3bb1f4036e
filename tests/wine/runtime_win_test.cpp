// The Windows run-time layer against real files, processes and windows.
#include "platform/win32/runtime_win.h"
#include "tests/support/wine_test_util.h"

#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/runtime_error.h"
#include "platform/win32/runtime_win_detail.h"
#include "tests/support/temp_folder.h"

namespace corvane::win {
namespace {

using test_util::ClassOf;
using test_util::DialogDriver;
using test_util::FileNameEdit;

using ::testing::TestWithParam;
using ::testing::Values;

// ------------------------------------------------------------------ helpers

// A folder of the test's own (a TempFolder), with its paths as the run-time
// layer takes them.
class TestFolder {
 public:
  // The TempFolder is made before path_ because folder_ is declared first, and path_ keeps its
  // path as a narrow string, the form the run-time layer's calls take.
  TestFolder() : folder_("rt"), path_(folder_.Path().string()) {}

  const std::string& Path() const { return path_; }
  // Joins with a backslash and checks nothing, which lets tests build nested names, wildcard
  // patterns and paths into folders that do not exist, such as folder / "missing\\deeper".
  std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

  // The file is made with normal attributes, given its content and closed, and only then given the
  // wanted attributes. An ASSERT in this void helper returns only from the helper, so the calling
  // test carries on after such a failure.
  void AddFile(const std::string& name, DWORD attributes = FILE_ATTRIBUTE_NORMAL,
               const std::string& content = "x") const {
    const std::string path = *this / name;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes)) << path;
  }
  // CreateDirectoryA fails when the name already exists or its parent is missing, so each folder a
  // test adds must be new and directly creatable.
  void AddFolder(const std::string& name) const {
    ASSERT_TRUE(CreateDirectoryA((*this / name).c_str(), nullptr)) << name;
  }

 private:
  test_files::TempFolder folder_;
  std::string path_;
};

// Takes the list by value and sorts that copy, so comparisons with an expected list do not depend
// on the order in which the names come back.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Gives the Number of a thrown RuntimeError, or 0 when the action returns normally; any other
// exception leaves this helper and fails the test.
long ErrorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& error) {
    return error.Number();
  }
  return 0;
}

// Sized for the reported length plus the terminating nul that GetWindowTextA writes, then cut to
// the count it really copied, since the two need not agree.
std::string WindowText(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// One WM_CHAR per byte, cast through unsigned char so bytes above 127 do not become negative
// wParam values; an lParam of 1 is a repeat count of one. The characters are only queued, so they
// reach the control when its thread next pumps messages.
void PostText(HWND window, const std::string& text) {
  for (char c : text) PostMessageA(window, WM_CHAR, static_cast<unsigned char>(c), 1);
}

// A plain top-level window to own dialogs.
class OwnerWindow {
 public:
  // The class is registered once per process by the function-local static's initializer; a second
  // RegisterClassA of the same name would fail. With DefWindowProcA as its procedure the window
  // behaves as a plain frame.
  OwnerWindow(int x, int y, int width, int height) {
    static const ATOM atom = [] {
      WNDCLASSA windowClass = {};
      windowClass.lpfnWndProc = DefWindowProcA;
      windowClass.hInstance = GetModuleHandleA(nullptr);
      windowClass.lpszClassName = "CorvaneTestOwner";
      return RegisterClassA(&windowClass);
    }();
    (void)atom;
    window_ = CreateWindowA("CorvaneTestOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y,
                            width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  // Copying is deleted because two copies would destroy the same window handle twice.
  ~OwnerWindow() { DestroyWindow(window_); }
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;

  HWND Handle() const { return window_; }

 private:
  HWND window_;
};

// Integer midpoint rounding toward zero; the owner {100, 120, 700, 520} gives (400, 320).
POINT CenterOf(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// ---------------------------------------------------------- files, folders

TEST(ListNormalFiles, ListsOnlyNormalFilesWithoutTheFolder) {
  TestFolder folder;
  folder.AddFile("a.txt");
  folder.AddFile("no extension");
  folder.AddFile("read only.dat", FILE_ATTRIBUTE_READONLY);
  folder.AddFile("archived.bin", FILE_ATTRIBUTE_ARCHIVE);
  folder.AddFile("hidden.txt", FILE_ATTRIBUTE_HIDDEN);
  folder.AddFile("system.txt", FILE_ATTRIBUTE_SYSTEM);
  folder.AddFile("both.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  folder.AddFolder("sub");
  folder.AddFolder("folder.txt");

  // Read-only and archive files are normal files here; hidden and system files are left out, and
  // so are folders even when named like a file. The folder path may end in a backslash, a slash or
  // neither.
  const std::vector<std::string> expected = {"a.txt", "archived.bin", "no extension",
                                             "read only.dat"};
  EXPECT_EQ(Sorted(ListNormalFiles(folder.Path())), expected);
  EXPECT_EQ(Sorted(ListNormalFiles(folder.Path() + "\\")), expected);
  EXPECT_EQ(Sorted(ListNormalFiles(folder.Path() + "/")), expected);
}

TEST(ListNormalFiles, GivesAnEmptyListWhenThereIsNothingToList) {
  TestFolder folder;
  folder.AddFolder("only a folder");
  // Allowed because the / operator only joins text, so the file lands inside the subfolder, where
  // it must not be listed.
  folder.AddFile("only a folder\\inner.txt");  // files of subfolders do not count
  EXPECT_TRUE(ListNormalFiles(folder.Path()).empty());
  EXPECT_TRUE(ListNormalFiles(folder / "missing").empty());
  EXPECT_TRUE(ListNormalFiles(folder / "missing\\deeper").empty());
  // A missing folder, a deeper missing path and the empty path all give an empty list rather than
  // an error: a throw here would fail the test.
  EXPECT_TRUE(ListNormalFiles("").empty());
}

TEST(ListNormalFiles, ListsAManyFileFolderWhole) {
  TestFolder folder;
  std::vector<std::string> expected;
  // Six hundred files, so a listing must run through every entry rather than stopping after a
  // first batch.
  for (int i = 0; i < 600; ++i) {
    expected.push_back("file" + std::to_string(i) + ".txt");
    folder.AddFile(expected.back());
  }
  EXPECT_EQ(Sorted(ListNormalFiles(folder.Path())), Sorted(expected));
}

// A name is listed only when the program can name that very file by it
// again: the narrow listing would give a best-fit look-alike for the others
// (full-width "．．＼secret" as "..\secret", which names a file outside the
// folder), and a path drops a final dot or blank.
TEST(ListNormalFiles, ListsOnlyNamesThatNameTheFileAgain) {
  TestFolder folder;
  folder.AddFile("plain");
  folder.AddFile("with blank.txt");
  const std::wstring whole = L"\\\\?\\" + std::wstring(folder.Path().begin(), folder.Path().end()) + L"\\";
  for (const wchar_t* name : {L"\xFF0E\xFF0E\xFF3C" L"secret", L"\x03A9mega", L"dot.", L"blank "}) {
    HANDLE file = CreateFileW((whole + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    // CREATE_NEW fails if the name is already there, so each of the four is a distinct new file.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  }
  // None of the four created through the wide call may be listed; only the two made by AddFile are
  // expected.
  EXPECT_EQ(Sorted(ListNormalFiles(folder.Path())), (std::vector<std::string>{"plain", "with blank.txt"}));
}

TEST(DeleteFilesByPattern, DeletesOnlyTheMatchingNormalFiles) {
  TestFolder folder;
  // "*.tmp" must match a.tmp and B.TMP regardless of case, but not "tmp", which has no dot, nor
  // "c.tmp.txt"; hidden.tmp stays because only normal files are deleted, and folder.tmp is a
  // folder.
  for (const char* name : {"a.tmp", "B.TMP", "keep.txt", "tmp", "c.tmp.txt"}) folder.AddFile(name);
  folder.AddFile("hidden.tmp", FILE_ATTRIBUTE_HIDDEN);
  folder.AddFolder("folder.tmp");

  DeleteFilesByPattern(folder / "*.tmp");

  EXPECT_EQ(Sorted(ListNormalFiles(folder.Path())),
            (std::vector<std::string>{"c.tmp.txt", "keep.txt", "tmp"}));
  EXPECT_TRUE(FileExists(folder / "hidden.tmp"));
  EXPECT_TRUE(FolderExists(folder / "folder.tmp"));
}

TEST(DeleteFilesByPattern, DeletesOneNamedFile) {
  TestFolder folder;
  folder.AddFile("one.txt");
  folder.AddFile("two.txt");
  // A pattern without wildcards deletes just the one file it names.
  DeleteFilesByPattern(folder / "one.txt");
  EXPECT_EQ(ListNormalFiles(folder.Path()), std::vector<std::string>{"two.txt"});
}

class DeleteNothingMatched : public TestWithParam<const char*> {};

TEST_P(DeleteNothingMatched, IsFileNotFoundAndDeletesNothing) {
  TestFolder folder;
  folder.AddFile("keep.txt");
  folder.AddFile("hidden.log", FILE_ATTRIBUTE_HIDDEN);
  folder.AddFile("system.log", FILE_ATTRIBUTE_SYSTEM);
  folder.AddFolder("folder.dat");

  // An empty parameter stands for the empty pattern itself; joining it would give the folder's
  // path with a backslash, which names the folder.
  const std::string pattern = *GetParam() ? folder / GetParam() : std::string();
  // Each pattern must raise kErrFileNotFound, and nothing may be deleted: hidden files, system
  // files and folders do not count as matches.
  EXPECT_EQ(ErrorNumberOf([&] { DeleteFilesByPattern(pattern); }), kErrFileNotFound) << pattern;

  EXPECT_TRUE(FileExists(folder / "keep.txt"));
  EXPECT_TRUE(FileExists(folder / "hidden.log"));
  EXPECT_TRUE(FileExists(folder / "system.log"));
  EXPECT_TRUE(FolderExists(folder / "folder.dat"));
}

INSTANTIATE_TEST_SUITE_P(Patterns, DeleteNothingMatched,
                         Values("*.none",       // no such files
                                "missing.txt",  // no such file
                                "*.log",        // only hidden and system files
                                "*.dat",        // only a folder
                                "folder.dat",
                                "missing\\*.*",  // no such folder
                                ""));

// The read-only file refuses deletion; the files named before and after it must still go, with the
// access error raised for the refused one.
TEST(DeleteFilesByPattern, ARefusedFileIsAnAccessErrorButTheOthersGo) {
  TestFolder folder;
  folder.AddFile("a.log");
  folder.AddFile("locked.log", FILE_ATTRIBUTE_READONLY);
  folder.AddFile("z.log");

  EXPECT_EQ(ErrorNumberOf([&] { DeleteFilesByPattern(folder / "*.log"); }), kErrPathFileAccess);
  EXPECT_EQ(ListNormalFiles(folder.Path()), std::vector<std::string>{"locked.log"});
}

TEST(DeleteFilesByPattern, AFileInUseIsAnAccessError) {
  TestFolder folder;
  folder.AddFile("open.txt");
  // Opened with FILE_SHARE_READ but no FILE_SHARE_DELETE, so while this handle is open the file
  // cannot be deleted.
  HANDLE open = CreateFileA((folder / "open.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(open, INVALID_HANDLE_VALUE);
  // The error number is taken while the handle is open and compared only after it is closed, so
  // the handle is released whatever the result.
  const long error = ErrorNumberOf([&] { DeleteFilesByPattern(folder / "open.txt"); });
  CloseHandle(open);
  EXPECT_EQ(error, kErrPathFileAccess);
  EXPECT_TRUE(FileExists(folder / "open.txt"));
}

TEST(FileAndFolderExists, TellFilesFromFolders) {
  TestFolder folder;
  folder.AddFile("file.txt");
  folder.AddFile("hidden.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
  folder.AddFolder("sub");
  struct Case {
    std::string path;
    bool isFile;
    bool isFolder;
  };
  // A hidden read-only file still counts for FileExists, unlike ListNormalFiles; a folder with a
  // trailing backslash is still a folder; a wildcard pattern and the empty path are neither.
  const Case cases[] = {
      {folder / "file.txt", true, false}, {folder / "hidden.txt", true, false},
      {folder / "sub", false, true},      {folder / "sub\\", false, true},
      {folder / "missing", false, false}, {folder / "missing\\file.txt", false, false},
      {folder / "*.txt", false, false},   {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.path), c.isFile) << c.path;
    EXPECT_EQ(FolderExists(c.path), c.isFolder) << c.path;
  }
}

TEST(ProgramFolder, IsTheFolderHoldingTheRunningProgram) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  // No trailing backslash, so joining the folder, one backslash and the module's file name must
  // give back GetModuleFileNameA's path exactly.
  EXPECT_NE(folder.back(), '\\');
  EXPECT_TRUE(FolderExists(folder)) << folder;

  char module[MAX_PATH * 4] = {};
  GetModuleFileNameA(nullptr, module, sizeof module);
  const std::string path = module;
  // find_last_of gives npos without a backslash, and npos + 1 wraps to 0, so the whole path would
  // be taken as the name.
  const std::string name = path.substr(path.find_last_of('\\') + 1);
  EXPECT_EQ(folder + "\\" + name, path);
  EXPECT_TRUE(FileExists(folder + "\\" + name));
}

// ---------------------------------------------------------------- programs

// When this program is started with --report-show=<file> it is the child of a
// StartProgram test: it writes how it was asked to show its window and ends
// before any test runs.
const bool kReportedShow = [] {
  // Runs during static initialization, before main and before any test; an ordinary run has no
  // such flag and goes on. The report's path is everything after the flag up to the end of the
  // command line, so it may hold blanks but must come last.
  const std::string line = GetCommandLineA();
  const std::string flag = "--report-show=";
  const std::size_t at = line.find(flag);
  if (at == std::string::npos) return false;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  GetStartupInfoA(&startup);
  const std::string report = line.substr(at + flag.size());
  // Written under another name and moved into place, so a waiting test sees the report's name only
  // once its text is complete.
  const std::string partial = report + ".part";  // the test waits for the whole report
  if (std::FILE* file = std::fopen(partial.c_str(), "w")) {
    // Writes two numbers: 1 or 0 for whether STARTF_USESHOWWINDOW was set, then wShowWindow; a
    // child started minimized writes "1 2".
    std::fprintf(file, "%d %d", (startup.dwFlags & STARTF_USESHOWWINDOW) != 0,
                 static_cast<int>(startup.wShowWindow));
    std::fclose(file);
    MoveFileA(partial.c_str(), report.c_str());
  }
  ExitProcess(0);
}();

// Reads the whole file in binary in 256-byte pieces; a file that cannot be opened gives an empty
// string, so a failed comparison shows empty text instead of throwing.
std::string ReadFile(const std::string& path) {
  std::string text;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
      text.append(buffer, n);
    std::fclose(file);
  }
  return text;
}

std::string SystemFolder() {
  // Zeroed first, so a failing GetSystemDirectoryA leaves an empty string.
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, MAX_PATH);
  return folder;
}

bool WaitForFile(const std::string& path, DWORD milliseconds) {
  // Polls FileExists until it holds or the time runs out, since a started program writes its
  // marker on its own schedule.
  return test_util::WaitFor([&] { return FileExists(path); }, milliseconds);
}

TEST(StartProgram, RunsTheCommandLineWithItsArguments) {
  TestFolder folder;
  const std::string cmd = SystemFolder() + "\\cmd.exe";
  struct Case {
    std::string commandLine;
    int show;
    std::string marker;
  };
  // An unquoted full path, a quoted full path shown minimized, and a bare name that must be found
  // by search; the redirection makes the marker file appear only when cmd ran with its arguments.
  const Case cases[] = {
      {cmd + " /c echo started> \"" + (folder / "plain.txt") + "\"", SW_SHOWNORMAL, "plain.txt"},
      {"\"" + cmd + "\" /c echo started> \"" + (folder / "quoted.txt") + "\"", SW_SHOWMINIMIZED,
       "quoted.txt"},
      {"cmd.exe /c echo started> \"" + (folder / "searched.txt") + "\"", SW_SHOWNORMAL,
       "searched.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_NO_THROW(StartProgram(c.commandLine, c.show)) << c.commandLine;
    EXPECT_TRUE(WaitForFile(folder / c.marker, 10000)) << c.commandLine;
  }
}

TEST(StartProgram, PassesTheWindowStyleToTheProgram) {
  TestFolder folder;
  char self[MAX_PATH * 4] = {};
  GetModuleFileNameA(nullptr, self, sizeof self);
  for (int show : {SW_SHOWNORMAL, SW_SHOWMINIMIZED}) {
    const std::string report = folder / ("show" + std::to_string(show) + ".txt");
    // Starts this very test program, which reports through kReportedShow and exits before running
    // any test; each show value gets its own report file.
    StartProgram("\"" + std::string(self) + "\" --report-show=" + report, show);
    ASSERT_TRUE(WaitForFile(report, 10000)) << show;
    // The flag must be set and the value passed through unchanged: SW_SHOWMINIMIZED, 2, must come
    // back as "1 2".
    EXPECT_EQ(ReadFile(report), "1 " + std::to_string(show));
  }
}

TEST(StartProgram, AMissingProgramIsFileNotFound) {
  TestFolder folder;
  // A missing full path, a quoted path into a missing folder with arguments, and a bare name found
  // nowhere, with and without arguments, must all be kErrFileNotFound.
  const std::string cases[] = {
      folder / "missing.exe",
      "\"" + (folder / "missing folder\\prog.exe") + "\" /x \"y z\"",
      "corvane_no_such_program_anywhere.exe",
      "corvane_no_such_program_anywhere /a",
  };
  for (const std::string& commandLine : cases) {
    EXPECT_EQ(ErrorNumberOf([&] { StartProgram(commandLine, SW_SHOWNORMAL); }), kErrFileNotFound)
        << commandLine;
  }
}

TEST(StartProgram, OtherFailuresAreInvalidCalls) {
  TestFolder folder;
  folder.AddFile("not a program.exe", FILE_ATTRIBUTE_NORMAL, "just some text, no program");
  // An empty line, blanks only, and a text file with an .exe name must each be kErrInvalidCall;
  // the brackets make blank command lines visible in the message.
  const std::string cases[] = {
      "",
      "   ",
      "\"" + (folder / "not a program.exe") + "\"",
  };
  for (const std::string& commandLine : cases) {
    EXPECT_EQ(ErrorNumberOf([&] { StartProgram(commandLine, SW_SHOWNORMAL); }), kErrInvalidCall)
        << "[" << commandLine << "]";
  }
}

// --------------------------------------------------------- message box

TEST(ShowMessageBox, ShowsTextAndTitleAndReturnsThePressedButton) {
  std::string title, text;
  DialogDriver driver([&](HWND box) {
    title = WindowText(box);
    text = WindowText(GetDlgItem(box, 0xFFFF));  // the message's static control
    // Posted, so the driver's callback returns before the box handles the button; ShowMessageBox
    // must then give back IDNO as the pressed button.
    PostMessageA(box, WM_COMMAND, IDNO, 0);
  });
  const int pressed = ShowMessageBox(nullptr, "Save the changes?", "Corvane test", MB_YESNO);
  ASSERT_TRUE(driver.Finish());
  EXPECT_TRUE(driver.ClosedByAction());
  EXPECT_EQ(pressed, IDNO);
  EXPECT_EQ(title, "Corvane test");
  EXPECT_EQ(text, "Save the changes?");
}

// ---------------------------------------------------------------- input box

HWND InputEdit(HWND dialog) {
  HWND found = nullptr;
  // The callback returns FALSE at the first Edit child, which ends the enumeration; with no Edit,
  // found stays null. A lambda without captures converts to the function pointer EnumChildWindows
  // takes.
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM param) -> BOOL {
        if (ClassOf(child) == "Edit") {
          *reinterpret_cast<HWND*>(param) = child;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

enum class Close { OkButton, EnterKey, CancelButton, EscapeKey, CloseBox };

void CloseDialog(HWND dialog, Close how) {
  // The edit is looked up for every way, though only the key presses are sent to it; they reach
  // the dialog through its edit control, as a user's keys would.
  HWND edit = InputEdit(dialog);
  switch (how) {
    case Close::OkButton:
      PostMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
      break;
    case Close::CancelButton:
      PostMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
      break;
    case Close::EnterKey:
      PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
      break;
    case Close::EscapeKey:
      PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 1);
      break;
    case Close::CloseBox:
      // The close box's command, sent to the dialog window itself.
      PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }
}

// One way of answering the input box; name serves as the case's test name and as its printed form.
struct InputCase {
  const char* name;
  const char* defaultText;
  const char* typed;  // typed over the selected default
  Close how;
  const char* expected;
};

// Lets gtest print a case by its name in failure messages instead of as raw bytes.
void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

class InputBoxAnswers : public TestWithParam<InputCase> {};

TEST_P(InputBoxAnswers, GivesTheTextOnlyWhenConfirmed) {
  const InputCase& c = GetParam();
  DialogDriver driver([&](HWND dialog) {
    // The characters are posted before the closing message, so they reach the edit before the
    // dialog closes.
    PostText(InputEdit(dialog), c.typed);
    CloseDialog(dialog, c.how);
  });
  const std::string answer = InputBox(nullptr, "Your name?", "Input", c.defaultText);
  ASSERT_TRUE(driver.Finish()) << "the input box never showed";
  EXPECT_TRUE(driver.ClosedByAction());
  EXPECT_EQ(answer, c.expected);
}

// Only OK and Enter give the text back; Cancel, Escape and the close box give an empty string even
// after typing. Because the default starts selected, typing replaces it and typing nothing keeps
// it.
INSTANTIATE_TEST_SUITE_P(
    Ways, InputBoxAnswers,
    Values(InputCase{"TypedThenOk", "", "Ada", Close::OkButton, "Ada"},
           InputCase{"TypingReplacesTheDefault", "old text", "new", Close::OkButton, "new"},
           InputCase{"DefaultKeptOnOk", "as given", "", Close::OkButton, "as given"},
           InputCase{"EnterConfirms", "x", "Ada Lovelace", Close::EnterKey, "Ada Lovelace"},
           InputCase{"EmptyOk", "", "", Close::OkButton, ""},
           InputCase{"Cancel", "default", "typed", Close::CancelButton, ""},
           InputCase{"Escape", "default", "typed", Close::EscapeKey, ""},
           InputCase{"CloseBox", "default", "typed", Close::CloseBox, ""}),
    [](const testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST(InputBox, ShowsPromptTitleAndASelectedDefaultWithFocus) {
  // Two lines and an ampersand, which must come back exactly as given in the prompt's Static
  // control.
  const std::string prompt = "First line\r\nSecond line with an & sign";
  std::string title, shownPrompt, shownDefault;
  DWORD selection = 0;
  HWND focus = nullptr, edit = nullptr;
  LRESULT defaultId = 0;
  // The thread that shows the box, taken before the call so the callback asks about that thread's
  // focus.
  const DWORD uiThread = GetCurrentThreadId();
  DialogDriver driver([&](HWND dialog) {
    title = WindowText(dialog);
    edit = InputEdit(dialog);
    shownDefault = WindowText(edit);
    // The enumeration never stops, so shownPrompt ends up holding the text of the last Static
    // child.
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM param) -> BOOL {
          if (ClassOf(child) == "Static")
            *reinterpret_cast<std::string*>(param) = WindowText(child);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&shownPrompt));
    // EM_GETSEL gives the start in the low word and the end in the high word; "preset" is six
    // characters, so 0 and 6 mean the whole default is selected.
    selection = static_cast<DWORD>(SendMessageA(edit, EM_GETSEL, 0, 0));
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(uiThread, &info);
    focus = info.hwndFocus;
    // DM_GETDEFID gives DC_HASDEFID in the high word when there is a default button, and its id in
    // the low word.
    defaultId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  InputBox(nullptr, prompt, "Corvane asks", "preset");
  ASSERT_TRUE(driver.Finish());

  EXPECT_EQ(title, "Corvane asks");
  EXPECT_EQ(shownPrompt, prompt);
  EXPECT_EQ(shownDefault, "preset");
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_EQ(HIWORD(selection), 6);
  EXPECT_EQ(focus, edit);
  EXPECT_EQ(HIWORD(defaultId), DC_HASDEFID);
  EXPECT_EQ(LOWORD(defaultId), IDOK);
}

// Appends "word0 ", "word1 " and so on until the text is long enough, then cuts it: LongText(8)
// gives "word0 wo".
std::string LongText(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; text.size() < length; ++i) text += "word" + std::to_string(i) + " ";
  text.resize(length);
  return text;
}

TEST(InputBox, LongTextsComeBackWhole) {
  const std::string preset = LongText(40000);
  const std::string replaced = LongText(70000) + "!";
  struct Case {
    const char* name;
    std::function<void(HWND edit)> act;
    std::string expected;
  };
  const Case cases[] = {
      {"long default kept", [](HWND) {}, preset},
      {"typed at the end of a long default",
       [](HWND edit) {
         // Posted ahead of the characters, so it runs first: the selection of the default is
         // dropped, and the typed "+ok" must land after the text instead of replacing it.
         PostMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), -1);
         PostText(edit, "+ok");
       },
       preset + "+ok"},
      {"long text set",
       [&](HWND edit) { SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)replaced.c_str()); }, replaced},
  };
  for (const Case& c : cases) {
    DialogDriver driver([&](HWND dialog) {
      c.act(InputEdit(dialog));
      CloseDialog(dialog, Close::OkButton);
    });
    const std::string answer = InputBox(nullptr, "Long", "Long", preset);
    ASSERT_TRUE(driver.Finish()) << c.name;
    // Sizes are compared first so a cut answer shows both lengths; the texts are then compared by
    // EXPECT_TRUE so a mismatch does not print tens of thousands of characters.
    EXPECT_EQ(answer.size(), c.expected.size()) << c.name;
    EXPECT_TRUE(answer == c.expected) << c.name;
  }
}

TEST(InputBox, IsCentredOnItsOwnerAndKeptOnTheScreen) {
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  struct Case {
    const char* name;
    bool owned;
    RECT owner;  // left, top, right, bottom
  };
  // Without an owner the box is centred on the work area; an owner partly off the screen pulls the
  // wanted centre outside it, which the clamping then brings back.
  const Case cases[] = {
      {"no owner", false, {}},
      {"owner in the middle", true, {100, 120, 700, 520}},
      {"owner at the top left", true, {0, 0, 300, 200}},
      {"owner mostly off the left", true, {-500, 200, 100, 400}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<OwnerWindow> owner;
    if (c.owned) {
      owner = std::make_unique<OwnerWindow>(c.owner.left, c.owner.top, c.owner.right - c.owner.left,
                                            c.owner.bottom - c.owner.top);
    }
    RECT box = {};
    RECT ownerBox = {};
    DialogDriver driver([&](HWND dialog) {
      GetWindowRect(dialog, &box);
      if (owner) GetWindowRect(owner->Handle(), &ownerBox);
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    InputBox(owner ? owner->Handle() : nullptr, "Where?", "Where", "");
    ASSERT_TRUE(driver.Finish()) << c.name;

    EXPECT_GE(box.left, work.left) << c.name;
    EXPECT_GE(box.top, work.top) << c.name;
    EXPECT_LE(box.right, work.right) << c.name;
    EXPECT_LE(box.bottom, work.bottom) << c.name;
    const POINT wanted = CenterOf(owner ? ownerBox : work);
    const POINT centre = CenterOf(box);
    // The wanted centre is kept at least half the box's size inside the work area: with a
    // 300-pixel-wide box and a work area starting at 0, the owner centred at x = -200 gives 150.
    const LONG wantedX = std::clamp(wanted.x, work.left + (box.right - box.left) / 2,
                                    work.right - (box.right - box.left) / 2);
    const LONG wantedY = std::clamp(wanted.y, work.top + (box.bottom - box.top) / 2,
                                    work.bottom - (box.bottom - box.top) / 2);
    // Two pixels of slack absorb rounding in the halving of odd sizes.
    EXPECT_NEAR(centre.x, wantedX, 2) << c.name;
    EXPECT_NEAR(centre.y, wantedY, 2) << c.name;
  }
}

// ------------------------------------------------------------ file dialogs

TEST(FilterToWin32, SeparatesPartsWithNulsAndEndsWithTwo) {
  using namespace std::string_literals;
  // Each '|' becomes a NUL and one more NUL ends the list; the empty filter stays empty. The s
  // suffix keeps the embedded NULs in the expected strings.
  const std::pair<std::string, std::string> cases[] = {
      {"Scripts (*.krs)|*.krs|All files|*.*", "Scripts (*.krs)\0*.krs\0All files\0*.*\0\0"s},
      {"Text|*.txt;*.log", "Text\0*.txt;*.log\0\0"s},
      {"", ""},
  };
  for (const auto& [filter, expected] : cases) {
    EXPECT_EQ(detail::FilterToWin32(filter), expected) << filter;
  }
}

std::vector<std::string> ComboItems(HWND combo) {
  std::vector<std::string> items;
  // Reads each item's text into a zeroed 256-byte buffer, enough for the short filter names here.
  const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    items.emplace_back(text);
  }
  return items;
}

bool SameText(const std::string& a, const std::string& b) {
  // An invariant-locale comparison ignoring case, so a returned path that differs only in letter
  // case still counts as the same.
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) ==
         CSTR_EQUAL;
}

TEST(CommonDialog, CancelReturnsFalseAndKeepsTheFileName) {
  TestFolder folder;
  // Both the Open and the Save dialog must leave FileName and FilterIndex as they were set when
  // cancelled.
  for (bool save : {false, true}) {
    CommonDialog dialog;
    dialog.Filter = "Text|*.txt|All|*.*";
    dialog.FilterIndex = 2;
    dialog.FileName = folder / "kept.txt";
    DialogDriver driver([](HWND box) { PostMessageA(box, WM_COMMAND, IDCANCEL, 0); });
    const bool chosen = save ? dialog.ShowSave(nullptr) : dialog.ShowOpen(nullptr);
    ASSERT_TRUE(driver.Finish()) << "no dialog, save=" << save;
    EXPECT_FALSE(chosen) << save;
    EXPECT_EQ(dialog.FileName, folder / "kept.txt") << save;
    EXPECT_EQ(dialog.FilterIndex, 2) << save;
  }
}

TEST(CommonDialog, OpenShowsTitleFiltersAndInitialNameAndReturnsTheChoice) {
  TestFolder folder;
  folder.AddFile("first.dat");
  folder.AddFile("second.dat");

  CommonDialog dialog;
  dialog.Filter = "Text files (*.txt)|*.txt|Data (*.dat)|*.dat|All files|*.*";
  dialog.FilterIndex = 2;
  dialog.DialogTitle = "Pick a data file";
  dialog.FileName = folder / "first.dat";

  std::string title, initialName;
  std::vector<std::string> filters;
  int selectedFilter = -1;
  DialogDriver driver([&](HWND box) {
    title = WindowText(box);
    HWND edit = FileNameEdit(box);
    initialName = WindowText(edit);
    HWND types = GetDlgItem(box, cmb1);
    filters = ComboItems(types);
    selectedFilter = static_cast<int>(SendMessageA(types, CB_GETCURSEL, 0, 0));
    // A bare name, which must come back as the full path in the folder of the initial name.
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("second.dat"));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  });
  const bool chosen = dialog.ShowOpen(nullptr);
  ASSERT_TRUE(driver.Finish());
  EXPECT_TRUE(driver.ClosedByAction());

  EXPECT_EQ(title, "Pick a data file");
  EXPECT_EQ(initialName, "first.dat");
  EXPECT_EQ(filters, (std::vector<std::string>{"Text files (*.txt)", "Data (*.dat)", "All files"}));
  // FilterIndex counts from 1 and the combo box from 0, so FilterIndex 2 must select item 1.
  EXPECT_EQ(selectedFilter, 1);
  ASSERT_TRUE(chosen);
  EXPECT_TRUE(SameText(dialog.FileName, folder / "second.dat")) << dialog.FileName;
  EXPECT_EQ(dialog.FilterIndex, 2);
}

TEST(CommonDialog, SaveReturnsANewFilesFullPathAndTheChosenFilter) {
  TestFolder folder;
  CommonDialog dialog;
  dialog.Filter = "Scripts|*.krs|All files|*.*";
  dialog.FilterIndex = 1;
  DialogDriver driver([&](HWND box) {
    HWND types = GetDlgItem(box, cmb1);
    // CB_SETCURSEL sends no notification by itself, so the test sends the dialog the ones a user's
    // pick would.
    SendMessageA(types, CB_SETCURSEL, 1, 0);
    // What a user's pick sends; some dialogs act on the one, some on the other.
    for (WORD code : {CBN_SELCHANGE, CBN_SELENDOK}) {
      SendMessageA(box, WM_COMMAND, MAKEWPARAM(cmb1, code), reinterpret_cast<LPARAM>(types));
    }
    const std::string path = folder / "new script.krs";
    SendMessageA(FileNameEdit(box), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  });
  const bool chosen = dialog.ShowSave(nullptr);
  ASSERT_TRUE(driver.Finish());
  EXPECT_TRUE(driver.ClosedByAction());
  ASSERT_TRUE(chosen);
  EXPECT_TRUE(SameText(dialog.FileName, folder / "new script.krs")) << dialog.FileName;
  // Picking item 1 must come back as FilterIndex 2, counted from 1.
  EXPECT_EQ(dialog.FilterIndex, 2);
  EXPECT_FALSE(FileExists(dialog.FileName));  // choosing does not create it
}

}  // namespace
}  // namespace corvane::win
