/*
 * Checks the script editor's fixed texts and its file handling. It covers the sub-command
 * templates and how a console runs them, the help text, captions and extension-command paths, and
 * which extension-command names are accepted. It also covers copying a name listing into a fixed
 * table, and reading and writing script files. The template test drives a real Console over a fake
 * window, the recording operating system and a fixed clock, feeding one line per command. The file
 * tests use a fresh temporary folder per test and compare exact bytes, so line-end handling is
 * checked byte for byte.
 */
#include "scripteditor/script_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/runtime_error.h"
#include "platform/textfile.h"
#include "tests/native/fake_console_window.h"
#include "tests/native/recording_os.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

TEST(SubCommandTemplatesTest, TwentyThreeEntriesInOrderWithoutATrailingLineEnd) {
  std::vector<std::string> expected;
  // setvar1 to setvar9 come first in number order; with the fourteen entries below they make
  // twenty-three.
  for (int n = 1; n <= 9; ++n) expected.push_back("setvar" + std::to_string(n) + "\r\nvalue here");
  const std::vector<std::string> rest = {
      "delpath\r\npath here",          "cdrom\r\nopen/close",
      "taskbar\r\nshow/hide",          "dicons\r\nshow/hide",
      "copyfile\r\nsource path\r\ndestination path",
      "playwav\r\npath to .wav file",  "runexe\r\npath to file",
      "pcname\r\npc name",             "pause\r\nseconds to pause",
      "msgbox\r\nwhat it should say",  "beep\r\nfrequency\r\nduration",
      "call\r\nwindows program to call", "delfolder\r\npath to folder",
      "website\r\naddress",
  };
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(SubCommandTemplates(), expected);
}

// Each template, run by the console line by line, is one prompted word whose
// placeholder lines are all taken as its arguments: none is left over to be
// interpreted as a command of its own.
TEST(SubCommandTemplatesTest, EachRunsAsOneWordWithItsArgumentLines) {
  for (const std::string& entry : SubCommandTemplates()) {
    SCOPED_TRACE(entry);
    testing::FakeConsoleWindow window;
    testing::RecordingOperatingSystem os;
    testing::FixedClock clock;
    // A fresh console per template, so a word left waiting for arguments cannot take the next
    // entry's lines.
    Console console(window, os, clock, "C:\\Corvane");
    // CRLF, so that the prompt match below sees the same line end.
    console.NewLine = "\r\n";
    const std::vector<std::string> lines = SplitLines(entry);
    ASSERT_GE(lines.size(), 2u);
    for (size_t i = 0; i < lines.size(); ++i) {
      window.input = lines[i];
      console.Interp().ExecuteCommand();
      // The word prompts for its argument.
      if (i == 0) {
        // rfind at position 0 is a starts-with test: the output must open with a line end, " - ",
        // the word and " - [".
        EXPECT_EQ(window.output.rfind("\r\n - " + lines[0] + " - [", 0), 0u) << window.output;
      }
    }
    // A placeholder line run as a command of its own would print Unknown Command.
    EXPECT_EQ(window.output.find("(Unknown Command)"), std::string::npos) << window.output;
  }
}

TEST(ScripterTextsTest, HelpCaptionsAndExtCommandPaths) {
  const std::string help = ScripterHelpText();
  const std::string start =
      "The Corvane scripter is used to make files that can be executed withing Corvane. To make a "
      "Corvane script, put commands on separate lines, going down in the order that you want them "
      "to be executed. If you have any questions about Corvane or the scripter, please email me at ";
  ASSERT_EQ(help.rfind(start, 0), 0u) << help;
  EXPECT_NE(help.find('@', start.size()), std::string::npos);
  EXPECT_EQ(FileCaption("C:\\a b\\x.krs"), "Corvane Script - C:\\a b\\x.krs");
  // The open path is in lower case and the save path capitalised; both join the folder, system,
  // extcommands and the name with backslashes.
  EXPECT_EQ(ExtCommandOpenPath("C:\\Corvane", "Go"), "C:\\Corvane\\system\\extcommands\\Go");
  EXPECT_EQ(ExtCommandSavePath("C:\\Corvane", "Go"), "C:\\Corvane\\System\\ExtCommands\\Go");
  // An empty name names the folder itself.
  EXPECT_EQ(ExtCommandOpenPath("C:\\Corvane", ""), "C:\\Corvane\\system\\extcommands\\");
}

