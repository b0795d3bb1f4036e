#include "skin/neoclass.h"

#include <algorithm>
#include <cstddef>

#include "platform/runtime_error.h"

namespace corvane::skin {

namespace {

constexpr long kErrSubscriptOutOfRange = 9;

bool SameKey(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

std::string DCKey(int i) { return "framedc" + std::to_string(i); }
std::string BitmapKey(int i) { return "framepic" + std::to_string(i); }

}  // namespace

HDC cNeoClass::Display_DC() {
  // Opening the display is slow (under Wine it asks the window server about
  // every monitor), and a DC only serves here as the model that memory DCs
  // and bitmaps are made compatible with: one is opened for the program's
  // life and never deleted.
  static const HDC display = CreateDCA("Display", nullptr, nullptr, nullptr);
  return display;
}

HBITMAP cNeoClass::Display_Bitmap(int w, int h) {
  // A bitmap the display makes costs, under Wine, a trip to the window
  // server to learn the display's depth, at its making and again at every
  // selection into a DC; a 32-bit bitmap of the program's own holds any
  // display's colours and costs neither. An empty size gets what the
  // display gives for one, its 1 x 1 placeholder.
  if (w <= 0 || h <= 0) return CreateCompatibleBitmap(Display_DC(), w, h);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top-down, as the display's rows run
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  return CreateDIBSection(Display_DC(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// ------------------------------------------------------------------- surfaces

void cNeoClass::Init_Surfaces() {
  m_SurfDC.assign(1, nullptr);
  m_SurfW.assign(1, 0);
  m_SurfH.assign(1, 0);
  m_SurfPrevBitmap.assign(1, nullptr);
}

int cNeoClass::Add_Surface() {
  m_SurfDC.push_back(nullptr);
  m_SurfW.push_back(0);
  m_SurfH.push_back(0);
  m_SurfPrevBitmap.push_back(nullptr);
  return static_cast<int>(m_SurfDC.size()) - 1;
}

void cNeoClass::CheckSurface(int i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= m_SurfDC.size()) {
    throw RuntimeError(kErrSubscriptOutOfRange, "Corvane", "Subscript out of range");
  }
}

HDC cNeoClass::Surface_DC(int i) const {
  CheckSurface(i);
  return m_SurfDC[i];
}

int cNeoClass::Surface_Width(int i, int w) {
  CheckSurface(i);
  if (w > m_SurfW[i]) Create_Surface(i, w, m_SurfH[i]);
  return m_SurfW[i];
}

int cNeoClass::Surface_Height(int i, int h) {
  CheckSurface(i);
  if (h > m_SurfH[i]) Create_Surface(i, m_SurfW[i], h);
  return m_SurfH[i];
}

void cNeoClass::Create_Surface(int i, int w, int h) {
  Release_Surface(i);
  HDC display = Display_DC();
  m_SurfDC[i] = CreateCompatibleDC(display);
  Store_Handle(DCKey(i), m_SurfDC[i], kKindDC);
  HBITMAP bitmap = Display_Bitmap(w, h);
  m_SurfPrevBitmap[i] = m_SurfDC[i] != nullptr ? SelectObject(m_SurfDC[i], bitmap) : nullptr;
  Store_Handle(BitmapKey(i), bitmap, kKindBitmap);
  if (m_SurfPrevBitmap[i] == nullptr) {
    Release_Surface(i);  // nothing half-made stays allocated
  } else {
    m_SurfW[i] = w;
    m_SurfH[i] = h;
  }
}

void cNeoClass::Release_Surface(int i) {
  CheckSurface(i);
  HGDIOBJ bitmap = Handle_Bitmap(BitmapKey(i));
  if (bitmap != nullptr) {
    if (m_SurfDC[i] != nullptr && m_SurfPrevBitmap[i] != nullptr) {
      SelectObject(m_SurfDC[i], m_SurfPrevBitmap[i]);
    }
    DeleteObject(bitmap);
  }
  m_SurfPrevBitmap[i] = nullptr;
  m_SurfW[i] = 0;
  m_SurfH[i] = 0;
  if (m_SurfDC[i] != nullptr) {
    DeleteDC(m_SurfDC[i]);
    m_SurfDC[i] = nullptr;
  }
  ClearHandle(DCKey(i), kKindDC);
  ClearHandle(BitmapKey(i), kKindBitmap);
}

void cNeoClass::Load_Surface(const Picture& picture, int i) {
  CheckSurface(i);
  BITMAP measured{};
  if (picture.handle == nullptr || GetObjectA(picture.handle, sizeof measured, &measured) == 0) {
    measured = BITMAP{};
  }
  const int bw = measured.bmWidth;
  const int bh = measured.bmHeight;
  Surface_Width(i, bw);
  Surface_Height(i, bh);

  HDC memory = CreateCompatibleDC(Display_DC());
  HGDIOBJ previous = memory != nullptr ? SelectObject(memory, picture.handle) : nullptr;
  BitBlt(m_SurfDC[i], 0, 0, bw, bh, memory, 0, 0, SRCCOPY);
  if (previous != nullptr) SelectObject(memory, previous);  // the picture stays its owner's
  if (memory != nullptr) DeleteDC(memory);
}

// --------------------------------------------------------------- handle table

void cNeoClass::Init_HandleTable() {
  m_Handles.assign(kHandleRows, {});
  m_HandleKeys.emplace();
  m_HandleKeys->push_back({"0", 0});
}

const cNeoClass::HandleKey* cNeoClass::FindHandleKey(const std::string& key) const {
  if (!m_HandleKeys) return nullptr;
  for (const HandleKey& entry : *m_HandleKeys) {
    if (SameKey(entry.key, key)) return &entry;
  }
  return nullptr;
}

void cNeoClass::Store_Handle(const std::string& key, HGDIOBJ handle, int kind) {
  if (!m_HandleKeys) return;
  int row = 0;
  if (const HandleKey* entry = FindHandleKey(key)) {
    // The placeholder's key names no row: storing under it records nothing
    // rather than overwriting the row of another key.
    if (entry->row == 0) return;
    row = entry->row;
  } else {
    row = static_cast<int>(m_HandleKeys->size()) + 1;
    m_HandleKeys->push_back({key, row});
  }
  if (kind < kKindDC || kind > kKindBitmap) return;
  if (row >= static_cast<int>(m_Handles.size())) return;  // beyond the table: indexed only
  m_Handles[row][kind] = handle;
}

HGDIOBJ cNeoClass::Handle_Bitmap(const std::string& key) const {
  const HandleKey* entry = FindHandleKey(key);
  if (entry == nullptr || entry->row == 0) return nullptr;
  if (entry->row >= static_cast<int>(m_Handles.size())) return nullptr;
  return m_Handles[entry->row][kKindBitmap];
}

void cNeoClass::ClearHandle(const std::string& key, int kind) {
  const HandleKey* entry = FindHandleKey(key);
  if (entry == nullptr || entry->row == 0) return;
  if (entry->row >= static_cast<int>(m_Handles.size())) return;
  m_Handles[entry->row][kind] = nullptr;
}

void cNeoClass::Release_All() {
  if (!m_HandleKeys) return;
  // Row order is first-store order, so each surface's DC goes before its bitmap.
  const int lastRow = std::min(static_cast<int>(m_HandleKeys->size()),
                               static_cast<int>(m_Handles.size()) - 1);
  for (int r = 1; r <= lastRow; ++r) {
    auto& row = m_Handles[r];
    if (row[kKindDC] != nullptr) DeleteDC(static_cast<HDC>(row[kKindDC]));
    if (row[kKindObject] != nullptr) DeleteObject(row[kKindObject]);
    if (row[kKindBitmap] != nullptr) DeleteObject(row[kKindBitmap]);
  }
  // The pictures, the image list and the form stay their owner's; the
  // engine only lets go of them.
  m_PicCaption.reset();
  m_PicBorders.reset();
  m_ICaption.reset();
  m_IBorders.reset();
  m_ICBoxMin.reset();
  m_ICBoxMax.reset();
  m_ICBoxRst.reset();
  m_ICBoxCls.reset();
  m_HandleKeys.reset();
  m_ICommand.reset();
  m_ImlRef.reset();
  m_Form.reset();
  m_Handles.clear();
  m_Handles.shrink_to_fit();
  // The surfaces' DCs and bitmaps are gone: forget them, so that no later
  // call selects into or deletes a handle that may since name another object.
  std::fill(m_SurfDC.begin(), m_SurfDC.end(), nullptr);
  std::fill(m_SurfW.begin(), m_SurfW.end(), 0);
  std::fill(m_SurfH.begin(), m_SurfH.end(), 0);
  std::fill(m_SurfPrevBitmap.begin(), m_SurfPrevBitmap.end(), nullptr);
}

}  // namespace corvane::skin
