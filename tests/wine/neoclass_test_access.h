// Reaches the skin engine's private members from the tests.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "skin/neoclass.h"

namespace corvane::skin {

// Holds the engine by reference and forwards each call or field read to it, so the engine must
// outlive this object, and every answer reflects the engine's state at the moment of the call
// rather than a snapshot.
struct cNeoClassTestAccess {
  explicit cNeoClassTestAccess(cNeoClass& engine) : e(engine) {}
  cNeoClass& e;

  // Surfaces and handle table.
  void Init_Surfaces() { e.Init_Surfaces(); }
  int Add_Surface() { return e.Add_Surface(); }
  HDC Surface_DC(int i) { return e.Surface_DC(i); }
  int Surface_Width(int i, int w) { return e.Surface_Width(i, w); }
  int Surface_Height(int i, int h) { return e.Surface_Height(i, h); }
  void Load_Surface(const Picture& picture, int i) { e.Load_Surface(picture, i); }
  void Release_Surface(int i) { e.Release_Surface(i); }
  void Init_HandleTable() { e.Init_HandleTable(); }
  void Store_Handle(const std::string& key, HGDIOBJ handle, int kind) { e.Store_Handle(key, handle, kind); }
  HGDIOBJ Handle_Bitmap(const std::string& key) { return e.Handle_Bitmap(key); }
  void Release_All() { e.Release_All(); }
  std::size_t SurfaceCount() const { return e.m_Surfaces.size(); }

  // Tells an absent key index apart from an empty one, which Keys alone cannot, since both give an
  // empty vector.
  bool HasKeyIndex() const { return e.m_HandleKeys.has_value(); }
  std::size_t TableRows() const { return e.m_Handles.size(); }
  // The key index in its order, each key with its row.
  std::vector<std::pair<std::string, int>> Keys() const {
    std::vector<std::pair<std::string, int>> keys;
    if (e.m_HandleKeys) {
      for (const auto& entry : *e.m_HandleKeys) keys.emplace_back(entry.key, entry.row);
    }
    return keys;
  }
  // Both lookups use at(), so a row or kind outside the table throws std::out_of_range instead of
  // reading past it.
  HGDIOBJ Cell(int row, int kind) const { return e.m_Handles.at(row).at(kind); }

  // Fields that attaching fills.
  HWND hWnd() const { return e.m_hWnd; }
  bool HasForm() const { return static_cast<bool>(e.m_Form); }
  // Where the engine keeps the form's controls; null without a form.
  const void* FormStorage() const { return e.m_Form ? e.m_Form->controls.data() : nullptr; }
  bool HasPicCaption() const { return e.m_PicCaption.has_value(); }
  std::int32_t ButtonW() const { return e.m_ButtonW; }
  std::int32_t ButtonH() const { return e.m_ButtonH; }
  std::int32_t CaptionW() const { return e.m_CaptionW; }
  std::int32_t TileW() const { return e.m_TileW; }
  std::int32_t TileW2() const { return e.m_TileW2; }
  bool Active() const { return e.m_bActive; }
  bool Sizable() const { return e.m_bSizable; }
  bool HasSysMenu() const { return e.m_bHasSysMenu; }
  // Returns a reference, so a test can set the engine's field directly as well as read it.
  bool& MDIChild() { return e.m_bMDIChild; }
  std::int32_t LeftInset() const { return e.m_LeftInset; }
  std::int32_t RightInset() const { return e.m_RightInset; }
  std::int32_t CaptionInset() const { return e.m_CaptionInset; }
  std::int32_t BottomInset() const { return e.m_BottomInset; }
  std::int32_t HitCode() const { return e.m_HitCode; }
  // Runs the engine's hit test now, whereas HitCode only reads the code the engine last stored.
  std::int32_t Hit_Test() const { return e.Hit_Test(); }
  // A reference into the engine, so a test may change the limits in place before the engine uses
  // them.
  MINMAXINFO& MinMax() { return e.m_MinMax; }
  std::int32_t CurRow() const { return e.m_CurRow; }

  // Frame painting, caption buttons and geometry.
  void Paint_Frame(HDC dc, const RECT& rect) { e.Paint_Frame(dc, rect); }
  // Returns a copy of the three rectangles, so later engine changes do not show in a value already
  // taken.
  std::array<RECT, 3> Buttons() const { return e.m_rcButtons; }
  bool HasMaxBox() const { return e.m_bHasMaxBox; }
  bool HasMinBox() const { return e.m_bHasMinBox; }
  std::string Caption() const { return e.m_Caption; }
  HICON Icon() const { return e.m_hIcon; }
  std::int32_t& CaptionMetric() { return e.m_CaptionMetric; }
  std::int32_t Left_Inset() const { return e.Left_Inset(); }
  std::int32_t Right_Inset() const { return e.Right_Inset(); }
  std::int32_t Bottom_Inset() const { return e.Bottom_Inset(); }
  std::int32_t Caption_Inset() const { return e.Caption_Inset(); }
  bool Caption_ButtonDown() { return e.Caption_ButtonDown(); }
  void Caption_ButtonUp() { e.Caption_ButtonUp(); }
  bool Caption_ButtonHover() { return e.Caption_ButtonHover(); }
  void Reset_CaptionButtons() { e.Reset_CaptionButtons(); }
  void Drag_Window() { e.Drag_Window(); }
  bool ButtonsDirty() const { return e.m_bButtonsDirty; }
  bool DownClose() const { return e.m_bDownClose; }
  bool DownMax() const { return e.m_bDownMax; }
  bool DownMin() const { return e.m_bDownMin; }
  std::int32_t LastHotButton() const { return e.LastHotButton; }
  // The device context stays with the engine; it is valid only while the caption icon's image is
  // held and must not be released here.
  HDC CaptionIconImage() const { return e.m_CaptionIcon.image.dc.Get(); }
  HDC CaptionIconMask() const { return e.m_CaptionIcon.mask.dc.Get(); }
  static bool Is_Exported(const char* function, const char* module) { return cNeoClass::Is_Exported(function, module); }
  static bool Is_MDIChild(HWND h) { return cNeoClass::Is_MDIChild(h); }
  void Track_MouseLeave(HWND h) const { e.Track_MouseLeave(h); }
  bool& UserTrack() { return e.m_bUserTrack; }

