// The skin engine's frame on real windows: the painted caption bar, borders,
// caption buttons, text and icon read back from the window, the frame's
// geometry and hit test, the caption buttons' commands and the drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "skin/neoclass.h"
#include "skin/pending_events.h"
#include "tests/wine/neoclass_test_access.h"
#include "tests/wine/page_heap.h"
#include "tests/support/wine_test_util.h"

namespace corvane::skin {
namespace {

using win::test_util::PumpUntil;
using win::test_util::PumpUntilIdle;
using win::test_util::QueueIsEmpty;
using win::test_util::WaitFor;

// ------------------------------------------------------------ test pictures
// Every column of the caption picture, every row of every border tile and
// every cell of every strip has a colour of its own, so a pixel read back
// from the window tells which piece of which picture lies there.

COLORREF CaptionColumn(int c) { return RGB(c, 40, 90); }
COLORREF OtherCaptionColumn(int c) { return RGB(c, 200, 30); }  // another skin's
COLORREF BorderTile(int tile, int row) { return RGB(20 + 30 * tile, 150 + row, 60); }
enum Strip { kMinStrip, kMaxStrip, kRestoreStrip, kCloseStrip };
COLORREF StripCell(int strip, int cell) { return RGB(10 + 60 * strip + 20 * cell, 10, 220); }
constexpr COLORREF kIconColour = RGB(1, 2, 250);

enum { kUp, kOver, kDown };

class Pictures {
 public:
  ~Pictures() {
    for (HBITMAP bitmap : made_) DeleteObject(bitmap);
  }
  Picture Make(int width, int height, const std::function<COLORREF(int x, int y)>& colour) {
    HBITMAP bitmap = win::test_util::MakeTestBitmap(width, height, colour);
    made_.push_back(bitmap);
    return Picture{bitmap, width, height};
  }

 private:
  std::vector<HBITMAP> made_;
};

// ------------------------------------------------------------------ windows

std::vector<WPARAM> g_commands;  // the caption buttons' commands that reached the window
int g_enteredSizeMove = 0;
std::vector<HWND> g_painted;  // windows that painted their client area
std::vector<HWND> g_left;     // windows the mouse left
// Runs first in the window's own procedure; true ends the message there.
std::function<bool(HWND, UINT)> g_ownProcedure;

LRESULT CALLBACK FrameTestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (g_ownProcedure && g_ownProcedure(hwnd, msg)) return 0;
  if (msg == WM_ENTERSIZEMOVE) ++g_enteredSizeMove;
  if (msg == WM_PAINT) g_painted.push_back(hwnd);
  if (msg == WM_MOUSELEAVE) g_left.push_back(hwnd);
  if (msg == WM_SYSCOMMAND) {
    const WPARAM command = wParam & 0xFFF0;
    // The buttons' commands are only recorded: the test decides the window's fate.
    if (command == SC_CLOSE || command == SC_MINIMIZE || command == SC_MAXIMIZE || command == SC_RESTORE) {
      g_commands.push_back(command);
      return 0;
    }
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

const char* FrameTestClass() {
  static const char* name = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = FrameTestProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "CorvaneFrameTestWindow";
    RegisterClassA(&windowClass);
    return "CorvaneFrameTestWindow";
  }();
  return name;
}

constexpr DWORD kSizable = WS_OVERLAPPEDWINDOW;
constexpr DWORD kFixedNoMax = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// A 16 x 16 icon of one colour whose top-left 4 x 4 corner is transparent.
HICON MakeIcon() {
  std::vector<std::uint8_t> andMask(16 * 2, 0), xorBits(16 * 16 * 4, 0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      std::uint8_t* p = &xorBits[(y * 16 + x) * 4];
      if (x < 4 && y < 4) {
        andMask[y * 2 + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      } else {
        p[0] = GetBValue(kIconColour);
        p[1] = GetGValue(kIconColour);
        p[2] = GetRValue(kIconColour);
        p[3] = 0xFF;
      }
    }
  }
  return CreateIcon(GetModuleHandleA(nullptr), 16, 16, 1, 32, andMask.data(), xorBits.data());
}

// The display reports an earlier cursor move late now and then, and that
// report puts the cursor back where it was: a move counts once it has held.
// Holding is a time: nothing tells that no late report is still to come.
void MoveCursor(int x, int y) {
  const auto at = [x, y] {
    POINT p{};
    GetCursorPos(&p);
    return p.x == x && p.y == y;
  };
  for (int attempt = 0; attempt < 50; ++attempt) {
    SetCursorPos(x, y);
    Sleep(15);
    if (!at()) continue;
    Sleep(15);
    if (at()) return;
  }
}

void ParkCursor() { MoveCursor(1010, 750); }

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_commands.clear();
    g_ownProcedure = nullptr;
    ParkCursor();
  }
  void TearDown() override {
    g_ownProcedure = nullptr;
    engine.reset();
    if (form != nullptr && IsWindow(form)) DestroyWindow(form);
    if (icon != nullptr) DestroyIcon(icon);
    ParkCursor();
  }

  // Skin 0 of the catalogue, with the test pictures.
  void GiveSkin0(cNeoClass& e, int borderRows = 1) {
    e.p_ICaption(pictures.Make(250, 29, [](int x, int) { return CaptionColumn(x); }));
    e.p_IBorders(pictures.Make(70, 10 * borderRows, [](int x, int y) { return BorderTile(x / 10, y); }));
    for (int strip : {kMinStrip, kMaxStrip, kRestoreStrip, kCloseStrip}) {
      const Picture picture = pictures.Make(63, 17, [strip](int x, int) { return StripCell(strip, x / 21); });
      switch (strip) {
        case kMinStrip: e.p_ICBoxMin(picture); break;
        case kMaxStrip: e.p_ICBoxMax(picture); break;
        case kRestoreStrip: e.p_ICBoxRst(picture); break;
        default: e.p_ICBoxCls(picture); break;
      }
    }
    e.p_SkinForm(true);
    e.p_BorderHasInactive(borderRows == 2);
    e.p_ControlHasInactive(true);
    e.p_ControlButtonPosition(true);
    e.p_ButtonOffsetX(-9);
    e.p_ButtonOffsetY(0);
    e.p_LeftEnd(224);
    e.p_ActiveRight(225);
    e.p_Offset(0);
    e.p_TopBorderHeight(2);
    e.p_BottomBorderHeight(2);
  }

