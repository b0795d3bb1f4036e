// The configuration window: shows the four settings, saves them to
// config.cfg and applies part of them at once.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/window.h"

namespace corvane::win {

class Form1;

class Form7 : public Window {
 public:
  explicit Form7(Form1& console);
  ~Form7() override;

  HWND Check(int n) const;  // Check1 .. Check4
  HWND Slider1() const { return slider1_; }
  HWND Command1() const { return command1_; }

  void Show();

  // The window's Load: the file into the console's ConfigLines and controls.
  void LoadSettingsDialog();
  // Click of "Save and Apply Settings".
  void SaveAndApplySettings();
  // Applied to the console window, as the console's own routine.
  bool TranslucentForm(HWND frm, BYTE level);

 private:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnUnloaded() override;
  int CheckValue(int n) const;
  void SetCheckValue(int n, int value);

  Form1& console_;
  HWND checks_[4] = {};
  HWND label1_ = nullptr;
  HWND slider1_ = nullptr;
  HWND command1_ = nullptr;
  HWND text3_ = nullptr;
};

}  // namespace corvane::win
