// The startup-script chooser: drive, folder and file lists that fill the
// options window's path.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/win32/file_lists.h"
#include "platform/win32/window.h"

namespace corvane::win {

class Form1;

class Form6 : public Window {
 public:
  // Loads the window (not yet shown), the lists at the current folder.
  explicit Form6(Form1& console);
  ~Form6() override;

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
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnUnloaded() override;

  Form1& console_;
  std::unique_ptr<DriveList> drive1_;
  std::unique_ptr<FolderList> dir1_;
  std::unique_ptr<FileList> file1_;
  HWND command1_ = nullptr;
};

}  // namespace corvane::win
