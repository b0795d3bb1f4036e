// The skin engine's window table: the windows it skins, and their
// subclassing for the messages of their kind.
#include <algorithm>

#include "skin/handle_text.h"
#include "skin/neoclass.h"

namespace corvane::skin {

namespace {

// The type names the rows carry; Handle_Message and Get_MessageList compare Get_WinType against
// these exact strings, so a row whose type is neither gets no messages.
const char kFormType[] = "Form";
const char kButtonType[] = "CommandButton";

}  // namespace

void cNeoClass::Init_Windows() {
  // A table still subclassed from an attach to another window would leave
  // that window calling into clients that are about to go.
  Unsubclass_All();
  Free_CommandStrips();  // the strips live in the rows about to go
  // Count_Controls replaces the table and the index, so the old rows must be unsubclassed and
  // freed before it runs, and the new table must exist before Build_WindowTable fills it.
  Count_Controls();
  Reset_Subclassers();
  Build_WindowTable();
  Subclass_All();
}

// Sizes the new table as one row for the form plus one per control, and one spare: a form with 3
// controls gives n = 4 and 5 rows. The index starts empty; rows never filled keep a default
// WindowRow.
std::int32_t cNeoClass::Count_Controls() {
  const auto count = static_cast<std::int32_t>(m_Form ? m_Form->controls.size() : 0);
  const std::int32_t n = 1 + count;
  m_WindowTable.emplace(static_cast<std::size_t>(n) + 1);
  m_WindowIndex.emplace();
  return n;
}

// Leaves a single empty slot, so Subclasser_At answers null for every row until Add_Subclasser
// fills it.
void cNeoClass::Reset_Subclassers() {
  m_Subclassers.clear();
  m_Subclassers.resize(1);
}

void cNeoClass::Build_WindowTable() {
  if (!m_Form || !m_WindowTable || !m_WindowIndex) return;
  std::int32_t r = 0;
  // Gives each accepted window the next row number; a window past the table's size is dropped.
  // Without the form's row, the first button takes row 0.
  const auto fill = [&](WindowRow row) {
    if (static_cast<std::size_t>(r) >= m_WindowTable->size()) return;
    const std::string key = HandleText(row.handle);
    row.row = r;
    (*m_WindowTable)[r] = std::move(row);
    // A handle already in the index keeps its first row.
    if (std::none_of(m_WindowIndex->begin(), m_WindowIndex->end(),
                     [&](const auto& entry) { return entry.first == key; })) {
      m_WindowIndex->emplace_back(key, r);
    }
    ++r;
  };

  if (m_SkinForm) fill(WindowRow{kFormType, m_Form->name, std::int16_t{0}, m_Form->handle});
  for (const FormControl& control : m_Form->controls) {
    if (control.handle == nullptr) continue;  // no window of its own
    if (control.tag == "NO") continue;        // exactly these two capitals
    // Only command buttons are skinned, and only while m_SkinCommand is set; other controls get no
    // row.
    if (control.kind != ControlKind::CommandButton || !m_SkinCommand) continue;
    WindowRow row{kButtonType, control.name, std::nullopt, control.handle};
    if (control.index) row.index = static_cast<std::int16_t>(*control.index);
    fill(std::move(row));
  }
}

void cNeoClass::Subclass_All() {
  if (!m_WindowIndex) return;
  const auto filled = static_cast<std::int32_t>(m_WindowIndex->size());
  // Walks as many rows as the index has entries; a row with no handle gets no subclasser.
  for (std::int32_t row = 0; row < filled; ++row) {
    HWND h = Get_RowHwnd(row);
    if (h == nullptr) continue;
    Add_Subclasser(row);
    Subclass_Window(h);
  }
}

void cNeoClass::Add_Subclasser(std::int32_t row) {
  if (static_cast<std::size_t>(row) >= m_Subclassers.size()) m_Subclassers.resize(row + 1);
  Subclasser& slot = m_Subclassers[row];
  // The client is built on the engine, so the engine is made first.
  slot.engine = std::make_unique<MGSubclass>();
  slot.client = std::make_unique<WindowClient>(*this, *slot.engine);
}

std::vector<UINT> cNeoClass::Get_MessageList(HWND h) const {
  const std::string type = Get_WinType(h);
  if (type == kFormType) {
    std::vector<UINT> messages = {WM_NCCALCSIZE,   WM_NCPAINT,      WM_NCACTIVATE,  WM_NCMOUSEMOVE,
                                  WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK, WM_NCHITTEST,
                                  WM_SETCURSOR,    WM_INITMENU,     WM_INITMENUPOPUP, WM_STYLECHANGED,
                                  WM_SETTEXT,      WM_ACTIVATEAPP,  WM_SIZING,      WM_MOUSEMOVE};
    // WM_SIZE is added only for an MDI child; detaching asks for this list again, with the flag as
    // it is at that time.
    if (m_bMDIChild) messages.push_back(WM_SIZE);
    messages.insert(messages.end(), {WM_DESTROY, WM_EXITSIZEMOVE, WM_GETMINMAXINFO});
    return messages;
  }
  if (type == kButtonType) {
    return {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSELEAVE, WM_NCPAINT, WM_SETFOCUS, WM_KILLFOCUS};
  }
  return {};
}

void cNeoClass::Subclass_Window(HWND h) {
  const std::int32_t row = Get_WinRow(h);
  if (Subclasser_At(row) == nullptr) return;
  Subclasser& slot = m_Subclassers[row];
  for (UINT message : Get_MessageList(h)) slot.engine->Attach_Message(*slot.client, h, message);
}

void cNeoClass::Unsubclass_All() {
  if (!m_WindowIndex) return;
  const auto filled = static_cast<std::int32_t>(m_WindowIndex->size());
  for (std::int32_t row = 0; row < filled; ++row) {
    HWND h = Get_RowHwnd(row);
    if (h == nullptr) continue;
    // After a failed subclassing the rows behind it were never subclassed.
    if (Subclasser_At(row) == nullptr) break;
    Unsubclass_Window(h);
    Free_Subclasser(row);
  }
}

void cNeoClass::Unsubclass_Window(HWND h) {
  const std::int32_t row = Get_WinRow(h);
  MGSubclass* engine = Subclasser_At(row);
  if (engine == nullptr) return;
  for (UINT message : Get_MessageList(h)) engine->Detach_Message(*m_Subclassers[row].client, h, message);
}

void cNeoClass::Free_Subclasser(std::int32_t row) {
  if (row < 0 || static_cast<std::size_t>(row) >= m_Subclassers.size()) return;
  m_Subclassers[row].engine.reset();
  m_Subclassers[row].client.reset();
}

// -------------------------------------------------------------------- lookups

std::int32_t cNeoClass::Row_Of(HWND h) const {
  // Searches the handle's text in index order; an unknown handle, or no index, gives row 0, which
  // is the form's row or, with no form row, the first button's.
  if (!m_WindowIndex) return 0;
  const std::string key = HandleText(h);
  for (const auto& [text, row] : *m_WindowIndex) {
    if (text == key) return row;
  }
  return 0;
}

const cNeoClass::WindowRow& cNeoClass::Row_At(std::int32_t row) const {
  static const WindowRow kEmpty{};
  // An out-of-range row, or no table, reads as an empty row with no handle.
  if (!m_WindowTable || row < 0 || static_cast<std::size_t>(row) >= m_WindowTable->size()) return kEmpty;
  return (*m_WindowTable)[row];
}

MGSubclass* cNeoClass::Subclasser_At(std::int32_t row) const {
  // Null for a row out of range or one whose subclasser was freed.
  if (row < 0 || static_cast<std::size_t>(row) >= m_Subclassers.size()) return nullptr;
  return m_Subclassers[row].engine.get();
}

std::string cNeoClass::Get_WinType(HWND h) const { return Row_At(Row_Of(h)).type; }

std::string cNeoClass::Get_WinName(HWND h) const { return Row_At(Row_Of(h)).name; }

std::int32_t cNeoClass::Get_WinIndex(HWND h) const { return Row_At(Row_Of(h)).index.value_or(0); }

std::int32_t cNeoClass::Get_WinRow(HWND h) const { return Row_At(Row_Of(h)).row; }

HWND cNeoClass::Get_RowHwnd(std::int32_t row) const { return Row_At(row).handle; }

}  // namespace corvane::skin
