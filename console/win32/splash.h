// The splash window shown while the console starts: no caption, centred, one
// picture; its own timer shows the console and closes it after 1100 ms.
#pragma once

#include <windows.h>

#include "platform/win32/handles.h"
#include "platform/win32/timer.h"
#include "platform/win32/window.h"

namespace corvane::win {

class Form1;

class Splash : public Window {
 public:
  explicit Splash(Form1& console);
  ~Splash() override;

  void Show();
  // The timer's tick: the console shows, the splash goes.
  void EndSplash();

  Timer Timer1{1100};

 private:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  Form1& console_;
  Bitmap picture_;
};

}  // namespace corvane::win
