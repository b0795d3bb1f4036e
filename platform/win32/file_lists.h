// Drive, folder and file lists for choosing a file by hand, as the
// program's small chooser windows use them. Each wraps one standard control;
// the parent window hands it the notifications of that control.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace corvane::win {

// A drop-down list of the computer's drives ("c:").
class DriveList {
 public:
  DriveList(HWND parent, int id, int left, int top, int width, int height);
  HWND Handle() const { return hwnd_; }

  // The drive shown, such as "c:".
  std::string Drive() const { return drive_; }
  // Shows the drive of a path without raising Change.
  void ShowDriveOf(const std::string& path);

  // Raised when the user picks another drive.
  std::function<void()> OnChange;
  // The control's notification codes (WM_COMMAND).
  void HandleNotify(int code);

 private:
  HWND hwnd_ = nullptr;
  std::string drive_;
};

// The folders above the current one and those in it; a double click opens one.
class FolderList {
 public:
  FolderList(HWND parent, int id, int left, int top, int width, int height);
  HWND Handle() const { return hwnd_; }

  // The current folder: "C:\" for a drive's root, else without a trailing
  // backslash.
  std::string Path() const { return path_; }
  // Makes a folder current (a drive such as "d:" means that drive's current
  // folder) and raises Change when it differs. False, with nothing changed,
  // when the folder cannot be read.
  bool SetPath(const std::string& path);
  // The full paths of the entries, in the order shown.
  const std::vector<std::string>& Entries() const { return entries_; }

  std::function<void()> OnChange;
  void HandleNotify(int code);

 private:
  void Fill();

  HWND hwnd_ = nullptr;
  std::string path_;
  std::vector<std::string> entries_;
};

// The normal files of one folder, sorted by name.
class FileList {
 public:
  FileList(HWND parent, int id, int left, int top, int width, int height);
  HWND Handle() const { return hwnd_; }

  std::string Path() const { return path_; }
  void SetPath(const std::string& path);
  // The chosen file's name, or an empty text.
  std::string FileName() const;

  // Raised when the user chooses a file (mouse or keys).
  std::function<void()> OnClick;
  void HandleNotify(int code);

 private:
  HWND hwnd_ = nullptr;
  std::string path_;
};

}  // namespace corvane::win
