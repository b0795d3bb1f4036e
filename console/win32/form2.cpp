// The about box.
#include "console/win32/form2.h"

#include "console/help.h"
#include "console/win32/form1.h"
#include "platform/win32/handles.h"
#include "platform/win32/window_kit.h"

namespace corvane::win {

Form2::Form2(Form1& console) {
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  Create({.className = "CorvaneAboutBox",
          .title = "About Corvane",
          .style = style,
          .parent = console.Handle(),
          .clientTwips = {4725, 2055},
          .place = WindowSpec::Place::ScreenLeftEdge});
  KeepAboveOwner(Handle());

  const DWORD label = WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX;
  const HFONT title = ProgramFonts().sansSerif135Bold;
  // Each row is in twips and 4695 wide, with tops from 240 to 1800. Entries are stored by slot
  // rather than in creation order, so Label(3) returns the version line and Label(2) the author
  // line.
  MakeControls(Handle(), {
                             {&labels_[0], "STATIC", "Corvane", label, 0, 0, 240, 4695, 375, 101, title},
                             {&labels_[2], "STATIC", "Version 2.1", label, 0, 0, 720, 4695, 255, 103},
                             {&labels_[1], "STATIC", kAboutAuthorLine, label, 0, 0, 1080, 4695, 255, 102},
                             {&labels_[3], "STATIC", kAboutEmailLine, label, 0, 0, 1440, 4695, 255, 104},
                             {&labels_[4], "STATIC", kAboutArtistLine, label, 0, 0, 1800, 4695, 255, 105},
                         });
  PlaceAboutBox();
}

Form2::~Form2() { Unload(); }

void Form2::PlaceAboutBox() {
  RECT rect{};
  // Keeps the top that creation gave and moves the left edge to screen x 0. SWP_NOSIZE keeps the
  // size and SWP_NOACTIVATE leaves the focus where it was.
  GetWindowRect(Handle(), &rect);
  SetWindowPos(Handle(), nullptr, 0, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form2::Show() {
  // Once unloaded the handle is null and Show does nothing.
  if (Handle() == nullptr) return;
  ShowWindow(Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(Handle());
}

LRESULT Form2::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Closing unloads the window, and OnUnloaded then clears the label handles.
  if (msg == WM_CLOSE) {
    Unload();
    return 0;
  }
  return DefaultHandling(msg, wParam, lParam);
}

void Form2::OnUnloaded() {
  // After unloading, Label(n) returns null rather than a handle to a destroyed control.
  for (HWND& label : labels_) label = nullptr;
}

}  // namespace corvane::win
