// The Windows side of the run-time layer: what the console's routines need of
// files, folders, programs, message and input boxes and file dialogs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace corvane::win {

// The names of the normal files in a folder (no folders, no hidden or system
// files), without the folder, in the file system's order. A missing folder
// gives an empty list.
std::vector<std::string> ListNormalFiles(const std::string& folder);

// Deletes every file matching a pattern such as "C:\temp\*.tmp". Throws
// RuntimeError 53 when none matches; 75 when a matching file cannot be deleted
// (those that could be deleted stay deleted).
void DeleteFilesByPattern(const std::string& pattern);

bool FolderExists(const std::string& path);
bool FileExists(const std::string& path);

// The running program's folder, without a trailing backslash.
std::string ProgramFolder();

// Starts a command line with a window style (SW_SHOWNORMAL or
// SW_SHOWMINIMIZED, both with focus). Throws RuntimeError 53 when the program
// is not found.
void StartProgram(const std::string& commandLine, int showCommand);

// A modal message box. Returns the button pressed (IDOK, ...).
int ShowMessageBox(HWND owner, const std::string& text, const std::string& title,
                   UINT style = MB_OK);

// A modal input box of our own: a prompt, an edit line, OK and Cancel.
// Returns the typed text, or an empty text when cancelled or closed.
std::string InputBox(HWND owner, const std::string& prompt, const std::string& title,
                     const std::string& defaultText = std::string());

// The open and save file dialogs. Filter holds pairs of a description and a
// pattern, all joined by "|" ("Scripts (*.krs)|*.krs|All files|*.*").
class CommonDialog {
 public:
  std::string Filter;
  std::string FileName;
  std::string DialogTitle;
  int FilterIndex = 1;

  // True with FileName set to the chosen path; false when the user cancelled
  // (FileName then keeps its value).
  bool ShowOpen(HWND owner);
  bool ShowSave(HWND owner);

 private:
  bool Show(HWND owner, bool save);
};

}  // namespace corvane::win
