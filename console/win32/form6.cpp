#include "console/win32/form6.h"

#include <string>

#include "console/win32/form1.h"
#include "console/win32/form5.h"
#include "platform/win32/events.h"
#include "platform/win32/runtime_win.h"
#include "platform/win32/window_kit.h"
#include "platform/win32/error_barrier.h"

namespace corvane::win {

namespace {

constexpr char kClassName[] = "CorvaneStartupScriptChooser";
constexpr int kTwipsPerPixel = 15;
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

enum ControlId { kDrive1 = 101, kDir1, kFile1, kCommand1 };

std::string CurrentFolder() {
  char folder[MAX_PATH] = {};
  const DWORD length = GetCurrentDirectoryA(MAX_PATH, folder);
  return length == 0 || length >= MAX_PATH ? std::string("C:\\") : std::string(folder);
}

}  // namespace

Form6::Form6(Form1& console) : console_(console) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  RegisterWindowClass(kClassName, &Form6::WindowProc);
  font_ = CreateSansSerifFont(8.25);

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_CONTROLPARENT;
  RECT rect{0, 0, Px(4680), Px(3690)};
  AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  hwnd_ = CreateWindowExA(exStyle, kClassName, "Select Startup Script", style,
                          (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                          (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, console_.Handle(),
                          nullptr, instance, this);

  drive1_ = std::make_unique<DriveList>(hwnd_, kDrive1, 0, 0, Px(1935), Px(315));
  dir1_ = std::make_unique<FolderList>(hwnd_, kDir1, 0, Px(360), Px(1935), Px(2790));
  file1_ = std::make_unique<FileList>(hwnd_, kFile1, Px(1920), 0, Px(2775), Px(3210));
  command1_ = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
                              Px(3240), Px(4695), Px(495), hwnd_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCommand1)), instance, nullptr);
  for (HWND control : {drive1_->Handle(), dir1_->Handle(), file1_->Handle(), command1_}) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }

  // All three start at the current folder; no Change is raised for that.
  const std::string folder = CurrentFolder();
  drive1_->ShowDriveOf(folder);
  dir1_->SetPath(folder);
  file1_->SetPath(dir1_->Path());
  drive1_->OnChange = [this] { SyncFolderListToDrive(); };
  dir1_->OnChange = [this] { SyncFileListToFolder(); };
  file1_->OnClick = [this] { PickStartupScriptFile(); };
  RegisterDialogWindow(hwnd_);
}

Form6::~Form6() {
  Unload();
  if (font_ != nullptr) DeleteObject(font_);
}

void Form6::Show() {
  BringWindowForward(hwnd_);
}

void Form6::SyncFolderListToDrive() {
  if (dir1_->SetPath(drive1_->Drive())) return;
  // A drive without a disc or gone from the network: say so, and stay where
  // the lists are.
  const std::string drive = drive1_->Drive();
  drive1_->ShowDriveOf(dir1_->Path());
  ShowMessageBox(hwnd_, "Device unavailable: " + drive, "Corvane");
}

void Form6::SyncFileListToFolder() { file1_->SetPath(dir1_->Path()); }

void Form6::PickStartupScriptFile() {
  // A drive's root already ends with a backslash, so a file there gets two.
  console_.LoadStartupOptions().SetScriptPath(file1_->Path() + "\\" + file1_->FileName());
}

void Form6::AcceptStartupScript() {
  PickStartupScriptFile();
  if (hwnd_ != nullptr) ShowWindow(hwnd_, SW_HIDE);
}

void Form6::Unload() {
  UnloadWindow(hwnd_);
  command1_ = nullptr;
}

LRESULT CALLBACK Form6::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Form6* self = WindowOwner<Form6>(hwnd, msg, lParam);
  if (self == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  if (msg == WM_NCCREATE) self->hwnd_ = hwnd;
  return Guarded([&] { return self->HandleMessage(msg, wParam, lParam); }, LRESULT{0});
}

LRESULT Form6::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND: {
      const int code = HIWORD(wParam);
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
      Unload();
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

}  // namespace corvane::win