  // Window table.
  struct Row {
    std::string type, name;
    bool hasIndex;
    std::int32_t index;
    HWND handle;
    std::int32_t row;
    bool operator==(const Row&) const = default;
  };
  bool HasWindowTable() const { return e.m_WindowTable.has_value(); }
  // Answers 0 both when there is no table and when the table is empty; HasWindowTable tells the
  // two apart.
  std::size_t WindowTableRows() const { return e.m_WindowTable ? e.m_WindowTable->size() : 0; }
  Row RowAt(std::int32_t r) const {
    const auto& row = e.Row_At(r);
    return Row{row.type, row.name, row.index.has_value(), row.index.value_or(0), row.handle, row.row};
  }
  bool HasWindowIndex() const { return e.m_WindowIndex.has_value(); }
  // Returns a copy of the index, or an empty vector when the engine has none.
  std::vector<std::pair<std::string, std::int32_t>> WindowIndex() const {
    return e.m_WindowIndex ? *e.m_WindowIndex : std::vector<std::pair<std::string, std::int32_t>>{};
  }
  std::size_t SubclasserSlots() const { return e.m_Subclassers.size(); }
  // Checks the bound first, so a row past the last slot answers false instead of reading outside
  // the vector.
  bool SlotFilled(std::size_t r) const { return r < e.m_Subclassers.size() && e.m_Subclassers[r].engine; }
  const MGSubclass* SubclasserAt(std::int32_t r) const { return e.Subclasser_At(r); }
  std::vector<UINT> Get_MessageList(HWND h) const { return e.Get_MessageList(h); }
  std::string Get_WinType(HWND h) const { return e.Get_WinType(h); }
  std::string Get_WinName(HWND h) const { return e.Get_WinName(h); }
  std::int32_t Get_WinIndex(HWND h) const { return e.Get_WinIndex(h); }
  std::int32_t Get_WinRow(HWND h) const { return e.Get_WinRow(h); }
  HWND Get_RowHwnd(std::int32_t r) const { return e.Get_RowHwnd(r); }
  void Unsubclass_All() { e.Unsubclass_All(); }

  // Every GDI handle the engine holds: its surfaces, the caption icon's
  // image and mask, the button font and the buttons' strips.
  std::vector<HGDIOBJ> HeldHandles() const {
    std::vector<HGDIOBJ> held;
    const auto add = [&held](const cNeoClass::Surface& surface) {
      if (surface.dc.Get() != nullptr) held.push_back(surface.dc.Get());
      if (surface.bitmap.Get() != nullptr) held.push_back(surface.bitmap.Get());
    };
    for (const auto& surface : e.m_Surfaces) add(surface);
    add(e.m_CaptionIcon.image);
    add(e.m_CaptionIcon.mask);
    if (e.m_CommandFont.Get() != nullptr) held.push_back(e.m_CommandFont.Get());
    if (e.m_WindowTable) {
      for (const auto& row : *e.m_WindowTable) add(row.strip);
    }
    return held;
  }

  // Skinned command buttons: the state strip recorded in a button's row.
  struct Strip {
    HDC dc;
    std::int32_t width, height;
  };
  // Finds the button's row with Row_Of and reads its strip; the DC stays owned by the engine's
  // row.
  Strip StripOf(HWND button) const {
    const auto& row = e.Row_At(e.Row_Of(button));
    return Strip{row.strip.dc.Get(), row.strip.w, row.strip.h};
  }
};

// What an owner may do inside a message that the engine sends; each lets go
// of the form the engine keeps.
enum class OwnerAction { EndTheForm, Detach, AttachAgain };
struct NamedOwnerAction {
  const char* what;
  OwnerAction action;
};
// Pairs each action with a label, so a test can run every action in turn and name it in its trace.
inline constexpr NamedOwnerAction kOwnerActions[] = {
    {"the owner ends the form", OwnerAction::EndTheForm},
    {"the owner detaches the engine", OwnerAction::Detach},
    {"the owner attaches the engine again", OwnerAction::AttachAgain}};

// Performs one action against the given engine and form: ending destroys the form's window,
// detaching calls Window_Detach, and attaching again passes the same form back to Attach.
inline void ActAsOwner(OwnerAction action, cNeoClass& engine, const SkinnedForm& form) {
  switch (action) {
    case OwnerAction::EndTheForm:
      DestroyWindow(form.handle);
      break;
    case OwnerAction::Detach:
      engine.Window_Detach();
      break;
    case OwnerAction::AttachAgain:
      engine.Attach(form);
      break;
  }
}

}  // namespace corvane::skin
