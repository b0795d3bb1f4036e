// A picture object made from the bytes of a picture file (BMP, GIF or JPEG),
// as the toolkit made one from the bytes it stored with a form. The object
// owns its bitmap; copies of the handle are good while it lives.
#pragma once

#include <windows.h>

#include <cstddef>

struct IPicture;

namespace corvane::win {

class PictureObject {
 public:
  PictureObject() = default;
  // An empty object when the bytes are no picture.
  static PictureObject FromBytes(const void* data, std::size_t size);
  // From a resource of type RCDATA; empty when it is missing.
  static PictureObject FromResource(HMODULE module, int id);

  ~PictureObject();
  PictureObject(PictureObject&& other) noexcept;
  PictureObject& operator=(PictureObject&& other) noexcept;
  PictureObject(const PictureObject&) = delete;
  PictureObject& operator=(const PictureObject&) = delete;

  explicit operator bool() const { return handle_ != nullptr; }
  HBITMAP Handle() const { return handle_; }
  int Width() const { return width_; }    // pixels
  int Height() const { return height_; }  // pixels

 private:
  void Release();

  IPicture* picture_ = nullptr;
  HBITMAP handle_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace corvane::win
