// The skin engine's frame painting: the caption bar from its three pieces,
// the caption buttons' row, the borders from the seven tiles, the caption
// text and icon; and the caption and size limits read at attaching.
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "skin/neoclass.h"

namespace corvane::skin {

namespace {

// A failed step of the frame painting leaves its piece as it was on screen;
// the next step still runs.
template <typename Step>
void Try(Step step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

// Rounds to the nearest whole number, halves to the even neighbour.
std::int32_t RoundEven(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

int ScreenPixelsPerInchY() {
  const win::WindowDC screen;
  const int ppi = GetDeviceCaps(screen.Get(), LOGPIXELSY);
  return ppi > 0 ? ppi : 96;
}

// The caption as it is measured: the text and two NUL characters after it.
SIZE MeasureCaption(HDC dc, const std::string& caption) {
  const std::string measured = caption + std::string(2, '\0');
  SIZE size{};
  GetTextExtentPoint32A(dc, measured.data(), static_cast<int>(measured.size()), &size);
  return size;
}

// A copy of nothing (a width or height of 0 or less) is left out.
void Blit(HDC target, int x, int y, int w, int h, HDC source, int sx, int sy) {
  if (w > 0 && h > 0) BitBlt(target, x, y, w, h, source, sx, sy, SRCCOPY);
}

}  // namespace

HFONT cNeoClass::Form_Font() const {
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
  // A window that keeps no font of its own writes with the system's
  // ordinary one.
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void cNeoClass::Calc_MinMax() {
  const int length = GetWindowTextLengthA(m_hWnd);
  std::string caption(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
  caption.resize(static_cast<std::size_t>(GetWindowTextA(m_hWnd, caption.data(), static_cast<int>(caption.size()))));
  m_Caption = caption.empty() ? "NeoClass V6" : caption;

  SIZE size{};
  {
    const win::WindowDC dc(m_hWnd);
    const win::SelectedObject font(dc.Get(), Form_Font());
    size = MeasureCaption(dc.Get(), m_Caption);
  }

  m_MinMax = MINMAXINFO{};
  m_MinMax.ptMinTrackSize = POINT{(m_ButtonW + 1) * 3 - m_ButtonOffsetX + size.cx + 32, 0};
  m_MinMax.ptMaxPosition = POINT{0, 0};
  m_MinMax.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  m_MinMax.ptMaxTrackSize = m_MinMax.ptMaxSize;
}

void cNeoClass::Read_FormIcon() {
  HICON icon = reinterpret_cast<HICON>(SendMessageA(m_hWnd, WM_GETICON, ICON_SMALL, 0));
  if (icon == nullptr) icon = reinterpret_cast<HICON>(SendMessageA(m_hWnd, WM_GETICON, ICON_BIG, 0));
  if (icon == nullptr) icon = reinterpret_cast<HICON>(GetClassLongPtrA(m_hWnd, GCLP_HICONSM));
  if (icon == nullptr) icon = reinterpret_cast<HICON>(GetClassLongPtrA(m_hWnd, GCLP_HICON));
  m_hIcon = icon;
  Free_CaptionIcon();
}

void cNeoClass::Paint_Frame(HDC hDC, const RECT& rect) {
  Draw_Frame(hDC, m_hWnd, rect);
}

void cNeoClass::Draw_Frame(HDC hDC, HWND hWnd, const RECT& rect) {
  const int L = rect.left;
  const int top = rect.top;
  const int R = rect.right;
  const int B = rect.bottom;
  const int W = R - L;
  const int Hw = B - top;
  int H0 = 0;
  Try([&] { H0 = Surface_Height(0, 0); });

  // The work surfaces, grown to the window.
  Try([&] {
    Surface_Width(2, W);
    Surface_Height(2, H0);
  });
  Try([&] {
    Surface_Width(3, 2 * Surface_Width(1, 0));
    Surface_Height(3, Hw + 1);
  });

  const bool active = Get_Active();
  const int xoff = active ? 0 : m_Offset;

  // The caption's left end.
  Try([&] { Blit(Surface_DC(2), 0, 0, m_LeftEnd, H0, Surface_DC(0), xoff, 0); });

  // Its right end, drawn one column past the window's edge so that the
  // picture's last column lands in the window's last one.
  const int rightW = m_CaptionW - m_ActiveRight + 1;
  int rightX = W - rightW + 1;
  if (rightX < L + rightW) rightX = L + rightW;
  Try([&] { Blit(Surface_DC(2), rightX, 0, rightW, H0, Surface_DC(0), xoff + m_ActiveRight, 0); });

  const LONG style = GetWindowLongA(hWnd, GWL_STYLE);
  m_bHasMaxBox = (style & WS_MAXIMIZEBOX) != 0;
  m_bHasMinBox = (style & WS_MINIMIZEBOX) != 0;

  // The middle piece, repeated up to the right end.
  Try([&] {
    HDC work = Surface_DC(2);
    HDC caption = Surface_DC(0);
    int x = m_LeftEnd;
    do {
      int tw = m_ActiveRight - m_LeftEnd;
      if (tw <= 0) tw = 16;
      if (x + tw > rightX) tw = rightX - x;
      Blit(work, x, 0, tw, H0, caption, xoff + m_LeftEnd + 1, 0);
      x += tw;
    } while (x < rightX);
  });

  // Where the row of caption buttons ends on the right.
  int bx = 0;
  int by = 0;
  Try([&] {
    if (m_ControlButtonPosition) {
      bx = W + m_ButtonOffsetX;
      by = m_ButtonOffsetY;
    } else {
      bx = rightX + rightW - Surface_Height(1, 0) + 4;
      by = 5;
    }
  });

  // The cursor only matters to a pressed button, and asking for it is slow
  // on some displays.
  const bool anyDown = m_bDownClose || m_bDownMax || m_bDownMin;
  const POINT cursor = anyDown ? Cursor_InWindow() : POINT{};

  // The shown buttons from right to left; a hidden one takes no room.
  Try([&] {
    HDC work = Surface_DC(2);
    const bool shown[3] = {m_bHasSysMenu, m_bHasMaxBox, m_bHasMinBox};
    const bool down[3] = {m_bDownClose, m_bDownMax, m_bDownMin};
    int x = bx;
    for (int index = kCloseButton; index <= kMinButton; ++index) {
      if (!shown[index]) continue;
      x -= m_ButtonW + 1;
      const RECT button{x, by, x + m_ButtonW + 1, by + m_ButtonH};
      m_rcButtons[index] = button;
      const int state = down[index] && PtInRect(&button, cursor) ? kStateDown : kStateUp;
      Try([&] { Draw_CaptionButton(work, index, state, button, m_bActive); });
    }
  });

  // The caption bar in one blit.
  Try([&] { Blit(hDC, L, top, Surface_Width(2, 0), Surface_Height(2, 0), Surface_DC(2), 0, 0); });

  // The border tiles: the inactive ones lie below the active ones.
  int S = 0;
  int srcY = 0;
  Try([&] { S = Surface_Height(1, 0); });
  if (m_BorderHasInactive) {
    S /= 2;
    if (!active) srcY = S;
  }

  // Tiles 0 and 4 side by side, doubled downwards to the window's height.
  Try([&] {
    HDC column = Surface_DC(3);
    HDC borders = Surface_DC(1);
    Blit(column, 0, 0, S, S, borders, 0, srcY);
    Blit(column, S, 0, S, S, borders, 4 * S, srcY);
    if (S <= 0) return;
    for (int y = S, h = S; y < Hw; y += h, h *= 2) Blit(column, 0, y, 2 * S, h, column, 0, 0);
  });

  // Left border.
  Try([&] {
    const int width = m_TileW > 0 ? m_TileW : S;
    Blit(hDC, L, top + H0, width, Hw - H0, Surface_DC(3), 0, 0);
  });

  // Right border.
  Try([&] {
    if (m_TileW2 > 0) {
      Blit(hDC, R - m_TileW2 - 1, top + H0, m_TileW2 + 1, Hw - H0, Surface_DC(3), 2 * S - m_TileW2 - 1, 0);
    } else {
      Blit(hDC, R - S, top + H0, S, Hw - H0, Surface_DC(3), S, 0);
    }
  });

  // The bottom border, composed over the caption bar already copied out:
  // tile 3 doubled to the right, then the two corners.
  Try([&] {
    HDC work = Surface_DC(2);
    HDC borders = Surface_DC(1);
    Blit(work, 0, 0, S, S, borders, 3 * S, srcY);
    if (S > 0) {
      for (int x = S, w = S; x < R; x += w, w *= 2) Blit(work, x, 0, w, S, work, 0, 0);
    }
    Blit(work, 0, 0, S, S, borders, 2 * S, srcY);
    Blit(work, W - S, 0, S, S, borders, (m_bSizable ? 6 : 5) * S, srcY);
  });

  Try([&] { Blit(hDC, L, B - S, W + 1, S, Surface_DC(2), 0, 0); });

  Refresh_Controls();
}

void cNeoClass::Draw_CaptionText(HDC hDC) {
  // Reading the form's font sends a message, whose handling may end the
  // form, detach the engine or attach it again: then no caption font is made.
  const std::shared_ptr<const SkinnedForm> form = m_Form;
  HFONT formFont = Form_Font();
  if (m_Form != form) return;
  LOGFONTA described{};
  GetObjectA(formFont, sizeof described, &described);

  // The form's font at its size in points, always bold.
  int ppi = GetDeviceCaps(hDC, LOGPIXELSY);  // the window's DC has the screen's
  if (ppi <= 0) ppi = ScreenPixelsPerInchY();
  double points = 0;
  if (described.lfHeight < 0) {
    points = -described.lfHeight * 72.0 / ppi;
  } else {
    // A cell height (or none): the character height comes from the metrics.
    TEXTMETRICA metrics{};
    {
      const win::WindowDC dc(m_hWnd);
      const win::SelectedObject font(dc.Get(), formFont);
      GetTextMetricsA(dc.Get(), &metrics);
    }
    points = (metrics.tmHeight - metrics.tmInternalLeading) * 72.0 / ppi;
  }
  LOGFONTA logFont{};
  logFont.lfHeight = -RoundEven(points * ppi / 72.0);
  logFont.lfWeight = FW_BOLD;
  logFont.lfItalic = described.lfItalic != 0 ? 1 : 0;
  logFont.lfUnderline = described.lfUnderline != 0 ? 1 : 0;
  logFont.lfStrikeOut = described.lfStrikeOut != 0 ? 1 : 0;
  lstrcpynA(logFont.lfFaceName, described.lfFaceName, LF_FACESIZE);

  // Measured in the font the DC holds before the caption's own is selected.
  const SIZE size = MeasureCaption(hDC, m_Caption);

  const win::Font font(CreateFontIndirectA(&logFont));
  const win::SelectedObject selected(hDC, font.Get());
  SetBkMode(hDC, TRANSPARENT);
  SetTextColor(hDC, RGB(255, 255, 255));

  int H0 = 0;
  Try([&] { H0 = Surface_Height(0, 0); });
  RECT text{};
  text.left = m_TileW + 18;
  text.top = RoundEven((H0 * 127.0 / 72.0 - size.cy) / 5.0);
  text.right = size.cx + 16;
  text.bottom = text.top + size.cy;
  DrawTextA(hDC, m_Caption.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void cNeoClass::Build_CaptionIcon() {
  Free_CaptionIcon();
  const win::WindowDC formDC(m_hWnd);
  CaptionIcon& made = m_CaptionIcon;
  win::OwnedDC image = win::OwnedDC::CompatibleWith(formDC.Get());
  made.image.Hold(std::move(image), Display_Bitmap(16, 16), 16, 16);
  HDC imageDC = made.image.dc.Get();

  // The icon on magenta, the key: what the icon leaves uncovered is not copied.
  constexpr COLORREF kKey = RGB(255, 0, 255);
  const RECT square{0, 0, 16, 16};
  FillRect(imageDC, &square, win::Brush(CreateSolidBrush(kKey)).Get());
  if (m_hIcon != nullptr) DrawIconEx(imageDC, 0, 0, m_hIcon, 16, 16, 0, nullptr, DI_NORMAL);

  // The key's mask (white where the key is), and the key turned black in the
  // image, so that two plain copies give what a keyed copy gives.
  win::OwnedDC mask = win::OwnedDC::CompatibleWith(formDC.Get());
  made.mask.Hold(std::move(mask), CreateBitmap(16, 16, 1, 1, nullptr), 16, 16);
  HDC maskDC = made.mask.dc.Get();
  SetBkColor(imageDC, kKey);
  BitBlt(maskDC, 0, 0, 16, 16, imageDC, 0, 0, SRCCOPY);
  SetBkColor(imageDC, RGB(255, 255, 255));
  SetTextColor(imageDC, RGB(0, 0, 0));
  constexpr DWORD kKeepWhereMaskIsBlack = 0x00220326;  // destination and not source
  BitBlt(imageDC, 0, 0, 16, 16, maskDC, 0, 0, kKeepWhereMaskIsBlack);
  made.built = true;
}

void cNeoClass::Free_CaptionIcon() {
  m_CaptionIcon.image.Reset();
  m_CaptionIcon.mask.Reset();
  m_CaptionIcon.built = false;
}

void cNeoClass::Draw_CaptionIcon(HDC hDC) {
  // The icon is read once per attach, so its 16 x 16 image is made once.
  if (!m_CaptionIcon.built) Build_CaptionIcon();

  int H0 = 0;
  Try([&] { H0 = Surface_Height(0, 0); });
  const int x = m_TileW + 4;
  const int y = RoundEven((H0 * 127.0 / 72.0 - 24) / 4.0);

  // A copy keyed on magenta: the mask clears where the icon is, the image
  // fills it in; where the key was, the caption bar stays. (A keyed copy
  // with TransparentBlt gives the same pixels but costs a millisecond a
  // paint under Wine.)
  const COLORREF background = SetBkColor(hDC, RGB(255, 255, 255));
  const COLORREF text = SetTextColor(hDC, RGB(0, 0, 0));
  BitBlt(hDC, x, y, 16, 16, m_CaptionIcon.mask.dc.Get(), 0, 0, SRCAND);
  BitBlt(hDC, x, y, 16, 16, m_CaptionIcon.image.dc.Get(), 0, 0, SRCPAINT);
  SetTextColor(hDC, text);
  SetBkColor(hDC, background);
}

void cNeoClass::Refresh_Controls() const {
  // A control's refresh runs its own painting, the owner's code, which may
  // end the form, detach the engine or attach it again: the walk holds the
  // form it started with and stops once that is no longer the engine's.
  const std::shared_ptr<const SkinnedForm> form = m_Form;
  if (!form) return;
  for (const FormControl& control : form->controls) {
    const bool refreshed = control.kind == ControlKind::PictureBox || control.kind == ControlKind::Frame ||
                           (control.kind == ControlKind::CommandButton && !m_SkinCommand);
    if (!refreshed || control.handle == nullptr) continue;
    InvalidateRect(control.handle, nullptr, TRUE);
    UpdateWindow(control.handle);
    if (m_Form != form) return;
  }
}

}  // namespace corvane::skin
