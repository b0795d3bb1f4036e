// The Windows services against real folders, files, Wine's registry and
// system settings. Shutdown, restart, log off, the computer name, the
// taskbar and the desktop icons are never called here: tests of the words
// use the recording double for them.
#include "console/win32/os_services_win.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/win32/os_services_testing.h"
#include "platform/runtime_error.h"
#include "platform/win32/file_names.h"
#include "tests/support/file_links.h"
#include "tests/support/temp_folder.h"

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

// A folder of the test's own (a TempFolder), with its paths as the services
// take them.
class Sandbox {
 public:
  Sandbox() : folder_("os"), path_(folder_.Path().string()) {}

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
  test_files::TempFolder folder_;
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

// A file another program holds open: where it shares no deletion, it stays;
// where it does, it goes only once that program lets go. Either way its
// folder is not empty meanwhile, so the tree is not wholly deleted, and the
// rest stays deleted.
TEST(KillFolder, FileInUseMakesItFalseAndTheRestStaysDeleted) {
  for (const DWORD share : {DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_DELETE}}) {
    SCOPED_TRACE(share & FILE_SHARE_DELETE ? "sharing deletion" : "sharing no deletion");
    Sandbox box;
    BuildTree(box, "tree");
    box.Folder("tree\\busy");
    box.File("tree\\busy\\held.txt");
    box.File("tree\\busy\\free.txt");
    const std::string held = box / "tree\\busy\\held.txt";
    HANDLE file = CreateFileA(held.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);

    WindowsServices os;
    EXPECT_FALSE(os.KillFolder(box / "tree"));
    if ((share & FILE_SHARE_DELETE) == 0) {
      EXPECT_TRUE(Exists(held));
    }
    EXPECT_TRUE(Exists(box / "tree\\busy"));
    for (const char* gone : {"tree\\plain.txt", "tree\\readonly.txt", "tree\\hidden.sys", "tree\\a",
                             "tree\\locked", "tree\\empty", "tree\\busy\\free.txt"}) {
      EXPECT_FALSE(Exists(box / gone)) << gone;
    }

    CloseHandle(file);
    EXPECT_TRUE(os.KillFolder(box / "tree"));
    EXPECT_FALSE(Exists(box / "tree"));
  }
}

// Entries named in the file system's own characters, as another program
// makes them: names the program's code page cannot write, whose best-fit
// look-alikes hold ".." and separators (full-width "．．＼"), and names that
// end in a dot or a blank, which a path drops.
class WideEntries {
 public:
  explicit WideEntries(const Sandbox& box) : root_(WholePath(WidePath(box.Path()))) {}

