/*
 * Unit tests for BatchEditor run against FakeWindow, a scripted window that records what the
 * editor does to it. The editor reads and writes the fake's text, list selection and Auto-Enter
 * flag, and each dialog it shows takes the next queued answer. The fixture loads the command list
 * and then clears the recorded messages, so each test sees only what its own calls produce. Open
 * and Save queue a path and then call the editor, which reads and writes real files in a temporary
 * folder. The tests then compare the fake's text, caret, messages and busy changes, and the bytes
 * on disk, against exact expected values.
 */
#include "batcheditor/batch_editor.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace corvane::quorvet {
namespace {

namespace fs = std::filesystem;

// The window as a test sees it: the text with its caret, the list, the box,
// dialogs that answer from a script, and a record of what was shown.
class FakeWindow : public BatchEditorWindow {
 public:
  // One record per dialog shown; startName is the name the editor offered before the answer
  // replaced it.
  struct DialogCall {
    bool save;
    std::string filter;
    std::string startName;
  };

  std::string text;
  // An index into text. SetText resets it to 0 and MoveCaretToEnd moves it to text.size(), so
  // tests can check where the editor left it.
  std::size_t caret = 0;
  std::vector<std::string> commands;
  // -1 means no selection; any other value indexes commands through at().
  int selected = -1;
  bool autoEnter = true;
  // Each showing takes the next answer: a path, or nothing for Cancel.
  std::deque<std::optional<std::string>> dialogAnswers;
  std::vector<DialogCall> dialogCalls;
  std::vector<std::string> messages;
  // Both kinds go into one list, so the start-up test can check that the message came before the
  // first entry.
  std::vector<std::string> events;  // messages and list entries, in order
  // One entry per SetBusy call; a read gives true, then false.
  std::vector<bool> busyChanges;
  bool ended = false;

  std::string Text() override { return text; }
  void SetText(std::string_view value) override {
    text = value;
    // Setting the text moves the caret to the start, so a test can tell whether the editor moved
    // it afterwards.
    caret = 0;
  }
  void MoveCaretToEnd() override { caret = text.size(); }
  void AddCommand(std::string_view entry) override {
    commands.emplace_back(entry);
    events.push_back("add " + std::string(entry));
  }
  std::optional<std::string> SelectedCommand() override {
    if (selected < 0) return std::nullopt;
    return commands.at(static_cast<std::size_t>(selected));
  }
  bool AutoEnter() override { return autoEnter; }
  bool ShowOpenDialog(const std::string& filter, std::string& fileName) override {
    return Dialog(false, filter, fileName);
  }
  bool ShowSaveDialog(const std::string& filter, std::string& fileName) override {
    return Dialog(true, filter, fileName);
  }
  void ShowMessage(const std::string& message) override {
    messages.push_back(message);
    events.push_back("message " + message);
  }
  void SetBusy(bool busy) override { busyChanges.push_back(busy); }
  void End() override { ended = true; }

  // Selects the last matching entry; an unknown entry keeps the previous selection.
  void Choose(const std::string& entry) {
    for (std::size_t i = 0; i < commands.size(); ++i) {
      if (commands[i] == entry) selected = static_cast<int>(i);
    }
  }