// Names that would leave the folder are refused: slashes, a drive or stream colon, a share prefix,
// and names of only dots, dots and a blank, or a blank. Dots followed by letters, inner or
// surrounding blanks and the empty name are accepted.
TEST(ScripterTextsTest, ExtCommandNamesThatStayInTheFolder) {
  const struct {
    const char16_t* name;
    bool accepted;
  } cases[] = {
      {u"hello", true},       {u"Go.Now", true},    {u"a b", true},      {u"..x", true},
      {u" x ", true},         {u"", true},          {u"..\\config", false}, {u"a/b", false},
      {u"C:\\evil", false},   {u"C:evil", false},   {u"name:stream", false}, {u"\\\\server\\share", false},
      {u".", false},          {u"..", false},       {u"...", false},     {u".. ", false},
      {u" ", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsExtCommandName(c.name), c.accepted) << ::testing::PrintToString(std::u16string(c.name));
  }
}

// Saving as such a name would write to the device and report success.
TEST(ScripterTextsTest, ExtCommandNamesThatNameADevice) {
  // Device names are refused in any case, with any extension, and with blanks before the dot. COM
  // and LPT take a digit 0 to 9 or superscript one to three. Longer names that merely contain one,
  // such as com10, null or xcon, are accepted, and clock$ is not refused.
  const struct {
    const char16_t* name;
    bool accepted;
  } cases[] = {
      {u"nul", false},       {u"NUL", false},       {u"Con", false},      {u"prn", false},
      {u"aux", false},       {u"com1", false},      {u"COM9", false},     {u"lpt1", false},
      {u"LpT9", false},      {u"nul.txt", false},   {u"CON.krs", false},  {u"aux.tar.gz", false},
      {u"com5.", false},     {u"nul ", false},      {u"prn .txt", false}, {u"lpt3  .x", false},
      {u"com0", false},      {u"LPT0.txt", false},  {u"conin$", false},   {u"CONOUT$", false},
      {u"ConIn$.krs", false}, {u"conout$ .x", false},
      // Superscript one, two and three.
      {u"COM\u00B9", false}, {u"com\u00B2.txt", false}, {u"LPT\u00B3", false}, {u"lpt\u00B9", false},
      {u"COM\u00B3.a", false},
      {u"com10", true},      {u"lpt", true},        {u"com", true},       {u"null", true},
      {u"nul1", true},       {u"conx.txt", true},   {u"xcon", true},      {u"a.nul", true},
      {u"my con", true},     {u"nul_x", true},      {u"conin", true},     {u"conout$x", true},
      {u"com\u00B4", true}, {u"lpt\u00B4", true},  {u"com\u00B9\u00B9", true}, {u"clock$", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsExtCommandName(c.name), c.accepted) << ::testing::PrintToString(std::u16string(c.name));
  }
}

TEST(ExtCommandListingTest, CopiesIntoTheTableFromSlotZero) {
  // Names are copied from slot 0 upward, and the copied names are returned, at most
  // kExtCommandSlots of them.
  std::vector<std::string> table(kExtCommandSlots, "old");
  EXPECT_EQ(CopyExtCommandNames({"b", "a", "c"}, table), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(table[0], "b");
  EXPECT_EQ(table[2], "c");
  EXPECT_EQ(table[3], "old");  // slots past this listing keep what they held

  std::vector<std::string> many(kExtCommandSlots + 1);
  for (size_t i = 0; i < many.size(); ++i) many[i] = "n" + std::to_string(i);
  const std::vector<std::string> copied = CopyExtCommandNames(many, table);
  ASSERT_EQ(copied.size(), kExtCommandSlots);
  // With one name too many, the last slot gets index kExtCommandSlots - 1, so n9999 means the
  // table holds 10000 slots.
  EXPECT_EQ(table.back(), "n9999");

  // Past a 16-bit count nothing is copied at all.
  std::vector<std::string> fresh(kExtCommandSlots, "old");
  // A count of 32768 does not fit a signed 16-bit count, so nothing is copied and the table is
  // untouched. At 32767 names the copy is still capped at the slot count.
  EXPECT_TRUE(CopyExtCommandNames(std::vector<std::string>(32768, "x"), fresh).empty());
  EXPECT_EQ(fresh[0], "old");
  EXPECT_EQ(CopyExtCommandNames(std::vector<std::string>(32767, "x"), fresh).size(), kExtCommandSlots);
}

// Gives each test a fresh temporary folder, with helpers that write and read raw bytes by file
// name.
class ScriptFileTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) { return (folder / name).string(); }
  std::string Bytes(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }

  test_files::TempFolder temp{"editor"};
  // Initialised after temp because members are built in declaration order.
  const fs::path folder = temp.Path();
};

