// The skin engine's geometry: the frame's insets, the hit test of the painted
// frame, the drag by the painted caption and the mouse-leave request.
#include "skin/neoclass.h"

#include <commctrl.h>

#include "skin/pending_events.h"

namespace corvane::skin {

std::int32_t cNeoClass::Border_Tile() const {
  CheckSurface(1);
  const std::int32_t height = m_Surfaces[1].h;
  return m_BorderHasInactive ? height / 2 : height;
}

std::int32_t cNeoClass::Left_Inset() const { return m_TileW > 0 ? m_TileW : Border_Tile(); }

// Right and bottom are one short of the border: the client rectangle loses
// one pixel more on those sides.
std::int32_t cNeoClass::Right_Inset() const { return m_TileW2 > 0 ? m_TileW2 - 1 : Border_Tile() - 1; }

std::int32_t cNeoClass::Bottom_Inset() const { return Border_Tile() - 1; }

std::int32_t cNeoClass::Caption_Inset() const {
  CheckSurface(0);
  return m_Surfaces[0].h;
}

std::int32_t cNeoClass::Hit_Test() const {
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT window{};
  GetWindowRect(m_hWnd, &window);
  const std::int32_t x = cursor.x - window.left;
  const std::int32_t y = cursor.y - window.top;
  const std::int32_t W = window.right - window.left;
  const std::int32_t H = window.bottom - window.top;

  if (x < 0 || y < 0 || x >= W || y >= H) return HTCLIENT;

  // The sizing bands answer only for a window with a sizing border; on any
  // other they are client area, never caption.
  const auto sizing = [this](std::int32_t code) -> std::int32_t { return m_bSizable ? code : HTCLIENT; };
  if (x <= m_LeftInset) {
    if (y <= m_BottomInset) return sizing(HTTOPLEFT);
    if (y >= H - m_BottomInset) return sizing(HTBOTTOMLEFT);
    return sizing(HTLEFT);
  }
  if (x >= W - m_RightInset) {
    if (y <= m_BottomInset) return sizing(HTTOPRIGHT);
    if (y >= H - m_BottomInset) return sizing(HTBOTTOMRIGHT);
    return sizing(HTRIGHT);
  }
  if (y <= m_TopBorderHeight) return sizing(HTTOP);
  if (y >= H - m_BottomBorderHeight) return sizing(HTBOTTOM);

  if (y <= m_CaptionInset && y <= m_CaptionMetric + m_BottomInset) {
    return x > m_CaptionMetric ? HTCAPTION : HTSYSMENU;
  }
  return HTCLIENT;
}

void cNeoClass::Drag_Window() {
  if ((GetWindowLongA(m_hWnd, GWL_STYLE) & WS_MAXIMIZE) != 0) return;  // a maximised window stays

  const auto placement = [this] {
    RECT rect{};
    GetWindowRect(m_hWnd, &rect);
    if (HWND parent = GetParent(m_hWnd); parent != nullptr) {
      MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    }
    return rect;
  };
  RECT rect = placement();
  POINT last{};
  GetCursorPos(&last);

  // Any answer but 0 counts as held: down now, or pressed since last asked.
  if (GetAsyncKeyState(VK_LBUTTON) == 0) return;
  for (;;) {
    if (!m_bActive) return;
    POINT pos{};
    GetCursorPos(&pos);
    if (pos.x != last.x || pos.y != last.y) {
      SetWindowPos(m_hWnd, nullptr, rect.left + (pos.x - last.x), rect.top + (pos.y - last.y), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
      last = pos;
      rect = placement();
    }
    // The window goes on handling its messages while it is dragged.
    RunPendingEvents();
    Sleep(1);
    if (GetAsyncKeyState(VK_LBUTTON) == 0) return;
  }
}

void cNeoClass::Track_MouseLeave(HWND h) const {
  TRACKMOUSEEVENT request{};
  request.cbSize = sizeof request;
  request.dwFlags = TME_LEAVE;
  request.hwndTrack = h;
  request.dwHoverTime = 0;
  if (m_bUserTrack) {
    TrackMouseEvent(&request);
  } else {
    _TrackMouseEvent(&request);
  }
}

}  // namespace corvane::skin
