// Skinned command buttons: each button is painted from a picture of five
// state cells, scaled once per button size into the button's state strip,
// with an optional icon beside its caption.
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/numbers.h"
#include "skin/handle_text.h"
#include "skin/neoclass.h"

namespace corvane::skin {

namespace {

constexpr int kCommandCells = 5;  // normal, pressed, disabled, hover, focused
constexpr std::int32_t kDisabledState = 2;
constexpr int kEdge = 3;          // the cells' left and right edges keep this width
constexpr int kIconSize = 16;
constexpr int kIconRoom = 20;     // the caption's centre moves half of this away from the icon
constexpr int kIconLeftX = 6;
const char kFontKey[] = "Font";

std::int32_t CLng(double value) { return static_cast<std::int32_t>(RoundHalfEven(value)); }

// The button's font as the caption's font request needs it.
struct ButtonFont {
  std::string name;
  std::int16_t height = 0;  // a character height, negative
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeThrough = false;
};

ButtonFont FontOf(HWND button) {
  auto font = reinterpret_cast<HFONT>(SendMessageA(button, WM_GETFONT, 0, 0));
  if (font == nullptr) font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  LOGFONTA logFont{};
  if (GetObjectA(font, sizeof logFont, &logFont) == 0) return {};

  ButtonFont result;
  result.name = logFont.lfFaceName;
  result.bold = logFont.lfWeight >= FW_BOLD;
  result.italic = logFont.lfItalic != 0;
  result.underline = logFont.lfUnderline != 0;
  result.strikeThrough = logFont.lfStrikeOut != 0;
  LONG height = logFont.lfHeight;
  if (height >= 0) {
    // A cell height (or the default): the character height is what the
    // font's size in points stands for.
    const win::WindowDC screen;
    const win::SelectedObject selected(screen.Get(), font);
    TEXTMETRICA metrics{};
    if (GetTextMetricsA(screen.Get(), &metrics)) height = -(metrics.tmHeight - metrics.tmInternalLeading);
  }
  result.height = static_cast<std::int16_t>(height);
  return result;
}

std::string CaptionOf(HWND button) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(button)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(button, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

void cNeoClass::Command_Spoke(HWND lHwnd, std::int32_t lState, bool bPntAll) {
  // Reading a button's caption and font, and the form's repaint, send
  // messages, which may release the engine's owner.
  const std::shared_ptr<cNeoClass> keepAlive = weak_from_this().lock();
  // Their handling may also end the form, detach the engine or attach it
  // again: the walk holds the form it started with, and stops, painting
  // nothing more, once that is no longer the engine's.
  const std::shared_ptr<const SkinnedForm> form = m_Form;
  if (!form) return;
  const auto stillAttached = [&] { return m_Form == form; };

  for (const FormControl& control : form->controls) {
    if (control.kind != ControlKind::CommandButton || control.handle == nullptr) continue;
    if (!Is_Skinned(control.handle)) continue;  // buttons tagged "NO" have no row
    RECT bounds{};
    if (!GetWindowRect(control.handle, &bounds)) continue;
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    if (width == 0) continue;
    if (!bPntAll) {
      if (control.name != Get_WinName(lHwnd)) continue;
      if (control.index && *control.index != Get_WinIndex(lHwnd)) continue;
    }

    std::int32_t state = bPntAll ? 0 : lState;
    if (!IsWindowEnabled(control.handle)) state = kDisabledState;

    // The strip holds the five cells side by side, each the button's size.
    const RECT strip{0, 0, width * kCommandCells, height};
    const std::int32_t cellW = CLng(static_cast<double>(strip.right) / kCommandCells);
    Prepare_CommandStrip(m_ICommand.value_or(Picture{}), strip, control.handle, kCommandCells);

    CommandDrawInfo info;
    info.hWnd = control.handle;
    info.State = state;
    const std::int32_t cellLeft = CLng(static_cast<double>(strip.right) * state / kCommandCells);
    info.rcSource = RECT{cellLeft, 0, cellLeft + cellW, height};
    info.rcText = RECT{0, 0, cellW, height};
    info.Caption = CaptionOf(control.handle);
    if (!stillAttached()) return;
    const ButtonFont font = FontOf(control.handle);
    if (!stillAttached()) return;
    info.FontName = font.name;
    info.FontHeight = font.height;
    info.Bold = font.bold;
    info.Italic = font.italic;
    info.StrikeThrough = font.strikeThrough;
    info.Underline = font.underline;
    info.TextColor = m_CmdFntClr;

    // "IL" puts the icon left of the caption, "IR" right of it; the image
    // number follows from the tag's third character on.
    const std::string& tag = control.tag;
    const bool left = tag.find("IL") != std::string::npos;
    if (left || tag.find("IR") != std::string::npos) {
      info.IconSide = left ? 0 : 1;
      try {
        info.IconIndex = ToInt32(tag.size() > 2 ? tag.substr(2) : std::string());
      } catch (const std::exception&) {
        info.IconIndex = -1;
      }
    }

    {
      const win::WindowDC buttonDC(control.handle);  // given back before the form repaints
      info.hDC = buttonDC.Get();
      Draw_Command(info);
    }
    // The form's own repaint, not its buttons': repainting them would
    // paint their plain look over the cell, and on a form that does not
    // clip its children their frame messages would bring us back here
    // without end.
    RedrawWindow(form->handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_NOCHILDREN);
    if (!stillAttached()) return;
  }
}

void cNeoClass::Draw_Command(const CommandDrawInfo& info) {
  Blit_Cell(info.hDC, Row_At(Row_Of(info.hWnd)).strip.dc.Get(), info.rcSource);

  RECT text = info.rcText;
  if (m_ImlRef && info.IconIndex != -1) {
    const std::vector<HICON>& icons = m_ImlRef->icons;
    const bool exists = info.IconIndex >= 1 && static_cast<std::size_t>(info.IconIndex) <= icons.size();
    HICON icon = exists ? icons[static_cast<std::size_t>(info.IconIndex) - 1] : nullptr;
    if (icon != nullptr) {
      const int y = (text.bottom - text.top - kIconSize) / 2;
      if (info.IconSide == 0) {
        text.left += kIconRoom;
        Draw_Icon(info.hDC, kIconLeftX, y, icon);
      } else if (info.IconSide == 1) {
        text.left = -kIconRoom;
        Draw_Icon(info.hDC, text.right - kIconRoom, y, icon);
      }
    }
  }

  LOGFONTA request{};
  request.lfHeight = info.FontHeight;
  request.lfWeight = info.Bold ? 700 : 500;
  request.lfItalic = info.Italic ? 1 : 0;
  request.lfUnderline = info.Underline ? 1 : 0;
  request.lfStrikeOut = info.StrikeThrough ? 1 : 0;
  lstrcpynA(request.lfFaceName, info.FontName.c_str(), LF_FACESIZE);
  win::Font font(CreateFontIndirectA(&request));
  {
    const win::SelectedObject selected(info.hDC, font.Get());
    SetBkMode(info.hDC, TRANSPARENT);
    SetTextColor(info.hDC, info.TextColor);
    // Prefixes are processed: "&" underlines the next character.
    DrawTextA(info.hDC, info.Caption.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  Keep_CommandFont(std::move(font));
}

void cNeoClass::Keep_CommandFont(win::Font font) {
  // One button font is alive at a time; detaching deletes the last one.
  m_CommandFont = std::move(font);
  Store_Handle(kFontKey, m_CommandFont.Get(), kKindBitmap);
}

void cNeoClass::Draw_Icon(HDC hDC, int x, int y, HICON icon) {
  DrawIconEx(hDC, x, y, icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
}

void cNeoClass::Blit_Cell(HDC destination, HDC source, const RECT& rect) {
  BitBlt(destination, 0, 0, rect.right - rect.left, rect.bottom - rect.top, source, rect.left, rect.top, SRCCOPY);
}

void cNeoClass::Prepare_CommandStrip(const Picture& picture, const RECT& strip, HWND h, int cells) {
  const std::int32_t row = Get_WinRow(h);
  const WindowRow& current = Row_At(row);
  // The scaling runs only when the button's size changed.
  if (current.strip.w == strip.right && current.strip.h == strip.bottom) return;
  Free_CommandStrip(row);
  Build_CommandStrip(picture, strip, row, cells);
}

void cNeoClass::Build_CommandStrip(const Picture& picture, const RECT& strip, std::int32_t row, int cells) {
  BITMAP measured{};
  if (picture.handle == nullptr || GetObjectA(picture.handle, sizeof measured, &measured) == 0) {
    measured = BITMAP{};
  }
  const int bw = measured.bmWidth;
  const int bh = measured.bmHeight;

  const win::OwnedDC source = win::OwnedDC::CompatibleWith(Display_DC());
  win::SelectedObject held(source.Get(), picture.handle);
  const bool pictureHeld = held.Selected();
  Surface made = Display_Surface(strip.right, strip.bottom);
  HDC stripDC = made.dc.Get();

  // Each cell's 3-pixel edges keep their width; only the middle stretches.
  const int cd = CLng(static_cast<double>(strip.right) / cells);
  const int cs = CLng(static_cast<double>(bw) / cells);
  for (int c = 0; c < cells; ++c) {
    const int xd = c * cd;
    const int xs = c * cs;
    StretchBlt(stripDC, xd, 0, kEdge, strip.bottom, source.Get(), xs, 0, kEdge, bh, SRCCOPY);
    StretchBlt(stripDC, xd + kEdge, 0, cd - 2 * kEdge, strip.bottom, source.Get(), xs + kEdge, 0, cs - 2 * kEdge,
               bh, SRCCOPY);
    StretchBlt(stripDC, xd + cd - kEdge, 0, kEdge, strip.bottom, source.Get(), xs + cs - kEdge, 0, kEdge, bh,
               SRCCOPY);
  }
  held = win::SelectedObject();  // the picture stays its owner's

  if (pictureHeld && m_WindowTable && row >= 0 && static_cast<std::size_t>(row) < m_WindowTable->size()) {
    Surface& target = (*m_WindowTable)[row].strip;
    target = std::move(made);
    target.w = strip.right;
    target.h = strip.bottom;
  } else {
    made.Reset();
    Free_CommandStrip(row);
  }
}

void cNeoClass::Free_CommandStrip(std::int32_t row) {
  if (!m_WindowTable || row < 0 || static_cast<std::size_t>(row) >= m_WindowTable->size()) return;
  (*m_WindowTable)[row].strip.Reset();  // the bitmap goes with the DC that holds it
}

void cNeoClass::Free_CommandStrips() {
  if (!m_WindowTable) return;
  for (std::size_t row = 0; row < m_WindowTable->size(); ++row) Free_CommandStrip(static_cast<std::int32_t>(row));
}

bool cNeoClass::Is_Skinned(HWND h) const {
  if (!m_WindowIndex) return false;
  const std::string key = HandleText(h);
  for (const auto& entry : *m_WindowIndex) {
    if (entry.first == key) return true;
  }
  return false;
}

}  // namespace corvane::skin
