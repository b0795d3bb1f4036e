// A picture as the program loads it: a bitmap handle and its size in pixels.
// The bitmap belongs to whoever loaded it; the skin engine only copies from it.
#pragma once

#include <windows.h>

namespace corvane::skin {

struct Picture {
  HBITMAP handle = nullptr;
  int width = 0;
  int height = 0;
};

}  // namespace corvane::skin