 private:
  // Records the call together with the name offered. An empty queue counts as a test failure and
  // as Cancel; a nullopt answer is used up and also means Cancel, leaving fileName as it was.
  bool Dialog(bool save, const std::string& filter, std::string& fileName) {
    dialogCalls.push_back({save, filter, fileName});
    if (dialogAnswers.empty()) ADD_FAILURE() << "a dialog was shown that the test did not expect";
    if (dialogAnswers.empty() || !dialogAnswers.front()) {
      if (!dialogAnswers.empty()) dialogAnswers.pop_front();
      return false;
    }
    fileName = *dialogAnswers.front();
    dialogAnswers.pop_front();
    return true;
  }
};

class BatchEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loading shows the start-up message, so messages and events are cleared afterwards; otherwise
    // tests that expect no message, or exactly one, would count it.
    editor.LoadBatchCommandList();
    window.messages.clear();
    window.events.clear();
  }
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  // Binary mode writes CR, LF and NUL bytes to the file unchanged; returns the path.
  std::string WriteBytes(const std::string& name, const std::string& bytes) const {
    const std::string path = PathOf(name);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // A binary read keeps every byte, so CR LF pairs are compared exactly; a missing file reads as
  // empty.
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The answer is queued before the call, because the editor shows the dialog during the call.
  void Open(const std::string& path) {
    window.dialogAnswers.push_back(path);
    editor.OpenBatchFile();
  }
  void Save(const std::string& path) {
    window.dialogAnswers.push_back(path);
    editor.SaveBatchFile();
  }

  test_files::TempFolder temp_{"quorvet"};
  const fs::path folder_ = temp_.Path();
  FakeWindow window;
  // window is declared first, so it is built before editor receives it and destroyed after editor.
  BatchEditor editor{window};
};

// Uses its own window and editor instead of the fixture, because the fixture clears the events
// this test checks.
TEST(BatchEditorStartup, MessageComesFirstThenTheElevenCommandsInOrder) {
  FakeWindow window;
  BatchEditor editor(window);
  editor.LoadBatchCommandList();
  const std::vector<std::string> expected = {
      "message Any Command with parentheses in it does not need the parentheses, they are just "
      "there to signify a tip or information. Make sure you remove parentheses so the batch file "
      "will work.",
      "add @echo off",
      "add del (file path here)",
      "add :(label name)",
      "add GOTO (label to go to)",
      "add Call (batch file path to call)",
      "add cls",
      "add echo (message)",
      "add exit",
      "add pause",
      "add rem (your comment)",
      "add copy (path of file) (where to copy)",
  };
  EXPECT_EQ(window.events, expected);
}

TEST_F(BatchEditorTest, ChosenCommandsGoToTheEndWhateverTheCaret) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t caret;
    std::vector<std::string> chosen;
    bool autoEnter;
    std::string expected;
  };
  // The caret position never matters: in the middle case the caret sits at 5, yet "pause\r\n" goes
  // after the last line and the caret ends at 25, the new length. Each case resets text, caret and
  // Auto-Enter.
  const Case cases[] = {
      {"Auto-Enter gives one line each", "", 0, {"@echo off", "cls"}, true,
       "@echo off\r\ncls\r\n"},
      {"without Auto-Enter they run together", "", 0, {"@echo off", "cls"}, false,
       "@echo offcls"},
      {"caret in the middle", "rem one\r\nrem two\r\n", 5, {"pause"}, true,
       "rem one\r\nrem two\r\npause\r\n"},
      {"caret at the start, no line end yet", "echo hi", 0, {"exit"}, false, "echo hiexit"},
      {"hint text stays as it is", "", 0, {"copy (path of file) (where to copy)"}, true,
       "copy (path of file) (where to copy)\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.text = c.text;
    window.caret = c.caret;
    window.autoEnter = c.autoEnter;
    for (const std::string& entry : c.chosen) {
      window.Choose(entry);
      editor.AppendBatchCommand();
    }
    EXPECT_EQ(window.text, c.expected);
    EXPECT_EQ(window.caret, c.expected.size()) << "the caret follows the appended command";
  }
}

TEST_F(BatchEditorTest, NothingIsAppendedWithoutASelection) {
  window.text = "echo x";
  // -1 makes SelectedCommand return nothing, so there is nothing to append.
  window.selected = -1;
  editor.AppendBatchCommand();
  EXPECT_EQ(window.text, "echo x");
}

