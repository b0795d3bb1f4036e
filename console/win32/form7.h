// The configuration window: shows the four settings, saves them to
// config.cfg and applies part of them at once.
#pragma once

#include <windows.h>

#include <string>

namespace corvane::win {

class Form1;

class Form7 {
 public:
  explicit Form7(Form1& console);
  ~Form7();
  Form7(const Form7&) = delete;
  Form7& operator=(const Form7&) = delete;

  // Null once the window has been unloaded.
  HWND Handle() const { return hwnd_; }
  HWND Check(int n) const;  // Check1 .. Check4
  HWND Slider1() const { return slider1_; }
  HWND Command1() const { return command1_; }

  void Show();
  void BringToFront();

  // The window's Load: the file into the console's ConfigLines and controls.
  void LoadSettingsDialog();
  // Click of "Save and Apply Settings".
  void SaveAndApplySettings();
  // Applied to the console window, as the console's own routine.
  bool TranslucentForm(HWND frm, BYTE level);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void Unload();
  int CheckValue(int n) const;
  void SetCheckValue(int n, int value);

  Form1& console_;
  HWND hwnd_ = nullptr;
  HWND checks_[4] = {};
  HWND label1_ = nullptr;
  HWND slider1_ = nullptr;
  HWND command1_ = nullptr;
  HWND text3_ = nullptr;
  HFONT font_ = nullptr;
};

}  // namespace corvane::win
