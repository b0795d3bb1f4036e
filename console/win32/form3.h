// The screen-capture window: a copy of the whole screen, shrunk into its
// picture.
#pragma once

#include <windows.h>

namespace corvane::win {

class Form1;

class Form3 {
 public:
  // Loads the window (not yet shown).
  explicit Form3(Form1& console);
  ~Form3();
  Form3(const Form3&) = delete;
  Form3& operator=(const Form3&) = delete;

  // Null once the window has been unloaded.
  HWND Handle() const { return hwnd_; }
  HWND Picture1() const { return picture1_; }

  void Show();

  // Picture1 as drawing surface: it keeps what is drawn on it. Sizes in pixels.
  void ClearPicture();
  HDC PictureDC() const { return memory_; }
  int ScaleWidth() const { return width_; }
  int ScaleHeight() const { return height_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PictureProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Unload();

  HWND hwnd_ = nullptr;
  HWND picture1_ = nullptr;
  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace corvane::win
