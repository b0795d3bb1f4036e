// The about box: name, version, team and credits, at the screen's left edge.
#pragma once

#include <windows.h>

#include "platform/win32/window.h"

namespace corvane::win {

class Form1;

class Form2 : public Window {
 public:
  // Loads the window (not yet shown).
  explicit Form2(Form1& console);
  ~Form2() override;

  HWND Label(int n) const { return labels_[n - 1]; }  // Label1 .. Label5

  void Show();
  // The window's Load.
  void PlaceAboutBox();

 private:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnUnloaded() override;

  HWND labels_[5] = {};
};

}  // namespace corvane::win
