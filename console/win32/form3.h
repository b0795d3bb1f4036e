// The screen-capture window: a copy of the whole screen, shrunk into its
// picture.
#pragma once

#include <windows.h>

#include "platform/win32/handles.h"
#include "platform/win32/window.h"

namespace corvane::win {

class Form1;

class Form3 : public Window {
 public:
  // Loads the window (not yet shown).
  explicit Form3(Form1& console);
  ~Form3() override;

  HWND Picture1() const { return picture1_.Handle(); }

  void Show();

  // Picture1 as drawing surface: it keeps what is drawn on it. Sizes in pixels.
  void ClearPicture();
  HDC PictureDC() const { return memory_.Get(); }
  int ScaleWidth() const { return width_; }
  int ScaleHeight() const { return height_; }

 private:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  ChildWindow picture1_;
  Bitmap bitmap_;
  OwnedDC memory_;  // holds the bitmap selected: it goes first
  int width_ = 0;
  int height_ = 0;
};

}  // namespace corvane::win
