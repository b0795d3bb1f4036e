// The splash window shown while the console starts: no caption, centred, one
// picture; its own timer shows the console and closes it after 1100 ms.
#pragma once

#include <windows.h>

#include "platform/win32/timer.h"

namespace corvane::win {

class Form1;

class Splash {
 public:
  explicit Splash(Form1& console);
  ~Splash();
  Splash(const Splash&) = delete;
  Splash& operator=(const Splash&) = delete;

  HWND Handle() const { return hwnd_; }
  void Show();
  // The timer's tick: the console shows, the splash goes.
  void EndSplash();

  Timer Timer1{1100};

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  Form1& console_;
  HWND hwnd_ = nullptr;
  HBITMAP picture_ = nullptr;
};

}  // namespace corvane::win
