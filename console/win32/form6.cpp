// The startup-script chooser.
#include "console/win32/form6.h"

#include <string>

#include "console/win32/form1.h"
#include "console/win32/form5.h"
#include "platform/win32/handles.h"
#include "platform/win32/runtime_win.h"
#include "platform/win32/window_kit.h"

namespace corvane::win {

namespace {

enum ControlId { kDrive1 = 101, kDir1, kFile1, kCommand1 };

std::string CurrentFolder() {
  char folder[MAX_PATH] = {};
  const DWORD length = GetCurrentDirectoryA(MAX_PATH, folder);
  // A length of 0 means the call failed, and one of MAX_PATH or more is the buffer size that would
  // be needed. In both cases the folder becomes "C:\".
  return length == 0 || length >= MAX_PATH ? std::string("C:\\") : std::string(folder);
}

}  // namespace

Form6::Form6(Form1& console) : console_(console) {
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_CONTROLPARENT;
  Create({.className = "CorvaneStartupScriptChooser",
          .title = "Select Startup Script",
          .style = style,
          .exStyle = exStyle,
          .parent = console_.Handle(),
          .clientTwips = {4680, 3690},
          .place = WindowSpec::Place::ScreenCentre});

  // These lists take pixel sizes, so Px converts here, while MakeControls takes twips directly.
  drive1_ = std::make_unique<DriveList>(Handle(), kDrive1, 0, 0, Px(1935), Px(315));
  dir1_ = std::make_unique<FolderList>(Handle(), kDir1, 0, Px(360), Px(1935), Px(2790));
  file1_ = std::make_unique<FileList>(Handle(), kFile1, Px(1920), 0, Px(2775), Px(3210));
  MakeControls(Handle(), {{&command1_, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
                           0, 3240, 4695, 495, kCommand1}});
  for (HWND control : {drive1_->Handle(), dir1_->Handle(), file1_->Handle()}) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(ProgramFonts().sansSerif825), FALSE);
  }

  // All three start at the current folder; no Change is raised for that.
  const std::string folder = CurrentFolder();
  // Order matters: the file list takes dir1_->Path(), which is the folder as the folder list
  // resolved it. The handlers are set only afterwards, so these calls raise no Change.
  drive1_->ShowDriveOf(folder);
  dir1_->SetPath(folder);
  file1_->SetPath(dir1_->Path());
  drive1_->OnChange = [this] { SyncFolderListToDrive(); };
  dir1_->OnChange = [this] { SyncFileListToFolder(); };
  file1_->OnClick = [this] { PickStartupScriptFile(); };
  UseDialogKeys();
}

Form6::~Form6() { Unload(); }

void Form6::Show() { BringToFront(); }

void Form6::SyncFolderListToDrive() {
  // A true result means the folder list moved to the drive. Otherwise the drive list is put back
  // to the drive of the folder still shown.
  if (dir1_->SetPath(drive1_->Drive())) return;
  // A drive without a disc or gone from the network: say so, and stay where
  // the lists are.
  const std::string drive = drive1_->Drive();
  drive1_->ShowDriveOf(dir1_->Path());
  ShowMessageBox(Handle(), "Device unavailable: " + drive, "Corvane");
}

// Each folder change refills the file list from the folder list's resolved path.
void Form6::SyncFileListToFolder() { file1_->SetPath(dir1_->Path()); }

void Form6::PickStartupScriptFile() {
  // A drive's root already ends with a backslash, so a file there gets two.
  console_.LoadStartupOptions().SetScriptPath(file1_->Path() + "\\" + file1_->FileName());
}

void Form6::AcceptStartupScript() {
  // OK writes the current file again even if it was already clicked, then only hides the window,
  // so the lists keep their place for the next Show.
  PickStartupScriptFile();
  if (Handle() != nullptr) ShowWindow(Handle(), SW_HIDE);
}

void Form6::OnUnloaded() { command1_ = nullptr; }

LRESULT Form6::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND: {
      const int code = HIWORD(wParam);
      // Notifications are routed to each list by control ID, and the lists decide what raises
      // OnChange or OnClick. The null checks cover messages that arrive before a list exists.
      switch (LOWORD(wParam)) {
        case kDrive1:
          if (drive1_) drive1_->HandleNotify(code);
          return 0;
        case kDir1:
          if (dir1_) dir1_->HandleNotify(code);
          return 0;
        case kFile1:
          if (file1_) file1_->HandleNotify(code);
          return 0;
        case kCommand1:
          if (code == BN_CLICKED) AcceptStartupScript();
          return 0;
        default:
          break;
      }
      break;
    }
    case WM_CLOSE:
      // Closing unloads without writing a path.
      Unload();
      return 0;
    default:
      break;
  }
  return DefaultHandling(msg, wParam, lParam);
}

}  // namespace corvane::win