  void Skin(DWORD style, const char* caption = "Skin test", int borderRows = 1,
            std::vector<FormControl> controls = {}, int width = 400,
            const std::function<void(cNeoClass&)>& change = nullptr) {
    form = CreateWindowExA(WS_EX_TOPMOST, FrameTestClass(), caption, style | WS_VISIBLE, 50, 50, width, 300, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(form, nullptr);
    icon = MakeIcon();
    SendMessageA(form, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    engine = std::make_shared<cNeoClass>();
    GiveSkin0(*engine, borderRows);
    if (change) change(*engine);
    engine->Attach(SkinnedForm{form, "Form1", std::move(controls)});
    ASSERT_TRUE(PumpUntilIdle());
  }

  cNeoClassTestAccess Access() { return cNeoClassTestAccess(*engine); }

  POINT Origin() const {
    RECT rect{};
    GetWindowRect(form, &rect);
    return POINT{rect.left, rect.top};
  }
  // Puts the cursor at a point given in window coordinates.
  void CursorAt(int x, int y) const {
    const POINT origin = Origin();
    MoveCursor(origin.x + x, origin.y + y);
  }
  void Repaint() const { SendMessageA(form, WM_NCPAINT, 1, 0); }
  COLORREF Pixel(int x, int y) const {
    HDC dc = GetWindowDC(form);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(form, dc);
    return colour;
  }
  LPARAM ScreenPoint() const {
    POINT cursor{};
    GetCursorPos(&cursor);
    return MAKELPARAM(cursor.x, cursor.y);
  }
  void PressAt(int x, int y) {
    CursorAt(x, y);
    SendMessageA(form, WM_NCHITTEST, 0, ScreenPoint());
    SendMessageA(form, WM_NCLBUTTONDOWN, HTCAPTION, ScreenPoint());
  }
  void ReleaseAt(int x, int y) {
    CursorAt(x, y);
    SendMessageA(form, WM_NCLBUTTONUP, HTCAPTION, ScreenPoint());
  }
  void HoverAt(int x, int y) {
    CursorAt(x, y);
    SendMessageA(form, WM_NCMOUSEMOVE, HTCAPTION, ScreenPoint());
  }

  Pictures pictures;
  HWND form = nullptr;
  HICON icon = nullptr;
  std::shared_ptr<cNeoClass> engine;
};

std::string Hex(COLORREF c) {
  char text[16];
  std::snprintf(text, sizeof text, "%06lX", static_cast<unsigned long>(c));
  return text;
}
#define EXPECT_COLOUR(actual, expected) EXPECT_EQ(Hex(actual), Hex(expected))

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

// ------------------------------------------------------------ geometry

TEST_F(FrameTest, Skin0OnA400PixelWindow) {
  struct Case {
    const char* what;
    DWORD style;
    bool sizable;
    RECT close, max, min;
  };
  const RECT none{0, 0, 0, 0};
  const Case cases[] = {
      {"sizable, all three buttons", kSizable, true, {369, 0, 391, 17}, {347, 0, 369, 17}, {325, 0, 347, 17}},
      {"fixed, no maximise box: minimise moves up", kFixedNoMax, false, {369, 0, 391, 17}, none, {347, 0, 369, 17}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Skin(c.style);
    cNeoClassTestAccess access = Access();
    const auto buttons = access.Buttons();
    EXPECT_TRUE(SameRect(buttons[0], c.close));
    EXPECT_TRUE(SameRect(buttons[1], c.max));
    EXPECT_TRUE(SameRect(buttons[2], c.min));
    EXPECT_EQ(access.Sizable(), c.sizable);

    // The insets and the client rectangle they leave.
    EXPECT_EQ(access.Left_Inset(), 10);
    EXPECT_EQ(access.Right_Inset(), 9);
    EXPECT_EQ(access.Bottom_Inset(), 9);
    EXPECT_EQ(access.Caption_Inset(), 29);
    EXPECT_EQ(access.LeftInset(), 10);
    EXPECT_EQ(access.CaptionInset(), 29);
    RECT client{};
    GetClientRect(form, &client);
    MapWindowPoints(form, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const POINT origin = Origin();
    OffsetRect(&client, -origin.x, -origin.y);
    EXPECT_TRUE(SameRect(client, RECT{10, 29, 390, 290}))
        << client.left << "," << client.top << "," << client.right << "," << client.bottom;

    // The caption: left end, 151 copies of the middle column, the right end
    // from x = 375, its last column the picture's last.
    Repaint();
    for (int x : {0, 5, 223}) EXPECT_COLOUR(Pixel(x, 27), CaptionColumn(x)) << x;
    for (int x : {224, 225, 300, 374}) EXPECT_COLOUR(Pixel(x, 27), CaptionColumn(225)) << x;
    for (int x : {375, 376, 399}) EXPECT_COLOUR(Pixel(x, 27), CaptionColumn(x - 150)) << x;
    EXPECT_COLOUR(Pixel(390, 5), CaptionColumn(240));  // the button rectangle's last column

    // Borders: the side columns repeat the tiles row for row to the bottom.
    for (int y : {29, 30, 100, 188, 289}) {
      const int row = (y - 29) % 10;
      EXPECT_COLOUR(Pixel(0, y), BorderTile(0, row)) << y;
      EXPECT_COLOUR(Pixel(9, y), BorderTile(0, row)) << y;
      EXPECT_COLOUR(Pixel(390, y), BorderTile(4, row)) << y;
      EXPECT_COLOUR(Pixel(399, y), BorderTile(4, row)) << y;
    }
    for (int x : {10, 100, 389}) EXPECT_COLOUR(Pixel(x, 295), BorderTile(3, 5)) << x;
    EXPECT_COLOUR(Pixel(5, 295), BorderTile(2, 5));
    EXPECT_COLOUR(Pixel(395, 295), BorderTile(c.sizable ? 6 : 5, 5));

    // The buttons, up.
    EXPECT_COLOUR(Pixel(379, 8), StripCell(kCloseStrip, kUp));
    if (c.sizable) {
      EXPECT_COLOUR(Pixel(357, 8), StripCell(kMaxStrip, kUp));
      EXPECT_COLOUR(Pixel(335, 8), StripCell(kMinStrip, kUp));
    } else {
      EXPECT_COLOUR(Pixel(357, 8), StripCell(kMinStrip, kUp));
      EXPECT_COLOUR(Pixel(335, 8), CaptionColumn(225));
    }

    // The icon at (m_TileW + 4, 7), its transparent corner showing the bar.
    EXPECT_EQ(access.Icon(), icon);
    EXPECT_COLOUR(Pixel(14 + 8, 7 + 8), kIconColour);
    EXPECT_COLOUR(Pixel(14 + 15, 7 + 15), kIconColour);
    EXPECT_COLOUR(Pixel(14 + 4, 7), kIconColour);
    EXPECT_COLOUR(Pixel(14 + 1, 7 + 1), CaptionColumn(15));
    EXPECT_COLOUR(Pixel(14 + 8, 6), CaptionColumn(22));

    engine.reset();
    DestroyWindow(form);
    DestroyIcon(icon);
    icon = nullptr;
  }
}

TEST_F(FrameTest, TheCaptionsPiecesOnOtherWidthsAndMiddles) {
  struct Case {
    const char* what;
    int width;
    int activeRight;
    std::vector<std::pair<int, int>> columns;  // window x, caption picture column
  };
  const Case cases[] = {
      {"narrower than both ends: the right end over the left, no middle", 200, 225,
       {{100, 100}, {174, 174}, {175, 225}, {199, 249}}},
      {"right end where the left ends: a middle 16 columns wide", 400, 224,
       {{223, 223}, {224, 225}, {239, 240}, {240, 225}, {255, 240}, {373, 230}, {374, 224}, {399, 249}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Skin(kSizable, "", 1, {}, c.width, [&](cNeoClass& e) { e.p_ActiveRight(c.activeRight); });
    RECT rect{};
    GetWindowRect(form, &rect);
    ASSERT_EQ(rect.right - rect.left, c.width);
    Repaint();
    for (const auto& [x, column] : c.columns) EXPECT_COLOUR(Pixel(x, 27), CaptionColumn(column)) << x;
    engine.reset();
    DestroyWindow(form);
    DestroyIcon(icon);
    icon = nullptr;
  }
}

TEST_F(FrameTest, HitCodesOfThe400By300Windows) {
  struct Case {
    int x, y;
    int fixedCode, sizableCode;
  };
  const Case cases[] = {
      {100, 10, HTCAPTION, HTCAPTION},    {15, 10, HTSYSMENU, HTSYSMENU},   {5, 10, HTCLIENT, HTLEFT},
      {100, 1, HTCLIENT, HTTOP},          {100, 28, HTCLIENT, HTCLIENT},    {395, 100, HTCLIENT, HTRIGHT},
      {400, 10, HTCLIENT, HTCLIENT},      {5, 5, HTCLIENT, HTTOPLEFT},      {5, 295, HTCLIENT, HTBOTTOMLEFT},
      {5, 100, HTCLIENT, HTLEFT},         {395, 5, HTCLIENT, HTTOPRIGHT},   {395, 295, HTCLIENT, HTBOTTOMRIGHT},
      {100, 2, HTCLIENT, HTTOP},          {100, 298, HTCLIENT, HTBOTTOM},   {100, 200, HTCLIENT, HTCLIENT},
      {-1, 10, HTCLIENT, HTCLIENT},       {100, 300, HTCLIENT, HTCLIENT},   {10, 100, HTCLIENT, HTLEFT},
      {391, 100, HTCLIENT, HTRIGHT},      {390, 100, HTCLIENT, HTCLIENT},   {100, 297, HTCLIENT, HTCLIENT},
      {18, 10, HTSYSMENU, HTSYSMENU},     {19, 27, HTCAPTION, HTCAPTION},
  };
  for (DWORD style : {kFixedNoMax, kSizable}) {
    Skin(style);
    cNeoClassTestAccess access = Access();
    access.CaptionMetric() = 18;
    for (const Case& c : cases) {
      CursorAt(c.x, c.y);
      const int expected = style == kSizable ? c.sizableCode : c.fixedCode;
      EXPECT_EQ(access.Hit_Test(), expected) << (style == kSizable ? "sizable " : "fixed ") << c.x << "," << c.y;
      // Windows asks the engine and gets exactly its code.
      EXPECT_EQ(SendMessageA(form, WM_NCHITTEST, 0, ScreenPoint()), expected);
    }
    engine.reset();
    DestroyWindow(form);
  }
}

TEST_F(FrameTest, InactiveBordersComeFromTheLowerRowAndHalfThePictureHigh) {
  Skin(kSizable, "Skin test", 2);
  cNeoClassTestAccess access = Access();
  EXPECT_EQ(access.Left_Inset(), 10);  // the tile width still
  EXPECT_EQ(access.Bottom_Inset(), 9);
  SendMessageA(form, WM_NCACTIVATE, 1, 0);
  EXPECT_COLOUR(Pixel(5, 100), BorderTile(0, 1));
  SendMessageA(form, WM_NCACTIVATE, 0, 0);
  EXPECT_COLOUR(Pixel(5, 100), BorderTile(0, 11));
  EXPECT_COLOUR(Pixel(395, 100), BorderTile(4, 11));
  EXPECT_COLOUR(Pixel(100, 295), BorderTile(3, 15));
  EXPECT_COLOUR(Pixel(395, 295), BorderTile(6, 15));
}

TEST_F(FrameTest, CaptionAndSizeLimitsAreReadOnceAtAttaching) {
  Skin(kSizable, "");
  cNeoClassTestAccess access = Access();
  EXPECT_EQ(access.Caption(), "NeoClass V6");

  // Measured with two NUL characters after the text, in the form's font; the
  // first attach knows no button width yet.
  HDC dc = GetDC(form);
  HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{};
  GetTextExtentPoint32A(dc, "NeoClass V6\0\0", 13, &size);
  SelectObject(dc, previous);
  ReleaseDC(form, dc);
  const MINMAXINFO limits = access.MinMax();
  EXPECT_EQ(limits.ptMinTrackSize.x, 35 + 9 + size.cx);
  EXPECT_EQ(limits.ptMinTrackSize.y, 0);
  EXPECT_EQ(limits.ptMaxSize.x, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(limits.ptMaxTrackSize.y, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(limits.ptMaxPosition.x, 0);

  // A second attach of the same engine knows the button width of the first;
  // the caption changed while skinned never reached the window.
  SetWindowTextA(form, "ignored while skinned");
  engine->Attach(SkinnedForm{form, "Form1", {}});
  EXPECT_EQ(Access().Caption(), "NeoClass V6");
  EXPECT_EQ(Access().MinMax().ptMinTrackSize.x, 22 * 3 + 9 + size.cx + 32);
}

TEST_F(FrameTest, TheCaptionIsDrawnWhiteInsideItsOwnRectangle) {
  struct Case {
    const char* caption;
    const char* drawn;
  };
  const Case cases[] = {{"", "NeoClass V6"}, {"Corvane console", "Corvane console"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Skin(kSizable, c.caption);
    EXPECT_EQ(Access().Caption(), c.drawn);
    Repaint();
    // The rectangle runs from m_TileW + 18 to the width measured in the
    // window DC's own font, plus 16.
    HDC dc = GetWindowDC(form);
    const std::string measured = std::string(c.drawn) + std::string(2, '\0');
    SIZE size{};
    GetTextExtentPoint32A(dc, measured.data(), static_cast<int>(measured.size()), &size);
    int white = 0, outside = 0;
    for (int y = 0; y < 29; ++y) {
      for (int x = 0; x < 320; ++x) {
        if (GetPixel(dc, x, y) != RGB(255, 255, 255)) continue;
        ++white;
        if (x < 28 || x >= size.cx + 16) ++outside;
      }
    }
    ReleaseDC(form, dc);
    EXPECT_GT(white, 20);
    EXPECT_EQ(outside, 0);
    engine.reset();
    DestroyWindow(form);
  }
}

TEST_F(FrameTest, AFormWithoutAnIconShowsTheCaptionBarWhereTheIconWouldBe) {
  form = CreateWindowExA(WS_EX_TOPMOST, FrameTestClass(), "No icon", kSizable | WS_VISIBLE, 50, 50, 400, 300, nullptr,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
  engine = std::make_shared<cNeoClass>();
  GiveSkin0(*engine);
  engine->Attach(SkinnedForm{form, "Form1", {}});
  EXPECT_EQ(Access().Icon(), nullptr);
  Repaint();
  for (int x : {14, 20, 27}) EXPECT_COLOUR(Pixel(x, 15), CaptionColumn(x)) << x;
}

TEST_F(FrameTest, TheIconsImageGoesWithTheDetach) {
  Skin(kSizable);
  cNeoClassTestAccess access = Access();
  HDC image = access.CaptionIconImage();
  HDC mask = access.CaptionIconMask();
  ASSERT_NE(image, nullptr);
  HGDIOBJ imageBitmap = GetCurrentObject(image, OBJ_BITMAP);
  HGDIOBJ maskBitmap = GetCurrentObject(mask, OBJ_BITMAP);
  engine->Window_Detach();
  for (HGDIOBJ handle : {static_cast<HGDIOBJ>(image), static_cast<HGDIOBJ>(mask), imageBitmap, maskBitmap}) {
    EXPECT_EQ(GetObjectType(handle), 0u) << handle;
  }
  EXPECT_EQ(access.CaptionIconImage(), nullptr);
}

TEST_F(FrameTest, AFramePaintingRefreshesPictureBoxesFramesAndPlainCommandButtons) {
  struct Case {
    ControlKind kind;
    bool refreshed;
  };
  const Case cases[] = {{ControlKind::PictureBox, true},
                        {ControlKind::Frame, true},
                        {ControlKind::CommandButton, true},
                        {ControlKind::TextBox, false},
                        {ControlKind::ComboBox, false}};
  form = CreateWindowExA(WS_EX_TOPMOST, FrameTestClass(), "Controls", kSizable | WS_VISIBLE, 50, 50, 400, 300,
                         nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  std::vector<FormControl> controls;
  for (const Case& c : cases) {
    HWND child = CreateWindowExA(0, FrameTestClass(), "", WS_CHILD | WS_VISIBLE, 20, 20 + 30 * static_cast<int>(controls.size()),
                                 80, 25, form, nullptr, GetModuleHandleA(nullptr), nullptr);
    controls.push_back(FormControl{c.kind, "Control", {}, "", child});
  }
  engine = std::make_shared<cNeoClass>();
  GiveSkin0(*engine);
  engine->Attach(SkinnedForm{form, "Form1", controls});
  ASSERT_TRUE(PumpUntilIdle());  // every window's own first painting done
  g_painted.clear();
  Repaint();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const bool painted = std::find(g_painted.begin(), g_painted.end(), controls[i].handle) != g_painted.end();
    EXPECT_EQ(painted, cases[i].refreshed) << i;
  }
}

TEST_F(FrameTest, AttachingPaintsTheFrameOnceAndLeavesTheClientAreaToTheNextUpdate) {
  form = CreateWindowExA(WS_EX_TOPMOST, FrameTestClass(), "Controls", kSizable | WS_VISIBLE, 50, 50, 400, 300,
                         nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(PumpUntilIdle());
  // Every frame painting refreshes the plain button; the text box is
  // painted only with the client area.
  HWND button = CreateWindowExA(0, FrameTestClass(), "", WS_CHILD | WS_VISIBLE, 20, 20, 80, 25, form, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  HWND text = CreateWindowExA(0, FrameTestClass(), "", WS_CHILD | WS_VISIBLE, 20, 60, 80, 25, form, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  UpdateWindow(form);
  const auto paintsOf = [](HWND h) { return std::count(g_painted.begin(), g_painted.end(), h); };
  engine = std::make_shared<cNeoClass>();
  GiveSkin0(*engine);
  g_painted.clear();
  engine->Attach(SkinnedForm{form, "Form1", {{ControlKind::CommandButton, "Command1", {}, "", button},
                                             {ControlKind::TextBox, "Text1", {}, "", text}}});

  EXPECT_EQ(paintsOf(button), 1);  // one frame painting
  EXPECT_COLOUR(Pixel(200, 2), CaptionColumn(200));
  EXPECT_EQ(paintsOf(text), 0);
  EXPECT_NE(GetUpdateRect(form, nullptr, FALSE), FALSE);

  UpdateWindow(form);
  EXPECT_EQ(paintsOf(text), 1);
  EXPECT_EQ(paintsOf(button), 1);
  EXPECT_COLOUR(Pixel(200, 2), CaptionColumn(200));
}

TEST_F(FrameTest, AttachingLeavesTheChildrenOfAFormThatClipsThemTheirPixels) {
  // The frame change moves the client area; Windows moves the children's
  // pixels with it, and nothing has changed inside them.
  form = CreateWindowExA(WS_EX_TOPMOST, FrameTestClass(), "Children", kSizable | WS_CLIPCHILDREN | WS_VISIBLE, 50, 50,
                         400, 300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  HWND child = CreateWindowExA(0, FrameTestClass(), "", WS_CHILD | WS_VISIBLE, 20, 20, 80, 25, form, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  constexpr COLORREF kChildColour = RGB(200, 30, 60);
  int childPaints = 0;
  g_ownProcedure = [&](HWND h, UINT msg) {
    if (h != child || msg != WM_PAINT) return false;
    ++childPaints;
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(h, &paint);
    HBRUSH brush = CreateSolidBrush(kChildColour);
    FillRect(dc, &paint.rcPaint, brush);
    DeleteObject(brush);
    EndPaint(h, &paint);
    return true;
  };
  UpdateWindow(form);
  ASSERT_TRUE(PumpUntilIdle());
  ASSERT_GT(childPaints, 0);

  childPaints = 0;
  engine = std::make_shared<cNeoClass>();
  GiveSkin0(*engine);
  engine->Attach(SkinnedForm{form, "Form1", {{ControlKind::TextBox, "Text1", {}, "", child}}});
  UpdateWindow(form);
  ASSERT_TRUE(PumpUntilIdle());  // whatever attaching set off has run

  EXPECT_EQ(childPaints, 0);
  RECT formRect{}, childRect{};
  GetWindowRect(form, &formRect);
  GetWindowRect(child, &childRect);
  OffsetRect(&childRect, -formRect.left, -formRect.top);
  EXPECT_EQ(childRect.left, 10 + 20);  // inside the skin's left border, below its caption
  EXPECT_EQ(childRect.top, 29 + 20);
  for (const POINT p : {POINT{childRect.left, childRect.top}, POINT{childRect.right - 1, childRect.bottom - 1}}) {
    EXPECT_COLOUR(Pixel(p.x, p.y), kChildColour) << p.x << "," << p.y;
  }
  EXPECT_COLOUR(Pixel(childRect.left - 1, childRect.top), RGB(255, 255, 255));  // the form's own background
}

TEST_F(FrameTest, SmallProbes) {
  EXPECT_TRUE(cNeoClassTestAccess::Is_Exported("TrackMouseEvent", "User32"));
  EXPECT_NE(GetModuleHandleA("User32"), nullptr);  // left loaded
  EXPECT_FALSE(cNeoClassTestAccess::Is_Exported("NoSuchRoutine", "User32"));
  EXPECT_FALSE(cNeoClassTestAccess::Is_Exported("TrackMouseEvent", "no_such_module_corvane"));

  // Only a parent of the class "MDIClient", spelt so, makes an MDI child.
  form = CreateWindowExA(0, FrameTestClass(), "Frame", kSizable, 0, 0, 300, 200, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
  EXPECT_FALSE(cNeoClassTestAccess::Is_MDIChild(form));
  CLIENTCREATESTRUCT clientCreate{nullptr, 1000};
  HWND client = CreateWindowExA(0, "MDICLIENT", "", WS_CHILD, 0, 0, 100, 100, form, nullptr,
                                GetModuleHandleA(nullptr), &clientCreate);
  HWND mdiChild = CreateWindowExA(WS_EX_MDICHILD, FrameTestClass(), "Child", WS_CHILD, 0, 0, 50, 50, client, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(mdiChild, nullptr);
  EXPECT_TRUE(cNeoClassTestAccess::Is_MDIChild(mdiChild));
  EXPECT_FALSE(cNeoClassTestAccess::Is_MDIChild(client));  // its parent is no MDI client

  WNDCLASSA almost{};
  almost.lpfnWndProc = DefWindowProcA;
  almost.hInstance = GetModuleHandleA(nullptr);
  almost.lpszClassName = "MdiClient";  // differs from "MDIClient" in letter case only
  ASSERT_NE(RegisterClassA(&almost), 0);
  HWND lookalike = CreateWindowExA(0, "MdiClient", "", WS_CHILD, 0, 0, 100, 100, form, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
  HWND child = CreateWindowExA(0, FrameTestClass(), "Child", WS_CHILD, 0, 0, 50, 50, lookalike, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  char name[32] = {};
  GetClassNameA(lookalike, name, sizeof name);
  EXPECT_STREQ(name, "MdiClient");
  EXPECT_FALSE(cNeoClassTestAccess::Is_MDIChild(child));
  DestroyWindow(lookalike);
  UnregisterClassA("MdiClient", GetModuleHandleA(nullptr));  // the system's own is needed elsewhere
}

TEST_F(FrameTest, AMouseLeaveIsRequestedThroughEitherLibrary) {
  Skin(kSizable);
  HWND child = CreateWindowExA(0, FrameTestClass(), "", WS_CHILD | WS_VISIBLE, 20, 20, 80, 25, form, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  cNeoClassTestAccess access = Access();
  for (bool userTrack : {true, false}) {
    SCOPED_TRACE(userTrack);
    access.UserTrack() = userTrack;
    CursorAt(60, 60);  // over the child
    ASSERT_TRUE(PumpUntilIdle());  // the moves there handled, and any leave they set off
    g_left.clear();
    access.Track_MouseLeave(child);
    ParkCursor();
    EXPECT_TRUE(PumpUntil([&] { return std::find(g_left.begin(), g_left.end(), child) != g_left.end(); }, 2000));
  }
}

// ------------------------------------------------------ caption button states

TEST_F(FrameTest, CaptionButtonsAreDrawnUpOverAndDown) {
  Skin(kSizable);
  cNeoClassTestAccess access = Access();
  Repaint();
  EXPECT_COLOUR(Pixel(379, 8), StripCell(kCloseStrip, kUp));

  HoverAt(379, 8);
  EXPECT_COLOUR(Pixel(379, 8), StripCell(kCloseStrip, kOver));
  EXPECT_EQ(access.LastHotButton(), 1);
  EXPECT_TRUE(access.ButtonsDirty());

  HoverAt(335, 8);  // straight to minimise
  EXPECT_COLOUR(Pixel(379, 8), StripCell(kCloseStrip, kUp));
  EXPECT_COLOUR(Pixel(335, 8), StripCell(kMinStrip, kOver));
  EXPECT_EQ(access.LastHotButton(), 3);

  HoverAt(100, 8);  // off the buttons
  EXPECT_COLOUR(Pixel(335, 8), StripCell(kMinStrip, kUp));
  EXPECT_EQ(access.LastHotButton(), 0);

  PressAt(357, 8);
  EXPECT_COLOUR(Pixel(357, 8), StripCell(kMaxStrip, kDown));
  EXPECT_TRUE(access.DownMax());
  // A frame painting while it is pressed and under the cursor keeps it down,
  Repaint();
  EXPECT_COLOUR(Pixel(357, 8), StripCell(kMaxStrip, kDown));
  // and draws it up once the cursor has left it.
  CursorAt(100, 8);
  Repaint();
  EXPECT_COLOUR(Pixel(357, 8), StripCell(kMaxStrip, kUp));

  // The first mouse move in the client area draws all up and clears the flags.
  SendMessageA(form, WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
  EXPECT_FALSE(access.DownMax());
  EXPECT_FALSE(access.ButtonsDirty());
}

TEST_F(FrameTest, EachCaptionButtonInEachState) {
  struct Case {
    const char* what;
    int x;
    int strip;
  };
  const Case cases[] = {{"close", 379, kCloseStrip}, {"maximise", 357, kMaxStrip}, {"minimise", 335, kMinStrip}};
  Skin(kSizable);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Repaint();
    EXPECT_COLOUR(Pixel(c.x, 8), StripCell(c.strip, kUp));
    HoverAt(c.x, 8);
    EXPECT_COLOUR(Pixel(c.x, 8), StripCell(c.strip, kOver));
    PressAt(c.x, 8);
    EXPECT_COLOUR(Pixel(c.x, 8), StripCell(c.strip, kDown));
    // Only the cell is drawn: its rectangle's spare last column stays caption bar.
    const int spare = c.x + 11;
    EXPECT_COLOUR(Pixel(spare, 8), CaptionColumn(spare >= 375 ? spare - 150 : 225));
    ReleaseAt(300, 8);  // beside the buttons: nothing carried out
    EXPECT_COLOUR(Pixel(c.x, 8), StripCell(c.strip, kUp));
    HoverAt(300, 8);
  }
  ASSERT_TRUE(PumpUntilIdle());  // a posted command would have arrived by now
  EXPECT_TRUE(g_commands.empty());
}

TEST_F(FrameTest, AMaximisedWindowsSecondButtonIsTheRestoreButton) {
  Skin(kSizable);
  ShowWindow(form, SW_MAXIMIZE);
  ASSERT_TRUE(PumpUntilIdle());
  cNeoClassTestAccess access = Access();
  const RECT second = access.Buttons()[1];
  Repaint();
  EXPECT_COLOUR(Pixel(second.left + 10, second.top + 8), StripCell(kRestoreStrip, kUp));

  g_commands.clear();
  PressAt(second.left + 10, second.top + 8);
  EXPECT_COLOUR(Pixel(second.left + 10, second.top + 8), StripCell(kRestoreStrip, kDown));
  ReleaseAt(second.left + 10, second.top + 8);
  ASSERT_TRUE(PumpUntil([] { return !g_commands.empty(); }, 1000));
  EXPECT_EQ(g_commands, std::vector<WPARAM>{SC_RESTORE});
}

// ------------------------------------------------------- caption button commands

TEST_F(FrameTest, AReleaseOverAShownButtonCarriesOutItsCommand) {
  struct Case {
    const char* what;
    POINT press, release;
    std::vector<WPARAM> posted;
  };
  const Case cases[] = {
      {"press and release on close", {379, 8}, {379, 8}, {SC_CLOSE}},
      {"press on minimise, release on close", {335, 8}, {379, 8}, {SC_CLOSE}},
      {"press and release on minimise", {335, 8}, {335, 8}, {SC_MINIMIZE}},
      {"press and release on maximise", {357, 8}, {357, 8}, {SC_MAXIMIZE}},
      {"press on close, release beside the buttons", {379, 8}, {300, 8}, {}},
      {"press on close, release on the button's spare column", {379, 8}, {391, 8}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Skin(kSizable);
    cNeoClassTestAccess access = Access();
    Repaint();
    g_commands.clear();
    PressAt(c.press.x, c.press.y);
    ReleaseAt(c.release.x, c.release.y);
    // Everything is drawn up again and no button stays pressed.
    EXPECT_FALSE(access.DownClose() || access.DownMax() || access.DownMin());
    EXPECT_FALSE(access.ButtonsDirty());
    EXPECT_COLOUR(Pixel(379, 8), StripCell(kCloseStrip, kUp));
    EXPECT_COLOUR(Pixel(335, 8), StripCell(kMinStrip, kUp));
    // The command is posted: it arrives once, after the release's handling.
    EXPECT_TRUE(g_commands.empty());
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(g_commands, c.posted);
    engine.reset();
    DestroyWindow(form);
  }
}

TEST_F(FrameTest, APressOnACaptionButtonStartsNoDragAndNudgesTheCursor) {
  Skin(kSizable);
  Repaint();
  const POINT origin = Origin();
  CursorAt(379, 8);
  POINT before{};
  GetCursorPos(&before);
  PressAt(379, 8);
  POINT after{};
  GetCursorPos(&after);
  EXPECT_EQ(after.x, before.x - 1);
  EXPECT_EQ(after.y, before.y - 1);
  EXPECT_EQ(Origin().x, origin.x);
  EXPECT_EQ(Origin().y, origin.y);
  ReleaseAt(300, 8);
}

// ------------------------------------------------------------- skin change

TEST_F(FrameTest, ASkinChangeWhileTheOldEngineIsAtWorkLeavesTheNewOneInCharge) {
  Skin(kSizable);
  const std::weak_ptr<cNeoClass> oldEngine = engine;
  const auto otherSkin = [this] {
    auto e = std::make_shared<cNeoClass>();
    GiveSkin0(*e);
    e->p_ICaption(pictures.Make(250, 29, [](int x, int) { return OtherCaptionColumn(x); }));
    return e;
  };

  // The old engine hands the activation to the window's own procedure, and
  // there the skin changes, as a line entered during a drag changes it.
  bool changed = false;
  g_ownProcedure = [&](HWND h, UINT msg) {
    if (h == form && msg == WM_NCACTIVATE && !changed) {
      changed = true;
      engine.reset();  // the old engine goes first, while still at work
      engine = otherSkin();
      engine->Attach(SkinnedForm{form, "Form1", {}});
    }
    return false;
  };
  SendMessageA(form, WM_NCACTIVATE, 1, 0);
  ASSERT_TRUE(changed);
  EXPECT_TRUE(oldEngine.expired());

  // The new engine paints the frame and works the caption buttons; the
  // window's own procedure sees neither the painting nor the press (it would
  // paint the system frame, or start its own move).
  std::vector<UINT> ownSaw;
  g_ownProcedure = [&](HWND h, UINT msg) {
    if (h != form || (msg != WM_NCPAINT && msg != WM_NCLBUTTONDOWN)) return false;
    ownSaw.push_back(msg);
    return true;
  };
  Repaint();
  EXPECT_COLOUR(Pixel(100, 27), OtherCaptionColumn(100));
  EXPECT_EQ(Access().SubclasserAt(0)->p_CurrentMessage(), static_cast<UINT>(WM_NCPAINT));
  PressAt(379, 8);
  ReleaseAt(379, 8);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(g_commands, std::vector<WPARAM>{SC_CLOSE});
  EXPECT_EQ(ownSaw, std::vector<UINT>{});

  // An engine attached afterwards to another window has a procedure of its
  // own and hears nothing of this window.
  HWND other = CreateWindowExA(WS_EX_TOPMOST, FrameTestClass(), "other", kSizable | WS_VISIBLE, 500, 50, 400,
                               300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  auto third = otherSkin();
  third->Attach(SkinnedForm{other, "Form2", {}});
  const MGSubclass* thirdSubclasser = cNeoClassTestAccess(*third).SubclasserAt(0);
  ASSERT_NE(thirdSubclasser, nullptr);
  EXPECT_NE(GetWindowLongPtrA(other, GWLP_WNDPROC), GetWindowLongPtrA(form, GWLP_WNDPROC));
  const UINT heard = thirdSubclasser->p_CurrentMessage();
  Repaint();
  SendMessageA(form, WM_NCHITTEST, 0, ScreenPoint());
  EXPECT_EQ(thirdSubclasser->p_CurrentMessage(), heard);
  third.reset();
  DestroyWindow(other);

  // The new engine's end still gives the window its own procedure back.
  engine.reset();
  EXPECT_EQ(GetWindowLongPtrA(form, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&FrameTestProc));
}

// ------------------------------------------------ the owner inside the painting

using OwnerInsideThePaintingTest = FrameTest;

TEST_F(OwnerInsideThePaintingTest, InsideAControlsPaintingTheFramesPaintingStops) {
  // A frame painting refreshes the form's picture boxes and frames, whose
  // painting is the owner's code. Freed memory faults here: a painting that
  // read on in the form it was walking would end the test program.
  enum class Painting { NcPaint, NcActivate, ButtonPress, Attaching };
  struct FramePainting {
    const char* what;
    Painting painting;
    bool repaintsChildrenAfter;  // its handling repaints every child after the frame
  };
  const FramePainting paintings[] = {{"a frame painting", Painting::NcPaint, false},
                                     {"an activation", Painting::NcActivate, true},
                                     {"a skinned button's press", Painting::ButtonPress, false},
                                     {"attaching, as it lets go of its painting", Painting::Attaching, false}};
  for (const FramePainting& p : paintings) {
    for (const NamedOwnerAction& a : kOwnerActions) {
      SCOPED_TRACE(a.what);
      SCOPED_TRACE(p.what);
      const test_page_heap::PagePerObject pageHeap;
      form = CreateWindowExA(WS_EX_TOPMOST, FrameTestClass(), "Owner", kSizable | WS_VISIBLE, 50, 50, 400, 300,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
      ASSERT_NE(form, nullptr);
      const auto child = [this](int y) {
        return CreateWindowExA(0, FrameTestClass(), "", WS_CHILD | WS_VISIBLE, 20, y, 80, 25, form, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
      };
      HWND picture = child(20);
      HWND frame = child(60);
      HWND button = child(100);
      const SkinnedForm description{form,
                                    "Form1",
                                    {{ControlKind::PictureBox, "Picture1", {}, "", picture},
                                     {ControlKind::Frame, "Frame1", {}, "", frame},
                                     {ControlKind::CommandButton, "Command1", {}, "", button}}};
      ASSERT_TRUE(PumpUntilIdle());
      engine = std::make_shared<cNeoClass>();
      GiveSkin0(*engine);
      engine->p_ICommand(pictures.Make(90, 21, [](int x, int) { return RGB(x, 90, 90); }));
      engine->p_SkinCommand(true);

      // The owner acts in the picture box's first painting once armed.
      bool armed = p.painting == Painting::Attaching;
      bool acted = false;
      const void* storage = nullptr;  // where the engine kept the form's controls
      g_ownProcedure = [&](HWND h, UINT msg) {
        if (!armed || acted || h != picture || msg != WM_PAINT) return false;
        acted = true;
        storage = Access().FormStorage();
        g_painted.clear();
        ActAsOwner(a.action, *engine, description);
        return false;
      };
      engine->Attach(description);
      if (!armed) {
        ASSERT_TRUE(PumpUntilIdle());
        armed = true;
      }
      switch (p.painting) {
        case Painting::NcPaint:
          Repaint();
          break;
        case Painting::NcActivate:
          SendMessageA(form, WM_NCACTIVATE, 1, 0);
          break;
        case Painting::ButtonPress:
          SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
          break;
        case Painting::Attaching:
          break;  // done
      }
      g_ownProcedure = nullptr;

      ASSERT_TRUE(acted);
      EXPECT_TRUE(test_page_heap::HasOwnPages(storage));  // else nothing here would show a read of it
      EXPECT_EQ(test_page_heap::FreedAccesses(), 0);
      // The painting stopped where the owner acted: the frame after the
      // picture box was not refreshed, and nothing more was made.
      if (!p.repaintsChildrenAfter) {
        EXPECT_EQ(std::count(g_painted.begin(), g_painted.end(), frame), 0);
      }
      cNeoClassTestAccess access = Access();
      EXPECT_EQ(access.HeldHandles(), std::vector<HGDIOBJ>{});
      EXPECT_EQ(access.HasForm(), a.action == OwnerAction::AttachAgain);
      EXPECT_FALSE(test_page_heap::Readable(storage));  // the form the painting held went with it
      if (IsWindow(form)) {
        EXPECT_EQ(GetWindowLongPtrA(form, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&FrameTestProc));
      }
      engine.reset();
      if (IsWindow(form)) DestroyWindow(form);
      form = nullptr;
      ASSERT_TRUE(PumpUntilIdle());
    }
  }
}

TEST_F(OwnerInsideThePaintingTest, AsTheCaptionAsksForTheFormsFontThePaintingStops) {
  // The caption is drawn in the form's font, which the painting asks the
  // form for: the owner's code again. Nothing is drawn or made after it.
  for (const NamedOwnerAction& a : kOwnerActions) {
    SCOPED_TRACE(a.what);
    Skin(kSizable, "The owner's caption");
    const SkinnedForm description{form, "Form1", {}};
    bool acted = false;
    g_ownProcedure = [&](HWND h, UINT msg) {
      if (acted || h != form || msg != WM_GETFONT) return false;
      acted = true;
      ActAsOwner(a.action, *engine, description);
      return false;
    };
    Repaint();
    g_ownProcedure = nullptr;

    ASSERT_TRUE(acted);
    EXPECT_EQ(Access().HeldHandles(), std::vector<HGDIOBJ>{});  // no caption icon made
    if (IsWindow(form)) {
      // The caption bar was copied out before, and nothing drawn over it
      // since: neither the white caption nor the icon.
      HDC dc = GetWindowDC(form);
      int white = 0;
      for (int y = 0; y < 29; ++y) {
        for (int x = 0; x < 320; ++x) white += GetPixel(dc, x, y) == RGB(255, 255, 255) ? 1 : 0;
      }
      ReleaseDC(form, dc);
      EXPECT_EQ(white, 0);
      EXPECT_COLOUR(Pixel(14 + 8, 7 + 8), CaptionColumn(22));
    }
    engine.reset();
    if (IsWindow(form)) DestroyWindow(form);
    form = nullptr;
    DestroyIcon(icon);
    icon = nullptr;
  }
}

// ------------------------------------------------------------------- drag

void Input(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

void PressEscape() {
  INPUT keys[2]{};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof keys[0]);
}

TEST_F(FrameTest, ADragMovesTheWindowByTheCursorsMovementUntilTheButtonIsUp) {
  Skin(kSizable);
  SetForegroundWindow(form);
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form && QueueIsEmpty(); }));
  const POINT start = Origin();
  CursorAt(150, 12);
  const POINT grip{start.x + 150, start.y + 12};
  // The drag's passes are the console's own, as in the program: they run the
  // loop hooks, and so tell that the drag has begun.
  SetPendingEventsRunner(&win::ProcessPendingEvents);

  // The button goes down on the caption, the cursor moves, the button comes
  // up, the cursor moves on: all from outside while the window handles its
  // messages (the drag runs inside the press). Each step waits for the window
  // to have taken the one before, however slow the machine is.
  std::atomic<bool> pressed{false};
  std::atomic<bool> dragging{false};
  std::atomic<bool> pressHandled{false};  // the press's handling, and so the drag, has returned
  const int hook = win::AddLoopHook([&](win::LoopMoment moment, const MSG* message) {
    if (moment == win::LoopMoment::BeforeDispatch && message->message == WM_NCLBUTTONDOWN) pressed = true;
    // A pass after the press: the drag's own loop is running.
    if (moment == win::LoopMoment::AfterPass && pressed) dragging = true;
  });
  std::atomic<bool> done{false};
  std::atomic<bool> returned{false};
  bool endedAtTheRelease = false;
  g_enteredSizeMove = 0;
  std::thread mouse([&] {
    // Now and then the display reports the cursor late and a press lands
    // where it was before: one the window never saw is taken back and made
    // again at the grip.
    for (int attempt = 0; attempt < 5 && !dragging; ++attempt) {
      if (attempt > 0) {
        Input(MOUSEEVENTF_LEFTUP);
        WaitFor([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }, 2000);
        MoveCursor(grip.x, grip.y);
      }
      Input(MOUSEEVENTF_LEFTDOWN);
      WaitFor([&] { return dragging.load(); }, 2000);
    }
    MoveCursor(grip.x + 30, grip.y + 20);
    WaitFor([&] { return Origin().x == start.x + 30 && Origin().y == start.y + 20; }, 5000);
    Input(MOUSEEVENTF_LEFTUP);
    endedAtTheRelease = WaitFor([&] { return pressHandled.load(); }, 5000);
    MoveCursor(grip.x + 80, grip.y + 70);
    done = true;
    // Whatever held the window after the release must not hold the test.
    if (!WaitFor([&] { return returned.load(); }, 3000)) PressEscape();
  });
  // Asked between the outermost passes only: once the press has been
  // handled there, its drag is over.
  PumpUntil(
      [&] {
        if (pressed) pressHandled = true;
        return done.load();
      },
      30000);
  returned = true;
  mouse.join();
  win::RemoveLoopHook(hook);
  SetPendingEventsRunner(nullptr);
  EXPECT_TRUE(dragging);
  EXPECT_TRUE(endedAtTheRelease);
  EXPECT_EQ(g_enteredSizeMove, 0);
  ASSERT_TRUE(PumpUntilIdle());  // the last cursor move handled
  const POINT end = Origin();
  EXPECT_EQ(end.x - start.x, 30);
  EXPECT_EQ(end.y - start.y, 20);
  EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
}

TEST_F(FrameTest, AMaximisedWindowIsNotDragged) {
  Skin(kSizable);
  ShowWindow(form, SW_MAXIMIZE);
  ASSERT_TRUE(PumpUntilIdle());
  const POINT start = Origin();
  std::atomic<bool> returned{false};
  std::atomic<bool> done{false};
  std::thread mouse([&] {
    Input(MOUSEEVENTF_LEFTDOWN);
    // Held until the drag has returned; a drag that has not by then is
    // given the cursor's move to follow.
    WaitFor([&] { return returned.load(); }, 2000);
    POINT p{};
    GetCursorPos(&p);
    MoveCursor(p.x + 30, p.y + 20);
    done = true;
    Input(MOUSEEVENTF_LEFTUP);
  });
  const bool held = WaitFor([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }, 2000);
  Access().Drag_Window();  // returns at once
  const bool returnedWhileHeld = !done.load();
  returned = true;
  mouse.join();
  EXPECT_TRUE(held);
  EXPECT_TRUE(returnedWhileHeld);
  EXPECT_EQ(Origin().x, start.x);
  EXPECT_EQ(Origin().y, start.y);
}

TEST_F(FrameTest, ADragEndsAtOnceWhenTheButtonIsNotDown) {
  Skin(kSizable);
  const POINT start = Origin();
  GetAsyncKeyState(VK_LBUTTON);  // forget any earlier press
  Access().Drag_Window();
  EXPECT_EQ(Origin().x, start.x);
  EXPECT_EQ(Origin().y, start.y);
}

// The mouse buttons swapped for as long as it lives, however the test ends.
class SwappedMouseButtons {
 public:
  SwappedMouseButtons() : wereSwapped_(SwapMouseButton(TRUE)) {}
  ~SwappedMouseButtons() { SwapMouseButton(wereSwapped_); }
  SwappedMouseButtons(const SwappedMouseButtons&) = delete;
  SwappedMouseButtons& operator=(const SwappedMouseButtons&) = delete;

 private:
  BOOL wereSwapped_;
};

// A mouse button held down for as long as it lives.
class HeldButton {
 public:
  HeldButton(DWORD down, DWORD up) : up_(up) { Input(down); }
  ~HeldButton() { Input(up_); }
  HeldButton(const HeldButton&) = delete;
  HeldButton& operator=(const HeldButton&) = delete;

 private:
  DWORD up_;
};

TEST_F(FrameTest, WithTheMouseButtonsSwappedAHeldPressOnTheCaptionStartsTheWindowsOwnMove) {
  const SwappedMouseButtons swapped;
  ASSERT_TRUE(GetSystemMetrics(SM_SWAPBUTTON));
  Skin(kSizable);
  SetForegroundWindow(form);
  CursorAt(150, 12);

  // Windows hands a press of the right button, now the primary one, to the
  // window as WM_NCLBUTTONDOWN while the key state tells the physical right
  // button down. Wine hands on the buttons unswapped, so the press is handed
  // over here as Windows does. The right button's own messages are kept from
  // the window (they would open its system menu), and so is the press once it
  // reaches the window's own procedure: there it starts the window's own move.
  bool ownMove = false;
  g_ownProcedure = [&](HWND h, UINT msg) {
    if (h != form) return false;
    switch (msg) {
      case WM_NCLBUTTONDOWN:
        ownMove = true;
        return true;
      case WM_NCRBUTTONDOWN:
      case WM_NCRBUTTONUP:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
      case WM_CONTEXTMENU:
        return true;
      default:
        return false;
    }
  };
  struct Case {
    const char* what;
    bool held;
    bool ownMove;
  };
  const Case cases[] = {
      {"the primary button still down: the window's own move drags it", true, true},
      {"the primary button up again: no move waits for a release", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ownMove = false;
    GetAsyncKeyState(VK_LBUTTON);  // forget any earlier press of the left button
    std::optional<HeldButton> held;
    if (c.held) {
      held.emplace(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
      ASSERT_TRUE(PumpUntil([] { return (GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0; }, 2000));
    }
    PressAt(150, 12);
    EXPECT_EQ(ownMove, c.ownMove);
    held.reset();
    ASSERT_TRUE(PumpUntil([] { return (GetAsyncKeyState(VK_RBUTTON) & 0x8000) == 0 && QueueIsEmpty(); }));
  }
}

}  // namespace
}  // namespace corvane::skin
