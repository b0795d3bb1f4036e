// Quorvet, the batch file editor: what its handlers do with the text, the
// dialogs and the files. The window is reached through BatchEditorWindow, so
// this part is portable and carries no Windows header.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::quorvet {

// Message boxes carry the application title; the window its caption.
inline constexpr char kAppTitle[] = "quorvet";
inline constexpr char kCaption[] = "Quorvet";

inline constexpr char kStartupMessage[] =
    "Any Command with parentheses in it does not need the parentheses, they are just there to "
    "signify a tip or information. Make sure you remove parentheses so the batch file will work.";

inline constexpr char kComboText[] = "Select Batch Commands";
inline constexpr char kAutoEnterText[] = "Auto-Enter";

inline constexpr char kOpenFilter[] = "Corvane Scripts (*.bat)|*.bat";
inline constexpr char kSaveFilter[] = "Batch Files (*.bat)|*.bat";

// The batch commands of the list, in order; a part in parentheses is a hint
// that the user replaces.
inline constexpr std::array<std::string_view, 11> kBatchCommands = {
    "@echo off",
    "del (file path here)",
    ":(label name)",
    "GOTO (label to go to)",
    "Call (batch file path to call)",
    "cls",
    "echo (message)",
    "exit",
    "pause",
    "rem (your comment)",
    "copy (path of file) (where to copy)",
};

// "Quorvet was written By: " with the author and the address.
std::string AboutText();

// The text after a command was appended: at the very end, followed by CR LF
// when Auto-Enter is ticked.
std::string AppendEntry(std::string_view text, std::string_view entry, bool autoEnter);

// What a save writes for a text: the text and CR LF.
std::string BatchFileContent(std::string_view text);

// Writes a batch file (an existing one is replaced). Throws RuntimeError.
void WriteBatchFile(const std::string& path, std::string_view text);

// The text an opened batch file gives: each of its lines followed by CR LF.
// Throws RuntimeError (53 when the file is missing).
std::string ReadBatchFile(const std::string& path);

// The window as the handlers see it.
class BatchEditorWindow {
 public:
  virtual ~BatchEditorWindow() = default;

  // Text1. Setting the text puts the caret at its start, as the text box does.
  virtual std::string Text() = 0;
  virtual void SetText(std::string_view text) = 0;
  virtual void MoveCaretToEnd() = 0;

  // Combo1: adds an entry; the entry at the selected index, if any.
  virtual void AddCommand(std::string_view entry) = 0;
  virtual std::optional<std::string> SelectedCommand() = 0;

  // Check1.
  virtual bool AutoEnter() = 0;

  // CommonDialog1: shows the dialog with the filter and the file name it
  // starts with. True with fileName set to the chosen path; false when
  // cancelled. May throw RuntimeError when the dialog cannot be shown.
  virtual bool ShowOpenDialog(const std::string& filter, std::string& fileName) = 0;
  virtual bool ShowSaveDialog(const std::string& filter, std::string& fileName) = 0;

  // A modal message box with OK alone and the application title.
  virtual void ShowMessage(const std::string& text) = 0;

  // The hourglass pointer over the window while a file is read.
  virtual void SetBusy(bool busy) = 0;

  // Ends the program at once.
  virtual void End() = 0;
};

// The handlers of Form1.
class BatchEditor {
 public:
  explicit BatchEditor(BatchEditorWindow& window) : window_(window) {}

  // While the window loads, before it is shown.
  void LoadBatchCommandList();
  // Combo1 Click.
  void AppendBatchCommand();
  // The menu items.
  void NewBatchFile();
  void OpenBatchFile();
  void SaveBatchFile();
  void EndProgram();
  void ShowAboutText();

 private:
  BatchEditorWindow& window_;
  // The dialog keeps the last chosen name for its next showing.
  std::string dialogFileName_;
};

}  // namespace corvane::quorvet