TEST_F(BatchEditorTest, OpenThenSaveAddsOneEmptyLine) {
  struct Case {
    const char* name;
    std::string file;
    std::string text;   // what the text box shows after opening
    std::string saved;  // what saving it again writes
  };
  // Opening stores each line followed by CR LF. A lone CR ends a line, a lone LF stays inside a
  // line, and a last line without an end gets one. Saving then adds one more CR LF, so "echo a"
  // opens as "echo a\r\n" and saves as "echo a\r\n\r\n".
  const Case cases[] = {
      {"CR LF lines", "@echo off\r\ncls\r\n", "@echo off\r\ncls\r\n", "@echo off\r\ncls\r\n\r\n"},
      {"last line without an end", "echo a", "echo a\r\n", "echo a\r\n\r\n"},
      {"lone CR ends a line", "a\rb\r\n", "a\r\nb\r\n", "a\r\nb\r\n\r\n"},
      {"lone LF is ordinary", "a\nb\r\n", "a\nb\r\n", "a\nb\r\n\r\n"},
      {"empty lines kept", "\r\n\r\n", "\r\n\r\n", "\r\n\r\n\r\n"},
      {"empty file", "", "", "\r\n"},
  };
  // n gives each case its own input and output file, so no case reads another case's output.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = WriteBytes("in" + std::to_string(n) + ".bat", c.file);
    const std::string target = PathOf("out" + std::to_string(n++) + ".bat");
    // The old text must be fully replaced by the file's content.
    window.text = "old text";
    Open(source);
    EXPECT_EQ(window.text, c.text);
    Save(target);
    EXPECT_EQ(ReadBytes(target), c.saved);
    EXPECT_EQ(ReadBytes(source), c.file) << "opening leaves the file alone";
  }
  EXPECT_TRUE(window.messages.empty());
}

// The last chosen path is offered to the next dialog of either kind, and the first open offers an
// empty name. Open and save use different filter strings.
TEST_F(BatchEditorTest, DialogsUseTheirFiltersAndOfferTheLastChosenName) {
  const std::string first = WriteBytes("first.bat", "echo 1\r\n");
  Open(first);
  Save(PathOf("second.bat"));
  Open(first);
  ASSERT_EQ(window.dialogCalls.size(), 3u);
  EXPECT_FALSE(window.dialogCalls[0].save);
  EXPECT_EQ(window.dialogCalls[0].filter, "Corvane Scripts (*.bat)|*.bat");
  EXPECT_EQ(window.dialogCalls[0].startName, "");
  EXPECT_TRUE(window.dialogCalls[1].save);
  EXPECT_EQ(window.dialogCalls[1].filter, "Batch Files (*.bat)|*.bat");
  EXPECT_EQ(window.dialogCalls[1].startName, first);
  EXPECT_EQ(window.dialogCalls[2].startName, PathOf("second.bat"));
}

TEST_F(BatchEditorTest, EmptyTextSavesCrLfAloneAndReplacesTheFile) {
  // Saving replaces the file instead of appending to it, so a longer file shrinks to CR LF alone.
  const std::string path = WriteBytes("long.bat", "echo a long file that is replaced\r\n");
  window.text = "";
  Save(path);
  EXPECT_EQ(ReadBytes(path), "\r\n");
}

TEST_F(BatchEditorTest, CancelledDialogsReadAndWriteNothing) {
  const std::string path = PathOf("kept.bat");
  window.text = "echo first";
  Save(path);
  ASSERT_EQ(ReadBytes(path), "echo first\r\n");

  // The file is changed behind the editor's back, to show that a cancelled save writes nothing.
  WriteBytes("kept.bat", "changed on disk\r\n");
  window.text = "echo second";
  window.dialogAnswers.push_back(std::nullopt);
  editor.SaveBatchFile();
  EXPECT_EQ(ReadBytes(path), "changed on disk\r\n");

  window.dialogAnswers.push_back(std::nullopt);
  editor.OpenBatchFile();
  EXPECT_EQ(window.text, "echo second");
  // The busy pointer is set only around a real read, so a cancelled open leaves no busy changes.
  EXPECT_TRUE(window.busyChanges.empty()) << "no file was read";
  EXPECT_TRUE(window.messages.empty());
}

