// A picture as the program loads it: a bitmap handle and its size in pixels.
// The bitmap belongs to whoever loaded it; the skin engine only copies from it.
#pragma once

#include <windows.h>

#include <vector>

namespace corvane::skin {

struct Picture {
  HBITMAP handle = nullptr;
  int width = 0;
  int height = 0;
};

// A list of 16 x 16 icons; image number n (from 1) is icons[n - 1]. The icons
// belong to whoever loaded them.
struct ImageList {
  std::vector<HICON> icons;
};

}  // namespace corvane::skin
