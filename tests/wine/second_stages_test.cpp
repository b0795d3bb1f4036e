// Second stages that act for real on the console window and on files of a
// temporary folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "console/win32/form1.h"
#include "tests/support/console_folder_test.h"
#include "tests/support/file_links.h"
#include "tests/support/wine_test_util.h"

namespace corvane::win {
namespace {

namespace fs = std::filesystem;
using test_util::MessageBoxAnswerer;

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

class SecondStagesOnWindowTest : public test_util::ConsoleFolderTest {
 protected:
  void SetUp() override {
    MakeFolder("stages");
    fs::create_directories(folder / "System" / "Logs");
    OpenConsole();
  }
  // The output of the lines, from a clean box.
  std::string Run(std::initializer_list<std::string> lines) {
    form->SetOutputText("");
    for (const std::string& line : lines) Enter(line);
    return form->OutputText();
  }

};

TEST_F(SecondStagesOnWindowTest, DelpathDeletesMatchingFilesOnly) {
  const std::string logs = (folder / "*.log").string();
  WriteFile(folder / "a.log", "a");
  WriteFile(folder / "b.log", "b");
  WriteFile(folder / "keep.txt", "k");
  EXPECT_EQ(Run({"setvar1", logs}),
            "\r\n - setvar1 - [Enter the value for variable 1]\r\n - (Value set) - " + logs);

  EXPECT_EQ(Run({"delpath", "var1"}),
            "\r\n - delpath - [Enter Path]\r\n - " + logs + " - (File Deleted)");
  EXPECT_FALSE(fs::exists(folder / "a.log"));
  EXPECT_FALSE(fs::exists(folder / "b.log"));
  EXPECT_TRUE(fs::exists(folder / "keep.txt"));

  EXPECT_EQ(Run({"delpath", logs}),
            "\r\n - delpath - [Enter Path]\r\n - " + logs + " - (File not found)");
  EXPECT_FALSE(form->Interp().Pending[PendingDelPath]);
}

TEST_F(SecondStagesOnWindowTest, CopyfileCopiesThroughTheShell) {
  MessageBoxAnswerer answerer;  // should the shell ask anything, it cannot hang the run
  const std::string source = (folder / "source.txt").string();
  const std::string dest = (folder / "copy.txt").string();
  WriteFile(source, "payload\r\n");
  EXPECT_EQ(Run({"copyfile", source, dest}),
            "\r\n - copyfile - [Enter the source file path]\r\n - [Enter the destination "
            "path]\r\n(File " +
                source + " copied to " + dest + ")");
  EXPECT_EQ(ReadFile(dest), "payload\r\n");
  EXPECT_EQ(ReadFile(source), "payload\r\n");
  EXPECT_FALSE(form->Interp().Pending[PendingCopyDest]);
}

TEST_F(SecondStagesOnWindowTest, DelfolderDeletesAWholeTree) {
  const fs::path tree = folder / "tree";
  fs::create_directories(tree / "sub" / "deeper");
  WriteFile(tree / "top.txt", "t");
  WriteFile(tree / "sub" / "deeper" / "locked.txt", "l");
  SetFileAttributesA((tree / "sub" / "deeper" / "locked.txt").string().c_str(),
                     FILE_ATTRIBUTE_READONLY);
  const std::string typed = tree.string() + "\\";

  EXPECT_EQ(Run({"delfolder", typed}),
            "\r\n - delfolder - [Enter the folders path.]\r\n - (" + typed + " deleted.)");
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_TRUE(fs::exists(folder / "System"));

  EXPECT_EQ(Run({"delfolder", typed}),
            "\r\n - delfolder - [Enter the folders path.]\r\n - (Path " + typed + " not found)");
  EXPECT_FALSE(form->Interp().Pending[PendingDelFolder]);
}

// Folders and files another program placed, named in characters the code
// page cannot write, whose narrow look-alikes lead out of the folder the word
// deletes in ("．．＼" reads as "..\"): what lies outside stays.
TEST_F(SecondStagesOnWindowTest, DeletingWordsStayInTheirFolder) {
  // "deltemp" deletes the system's temporary folder itself: only in Wine's
  // own Windows folder, and made anew afterwards.
  if (GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") == nullptr) {
    GTEST_SKIP() << "deletes the system's temporary folder";
  }
  const fs::path temp = "c:\\WINDOWS\\Temp";
  const fs::path victims = "c:\\corvane-victimdir";
  const std::wstring wayUp = L"\xFF0E\xFF0E\xFF3C";
  const fs::path hidden = temp / (wayUp + wayUp + L"corvane-victimdir");
  const fs::path inside = folder / "dir" / (wayUp + L"victim.txt");
  const struct {
    const char* name;
    std::vector<fs::path> folders;
    std::vector<fs::path> files;
    std::initializer_list<std::string> lines;
    std::vector<fs::path> gone;
    std::vector<fs::path> kept;
  } cases[] = {
      {"deltemp", {temp, hidden, victims}, {hidden / "inner.txt", victims / "keep.txt"}, {"deltemp"},
       {hidden}, {victims / "keep.txt"}},
      {"delpath", {folder / "dir"}, {inside, folder / "victim.txt"},
       {"delpath", (folder / "dir" / "*.txt").string()}, {inside}, {folder / "victim.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& made : c.folders) fs::create_directories(made);
    for (const fs::path& made : c.files) WriteFile(made, "x");
    for (const fs::path& made : c.files) ASSERT_TRUE(fs::exists(made));
    Run(c.lines);
    for (const fs::path& gone : c.gone) EXPECT_FALSE(fs::exists(gone));
    for (const fs::path& kept : c.kept) EXPECT_TRUE(fs::exists(kept)) << kept.string();
  }
  fs::create_directories(temp);
  std::error_code ignored;
  fs::remove_all(victims, ignored);
}

// A link to a file outside the folder goes as a link where the system lets
// it be deleted as itself; where it would be followed (Wine), it stays and
// the word reports what it reports for a file it could not delete. What the
// link points to stays either way.
TEST_F(SecondStagesOnWindowTest, DeletingWordsLeaveWhatAFileLinkPointsTo) {
  fs::create_directories(folder / "out5");
  WriteFile(folder / "out5" / "precious.txt", "precious");
  const std::string pattern = (folder / "t5" / "*.txt").string();
  const std::string tree = (folder / "t5").string();
  const struct {
    std::string word;
    std::string typed;
    std::string reportedWhenItStays;
    std::string reportedWhenItGoes;
  } cases[] = {
      {"delpath", pattern, "\r\n - delpath - [Enter Path]\r\n",
       "\r\n - delpath - [Enter Path]\r\n - " + pattern + " - (File Deleted)"},
      {"delfolder", tree, "\r\n - delfolder - [Enter the folders path.]\r\n - (Path " + tree + " not found)",
       "\r\n - delfolder - [Enter the folders path.]\r\n - (" + tree + " deleted.)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    fs::create_directories(folder / "t5");
    WriteFile(folder / "t5" / "plain.txt", "p");
    const fs::path linked = folder / "t5" / "flink.txt";
    const test_files::Link link(linked.string(), (folder / "out5" / "precious.txt").string(),
                                test_files::Link::To::File);
    if (!link.Made()) GTEST_SKIP() << "no file link can be made here";
    const std::string out = Run({c.word, c.typed});
    const bool stays = GetFileAttributesA(linked.string().c_str()) != INVALID_FILE_ATTRIBUTES;
    EXPECT_EQ(out, stays ? c.reportedWhenItStays : c.reportedWhenItGoes);
    EXPECT_EQ(ReadFile(folder / "out5" / "precious.txt"), "precious");
    EXPECT_FALSE(fs::exists(folder / "t5" / "plain.txt"));
  }
}

// A folder beside its twin, whose name differs only in a trailing dot or
// blank, typed as the system takes it as it stands ("\\\\?\\..."): the word
// acts on that very folder, and the twin keeps what it holds.
TEST_F(SecondStagesOnWindowTest, DeletingWordsTakeAFolderAsItStandsBesideItsTwin) {
  const std::string dd = "\\\\?\\" + (folder / "dd").string();
  const auto wide = [](const std::string& path) { return std::wstring(path.begin(), path.end()); };
  const auto make = [&wide](const std::string& path, bool asFolder) {
    if (asFolder) return CreateDirectoryW(wide(path).c_str(), nullptr) != 0;
    HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool made = file != INVALID_HANDLE_VALUE && ::WriteFile(file, "x", 1, &written, nullptr);
    CloseHandle(file);
    return made;
  };
  const struct {
    std::string word;
    std::string twin;  // the folder acted on, beside "b"
    std::string typed;
    std::string reported;
  } cases[] = {
      {"delfolder", "b.", dd + "\\b.",
       "\r\n - delfolder - [Enter the folders path.]\r\n - (" + dd + "\\b. deleted.)"},
      {"delfolder", "b ", dd + "\\b ",
       "\r\n - delfolder - [Enter the folders path.]\r\n - (" + dd + "\\b  deleted.)"},
      {"delpath", "b.", dd + "\\b.\\*.txt",
       "\r\n - delpath - [Enter Path]\r\n - " + dd + "\\b.\\*.txt - (File Deleted)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word + " " + c.typed);
    for (const auto& [path, asFolder] : {std::pair{dd, true}, {dd + "\\b", true}, {dd + "\\b\\twin.txt", false},
                                         {dd + "\\" + c.twin, true}, {dd + "\\" + c.twin + "\\own.txt", false}}) {
      ASSERT_TRUE(make(path, asFolder)) << path;
    }
    EXPECT_EQ(Run({c.word, c.typed}), c.reported);
    EXPECT_EQ(GetFileAttributesW(wide(dd + "\\" + c.twin + "\\own.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(ReadFile(folder / "dd" / "b" / "twin.txt"), "x");
    RemoveDirectoryW(wide(dd + "\\" + c.twin).c_str());  // emptied by delpath
    DeleteFileW(wide(dd + "\\b\\twin.txt").c_str());
    RemoveDirectoryW(wide(dd + "\\b").c_str());
    ASSERT_TRUE(RemoveDirectoryW(wide(dd).c_str()));
  }
}

TEST_F(SecondStagesOnWindowTest, MsgboxShowsTheTextAndWaitsForIt) {
  MessageBoxAnswerer answerer;
  Enter("setvar2");
  Enter("Hello from the console");
  EXPECT_EQ(Run({"msgbox", "var2"}),
            "\r\n - msgbox - [What should the msgbox say?]\r\n - Hello from the console");
  EXPECT_EQ(answerer.Answered(), 1);
  EXPECT_EQ(answerer.LastText(), "Hello from the console");
  EXPECT_FALSE(form->Interp().Pending[PendingMsgBox]);
  EXPECT_EQ(form->InputText(), "");
}

int g_timerTicks = 0;
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) { ++g_timerTicks; }

TEST_F(SecondStagesOnWindowTest, PauseKeepsEventsRunningWithoutSpinning) {
  g_timerTicks = 0;
  int passes = 0;
  const int hook = AddLoopHook([&passes](LoopMoment moment, const MSG*) {
    if (moment == LoopMoment::AfterPass) ++passes;
  });
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, CountTick);

  Enter("pause");
  const ULONGLONG start = GetTickCount64();
  form->SetOutputText("");
  Enter("1");
  const ULONGLONG took = GetTickCount64() - start;

  KillTimer(nullptr, timer);
  RemoveLoopHook(hook);
  EXPECT_EQ(form->OutputText(), "\r\n - 1 - (done pausing)");
  EXPECT_FALSE(form->Interp().Pending[PendingPause]);
  EXPECT_GE(took, 900u);
  // The timer's events ran during the pause.
  EXPECT_GE(g_timerTicks, 3);
  // A loop that only polled would pass hundreds of times a second.
  EXPECT_LT(passes, 300);
}

}  // namespace
}  // namespace corvane::win