  // A folder when the name ends in a separator, else a file holding "x".
  void Make(const std::wstring& relative) const {
    const std::wstring path = root_ + L"\\" + relative;
    if (!relative.empty() && relative.back() == L'\\') {
      ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << Narrow(relative);
      return;
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << Narrow(relative);
    DWORD written = 0;
    WriteFile(file, "x", 1, &written, nullptr);
    CloseHandle(file);
  }
  bool Exists(const std::wstring& relative) const {
    return GetFileAttributesW((root_ + L"\\" + relative).c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  static std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text) narrow += c < 128 ? static_cast<char>(c) : '?';
    return narrow;
  }

 private:
  std::wstring root_;
};

// "．．＼" in full-width characters: the narrow listing gives "..\".
#define CORVANE_WAY_UP L"\xFF0E\xFF0E\xFF3C"

// Each deletion lists a folder and deletes what it found there. The names
// are taken as the file system holds them, so nothing outside the folder is
// touched, and what is inside goes, whatever its name.
TEST(Deletions, NamesThatLookLikeAWayOutStayInTheirFolder) {
  enum class Deletion { KillFolder, Pattern };
  struct Case {
    const char* name;
    std::vector<std::wstring> made;     // folders end in a separator
    Deletion deletion;
    const char* target;                 // the folder, or the pattern
    std::vector<std::wstring> gone;     // inside the folder
    std::vector<std::wstring> kept;     // outside it
  };
  const Case cases[] = {
      {"a tree holding a folder whose look-alike leads beside the tree",
       {L"precious\\", L"precious\\file.txt", L"tree\\", L"tree\\" CORVANE_WAY_UP L"precious\\",
        L"tree\\" CORVANE_WAY_UP L"precious\\inner.txt"},
       Deletion::KillFolder, "tree", {L"tree"}, {L"precious\\file.txt"}},
      {"a temporary folder holding a folder whose look-alike leads two levels up",
       {L"victimdir\\", L"victimdir\\file.txt", L"windows\\", L"windows\\Temp\\",
        L"windows\\Temp\\" CORVANE_WAY_UP CORVANE_WAY_UP L"victimdir\\"},
       Deletion::KillFolder, "windows\\Temp", {L"windows\\Temp"}, {L"victimdir\\file.txt", L"windows"}},
      {"a pattern in a folder holding a file whose look-alike leads beside it",
       {L"victim.txt", L"dir\\", L"dir\\" CORVANE_WAY_UP L"victim.txt", L"dir\\plain.txt", L"dir\\keep.log"},
       Deletion::Pattern, "dir\\*.txt", {L"dir\\" CORVANE_WAY_UP L"victim.txt", L"dir\\plain.txt"},
       {L"victim.txt", L"dir\\keep.log"}},
      {"a tree holding names that end in a dot or a blank beside the names without",
       {L"tree\\", L"tree\\file", L"tree\\file. ", L"tree\\folder\\", L"tree\\folder.\\", L"tree\\folder.\\x"},
       Deletion::KillFolder, "tree", {L"tree"}, {}},
      {"a pattern matching a name that ends in a blank beside the name without",
       {L"dir\\", L"dir\\a.txt ", L"dir\\a.txt"}, Deletion::Pattern, "dir\\a.txt?*", {L"dir\\a.txt "},
       {L"dir\\a.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    const WideEntries entries(box);
    for (const std::wstring& made : c.made) entries.Make(made);

    WindowsServices os;
    if (c.deletion == Deletion::KillFolder) {
      EXPECT_TRUE(os.KillFolder(box / c.target));
    } else {
      EXPECT_NO_THROW(os.DeleteFilesByPattern(box / c.target));
    }
    for (const std::wstring& gone : c.gone) EXPECT_FALSE(entries.Exists(gone)) << WideEntries::Narrow(gone);
    for (const std::wstring& kept : c.kept) EXPECT_TRUE(entries.Exists(kept)) << WideEntries::Narrow(kept);
  }
}

// Links inside the tree, to folders outside it, to the folder around it, and
// the tree itself a link: each link goes as a link or stays, and what it
// points to is never entered. The answer says whether the folder is gone.
TEST(KillFolder, TakesLinksAsLinksAndLeavesWhatTheyPointTo) {
  struct Case {
    const char* name;
    const char* link;    // made in the sandbox
    const char* target;  // in the sandbox; "" for the sandbox itself
    const char* kill;
  };
  const Case cases[] = {
      {"a link in the tree to a folder with files", "tree\\linked", "target", "tree"},
      {"a link deep in the tree to an empty folder", "tree\\a\\b\\linked", "empty", "tree"},
      {"a link in the tree to the folder around the tree", "tree\\up", "", "tree"},
      {"the folder itself a link", "linked", "target", "linked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    BuildTree(box, "tree");
    box.Folder("target");
    box.File("target\\keep.txt", "kept");
    box.Folder("target\\inner");
    box.File("target\\inner\\deep.txt", "deep", FILE_ATTRIBUTE_READONLY);
    box.Folder("empty");
    box.File("beside.txt");
    const std::string target = std::string(c.target).empty() ? box.Path() : box / c.target;
    const test_files::Link link(box / c.link, target, test_files::Link::To::Folder);
    if (!link.Made()) GTEST_SKIP() << "no folder link can be made here";

    WindowsServices os;
    const bool answer = os.KillFolder(box / c.kill);
    EXPECT_EQ(answer, !Exists(box / c.kill));
    EXPECT_EQ(ReadBytes(box / "target\\keep.txt"), "kept");
    EXPECT_EQ(ReadBytes(box / "target\\inner\\deep.txt"), "deep");
    EXPECT_TRUE(Exists(box / "empty"));
    EXPECT_TRUE(Exists(box / "beside.txt"));
    if (std::string(c.kill) == "tree") {
      for (const char* gone : {"tree\\plain.txt", "tree\\readonly.txt", "tree\\a\\b\\deep.txt",
                               "tree\\locked"}) {
        EXPECT_FALSE(Exists(box / gone)) << gone;
      }
    }
  }
}

// What another program does between the listing of a folder and the
// deletion of what it listed there.
std::function<void(const std::wstring& folder)> g_whileDeleting;

void RunWhileDeleting(const std::wstring& folder) {
  if (g_whileDeleting) g_whileDeleting(folder);
}

// Sets the walk's hook for one test, and takes it away however the test ends.
class WhileDeleting {
 public:
  explicit WhileDeleting(std::function<void(const std::wstring& folder)> action) {
    g_whileDeleting = std::move(action);
    testing_hooks::g_afterFolderListed = RunWhileDeleting;
  }
  ~WhileDeleting() {
    testing_hooks::g_afterFolderListed = nullptr;
    g_whileDeleting = nullptr;
  }
  WhileDeleting(const WhileDeleting&) = delete;
  WhileDeleting& operator=(const WhileDeleting&) = delete;
};

// A folder of the tree that another program swaps for a link after the tree
// was listed: the walk finds the link where it listed a folder, and what the
// link points to is never entered. The folder being emptied is held
// meanwhile: nothing renames it.
TEST(KillFolder, AFolderSwappedForALinkAfterTheListingIsNotEntered) {
  Sandbox box;
  box.Folder("tree");
  box.Folder("tree\\big");
  for (int n = 0; n < 20; ++n) box.File("tree\\big\\file" + std::to_string(n) + ".txt");
  box.Folder("tree\\victim");
  box.Folder("outside");
  box.File("outside\\precious.txt", "precious");

  std::unique_ptr<test_files::Link> link;
  bool swapped = false;
  bool renamed = false;
  const WhileDeleting hook([&](const std::wstring& folder) {
    if (swapped) return;
    swapped = true;
    renamed = MoveFileW(folder.c_str(), (folder + L"-moved").c_str()) != 0;
    if (renamed) MoveFileW((folder + L"-moved").c_str(), folder.c_str());
    RemoveDirectoryA((box / "tree\\victim").c_str());
    link = std::make_unique<test_files::Link>(box / "tree\\victim", box / "outside", test_files::Link::To::Folder);
  });

  WindowsServices os;
  const bool answer = os.KillFolder(box / "tree");
  ASSERT_TRUE(swapped);
  if (!link->Made()) GTEST_SKIP() << "no folder link can be made here";
  EXPECT_FALSE(renamed);
  EXPECT_EQ(answer, !Exists(box / "tree"));
  EXPECT_EQ(ReadBytes(box / "outside\\precious.txt"), "precious");
  EXPECT_FALSE(Exists(box / "tree\\big"));
  if (test_files::Link::IsUnderWine()) {
    // Wine opens what the link points to: the link stays.
    EXPECT_FALSE(answer);
    EXPECT_TRUE(Exists(box / "tree\\victim"));
  }
}

// A link to a file outside the folder: both deletions delete it as a link,
// or, where the system would follow it (Wine), leave it and count the
// deletion as incomplete. The file it points to stays.
TEST(Deletions, AFileLinkGoesAsALinkOrStays) {
  for (const bool tree : {true, false}) {
    SCOPED_TRACE(tree ? "KillFolder" : "DeleteFilesByPattern");
    Sandbox box;
    box.Folder("dir");
    box.File("dir\\plain.txt");
    box.Folder("outside");
    box.File("outside\\precious.txt", "precious");
    const test_files::Link link(box / "dir\\flink.txt", box / "outside\\precious.txt", test_files::Link::To::File);
    if (!link.Made()) GTEST_SKIP() << "no file link can be made here";

    WindowsServices os;
    long error = 0;
    bool answer = false;
    if (tree) {
      answer = os.KillFolder(box / "dir");
    } else {
      try {
        os.DeleteFilesByPattern(box / "dir\\*.txt");
      } catch (const RuntimeError& e) {
        error = e.Number();
      }
    }
    EXPECT_EQ(ReadBytes(box / "outside\\precious.txt"), "precious");
    EXPECT_FALSE(Exists(box / "dir\\plain.txt"));
    const bool linkStays = Exists(box / "dir\\flink.txt");
    EXPECT_EQ(linkStays, test_files::Link::IsUnderWine());
    if (tree) {
      EXPECT_EQ(answer, !linkStays);
      EXPECT_EQ(Exists(box / "dir"), linkStays);
    } else {
      EXPECT_EQ(error, linkStays ? kErrPathFileAccess : 0);
    }
  }
}

// A tree far deeper than MAX_PATH, its inner names past 1,000 characters,
// goes as any tree does, through the same checks: a link at its bottom goes
// as a link or stays, and what it points to stays.
TEST(KillFolder, DeletesATreeWhoseInnerNamesPassAThousandCharacters) {
  for (const bool linkAtTheBottom : {false, true}) {
    SCOPED_TRACE(linkAtTheBottom ? "a link at the bottom" : "folders and files");
    Sandbox box;
    box.Folder("outside");
    box.File("outside\\precious.txt", "precious");
    std::wstring path = WholePath(WidePath(box / "deep"));
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
    std::vector<std::wstring> files;
    // Long names keep it shallow: under Wine every open of a path costs as
    // much again for each folder on its way.
    for (int level = 1; level <= 60; ++level) {
      path += L"\\a-folder-of-the-tree";
      ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << level;
      if (level % 15 == 0) {
        files.push_back(path + L"\\file.txt");
        HANDLE file = CreateFileW(files.back().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_READONLY,
                                  nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << level;
        CloseHandle(file);
      }
    }
    ASSERT_GT(path.size(), 1000u);
    std::unique_ptr<test_files::Link> link;
    if (linkAtTheBottom) {
      link = std::make_unique<test_files::Link>(std::string(path.begin(), path.end()) + "\\linked", box / "outside",
                                                test_files::Link::To::Folder);
      if (!link->Made()) GTEST_SKIP() << "no folder link can be made here";
    }

    WindowsServices os;
    const bool answer = os.KillFolder(box / "deep");
    EXPECT_EQ(ReadBytes(box / "outside\\precious.txt"), "precious");
    EXPECT_EQ(answer, !Exists(box / "deep"));
    for (const std::wstring& file : files) EXPECT_EQ(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
    // Wine opens what the link points to: the link stays, and the folders
    // around it.
    EXPECT_EQ(answer, !(linkAtTheBottom && test_files::Link::IsUnderWine()));
  }
}

// A folder beside its twin, whose name differs only in trailing dots or
// blanks ("b." beside "b"): Wine names what a handle holds alike for both.
// Given as it stands ("\\?\..."), the folder itself is deleted and its twin
// stays; a link in one that points to the entry of the same place in the
// other is not that entry, and what it points to stays.
TEST(Deletions, AFolderIsToldFromItsTwin) {
  enum class Deletion { KillFolder, Pattern };
  struct LinkMade {
    const char* link;    // in the sandbox
    const char* target;  // a file in the sandbox
  };
  struct Case {
    const char* name;
    std::vector<std::wstring> made;  // folders end in a separator
    std::vector<LinkMade> links;
    Deletion deletion;
    const char* target;  // the folder or the pattern, as typed after the sandbox
    std::vector<std::wstring> gone;
    std::vector<std::wstring> kept;
  };
  const std::vector<std::wstring> twins = {L"dd\\", L"dd\\b\\", L"dd\\b\\twin.txt", L"dd\\b.\\", L"dd\\b.\\dot.txt"};
  const auto with = [&twins](std::vector<std::wstring> more) {
    more.insert(more.begin(), twins.begin(), twins.end());
    return more;
  };
  const Case cases[] = {
      {"the folder that ends in a dot", twins, {}, Deletion::KillFolder, "dd\\b.", {L"dd\\b."}, {L"dd\\b\\twin.txt"}},
      {"the folder that ends in a blank",
       {L"dd\\", L"dd\\b\\", L"dd\\b\\twin.txt", L"dd\\b \\", L"dd\\b \\blank.txt"},
       {},
       Deletion::KillFolder,
       "dd\\b ",
       {L"dd\\b "},
       {L"dd\\b\\twin.txt"}},
      {"the files of the folder that ends in a dot", twins, {}, Deletion::Pattern, "dd\\b.\\*.txt",
       {L"dd\\b.\\dot.txt"}, {L"dd\\b\\twin.txt"}},
      {"a link in the dotted folder to the same place in its twin", twins, {{"dd\\b.\\twin.txt", "dd\\b\\twin.txt"}},
       Deletion::KillFolder, "dd\\b.", {L"dd\\b.\\dot.txt"}, {L"dd\\b\\twin.txt"}},
      {"the same link, the files of the dotted folder", twins, {{"dd\\b.\\twin.txt", "dd\\b\\twin.txt"}},
       Deletion::Pattern, "dd\\b.\\*.txt", {L"dd\\b.\\dot.txt"}, {L"dd\\b\\twin.txt"}},
      {"a link in the plain folder to the same place in its dotted twin", twins,
       {{"dd\\b\\dot.txt", "dd\\b.\\dot.txt"}}, Deletion::KillFolder, "dd\\b", {L"dd\\b\\twin.txt"},
       {L"dd\\b.\\dot.txt"}},
      {"the same link, the plain folder typed in another letter case", twins,
       {{"dd\\b\\dot.txt", "dd\\b.\\dot.txt"}}, Deletion::KillFolder, "dd\\B", {L"dd\\b\\twin.txt"},
       {L"dd\\b.\\dot.txt"}},
      {"a link in the dotted folder to a twin with two dots", with({L"dd\\b..\\", L"dd\\b..\\two.txt"}),
       {{"dd\\b.\\two.txt", "dd\\b..\\two.txt"}}, Deletion::KillFolder, "dd\\b.", {L"dd\\b.\\dot.txt"},
       {L"dd\\b..\\two.txt", L"dd\\b\\twin.txt"}},
      {"a link to its twin beside it, which the pattern does not match", {L"dir\\", L"dir\\a.txt."},
       {{"dir\\a.txt", "dir\\a.txt."}}, Deletion::Pattern, "dir\\*.txt", {}, {L"dir\\a.txt."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    const WideEntries entries(box);
    for (const std::wstring& made : c.made) entries.Make(made);
    const std::string whole = "\\\\?\\" + box.Path() + "\\";
    std::vector<std::unique_ptr<test_files::Link>> links;
    for (const LinkMade& made : c.links) {
      links.push_back(std::make_unique<test_files::Link>(whole + made.link, whole + made.target,
                                                         test_files::Link::To::File));
      if (!links.back()->Made()) GTEST_SKIP() << "no file link can be made here";
    }

    WindowsServices os;
    long error = 0;
    if (c.deletion == Deletion::KillFolder) {
      const bool answer = os.KillFolder(whole + c.target);
      EXPECT_EQ(answer, !entries.Exists(WidePath(c.target)));
    } else {
      try {
        os.DeleteFilesByPattern(whole + c.target);
      } catch (const RuntimeError& e) {
        error = e.Number();
      }
    }
    for (const std::wstring& gone : c.gone) EXPECT_FALSE(entries.Exists(gone)) << WideEntries::Narrow(gone);
    for (const std::wstring& kept : c.kept) {
      EXPECT_EQ(ReadBytes(whole + WideEntries::Narrow(kept)), "x") << WideEntries::Narrow(kept);
    }
    if (c.links.empty()) {
      EXPECT_EQ(error, 0);
      if (c.deletion == Deletion::KillFolder) {
        EXPECT_FALSE(entries.Exists(WidePath(c.target)));
      }
    }
  }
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
      // The device namespace: volumes, the system's objects, devices.
      {"\\\\?\\c:", std::nullopt},
      {"//?/C:/", std::nullopt},
      {"\\\\?\\C:\\windows\\..", std::nullopt},  // taken as it stands; Wine goes up
      {"\\\\?\\C:\\.", std::nullopt},
      {"\\\\?\\UNC\\server\\share\\", std::nullopt},
      {"\\\\?\\UNC\\server", std::nullopt},
      {"\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}\\", std::nullopt},
      {"\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}", std::nullopt},
      {"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\", std::nullopt},
      {"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\Windows", std::nullopt},
      {"\\\\?\\globalroot", std::nullopt},
      {"\\\\?\\", std::nullopt},
      {"\\\\.\\", std::nullopt},
      {"\\\\.\\C:\\", std::nullopt},
      {"\\\\.\\C:\\Windows", std::nullopt},
      {"//./C:/", std::nullopt},
      {"\\\\.\\PhysicalDrive0", std::nullopt},
      {"\\\\.\\Volume{01234567-89ab-cdef-0123-456789abcdef}\\", std::nullopt},
      {"\\\\.\\GLOBALROOT\\Device\\HarddiskVolume1\\", std::nullopt},
      {"\\??\\C:\\", std::nullopt},
      {"\\??\\C:\\windows\\..\\", std::nullopt},
      {"\\??\\Volume{01234567-89ab-cdef-0123-456789abcdef}\\", std::nullopt},
      {"\\??\\GLOBALROOT\\Device\\HarddiskVolume1\\Windows", std::nullopt},
      {"\\??\\UNC\\server\\share\\", std::nullopt},
      // Every spelling of one root is a root: no part missing after the
      // prefix, and any number of separators between the parts.
      {"\\\\?\\UNC", std::nullopt},
      {"\\??\\UNC", std::nullopt},
      {"\\??\\UNC\\", std::nullopt},
      {"\\??\\\\C:", std::nullopt},
      {"\\??\\\\C:\\\\", std::nullopt},
      {"\\\\?\\\\C:", std::nullopt},
      {"\\\\?\\\\C:\\\\", std::nullopt},
      {"\\??\\UNC\\\\server\\\\share", std::nullopt},
      {"\\\\?\\UNC\\\\server", std::nullopt},
      // Folders below those roots.
      {"\\\\?\\C:\\folder\\", "\\\\?\\C:\\folder"},
      {"\\\\?\\UNC\\server\\share\\folder", "\\\\?\\UNC\\server\\share\\folder"},
      {"\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}\\folder",
       "\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}\\folder"},
      {"\\??\\C:\\folder\\", "\\??\\C:\\folder"},
      // Taken as they stand, a last name's trailing dots and blanks kept.
      {"\\\\?\\C:\\folder.", "\\\\?\\C:\\folder."},
      {"\\\\?\\C:\\folder \\", "\\\\?\\C:\\folder "},
      {temp, temp},
      {temp + "\\sub\\", temp + "\\sub"},
      {temp + "\\sub\\..\\other", temp + "\\other"},
      {"\\\\server\\share\\folder", "\\\\server\\share\\folder"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(detail::FolderTreeToDelete(c.path), c.tree) << c.path;
  }
}

// The folder holding the running program, and every folder above it, are
// refused however they are written; the folders beside and below are not.
// Only asked here: a deletion of the test's own folder would take the tests.
TEST(KillFolder, KnowsTheRunningProgramsFolderAndTheFoldersAboveIt) {
  char file[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameA(nullptr, file, MAX_PATH), 0u);
  std::string program = file;
  program.resize(program.find_last_of('\\'));
  const std::string parent = program.substr(0, program.find_last_of('\\'));
  const std::string name = program.substr(program.find_last_of('\\') + 1);
  std::string upper = program;
  CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
  char shortName[MAX_PATH] = {};
  ASSERT_GT(GetShortPathNameA(program.c_str(), shortName, MAX_PATH), 0u);

  // A folder of its own beside the program's, and one inside it.
  Sandbox box;
  box.Folder("inside");
  const std::string below = program + "\\corvane-holds-program-" + std::to_string(GetCurrentProcessId());
  ASSERT_TRUE(CreateDirectoryA(below.c_str(), nullptr));
  char current[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, current);
  ASSERT_TRUE(SetCurrentDirectoryA(program.c_str()));

  const struct {
    std::string path;
    bool holds;
  } cases[] = {
      {program, true},
      {program + "\\", true},
      {upper, true},
      {shortName, true},
      {".", true},
      {".\\", true},
      {"..\\" + name, true},
      {"..", true},
      {program + "\\..\\" + name, true},
      {parent, true},
      {"\\\\?\\" + program, true},
      {below + "\\..", true},
      {below, false},
      {box.Path(), false},
      {box / "inside", false},
      {TempRoot(), false},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> tree = detail::FolderTreeToDelete(c.path);
    ASSERT_TRUE(tree.has_value()) << c.path;
    EXPECT_EQ(detail::HoldsRunningProgram(*tree), c.holds) << c.path << " -> " << *tree;
  }
  SetCurrentDirectoryA(current);
  RemoveDirectoryA(below.c_str());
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

// -------------------------------------------------------------- FileIdentityOf

// Every path to one file answers the same, a hard link's included; another
// file of the same name answers otherwise.
TEST(FileIdentityOf, SameForEveryPathToOneFile) {
  Sandbox box;
  box.Folder("sub");
  box.File("self.krs");
  box.File("sub\\self.krs");
  const std::string linked = box / "linked.krs";
  ASSERT_TRUE(CreateHardLinkA(linked.c_str(), (box / "self.krs").c_str(), nullptr));
  WindowsServices os;
  const std::string self = os.FileIdentityOf(box / "self.krs");
  for (const std::string& path : {box / ".\\self.krs", box / ".\\.\\SELF.KRS", box / "sub\\..\\self.krs",
                                  box.Path() + "/./Self.krs", linked}) {
    EXPECT_EQ(os.FileIdentityOf(path), self) << path;
  }
  EXPECT_NE(os.FileIdentityOf(box / "sub\\self.krs"), self);
  // A file that cannot be opened is known by its full path, in any case.
  EXPECT_EQ(os.FileIdentityOf(box / "missing.krs"), os.FileIdentityOf(box / "sub\\..\\MISSING.krs"));
  EXPECT_NE(os.FileIdentityOf(box / "missing.krs"), os.FileIdentityOf(box / "missing2.krs"));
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
