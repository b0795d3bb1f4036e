// The startup-script chooser: drive, folder and file lists that fill the
// options window's path.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/win32/file_lists.h"

namespace corvane::win {

class Form1;

class Form6 {
 public:
  // Loads the window (not yet shown), the lists at the current folder.
  explicit Form6(Form1& console);
  ~Form6();
  Form6(const Form6&) = delete;
  Form6& operator=(const Form6&) = delete;

  // Null once the window has been unloaded.
  HWND Handle() const { return hwnd_; }
  DriveList& Drive1() { return *drive1_; }
  FolderList& Dir1() { return *dir1_; }
  FileList& File1() { return *file1_; }
  HWND Command1() const { return command1_; }

  void Show();

  // Drive1 Change.
  void SyncFolderListToDrive();
  // Dir1 Change.
  void SyncFileListToFolder();
  // File1 Click.
  void PickStartupScriptFile();
  // "OK".
  void AcceptStartupScript();

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void Unload();

  Form1& console_;
  HWND hwnd_ = nullptr;
  std::unique_ptr<DriveList> drive1_;
  std::unique_ptr<FolderList> dir1_;
  std::unique_ptr<FileList> file1_;
  HWND command1_ = nullptr;
  HFONT font_ = nullptr;
};

}  // namespace corvane::win