// A failure shows one message that names the file, and the window keeps its
// text; the program goes on.
TEST_F(BatchEditorTest, FailuresKeepTheTextAndNameTheFile) {
  // A folder with a batch file name makes both open and save fail on a path that exists.
  fs::create_directory(folder_ / "a folder.bat");
  struct Case {
    const char* name;
    bool save;
    std::string path;
    const char* what;
  };
  const Case cases[] = {
      {"open a missing file", false, PathOf("missing.bat"), "Could not open"},
      {"open a folder", false, PathOf("a folder.bat"), "Could not open"},
      {"save into a missing folder", true, PathOf("no such folder/x.bat"), "Could not save"},
      {"save over a folder", true, PathOf("a folder.bat"), "Could not save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.text = "echo keep me\r\n";
    window.caret = 3;
    window.messages.clear();
    window.busyChanges.clear();
    if (c.save) {
      Save(c.path);
    } else {
      Open(c.path);
    }
    EXPECT_EQ(window.text, "echo keep me\r\n");
    EXPECT_EQ(window.caret, 3u);
    EXPECT_FALSE(window.ended);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].find(c.what), std::string::npos) << window.messages[0];
    // The message must give the path in double quotes.
    EXPECT_NE(window.messages[0].find("\"" + c.path + "\""), std::string::npos)
        << window.messages[0];
    // Busy changes are checked only for opens, because only a read sets the busy pointer.
    if (!c.save) {
      EXPECT_EQ(window.busyChanges, (std::vector<bool>{true, false}))
          << "the pointer comes back after a failed read";
    }
  }
  // A failed save must not create the missing folder.
  EXPECT_FALSE(fs::exists(folder_ / "no such folder"));
}

TEST_F(BatchEditorTest, MissingFileMessageSaysWhy) {
  window.text = "x";
  Open(PathOf("missing.bat"));
  ASSERT_EQ(window.messages.size(), 1u);
  // The exact text, including the line break and the error code that follows it.
  EXPECT_EQ(window.messages[0],
            "Could not open the batch file \"" + PathOf("missing.bat") +
                "\".\r\nFile not found (error 53).");
}

TEST_F(BatchEditorTest, FileWithNulIsNotOpenedSoASaveCannotCutItShort) {
  // The length 10 keeps the NUL and the bytes after it; without it the string would stop at "echo
  // a".
  const std::string path = WriteBytes("binary.bat", std::string("echo a\0b\r\n", 10));
  window.text = "echo keep";
  Open(path);
  EXPECT_EQ(window.text, "echo keep");
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_NE(window.messages[0].find(path), std::string::npos);
  EXPECT_NE(window.messages[0].find("NUL"), std::string::npos);
}

TEST_F(BatchEditorTest, BusyPointerOnlyWhileAFileIsRead) {
  const std::string path = WriteBytes("busy.bat", "echo busy\r\n");
  window.text = "";
  // A save reads no file, so busyChanges stays empty.
  Save(PathOf("other.bat"));
  EXPECT_TRUE(window.busyChanges.empty());
  Open(path);
  EXPECT_EQ(window.busyChanges, (std::vector<bool>{true, false}));
}

TEST_F(BatchEditorTest, NewEmptiesAndExitEndsWithoutAskingOrSaving) {
  window.text = "echo unsaved\r\n";
  editor.NewBatchFile();
  EXPECT_EQ(window.text, "");

  window.text = "echo unsaved\r\n";
  // Ending shows no dialog and no message, even with unsaved text.
  editor.EndProgram();
  EXPECT_TRUE(window.ended);
  EXPECT_TRUE(window.dialogCalls.empty());
  EXPECT_TRUE(window.messages.empty());
}

TEST_F(BatchEditorTest, AboutNamesAPlaceholderAuthor) {
  editor.ShowAboutText();
  ASSERT_EQ(window.messages.size(), 1u);
  const std::string& about = window.messages[0];
  // rfind from position 0 checks that the text starts with this prefix.
  EXPECT_EQ(about.rfind("Quorvet was written By: ", 0), 0u) << about;
  const std::size_t dash = about.find(" - ");
  ASSERT_NE(dash, std::string::npos) << about;
  // The search starts at the dash, so the address must come after it.
  EXPECT_NE(about.find("@example.invalid", dash), std::string::npos) << about;
}

}  // namespace
}  // namespace corvane::quorvet
