// What every window of ours needs to be made: its class and its font.
#pragma once

#include <windows.h>

namespace corvane::win {

// Registers a window class of this program once; later calls for the same
// name do nothing. The background is the button face. The icon, when there
// is one, is an icon resource of the program file (MAKEINTRESOURCEA of its
// number) or else a stock icon of the system (IDI_APPLICATION), taken at
// both the large and the small icon size.
void RegisterWindowClass(const char* name, WNDPROC proc, UINT style = 0, const char* icon = nullptr);

// "MS Sans Serif" at a size in points, as the program's windows use it.
HFONT CreateSansSerifFont(double points, bool bold = false);

// Takes a window of ours down and forgets its handle: it leaves the message
// loop's list of dialog windows and its object before it goes, so that no
// message of its end reaches an object half taken apart.
void UnloadWindow(HWND& hwnd);

// Shows a window of ours again, restored, above the others and active.
void BringWindowForward(HWND hwnd);

// Keeps a window of ours above the window that owns it each time the focus
// goes into the owner, as Windows keeps a program's tool windows above it.
// Under Wine the owner taking the focus is raised alone and covers them.
void KeepAboveOwner(HWND hwnd);

// The object a window of ours belongs to. Windows are made with their object
// as the creation parameter; it is kept in the window's user data.
template <class Owner>
Owner* WindowOwner(HWND hwnd, UINT msg, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  return reinterpret_cast<Owner*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

}  // namespace corvane::win
