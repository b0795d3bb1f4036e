// The Windows services against real folders, files, Wine's registry and
// system settings. Shutdown, restart, log off, the computer name, the
// taskbar and the desktop icons are never called here: tests of the words
// use the recording double for them.
#include "console/win32/os_services_win.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime_error.h"

namespace corvane::win {
namespace {

// ------------------------------------------------------------------ helpers

std::string TempRoot() {
  char temp[MAX_PATH];
  const DWORD length = GetTempPathA(MAX_PATH, temp);
  std::string root(temp, length);
  if (!root.empty() && root.back() == '\\') root.pop_back();
  return root;
}

void Scrub(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    DeleteFileA(path.c_str());
    return;
  }
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    std::vector<std::string> names;
    do {
      const std::string name = found.cFileName;
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    for (const std::string& name : names) Scrub(path + "\\" + name);
  }
  RemoveDirectoryA(path.c_str());
}

// A fresh folder under the temp folder; whatever is left of it goes at the end.
class Sandbox {
 public:
  Sandbox() {
    static int counter = 0;
    path_ = TempRoot() + "\\corvane_os_" + std::to_string(GetCurrentProcessId()) + "_" +
            std::to_string(++counter);
    CreateDirectoryA(path_.c_str(), nullptr);
  }
  ~Sandbox() { Scrub(path_); }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& relative) const { return path_ + "\\" + relative; }

  void Folder(const std::string& relative, DWORD attributes = 0) const {
    const std::string path = *this / relative;
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path;
    if (attributes) {
      ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes)) << path;
    }
  }
  void File(const std::string& relative, const std::string& content = "x",
            DWORD attributes = FILE_ATTRIBUTE_NORMAL) const {
    const std::string path = *this / relative;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes)) << path;
  }

 private:
  std::string path_;
};

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadBytes(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string content(static_cast<std::size_t>(GetFileSize(file, nullptr)), '\0');
  DWORD read = 0;
  ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr);
  CloseHandle(file);
  content.resize(read);
  return content;
}

// ----------------------------------------------------------------- KillFolder

TEST(KillFolder, MissingFolderIsFalseAndDeletesNothing) {
  Sandbox box;
  box.File("keep.txt");
  WindowsServices os;
  EXPECT_FALSE(os.KillFolder(box / "missing"));
  EXPECT_FALSE(os.KillFolder(box / "missing\\"));
  EXPECT_FALSE(os.KillFolder(box / "keep.txt"));  // a file is no folder
  EXPECT_FALSE(os.KillFolder(""));
  EXPECT_FALSE(os.KillFolder("\\"));
  EXPECT_TRUE(Exists(box / "keep.txt"));
}

