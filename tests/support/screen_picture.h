// Saves part of the screen as a 24-bit BMP, for people to look at; reads an
// icon's picture and finds it on the screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/win32/handles.h"

namespace corvane::test_pictures {

inline void SaveScreenPicture(const RECT& area, const std::string& path) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  GdiFlush();
  const DWORD size = (((static_cast<DWORD>(width) * 3) + 3) & ~3u) * static_cast<DWORD>(height);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + size;
  if (FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
    if (bits != nullptr) std::fwrite(bits, 1, size, out);
    std::fclose(out);
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

// The pixels of a 32-bit top-down picture that the painter draws on a ground
// of one colour, row by row.
inline std::vector<COLORREF> PaintedPixels(int width, int height, COLORREF ground,
                                           const std::function<void(HDC)>& paint) {
  std::uint32_t* bits = nullptr;
  HBITMAP bitmap = win::CreatePixelBitmap(width, height, nullptr, &bits);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  HBRUSH brush = CreateSolidBrush(ground);
  const RECT all{0, 0, width, height};
  FillRect(memory, &all, brush);
  DeleteObject(brush);
  paint(memory);
  GdiFlush();
  std::vector<COLORREF> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  const std::uint32_t* source = bits;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const unsigned p = source[i];
    pixels[i] = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return pixels;
}

// An icon drawn at a size: the colour of each pixel it covers, nothing for
// the pixels it leaves uncovered (they show the ground).
struct IconPicture {
  int size = 0;
  std::vector<std::optional<COLORREF>> pixels;
  bool operator==(const IconPicture&) const = default;
};

// For test messages: the picture as rows of characters, '.' for an uncovered
// pixel and one letter for each colour, and then the colours.
inline void PrintTo(const IconPicture& picture, std::ostream* out) {
  std::vector<COLORREF> colours;
  *out << picture.size << " x " << picture.size << "\n";
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    char shown = '.';
    if (const auto& pixel = picture.pixels[i]) {
      size_t index = 0;
      while (index < colours.size() && colours[index] != *pixel) ++index;
      if (index == colours.size()) colours.push_back(*pixel);
      shown = static_cast<char>('A' + index % 26);
    }
    *out << shown;
    if ((i + 1) % static_cast<size_t>(picture.size) == 0) *out << "\n";
  }
  for (size_t i = 0; i < colours.size(); ++i) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%06lX", static_cast<unsigned long>(colours[i]));
    *out << static_cast<char>('A' + i % 26) << "=" << hex << " ";
  }
}

inline IconPicture DrawnIcon(HICON icon, int size) {
  const auto on = [&](COLORREF ground) {
    return PaintedPixels(size, size, ground,
                         [&](HDC dc) { DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL); });
  };
  const std::vector<COLORREF> black = on(RGB(0, 0, 0));
  const std::vector<COLORREF> white = on(RGB(255, 255, 255));
  IconPicture picture{size, {}};
  for (size_t i = 0; i < black.size(); ++i) {
    picture.pixels.push_back(black[i] == white[i] ? std::optional<COLORREF>(black[i]) : std::nullopt);
  }
  return picture;
}

// The width and height of an icon's own picture.
inline SIZE IconSize(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return SIZE{0, 0};
  BITMAP colour{};
  GetObjectA(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof colour, &colour);
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  // An icon without colours has its picture and its mask in one bitmap.
  return SIZE{colour.bmWidth, info.hbmColor != nullptr ? colour.bmHeight : colour.bmHeight / 2};
}

// Where in the area of the screen the icon shows, every pixel it covers as
// it draws it (the area's own coordinates).
inline std::optional<POINT> FindIconOnScreen(const IconPicture& icon, const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width < icon.size || height < icon.size) return std::nullopt;
  const std::vector<COLORREF> screen = PaintedPixels(width, height, RGB(0, 0, 0), [&](HDC dc) {
    HDC desktop = GetDC(nullptr);
    BitBlt(dc, 0, 0, width, height, desktop, area.left, area.top, SRCCOPY);
    ReleaseDC(nullptr, desktop);
  });
  for (int y = 0; y + icon.size <= height; ++y) {
    for (int x = 0; x + icon.size <= width; ++x) {
      bool shows = true;
      for (int i = 0; shows && i < icon.size * icon.size; ++i) {
        const auto& want = icon.pixels[static_cast<size_t>(i)];
        shows = !want || screen[static_cast<size_t>((y + i / icon.size) * width + x + i % icon.size)] == *want;
      }
      if (shows) return POINT{x, y};
    }
  }
  return std::nullopt;
}

}  // namespace corvane::test_pictures
