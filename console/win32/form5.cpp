// The startup-script options window.
#include "console/win32/form5.h"

#include <exception>

#include "console/startup_script.h"
#include "console/win32/form1.h"
#include "platform/win32/handles.h"
#include "platform/win32/runtime_win.h"
#include "platform/win32/window_kit.h"

namespace corvane::win {

namespace {

// IDs run from 101 in the listed order: kText1 is 102, kCommand1 103, kCommand2 105 and kCheck1
// 106. Only the two buttons are acted on in HandleMessage.
enum ControlId { kLabel1 = 101, kText1, kCommand1, kLabel2, kCommand2, kCheck1 };

}  // namespace

Form5::Form5(Form1& console) : console_(console) {
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  // WS_EX_CONTROLPARENT lets the Tab navigation from UseDialogKeys walk into this window's child
  // controls.
  const DWORD exStyle = WS_EX_CONTROLPARENT;
  Create({.className = "CorvaneStartupOptions",
          .title = "Options",
          .style = style,
          .exStyle = exStyle,
          .parent = console_.Handle(),
          .clientTwips = {4200, 1455},
          .place = WindowSpec::Place::ScreenCentre});

  const DWORD child = WS_CHILD | WS_VISIBLE;
  // Positions and sizes are in twips. Text1 starts disabled and LoadStartupScriptPath enables it.
  // Check1's top at 1920 lies past the 1455-twip client height.
  MakeControls(Handle(),
               {
                   {&label1_, "STATIC", "Start up Script:", child | SS_LEFT, 0, 120, 120, 1335, 255, kLabel1},
                   {&text1_, "EDIT", "", child | WS_TABSTOP | WS_DISABLED | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                    120, 480, 3375, 285, kText1},
                   {&command1_, "BUTTON", "...", child | WS_TABSTOP | BS_PUSHBUTTON, 0, 3600, 480, 495, 255,
                    kCommand1},
                   {&label2_, "STATIC", "This feature is somewhat buggy.", child | SS_LEFT, 0, 120, 840, 3375,
                    135, kLabel2, ProgramFonts().smallFonts6},
                   {&command2_, "BUTTON", "OK", child | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 1080, 4215, 375,
                    kCommand2},
                   // Below the client area as the window was drawn: never seen.
                   {&check1_, "BUTTON", "Run Corvane when Windows starts?", child | WS_TABSTOP | BS_AUTOCHECKBOX,
                    0, 120, 1920, 3855, 255, kCheck1},
               });
  UseDialogKeys();
  // Loading runs here, so the path is already in Text1 before the first Show.
  LoadStartupScriptPath();
}

Form5::~Form5() { Unload(); }

void Form5::Show() { BringToFront(); }

void Form5::SetScriptPath(const std::string& path) {
  // After Unload the handle is null and the path is dropped.
  if (text1_ != nullptr) SetWindowTextA(text1_, path.c_str());
}

void Form5::LoadStartupScriptPath() {
  std::string path;
  try {
    // A file that is missing or cannot be read throws, and path stays empty.
    path = ReadStartupScriptPath(StartupScriptPointer(console_.console().ProgramFolder()));
  } catch (const std::exception&) {
    // No file yet, or one that cannot be read: no path to show.
  }
  // Whatever the read gave, Text1 is filled, then enabled, and the console's busy pointer is
  // turned off.
  SetWindowTextA(text1_, path.c_str());
  EnableWindow(text1_, TRUE);
  console_.SetBusyPointer(false);
}

// The chooser later writes the picked file back here through SetScriptPath.
void Form5::BrowseStartupScript() { console_.ShowStartupScriptChooser(); }

void Form5::SaveStartupScriptPath() {
  const std::string file = StartupScriptPointer(console_.console().ProgramFolder());
  try {
    // Saves exactly what Text1 shows, even when it is empty.
    WriteStartupScriptPath(file, WindowText(text1_));
  } catch (const std::exception&) {
    // Hiding now would pass the lost path off as saved.
    ShowMessageBox(Handle(), "The startup script could not be saved to " + file + ".", "Corvane");
    return;
  }
  // The window hides only after a successful write. After a failure it stays open with the text
  // intact.
  ShowWindow(Handle(), SW_HIDE);
}

// Handles are cleared so the accessors return null after unloading.
void Form5::OnUnloaded() { label1_ = text1_ = command1_ = label2_ = command2_ = check1_ = nullptr; }

LRESULT Form5::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      // Only BN_CLICKED from the two push buttons is acted on. Check1 and every other notification
      // go to default handling.
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kCommand1) {
        BrowseStartupScript();
        return 0;
      }
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kCommand2) {
        SaveStartupScriptPath();
        return 0;
      }
      break;
    case WM_PAINT: {
      // Line1 across the window above "OK" (Line2 lies below the client area).
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(Handle(), &paint);
      // Draws from x 0 to x 4200 twips (the client width) at y 1080, the top of the OK button,
      // with the DC's default pen.
      MoveToEx(dc, 0, Px(1080), nullptr);
      LineTo(dc, Px(4200), Px(1080));
      EndPaint(Handle(), &paint);
      return 0;
    }
    case WM_CLOSE:
      // Closing saves nothing: the typed path is lost unless OK was pressed.
      Unload();
      return 0;
    default:
      break;
  }
  return DefaultHandling(msg, wParam, lParam);
}

}  // namespace corvane::win
