// The about box: name, version, team and credits, at the screen's left edge.
#pragma once

#include <windows.h>

namespace corvane::win {

class Form1;

class Form2 {
 public:
  // Loads the window (not yet shown).
  explicit Form2(Form1& console);
  ~Form2();
  Form2(const Form2&) = delete;
  Form2& operator=(const Form2&) = delete;

  // Null once the window has been closed.
  HWND Handle() const { return hwnd_; }
  HWND Label(int n) const { return labels_[n - 1]; }  // Label1 .. Label5

  void Show();
  void BringToFront();
  // The window's Load.
  void PlaceAboutBox();

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Unload();

  HWND hwnd_ = nullptr;
  HWND labels_[5] = {};
  HFONT font_ = nullptr;
  HFONT titleFont_ = nullptr;
};

}  // namespace corvane::win
