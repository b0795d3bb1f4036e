/*
 * Turns a picture file's bytes into a bitmap by copying them into movable global memory, wrapping
 * that memory in a stream and letting OleLoadPicture read it. Only a bitmap picture whose size
 * GetObjectA can read is kept. The object holds the IPicture reference, which owns the bitmap,
 * along with the handle and size read from it. Release drops all four together, and moves hand
 * them over, leaving the source empty.
 */
#include "platform/win32/picture_object.h"

#include <ole2.h>
#include <olectl.h>

#include <cstring>
#include <utility>

namespace corvane::win {

PictureObject PictureObject::FromBytes(const void* data, std::size_t size) {
  PictureObject result;
  if (data == nullptr || size == 0) return result;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (memory == nullptr) return result;
  void* target = GlobalLock(memory);
  if (target == nullptr) {
    GlobalFree(memory);
    return result;
  }
  std::memcpy(target, data, size);
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  // The stream frees the memory when it goes.
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    // No stream took the memory, so it is freed here.
    GlobalFree(memory);
    return result;
  }
  IPicture* picture = nullptr;
  const HRESULT loaded = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                        reinterpret_cast<void**>(&picture));
  // Only the picture is needed from here, loaded or not.
  stream->Release();
  if (FAILED(loaded) || picture == nullptr) return result;

  SHORT type = PICTYPE_UNINITIALIZED;
  OLE_HANDLE handle = 0;
  BITMAP measured{};
  // Icons and metafiles are refused; GetObjectA both checks that the handle is a bitmap and
  // supplies the width and height.
  if (FAILED(picture->get_Type(&type)) || type != PICTYPE_BITMAP || FAILED(picture->get_Handle(&handle)) ||
      GetObjectA(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), sizeof measured, &measured) == 0) {
    picture->Release();
    return result;
  }
  result.picture_ = picture;
  result.handle_ = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
  result.width_ = measured.bmWidth;
  result.height_ = measured.bmHeight;
  return result;
}

PictureObject PictureObject::FromResource(HMODULE module, int id) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_RCDATA));
  if (found == nullptr) return PictureObject();
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  // A resource that will not load gives null bytes, which FromBytes answers with an empty object.
  return FromBytes(bytes, SizeofResource(module, found));
}

PictureObject::~PictureObject() { Release(); }

PictureObject::PictureObject(PictureObject&& other) noexcept
    : picture_(std::exchange(other.picture_, nullptr)),
      handle_(std::exchange(other.handle_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

PictureObject& PictureObject::operator=(PictureObject&& other) noexcept {
  if (this != &other) {
    Release();
    picture_ = std::exchange(other.picture_, nullptr);
    handle_ = std::exchange(other.handle_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
  }
  return *this;
}

void PictureObject::Release() {
  if (picture_ != nullptr) picture_->Release();
  picture_ = nullptr;
  handle_ = nullptr;
  width_ = height_ = 0;
}

}  // namespace corvane::win