// A tree of every kind the forced deletion must take: nested folders, empty
// ones, read-only, hidden and system files, a read-only folder.
void BuildTree(const Sandbox& box, const std::string& root) {
  box.Folder(root);
  box.File(root + "\\plain.txt");
  box.File(root + "\\readonly.txt", "r", FILE_ATTRIBUTE_READONLY);
  box.File(root + "\\hidden.sys", "h", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  box.Folder(root + "\\empty");
  box.Folder(root + "\\a");
  box.Folder(root + "\\a\\b");
  box.File(root + "\\a\\b\\deep.txt", "d", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  box.Folder(root + "\\locked", FILE_ATTRIBUTE_READONLY);
  box.File(root + "\\locked\\inside.txt");
}

TEST(KillFolder, DeletesAWholeTreeWithOrWithoutATrailingBackslash) {
  for (const std::string suffix : {"", "\\"}) {
    SCOPED_TRACE("suffix '" + suffix + "'");
    Sandbox box;
    BuildTree(box, "tree");
    box.Folder("tree2");  // a neighbour whose name starts the same
    box.File("tree2\\keep.txt");
    box.File("tree.txt");

    WindowsServices os;
    EXPECT_TRUE(os.KillFolder(box / "tree" + suffix));
    EXPECT_FALSE(Exists(box / "tree"));
    EXPECT_TRUE(Exists(box / "tree2\\keep.txt"));
    EXPECT_TRUE(Exists(box / "tree.txt"));
    EXPECT_TRUE(Exists(box.Path()));
  }
}

TEST(KillFolder, FileInUseMakesItFalseAndTheRestStaysDeleted) {
  Sandbox box;
  BuildTree(box, "tree");
  box.Folder("tree\\busy");
  box.File("tree\\busy\\held.txt");
  box.File("tree\\busy\\free.txt");
  const std::string held = box / "tree\\busy\\held.txt";
  HANDLE file =
      CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);

  WindowsServices os;
  EXPECT_FALSE(os.KillFolder(box / "tree"));
  EXPECT_TRUE(Exists(held));
  for (const char* gone : {"tree\\plain.txt", "tree\\readonly.txt", "tree\\hidden.sys",
                           "tree\\a", "tree\\locked", "tree\\empty", "tree\\busy\\free.txt"}) {
    EXPECT_FALSE(Exists(box / gone)) << gone;
  }

  CloseHandle(file);
  EXPECT_TRUE(os.KillFolder(box / "tree"));
  EXPECT_FALSE(Exists(box / "tree"));
}

TEST(KillFolder, NeverTakesARootOrABareDrive) {
  const std::string temp = TempRoot();
  struct Case {
    std::string path;
    std::optional<std::string> tree;
  };
  const std::vector<Case> cases = {
      {"", std::nullopt},
      {"C:", std::nullopt},  // the drive's current folder, whatever that is
      {"C:\\", std::nullopt},
      {"C:\\\\", std::nullopt},
      {"C:/", std::nullopt},
      {"C:\\windows\\..", std::nullopt},
      {"\\\\server\\share", std::nullopt},
      {"\\\\server\\share\\", std::nullopt},
      {"\\\\?\\C:\\", std::nullopt},
      {"\\\\?\\UNC\\server\\share", std::nullopt},
      {"\\\\.\\C:", std::nullopt},
      {temp, temp},
      {temp + "\\sub\\", temp + "\\sub"},
      {temp + "\\sub\\..\\other", temp + "\\other"},
      {"\\\\server\\share\\folder", "\\\\server\\share\\folder"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(detail::FolderTreeToDelete(c.path), c.tree) << c.path;
  }
}

// ---------------------------------------------------------------- AddToStartup

// Removes the test's own value from the Run key, however the test ends.
class RunValueGuard {
 public:
  explicit RunValueGuard(std::string name) : name_(std::move(name)) {}
  ~RunValueGuard() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
      RegDeleteValueA(key, name_.c_str());
      RegCloseKey(key);
    }
  }
  RunValueGuard(const RunValueGuard&) = delete;
  RunValueGuard& operator=(const RunValueGuard&) = delete;

 private:
  std::string name_;
};

struct RunValue {
  DWORD type = REG_NONE;
  std::string bytes;
};

std::optional<RunValue> ReadRunValue(const std::string& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  RunValue value;
  DWORD size = 0;
  LONG status = RegQueryValueExA(key, name.c_str(), nullptr, &value.type, nullptr, &size);
  if (status == ERROR_SUCCESS) {
    value.bytes.resize(size);
    status = RegQueryValueExA(key, name.c_str(), nullptr, &value.type,
                              reinterpret_cast<BYTE*>(value.bytes.data()), &size);
    value.bytes.resize(size);
  }
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return value;
}

TEST(AddToStartup, WritesTheRunValueAndOverwritesIt) {
  // A fresh prefix may lack the key; AddToStartup only opens it.
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, nullptr, 0, KEY_READ, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);

  const std::string name = "CorvaneTest" + std::to_string(GetCurrentProcessId());
  RunValueGuard guard(name);
  WindowsServices os;

  os.AddToStartup(name, "C:\\Corvane\\Corvane.exe");
  std::optional<RunValue> value = ReadRunValue(name);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(value->bytes, std::string("C:\\Corvane\\Corvane.exe", 23));  // with its NUL

  const std::string quoted = QuoteRunValue("C:\\Program Files\\Corvane\\Corvane.exe");
  os.AddToStartup(name, quoted);
  value = ReadRunValue(name);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->bytes, quoted + '\0');
}

