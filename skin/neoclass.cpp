// The skin engine's off-screen surfaces and its table of GDI handles.
#include "skin/neoclass.h"

#include <algorithm>
#include <cstddef>
#include <utility>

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
  return win::CreatePixelBitmap(w, h, Display_DC());
}

// ------------------------------------------------------------------- surfaces

cNeoClass::Surface& cNeoClass::Surface::operator=(Surface&& other) noexcept {
  if (this != &other) {
    Reset();
    bitmap = std::move(other.bitmap);
    dc = std::move(other.dc);
    selection = std::move(other.selection);
    w = std::exchange(other.w, 0);
    h = std::exchange(other.h, 0);
  }
  return *this;
}

void cNeoClass::Surface::Hold(win::OwnedDC memory, HBITMAP made, int width, int height) {
  Reset();
  dc = std::move(memory);
  bitmap.Reset(made);
  if (dc && bitmap) selection = win::SelectedObject(dc.Get(), bitmap.Get());
  if (!selection.Selected()) {
    bitmap.Reset();  // no DC holds it: no one would draw in it
    return;
  }
  w = width;
  h = height;
}

void cNeoClass::Surface::Reset() {
  // The bitmap is still selected until its selection ends, and a selected
  // bitmap cannot be deleted.
  selection = win::SelectedObject();
  dc.Reset();
  bitmap.Reset();
  w = 0;
  h = 0;
}

cNeoClass::Surface cNeoClass::Display_Surface(int w, int h) {
  Surface surface;
  win::OwnedDC memory = win::OwnedDC::CompatibleWith(Display_DC());
  surface.Hold(std::move(memory), Display_Bitmap(w, h), w, h);
  return surface;
}

void cNeoClass::Init_Surfaces() {
  m_Surfaces.clear();
  m_Surfaces.emplace_back();
}

int cNeoClass::Add_Surface() {
  m_Surfaces.emplace_back();
  return static_cast<int>(m_Surfaces.size()) - 1;
}

void cNeoClass::CheckSurface(int i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= m_Surfaces.size()) {
    throw RuntimeError(kErrSubscriptOutOfRange, "Corvane", "Subscript out of range");
  }
}

HDC cNeoClass::Surface_DC(int i) const {
  CheckSurface(i);
  return m_Surfaces[i].dc.Get();
}

int cNeoClass::Surface_Width(int i, int w) {
  CheckSurface(i);
  if (w > m_Surfaces[i].w) Create_Surface(i, w, m_Surfaces[i].h);
  return m_Surfaces[i].w;
}

int cNeoClass::Surface_Height(int i, int h) {
  CheckSurface(i);
  if (h > m_Surfaces[i].h) Create_Surface(i, m_Surfaces[i].w, h);
  return m_Surfaces[i].h;
}

void cNeoClass::Create_Surface(int i, int w, int h) {
  Release_Surface(i);
  Surface& surface = m_Surfaces[i];
  surface = Display_Surface(w, h);
  Store_Handle(DCKey(i), surface.dc.Get(), kKindDC);
  Store_Handle(BitmapKey(i), surface.bitmap.Get(), kKindBitmap);
  if (!surface.selection.Selected()) Release_Surface(i);  // nothing half-made stays allocated
}

void cNeoClass::Release_Surface(int i) {
  CheckSurface(i);
  m_Surfaces[i].Reset();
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

  const win::OwnedDC memory = win::OwnedDC::CompatibleWith(Display_DC());
  const win::SelectedObject held(memory.Get(), picture.handle);  // the picture stays its owner's
  BitBlt(m_Surfaces[i].dc.Get(), 0, 0, bw, bh, memory.Get(), 0, 0, SRCCOPY);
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
  // A handle stored under a key by anyone but the surfaces and the button
  // font has no owner besides the table, which deletes it here, once.
  if (m_HandleKeys) {
    std::vector<HGDIOBJ> owned{m_CommandFont.Get()};
    for (const Surface& surface : m_Surfaces) {
      owned.push_back(surface.dc.Get());
      owned.push_back(surface.bitmap.Get());
    }
    for (const auto& row : m_Handles) {
      for (int kind = kKindDC; kind <= kKindBitmap; ++kind) {
        HGDIOBJ handle = row[kind];
        if (handle == nullptr || std::find(owned.begin(), owned.end(), handle) != owned.end()) continue;
        owned.push_back(handle);
        if (kind == kKindDC) {
          const win::OwnedDC going(static_cast<HDC>(handle));
        } else {
          const win::GdiObject<HGDIOBJ> going(handle);
        }
      }
    }
  }
  // What the table names goes with its owners: the surfaces (each DC gets
  // its first bitmap back, then DC and bitmap go) and the button font.
  for (Surface& surface : m_Surfaces) surface.Reset();
  m_CommandFont.Reset();
  if (!m_HandleKeys) return;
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
}

}  // namespace corvane::skin
