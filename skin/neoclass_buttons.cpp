// The skin engine's caption buttons: close, maximise (or restore) and
// minimise, each drawn from a strip of three cells (up, over, down). A press
// draws the button down; a release over a pressed button posts its system
// command to the window, so the window's own handling carries it out.
#include "skin/neoclass.h"

namespace corvane::skin {

namespace {

// The surfaces that hold the strips.
constexpr int kMinStrip = 4;
constexpr int kMaxStrip = 5;
constexpr int kRestoreStrip = 6;
constexpr int kCloseStrip = 7;

}  // namespace

POINT cNeoClass::Cursor_InWindow() const {
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT window{};
  GetWindowRect(m_hWnd, &window);
  return POINT{cursor.x - window.left, cursor.y - window.top};
}

void cNeoClass::Draw_CaptionButton(HDC hDC, int index, int state, const RECT& rect, bool active) {
  m_bButtonsDirty = true;
  const int columnOffset = (!active && m_ControlHasInactive && !m_bActive) ? m_Offset : 0;
  int strip = -1;
  switch (index) {
    case kCloseButton:
      if (m_bHasSysMenu) strip = kCloseStrip;
      break;
    case kMaxButton:
      if (m_bHasMaxBox) strip = (GetWindowLongA(m_hWnd, GWL_STYLE) & WS_MAXIMIZE) != 0 ? kRestoreStrip : kMaxStrip;
      break;
    case kMinButton:
      if (m_bHasMinBox) strip = kMinStrip;
      break;
    default:
      break;
  }
  if (strip < 0) return;  // not shown
  // Only the cell is drawn: the rectangle's last column keeps the caption bar.
  Blit_ButtonState(state, hDC, m_ButtonW, m_ButtonH, Surface_DC(strip), columnOffset, 0, rect);
}

void cNeoClass::Blit_ButtonState(int state, HDC hDC, int width, int height, HDC strip, int columnOffset,
                                 int sourceRow, const RECT& rect) const {
  const int x = (state == kStateOver || state == kStateDown) ? columnOffset + m_ButtonW * state : columnOffset;
  BitBlt(hDC, rect.left, rect.top, width, height, strip, x, sourceRow, SRCCOPY);
}

bool cNeoClass::Caption_ButtonDown() {
  bool hit = false;
  const win::WindowDC dc = win::WindowDC::WithFrame(m_hWnd);
  const POINT cursor = Cursor_InWindow();
  const struct {
    int index;
    bool shown;
    bool* down;
  } buttons[] = {{kCloseButton, m_bHasSysMenu, &m_bDownClose},
                 {kMaxButton, m_bHasMaxBox, &m_bDownMax},
                 {kMinButton, m_bHasMinBox, &m_bDownMin}};
  for (const auto& button : buttons) {
    if (!button.shown || !PtInRect(&m_rcButtons[button.index], cursor)) continue;
    Draw_CaptionButton(dc.Get(), button.index, kStateDown, m_rcButtons[button.index], false);
    *button.down = true;
    hit = true;
  }
  return hit;
}

void cNeoClass::Caption_ButtonUp() {
  const POINT cursor = Cursor_InWindow();
  if (m_bHasSysMenu && PtInRect(&m_rcButtons[kCloseButton], cursor) && m_bDownClose) {
    Post_SysCommand(SC_CLOSE);
  }
  if (m_bHasMaxBox && PtInRect(&m_rcButtons[kMaxButton], cursor) && m_bDownMax) {
    const bool maximised = (GetWindowLongA(m_hWnd, GWL_STYLE) & WS_MAXIMIZE) != 0;
    Post_SysCommand(maximised ? SC_RESTORE : SC_MAXIMIZE);
  }
  if (m_bHasMinBox && PtInRect(&m_rcButtons[kMinButton], cursor) && m_bDownMin) {
    Post_SysCommand(SC_MINIMIZE);
  }
  Reset_CaptionButtons();
}

void cNeoClass::Reset_CaptionButtons() {
  const win::WindowDC dc = win::WindowDC::WithFrame(m_hWnd);
  for (int index = kCloseButton; index <= kMinButton; ++index) {
    Draw_CaptionButton(dc.Get(), index, kStateUp, m_rcButtons[index], false);
  }
  m_bDownMin = false;
  m_bDownMax = false;
  m_bDownClose = false;
  m_bButtonsDirty = false;
}

bool cNeoClass::Caption_ButtonHover() {
  const win::WindowDC dc = win::WindowDC::WithFrame(m_hWnd);
  const POINT cursor = Cursor_InWindow();
  int hot = 0;
  // The first rectangle that holds the cursor decides; a button that was
  // never shown has an empty one.
  int index = 0;
  for (; index <= kMinButton; ++index) {
    if (PtInRect(&m_rcButtons[index], cursor)) break;
  }
  if (index <= kMinButton) {
    if (LastHotButton != index + 1) Draw_CaptionButton(dc.Get(), index, kStateOver, m_rcButtons[index], false);
    hot = index + 1;
  } else if (LastHotButton > 0) {
    Draw_CaptionButton(dc.Get(), LastHotButton - 1, kStateUp, m_rcButtons[LastHotButton - 1], false);
  }
  if (hot != LastHotButton && LastHotButton > 0) {
    Draw_CaptionButton(dc.Get(), LastHotButton - 1, kStateUp, m_rcButtons[LastHotButton - 1], false);
  }
  LastHotButton = hot;
  return false;
}

}  // namespace corvane::skin