// ----------------------------------------------------- ToggleScreenSaverActive

bool ScreenSaverActive() {
  BOOL active = FALSE;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
  return active != FALSE;
}

TEST(ToggleScreenSaverActive, SwitchesTheScreenSaverAndAnswersTrue) {
  const bool before = ScreenSaverActive();
  WindowsServices os;
  for (const bool active : {false, true, false}) {
    EXPECT_TRUE(os.ToggleScreenSaverActive(active)) << active;
    EXPECT_EQ(ScreenSaverActive(), active);
  }
  os.EnableScreenSaver();
  EXPECT_TRUE(ScreenSaverActive());
  os.ToggleScreenSaverActive(before);
}

// --------------------------------------------------------------- ShellFileCopy

TEST(ShellFileCopy, CopiesToANewFileAndIntoAFolder) {
  Sandbox box;
  box.File("source.txt", "line one\r\nline two\r\n");
  box.Folder("target");
  WindowsServices os;

  EXPECT_TRUE(os.ShellFileCopy(box / "source.txt", box / "copy.txt"));
  EXPECT_EQ(ReadBytes(box / "copy.txt"), "line one\r\nline two\r\n");

  EXPECT_TRUE(os.ShellFileCopy(box / "source.txt", box / "target"));
  EXPECT_EQ(ReadBytes(box / "target\\source.txt"), "line one\r\nline two\r\n");

  EXPECT_TRUE(Exists(box / "source.txt"));
}

// -------------------------------------------------------------- SaveTextToFile

TEST(SaveTextToFile, ReplacesOrAppendsALine) {
  Sandbox box;
  WindowsServices os;
  const std::string path = box / "notes.txt";

  EXPECT_TRUE(os.SaveTextToFile(path, "first", false));  // appending creates the file
  EXPECT_TRUE(os.SaveTextToFile(path, "second", false));
  EXPECT_EQ(ReadBytes(path), "first\r\nsecond\r\n");
  EXPECT_TRUE(os.SaveTextToFile(path, "", true));
  EXPECT_EQ(ReadBytes(path), "\r\n");

  EXPECT_FALSE(os.SaveTextToFile(box / "missing\\notes.txt", "x", true));
  // Another program has the file open and shares no writing.
  box.File("busy.txt", "old");
  const std::string busy = box / "busy.txt";
  HANDLE file =
      CreateFileA(busy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(os.SaveTextToFile(busy, "x", false));
  EXPECT_FALSE(os.SaveTextToFile(busy, "x", true));
  CloseHandle(file);
  EXPECT_EQ(ReadBytes(busy), "old");
}

// ------------------------------------------------------ the shell and printing

TEST(ShellOpen, AMissingFileAnswersAFailure) {
  Sandbox box;
  WindowsServices os;
  EXPECT_LE(os.ShellOpen(nullptr, box / "missing.exe", std::string(), box.Path(), kWindowNormal),
            kShellOpenFailedAtMost);
}

TEST(PrintText, NoDefaultPrinterRaises) {
  char device[256] = "";
  GetProfileStringA("windows", "device", "", device, sizeof device);
  if (device[0] != '\0') GTEST_SKIP() << "a default printer is set up: " << device;

  WindowsServices os;
  try {
    os.PrintText("PRINT");
    FAIL() << "printed without a printer";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number(), 482);
  }
}

TEST(Beep, ANegativeLengthIsRefused) {
  WindowsServices os;
  try {
    os.Beep(440, -1);
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number(), kErrInvalidCall);
  }
}

}  // namespace
}  // namespace corvane::win
