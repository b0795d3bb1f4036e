/*
 * Implements the editor's window-independent handlers, which reach the window only through
 * BatchEditorWindow, while the free functions build the text that goes into or out of the text
 * box. Open and save share dialogFileName_, so a name confirmed in either dialog is offered by the
 * next one. Any RuntimeError or std::exception from a file read or write becomes a message box and
 * leaves the text box as it was. LoadBatchCommandList is meant to run once, while the window
 * loads.
 */
#include "batcheditor/batch_editor.h"

#include <exception>
#include <vector>

#include "platform/runtime_error.h"
#include "platform/textfile.h"

namespace corvane::quorvet {

namespace {

constexpr char kAuthor[] = "the Corvane team";
constexpr char kAddress[] = "quorvet@example.invalid";
constexpr char kNewLine[] = "\r\n";

// A failed file operation leaves the window as it was and says what failed,
// on which file and why.
std::string FailureText(std::string_view what, const std::string& path, std::string_view why) {
  // For example, FailureText("save", "a.bat", "R") gives: Could not save the batch file "a.bat".
  // then CR LF, then R.
  std::string text = "Could not ";
  text += what;
  text += " the batch file \"";
  text += path;
  text += "\".\r\n";
  text += why;
  return text;
}

std::string Reason(const RuntimeError& error) {
  // A description "D" with number 53 gives "D (error 53).".
  return error.Description() + " (error " + std::to_string(error.Number()) + ").";
}

// Puts the hourglass up for as long as it lives, even when the read fails.
class BusyPointer {
 public:
  // SetBusy(true) here and SetBusy(false) in the destructor pair up on every way out of the scope,
  // a throw included.
  explicit BusyPointer(BatchEditorWindow& window) : window_(window) { window_.SetBusy(true); }
  ~BusyPointer() { window_.SetBusy(false); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  BatchEditorWindow& window_;
};

}  // namespace

std::string AboutText() {
  return std::string("Quorvet was written By: ") + kAuthor + " - " + kAddress;
}

std::string AppendEntry(std::string_view text, std::string_view entry, bool autoEnter) {
  std::string result;
  // The two extra bytes are for the CR LF that autoEnter may add. For example, "cls\r\n", "pause"
  // and true give "cls\r\npause\r\n". With false, no break is added, so the next entry continues
  // the same line.
  result.reserve(text.size() + entry.size() + 2);
  result += text;
  result += entry;
  if (autoEnter) result += kNewLine;
  return result;
}

std::string BatchFileContent(std::string_view text) {
  std::string content(text);
  content += kNewLine;
  return content;
}

void WriteBatchFile(const std::string& path, std::string_view text) {
  TextFileWriter file(path);
  file.WriteLine(text);
  file.Close();
}

std::string ReadBatchFile(const std::string& path) {
  // Each line read gets CR LF, the last one too, so zero lines give an empty text.
  const std::vector<std::string> lines = ReadAllLines(path);
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += kNewLine;
  }
  return text;
}

void BatchEditor::LoadBatchCommandList() {
  window_.ShowMessage(kStartupMessage);
  for (std::string_view entry : kBatchCommands) window_.AddCommand(entry);
}

void BatchEditor::AppendBatchCommand() {
  // Without a selection the text stays as it is. The caret is moved after SetText because SetText
  // leaves it at the start.
  const std::optional<std::string> entry = window_.SelectedCommand();
  if (!entry) return;
  window_.SetText(AppendEntry(window_.Text(), *entry, window_.AutoEnter()));
  window_.MoveCaretToEnd();
}

void BatchEditor::NewBatchFile() { window_.SetText(""); }

void BatchEditor::OpenBatchFile() {
  std::string path = dialogFileName_;
  try {
    if (!window_.ShowOpenDialog(kOpenFilter, path)) return;
  } catch (const RuntimeError& error) {
    window_.ShowMessage("The open dialog could not be shown.\r\n" + Reason(error));
    return;
  }
  // The name is kept only after a confirmed choice, and is kept even when it is empty. An empty
  // path then ends the handler without touching any file.
  dialogFileName_ = path;
  if (path.empty()) return;

  std::string text;
  try {
    // The busy scope closes before any message box, so the hourglass is gone while the error is
    // shown.
    BusyPointer busy(window_);
    text = ReadBatchFile(path);
  } catch (const RuntimeError& error) {
    // RuntimeError is caught first so that its number reaches the message; other exceptions give
    // only what().
    window_.ShowMessage(FailureText("open", path, Reason(error)));
    return;
  } catch (const std::exception& error) {
    window_.ShowMessage(FailureText("open", path, error.what()));
    return;
  }
  // The text box ends its text at a NUL: showing the rest would be
  // impossible, and a later save would cut the file short.
  if (text.find('\0') != std::string::npos) {
    window_.ShowMessage(FailureText(
        "open", path, "It holds a NUL character, which the text box cannot show."));
    return;
  }
  // The text is replaced only after the read and the NUL check both succeed, so a failed open
  // keeps the old text.
  window_.SetText(text);
}

void BatchEditor::SaveBatchFile() {
  std::string path = dialogFileName_;
  try {
    if (!window_.ShowSaveDialog(kSaveFilter, path)) return;
  } catch (const RuntimeError& error) {
    window_.ShowMessage("The save dialog could not be shown.\r\n" + Reason(error));
    return;
  }
  dialogFileName_ = path;
  if (path.empty()) return;

  try {
    // The text is saved as the box holds it now. On failure, dialogFileName_ already holds the new
    // name.
    WriteBatchFile(path, window_.Text());
  } catch (const RuntimeError& error) {
    window_.ShowMessage(FailureText("save", path, Reason(error)));
  } catch (const std::exception& error) {
    window_.ShowMessage(FailureText("save", path, error.what()));
  }
}

void BatchEditor::EndProgram() { window_.End(); }

void BatchEditor::ShowAboutText() { window_.ShowMessage(AboutText()); }

}  // namespace corvane::quorvet