// In every case shown the text is written as is with one CRLF appended, even when it is empty or
// already ends in CRLF.
TEST_F(ScriptFileTest, WritesTheTextAndOneLineEnd) {
  const struct {
    std::string text;
    std::string bytes;
  } cases[] = {
      {"", "\r\n"},
      {"ptk", "ptk\r\n"},
      {"cdrom\r\nopen", "cdrom\r\nopen\r\n"},
      {"a\r\n", "a\r\n\r\n"},
      {"\xE9t\xE9\r\n\r\nx", "\xE9t\xE9\r\n\r\nx\r\n"},  // code-page bytes pass unchanged
  };
  for (const auto& c : cases) {
    WriteScriptFile(PathOf("out.krs"), c.text);
    EXPECT_EQ(Bytes("out.krs"), c.bytes) << c.text;
  }
  // An existing longer file is replaced, not overwritten in part.
  Put("long.krs", std::string(100, 'x'));
  WriteScriptFile(PathOf("long.krs"), "y");
  EXPECT_EQ(Bytes("long.krs"), "y\r\n");
}

// Each line read gets a CRLF end, an empty file gives empty text, and a line that already ends in
// CRLF gets no second one.
TEST_F(ScriptFileTest, ReadsEveryLineWithALineEnd) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"", ""},
      {"ptk", "ptk\r\n"},
      {"ptk\r\n", "ptk\r\n"},
      {"a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n"},
      {"a\rb\nc", "a\r\nb\nc\r\n"},  // a lone CR ends a line, a lone LF does not
  };
  for (const auto& c : cases) {
    Put("in.krs", c.bytes);
    EXPECT_EQ(ReadScriptFile(PathOf("in.krs")), c.text) << c.bytes;
  }
}

// Reading keeps the final CRLF and writing adds another, so each open-and-save round adds one
// empty line.
TEST_F(ScriptFileTest, OpenThenSaveAddsOneEmptyLine) {
  Put("s.krs", "beep\r\n440\r\n200\r\n");
  WriteScriptFile(PathOf("s.krs"), ReadScriptFile(PathOf("s.krs")));
  EXPECT_EQ(Bytes("s.krs"), "beep\r\n440\r\n200\r\n\r\n");
  WriteScriptFile(PathOf("s.krs"), ReadScriptFile(PathOf("s.krs")));
  EXPECT_EQ(Bytes("s.krs"), "beep\r\n440\r\n200\r\n\r\n\r\n");
}

// The text box would end the text at the NUL, and a save would then drop the
// rest of the file: such a file is refused whole.
TEST_F(ScriptFileTest, FileHoldingANulIsRefused) {
  // A NUL alone, mid-line, at the end and before a line end.
  for (const std::string& bytes : {"\0"s, "ptk\0abc\r\nrandnum\r\n"s, "ptk\r\nrandnum\0"s, "\0\r\n"s}) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    Put("zero.krs", bytes);
    EXPECT_THROW(ReadScriptFile(PathOf("zero.krs")), RuntimeError);
    // A refused file is left exactly as it was.
    EXPECT_EQ(Bytes("zero.krs"), bytes);
  }
}

// A missing file, a folder read as a script, a missing target folder and a folder path as the
// target all raise RuntimeError instead of giving empty text.
TEST_F(ScriptFileTest, MissingFilesAndFoldersFail) {
  EXPECT_THROW(ReadScriptFile(PathOf("missing.krs")), RuntimeError);
  EXPECT_THROW(ReadScriptFile(folder.string()), RuntimeError);  // a folder is no script
  EXPECT_THROW(WriteScriptFile(PathOf("no-such-folder/x.krs"), "x"), RuntimeError);
  EXPECT_THROW(WriteScriptFile(folder.string(), "x"), RuntimeError);
}

}  // namespace
}  // namespace corvane
