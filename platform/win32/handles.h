// Handles that own themselves: GDI objects, icons, DCs and find handles in
// move-only owners, guards for a window's DC and for an object selected into
// a DC, one way to walk a folder, and the program's shared UI fonts. A handle
// has one owner; whoever holds the owner need not free anything by hand.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace corvane::win {

// A GDI object (font, brush, bitmap, pen, region) deleted with its owner.
template <class Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle handle) : handle_(handle) {}
  ~GdiObject() { Reset(); }
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // Takes another handle (or none), deleting the one held.
  void Reset(Handle handle = nullptr) {
    if (handle_ != nullptr) DeleteObject(handle_);
    handle_ = handle;
  }
  // Gives the handle up without deleting it.
  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  Handle handle_ = nullptr;
};

using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Bitmap = GdiObject<HBITMAP>;
using Pen = GdiObject<HPEN>;

// A 32-bit top-down bitmap of the program's own, made for the colours of a
// DC (the screen's for none); its pixels, 0x00RRGGBB row by row, through
// `pixels` when asked. Null for an empty size. The caller owns it.
inline HBITMAP CreatePixelBitmap(int width, int height, HDC dc = nullptr, std::uint32_t** pixels = nullptr) {
  if (pixels != nullptr) *pixels = nullptr;
  if (width <= 0 || height <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, as the display's rows run
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (pixels != nullptr && bitmap != nullptr) *pixels = static_cast<std::uint32_t*>(bits);
  return bitmap;
}

// An icon we made (not a shared one), destroyed with its owner.
class Icon {
 public:
  Icon() = default;
  explicit Icon(HICON icon) : icon_(icon) {}
  ~Icon() {
    if (icon_ != nullptr) DestroyIcon(icon_);
  }
  Icon(Icon&& other) noexcept : icon_(std::exchange(other.icon_, nullptr)) {}
  Icon& operator=(Icon&& other) noexcept {
    if (this != &other) {
      if (icon_ != nullptr) DestroyIcon(icon_);
      icon_ = std::exchange(other.icon_, nullptr);
    }
    return *this;
  }
  Icon(const Icon&) = delete;
  Icon& operator=(const Icon&) = delete;
  HICON Get() const { return icon_; }

 private:
  HICON icon_ = nullptr;
};

// A DC we made (a memory DC, a printer's), deleted with its owner. Whatever
// is selected into it when it goes is let go of, not deleted.
class OwnedDC {
 public:
  OwnedDC() = default;
  explicit OwnedDC(HDC owned) : dc_(owned) {}
  // A memory DC compatible with another DC (the screen's for none).
  static OwnedDC CompatibleWith(HDC dc) { return OwnedDC(CreateCompatibleDC(dc)); }
  ~OwnedDC() { Reset(); }
  OwnedDC(OwnedDC&& other) noexcept : dc_(std::exchange(other.dc_, nullptr)) {}
  OwnedDC& operator=(OwnedDC&& other) noexcept {
    if (this != &other) {
      Reset();
      dc_ = std::exchange(other.dc_, nullptr);
    }
    return *this;
  }
  OwnedDC(const OwnedDC&) = delete;
  OwnedDC& operator=(const OwnedDC&) = delete;

  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }
  void Reset() {
    if (dc_ != nullptr) DeleteDC(dc_);
    dc_ = nullptr;
  }

 private:
  HDC dc_ = nullptr;
};

// A window's DC (the screen's for no window), released at the end of the scope.
class WindowDC {
 public:
  explicit WindowDC(HWND window = nullptr) : window_(window), dc_(GetDC(window)) {}
  // The DC of the whole window, its frame included, for painting the frame.
  static WindowDC WithFrame(HWND window) { return WindowDC(window, GetWindowDC(window)); }
  ~WindowDC() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  WindowDC(HWND window, HDC dc) : window_(window), dc_(dc) {}
  HWND window_;
  HDC dc_;
};

// An object selected into a DC for as long as its owner holds it; what was
// selected before comes back at its end. An owner that moves takes the
// selection along, so a DC can hold a bitmap of its own for its whole life.
class SelectedObject {
 public:
  SelectedObject() = default;
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
  ~SelectedObject() { Restore(); }
  SelectedObject(SelectedObject&& other) noexcept
      : dc_(other.dc_), previous_(std::exchange(other.previous_, nullptr)) {}
  // Taking a selection made over the one held, in the same DC, keeps what
  // the DC held before both, for the end; any other held one is undone now.
  SelectedObject& operator=(SelectedObject&& other) noexcept {
    if (this == &other) return *this;
    if (Selected() && other.Selected() && other.dc_ == dc_) {
      other.previous_ = nullptr;
    } else {
      Restore();
      dc_ = other.dc_;
      previous_ = std::exchange(other.previous_, nullptr);
    }
    return *this;
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

  // Whether the object went in (a failed selection has nothing to undo).
  bool Selected() const { return previous_ != nullptr && previous_ != HGDI_ERROR; }

 private:
  void Restore() {
    if (Selected()) SelectObject(dc_, previous_);
    previous_ = nullptr;
  }
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// A search of FindFirstFile, closed with its owner.
class FindHandle {
 public:
  FindHandle() = default;
  explicit FindHandle(HANDLE handle) : handle_(handle) {}
  ~FindHandle() {
    if (*this) FindClose(handle_);
  }
  FindHandle(FindHandle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  FindHandle& operator=(FindHandle&& other) noexcept {
    if (this != &other) {
      if (*this) FindClose(handle_);
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;

  HANDLE Get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Calls the visitor for each entry a pattern finds ("C:\folder\*" or a single
// path), in the file system's order, "." and ".." left out, with its name as
// the file system holds it; the visitor returns false to stop. False when
// nothing matched, with GetLastError set. The basic information suffices (no
// short names), which is cheaper.
bool ForEachFolderEntryW(const std::wstring& pattern,
                         const std::function<bool(const WIN32_FIND_DATAW& entry)>& visit);

// The same for a pattern in the program's text, with each name as its text.
// An entry whose name the program could not name it by again (see
// ExactNarrowName) is left out: opened or deleted by a look-alike name, it
// would be another entry, perhaps in another folder.
bool ForEachFolderEntry(const std::string& pattern,
                        const std::function<bool(const WIN32_FIND_DATAA& entry)>& visit);

// The program's fonts: made once, shared by every window, freed at its end.
struct UiFonts {
  HFONT sansSerif825;     // "MS Sans Serif" 8.25: buttons, labels, most windows
  HFONT sansSerif975;     // 9.75: the console's input line and output box
  HFONT sansSerif135Bold; // the about box's title
  HFONT sansSerif18Bold;  // the console's larger layout
  HFONT smallFonts6;      // "Small Fonts" 6: the startup-options note
};
const UiFonts& ProgramFonts();

}  // namespace corvane::win
