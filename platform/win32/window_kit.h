// What every window of ours needs: twips turned into pixels, its controls
// made from a table, a window's text, and a place in front of the others.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

namespace corvane::win {

// The windows' geometry is given in twips (1/1440 inch), 15 to a pixel on
// the screens the program was drawn for.
inline constexpr int kTwipsPerPixel = 15;
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

// One control of a window: its class, text and style, its place and size in
// twips, and its id. A combo box's height is that of its edit part: its
// dropped list comes on top.
struct ControlSpec {
  HWND* target;  // where its handle goes
  const char* cls;
  const char* text;
  DWORD style;
  DWORD exStyle;
  int left, top, width, height;
  int id;
  HFONT font = nullptr;  // the program's 8.25-point font when none is given
};

// Makes the controls in the order given, which is their tab order.
void MakeControls(HWND parent, std::initializer_list<ControlSpec> controls);

// The text of a window or control.
std::string WindowText(HWND hwnd);

// The messages another program (a screen reader, an automation tool) reads
// an edit control's text with: a control whose text waits to be written must
// be up to date before it answers them.
bool IsTextReadMessage(UINT msg);

// The text of the entry chosen in a combo box or list box's combo; false when
// none is chosen.
bool ChosenComboText(HWND combo, std::string& text);

// Keeps a window of ours above the window that owns it each time the focus
// goes into the owner, as Windows keeps a program's tool windows above it.
// Under Wine the owner taking the focus is raised alone and covers them.
void KeepAboveOwner(HWND hwnd);

}  // namespace corvane::win
