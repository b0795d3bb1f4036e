// What every window of ours needs to be made: its class and its font.
#pragma once

#include <windows.h>

namespace corvane::win {

// Registers a window class of this program once; later calls for the same
// name do nothing. The background is the button face.
void RegisterWindowClass(const char* name, WNDPROC proc, UINT style = 0, bool appIcon = false);

// "MS Sans Serif" at a size in points, as the program's windows use it.
HFONT CreateSansSerifFont(double points, bool bold = false);

}  // namespace corvane::win
