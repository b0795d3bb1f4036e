// Skinned command buttons on real buttons: the state strips, the cell that
// each state copies, icons beside the caption, the caption's font, and what
// is rebuilt or freed when.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "skin/neoclass.h"
#include "tests/wine/neoclass_test_access.h"
#include "tests/support/wine_test_util.h"

namespace corvane::skin {
namespace {

using win::test_util::PumpUntilIdle;

// The test picture: five 18 x 21 cells, each with its own colours for the
// 3-pixel left edge, the middle and the 3-pixel right edge.
constexpr int kCellW = 18;
constexpr int kPictureW = 5 * kCellW;
constexpr int kPictureH = 21;
COLORREF LeftEdge(int cell) { return RGB(10 + 50 * cell, 20, 230); }
COLORREF Middle(int cell) { return RGB(40 + 50 * cell, 200 - 30 * cell, 90); }
COLORREF RightEdge(int cell) { return RGB(30 + 50 * cell, 240, 20); }

constexpr COLORREF kCaptionColour = RGB(255, 255, 0);
constexpr COLORREF kIconColours[] = {RGB(255, 0, 255), RGB(0, 255, 255)};
constexpr COLORREF kMarker = RGB(1, 2, 3);

constexpr int kButtonW = 75;
constexpr int kButtonH = 25;

COLORREF Pixel(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return colour;
}

// The button's pixels, row by row.
using Pixels = std::vector<std::vector<COLORREF>>;
Pixels PixelsOf(HWND button) {
  RECT rect{};
  GetClientRect(button, &rect);
  HDC dc = GetDC(button);
  Pixels pixels(rect.bottom, std::vector<COLORREF>(rect.right));
  for (int y = 0; y < rect.bottom; ++y) {
    for (int x = 0; x < rect.right; ++x) pixels[y][x] = GetPixel(dc, x, y);
  }
  ReleaseDC(button, dc);
  return pixels;
}

void Mark(HWND button) {
  RECT rect{};
  GetClientRect(button, &rect);
  HDC dc = GetDC(button);
  HBRUSH brush = CreateSolidBrush(kMarker);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
  ReleaseDC(button, dc);
}

// Which cell a button shows, judged by its edges and its middle above the
// caption; -1 for none.
int CellShown(HWND button) {
  RECT rect{};
  GetClientRect(button, &rect);
  for (int cell = 0; cell < 5; ++cell) {
    if (Pixel(button, 1, 2) == LeftEdge(cell) && Pixel(button, rect.right / 2, 2) == Middle(cell) &&
        Pixel(button, rect.right - 2, 2) == RightEdge(cell)) {
      return cell;
    }
  }
  return -1;
}

struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // inclusive
  bool Empty() const { return right < 0; }
  double CentreX() const { return (left + right) / 2.0; }
  void Add(int x, int y) {
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
};

// Where the caption was drawn on a button in the normal state: whatever in
// the middle of the cell is neither the cell's colour nor an icon's.
Box CaptionBox(const Pixels& pixels) {
  Box box;
  for (int y = 0; y < static_cast<int>(pixels.size()); ++y) {
    for (int x = 3; x < static_cast<int>(pixels[y].size()) - 3; ++x) {
      const COLORREF c = pixels[y][x];
      if (c != Middle(0) && c != kIconColours[0] && c != kIconColours[1]) box.Add(x, y);
    }
  }
  return box;
}

Box IconBox(const Pixels& pixels, COLORREF colour) {
  Box box;
  for (int y = 0; y < static_cast<int>(pixels.size()); ++y) {
    for (int x = 0; x < static_cast<int>(pixels[y].size()); ++x) {
      if (pixels[y][x] == colour) box.Add(x, y);
    }
  }
  return box;
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

const char* FormClass() {
  static const char* name = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = FormProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "CorvaneCommandButtonTestForm";
    RegisterClassA(&windowClass);
    return "CorvaneCommandButtonTestForm";
  }();
  return name;
}

class CommandButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picture_ = MakePicture();
    for (COLORREF colour : kIconColours) icons_.icons.push_back(MakeIcon(colour));
    font_ = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
  }
  void TearDown() override {
    engine.reset();
    if (form != nullptr) DestroyWindow(form);
    for (HICON icon : icons_.icons) DestroyIcon(icon);
    DeleteObject(picture_.handle);
    DeleteObject(font_);
  }

  HWND MakeForm(DWORD extraStyle = WS_CLIPCHILDREN) {
    form = CreateWindowExA(0, FormClass(), "Buttons", WS_OVERLAPPEDWINDOW | WS_VISIBLE | extraStyle, 40, 40,
                           420, 320, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    return form;
  }

  // A button on the form, described to the engine as the form's control.
  HWND AddButton(const char* caption, const std::string& tag = "", const std::string& name = "",
                 std::optional<int> index = std::nullopt) {
    const int n = static_cast<int>(controls.size());
    HWND button = CreateWindowExA(0, "BUTTON", caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 5 + (n % 4) * 100,
                                  5 + (n / 4) * 40, kButtonW, kButtonH, form,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + n)), GetModuleHandleA(nullptr),
                                  nullptr);
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    controls.push_back({ControlKind::CommandButton, name.empty() ? "Command" + std::to_string(n + 1) : name, index,
                        tag, button});
    return button;
  }

  // Skins the form's buttons; the frame only when asked.
  void Attach(bool skinForm = false, bool skinCommand = true) {
    engine = std::make_shared<cNeoClass>();
    engine->p_ICommand(picture_);
    engine->p_ImlRef(icons_);
    engine->p_CmdFntClr(kCaptionColour);
    engine->p_SkinCommand(skinCommand);
    if (skinForm) {
      // Frame pictures: any bitmaps of plausible sizes will do here.
      engine->p_ICaption(picture_);
      engine->p_IBorders(picture_);
      engine->p_ICBoxMin(picture_);
      engine->p_ICBoxMax(picture_);
      engine->p_ICBoxRst(picture_);
      engine->p_ICBoxCls(picture_);
      engine->p_SkinForm(true);
    }
    engine->Attach(SkinnedForm{form, "Form1", controls});
    // Let every window finish its own painting before a test paints.
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ASSERT_TRUE(PumpUntilIdle());
  }

  cNeoClassTestAccess Access() { return cNeoClassTestAccess(*engine); }

  static Picture MakePicture() {
    HBITMAP bitmap = win::test_util::MakeTestBitmap(kPictureW, kPictureH, [](int x, int) {
      const int cell = x / kCellW;
      const int within = x % kCellW;
      return within < 3 ? LeftEdge(cell) : within >= kCellW - 3 ? RightEdge(cell) : Middle(cell);
    });
    return Picture{bitmap, kPictureW, kPictureH};
  }

  static HICON MakeIcon(COLORREF colour) {
    HDC screen = GetDC(nullptr);
    HBITMAP image = CreateCompatibleBitmap(screen, 16, 16);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(dc, image);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, 16, 16};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    SelectObject(dc, previous);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    const std::vector<BYTE> zeros(16 * 2, 0);  // the mask: every pixel opaque
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, zeros.data());
    ICONINFO info{TRUE, 0, 0, mask, image};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(image);
    return icon;
  }

  HWND form = nullptr;
  std::vector<FormControl> controls;
  std::shared_ptr<cNeoClass> engine;
  ImageList icons_;

 private:
  Picture picture_;
  HFONT font_ = nullptr;
};

TEST_F(CommandButtonsTest, TheStripHoldsTheFiveCellsScaledWithUnscaledEdges) {
  MakeForm();
  HWND button = AddButton("Go");
  Attach();
  engine->Command_Spoke(button, 0, false);

  const auto strip = Access().StripOf(button);
  ASSERT_NE(strip.dc, nullptr);
  EXPECT_EQ(strip.width, 375);
  EXPECT_EQ(strip.height, 25);
  for (int cell = 0; cell < 5; ++cell) {
    const int x0 = cell * kButtonW;
    for (int y : {0, 12, 24}) {
      SCOPED_TRACE(testing::Message() << "cell " << cell << " y " << y);
      for (int x : {0, 1, 2}) EXPECT_EQ(GetPixel(strip.dc, x0 + x, y), LeftEdge(cell)) << x;
      for (int x : {3, 37, 71}) EXPECT_EQ(GetPixel(strip.dc, x0 + x, y), Middle(cell)) << x;
      for (int x : {72, 73, 74}) EXPECT_EQ(GetPixel(strip.dc, x0 + x, y), RightEdge(cell)) << x;
    }
  }
}

TEST_F(CommandButtonsTest, EachStateCopiesItsCellAndADisabledButtonCellTwo) {
  MakeForm();
  HWND button = AddButton("Go");
  Attach();
  for (bool enabled : {true, false}) {
    EnableWindow(button, enabled);
    for (int state = 0; state < 5; ++state) {
      SCOPED_TRACE(testing::Message() << (enabled ? "enabled" : "disabled") << ", state " << state);
      const int cell = enabled ? state : 2;
      Mark(button);
      engine->Command_Spoke(button, state, false);
      const auto strip = Access().StripOf(button);
      // Above the caption, the button is the cell's row of the strip,
      // pixel for pixel: state 3 copies strip x = 225 to 299.
      for (int y : {0, 3}) {
        for (int x = 0; x < kButtonW; ++x) {
          ASSERT_EQ(Pixel(button, x, y), GetPixel(strip.dc, cell * kButtonW + x, y)) << "x " << x << " y " << y;
        }
      }
      EXPECT_EQ(CellShown(button), cell);
    }
  }
}

TEST_F(CommandButtonsTest, IconTagsPlaceTheIconAndMoveTheCaptionAway) {
  MakeForm();
  struct Case {
    const char* tag;
    int iconX;  // -1: no icon
    COLORREF iconColour;
    int captionShift;
  };
  const Case cases[] = {
      {"IL1", 6, kIconColours[0], 10},
      {"IR1", kButtonW - 20, kIconColours[0], -10},
      {"IL2", 6, kIconColours[1], 10},  // image numbers start at 1
      {"IR2", kButtonW - 20, kIconColours[1], -10},
      {"IL3", -1, 0, 0},    // no such image
      {"IL0", -1, 0, 0},
      {"ILx", -1, 0, 0},    // not a number
      {"IR", -1, 0, 0},
      {"xIL1", -1, 0, 0},   // the number is read from the third character on
      {"il1", -1, 0, 0},    // the letters are capitals
  };
  HWND plain = AddButton("Go");
  std::vector<HWND> buttons;
  for (const Case& c : cases) buttons.push_back(AddButton("Go", c.tag));
  Attach();

  engine->Command_Spoke(plain, 0, false);
  const Box centred = CaptionBox(PixelsOf(plain));
  ASSERT_FALSE(centred.Empty());
  EXPECT_NEAR(centred.CentreX(), (kButtonW - 1) / 2.0, 1.0);

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.tag);
    engine->Command_Spoke(buttons[i], 0, false);
    const Pixels pixels = PixelsOf(buttons[i]);
    for (COLORREF colour : kIconColours) {
      const Box icon = IconBox(pixels, colour);
      if (c.iconX < 0 || colour != c.iconColour) {
        EXPECT_TRUE(icon.Empty());
        continue;
      }
      EXPECT_EQ(icon.left, c.iconX);
      EXPECT_EQ(icon.right, c.iconX + 15);
      EXPECT_EQ(icon.top, (kButtonH - 16) / 2);
      EXPECT_EQ(icon.bottom, (kButtonH - 16) / 2 + 15);
    }
    const Box caption = CaptionBox(pixels);
    ASSERT_FALSE(caption.Empty());
    EXPECT_EQ(caption.left - centred.left, c.captionShift);
    EXPECT_EQ(caption.right - centred.right, c.captionShift);
    EXPECT_EQ(caption.top, centred.top);
  }

  // Without an image list the tags give no icon and the caption stays centred.
  engine->p_ImlRef(std::nullopt);
  engine->Command_Spoke(buttons[0], 0, false);
  const Pixels pixels = PixelsOf(buttons[0]);
  EXPECT_TRUE(IconBox(pixels, kIconColours[0]).Empty());
  EXPECT_EQ(CaptionBox(pixels).left, centred.left);
}

TEST_F(CommandButtonsTest, RepaintingAllPaintsEverySkinnedButtonInItsRestingCell) {
  MakeForm();
  HWND normal = AddButton("A");
  HWND disabled = AddButton("B");
  HWND excluded = AddButton("C", "NO");
  HWND first = AddButton("D", "", "cmd", 0);
  HWND second = AddButton("E", "", "cmd", 1);
  EnableWindow(disabled, FALSE);
  Attach();
  const HWND all[] = {normal, disabled, excluded, first, second};

  for (HWND b : all) Mark(b);
  engine->Command_Spoke(nullptr, 0, true);
  EXPECT_EQ(CellShown(normal), 0);
  EXPECT_EQ(CellShown(disabled), 2);
  EXPECT_EQ(Pixel(excluded, 30, 2), kMarker);
  EXPECT_EQ(CellShown(first), 0);
  EXPECT_EQ(CellShown(second), 0);

  // One button of a control array is told from the other by its index.
  struct Case {
    HWND target;
    int state;
  };
  for (const Case& c : {Case{second, 1}, Case{first, 4}, Case{normal, 3}}) {
    for (HWND b : all) Mark(b);
    engine->Command_Spoke(c.target, c.state, false);
    for (HWND b : all) {
      if (b == c.target) {
        EXPECT_EQ(CellShown(b), c.state);
      } else {
        EXPECT_EQ(Pixel(b, 30, 2), kMarker);
      }
    }
  }
}

TEST_F(CommandButtonsTest, TheStripIsRebuiltOncePerSizeChange) {
  MakeForm();
  HWND button = AddButton("Go");
  Attach();
  cNeoClassTestAccess access = Access();

  struct Size {
    int w, h;
  };
  for (const Size size : {Size{kButtonW, kButtonH}, Size{90, 30}, Size{60, 30}}) {
    SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
    SetWindowPos(button, nullptr, 0, 0, size.w, size.h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    engine->Command_Spoke(button, 0, false);
    auto strip = access.StripOf(button);
    ASSERT_NE(strip.dc, nullptr);
    EXPECT_EQ(strip.width, 5 * size.w);
    EXPECT_EQ(strip.height, size.h);
    EXPECT_EQ(GetPixel(strip.dc, 1, 1), LeftEdge(0));  // built afresh
    EXPECT_EQ(GetPixel(strip.dc, 4 * size.w - 1, size.h - 1), RightEdge(3));

    // A mark in the strip survives repaints at the same size: they copy
    // the cached strip instead of scaling the picture again.
    SetPixel(strip.dc, 1, 1, kMarker);
    for (int repaint = 0; repaint < 2; ++repaint) {
      engine->Command_Spoke(button, 0, false);
      EXPECT_EQ(access.StripOf(button).dc, strip.dc);
      EXPECT_EQ(Pixel(button, 1, 1), kMarker);
    }
  }
}

TEST_F(CommandButtonsTest, APrefixedCaptionIsDrawnWithItsLetterUnderlined) {
  MakeForm();
  HWND prefixed = AddButton("&Enter");
  HWND plain = AddButton("Enter");
  Attach();
  engine->Command_Spoke(nullptr, 0, true);
  const Pixels withPrefix = PixelsOf(prefixed);
  const Pixels without = PixelsOf(plain);

  const Box text = CaptionBox(without);
  ASSERT_FALSE(text.Empty());
  Box underline;
  for (int y = 0; y < kButtonH; ++y) {
    for (int x = 0; x < kButtonW; ++x) {
      if (withPrefix[y][x] != without[y][x]) underline.Add(x, y);
    }
  }
  // The same letters in the same place ("&" is not drawn), and a line
  // under the first letter only.
  ASSERT_FALSE(underline.Empty());
  EXPECT_GT(underline.top, text.bottom - 2);
  EXPECT_LE(underline.bottom - underline.top, 1);
  EXPECT_NEAR(underline.left, text.left, 1);
  EXPECT_GE(underline.right - underline.left, 3);
  EXPECT_LT(underline.right - underline.left, (text.right - text.left) / 3);
}

TEST_F(CommandButtonsTest, OneButtonFontLivesAtATimeAndDetachingFreesFontAndStrips) {
  MakeForm();
  HWND first = AddButton("One");
  HWND second = AddButton("Two");
  Attach();
  cNeoClassTestAccess access = Access();

  engine->Command_Spoke(first, 0, false);
  const HGDIOBJ firstFont = access.Handle_Bitmap("Font");
  ASSERT_NE(firstFont, nullptr);
  EXPECT_EQ(GetObjectType(firstFont), static_cast<DWORD>(OBJ_FONT));
  engine->Command_Spoke(second, 0, false);
  const HGDIOBJ lastFont = access.Handle_Bitmap("Font");
  EXPECT_NE(lastFont, firstFont);
  EXPECT_EQ(GetObjectType(firstFont), 0u);
  EXPECT_EQ(GetObjectType(lastFont), static_cast<DWORD>(OBJ_FONT));

  std::vector<HGDIOBJ> stripObjects;
  for (HWND b : {first, second}) {
    HDC dc = access.StripOf(b).dc;
    ASSERT_NE(dc, nullptr);
    stripObjects.push_back(dc);
    stripObjects.push_back(GetCurrentObject(dc, OBJ_BITMAP));
  }
  engine->Window_Detach();
  EXPECT_EQ(GetObjectType(lastFont), 0u);
  for (HGDIOBJ object : stripObjects) EXPECT_EQ(GetObjectType(object), 0u) << object;
  EXPECT_EQ(access.StripOf(first).dc, nullptr);
  EXPECT_EQ(access.StripOf(second).width, 0);
}

TEST_F(CommandButtonsTest, WithoutButtonSkinningNoStripOrFontIsMade) {
  MakeForm();
  HWND button = AddButton("Go");
  Attach(/*skinForm=*/true, /*skinCommand=*/false);
  SendMessageA(button, WM_NCPAINT, 1, 0);
  SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  SendMessageA(form, WM_SIZING, WMSZ_RIGHT, 0);
  RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(Access().Handle_Bitmap("Font"), nullptr);
  EXPECT_NE(CellShown(button), 0);
  EXPECT_EQ(Access().StripOf(button).dc, nullptr);
}

TEST_F(CommandButtonsTest, TheButtonsOwnMessagesPaintTheirStates) {
  struct Step {
    const char* what;
    UINT message;
    WPARAM wParam;
    int cell;
  };
  const Step steps[] = {
      {"pressed", WM_LBUTTONDOWN, MK_LBUTTON, 1},
      {"released", WM_LBUTTONUP, 0, 0},
      {"focused", WM_SETFOCUS, 0, 4},
      {"hovered", WM_MOUSEMOVE, 0, 3},
      {"left", WM_MOUSELEAVE, 0, 0},
      {"focus gone", WM_KILLFOCUS, 0, 0},
  };
  // Each message is followed by a repaint of the form's frame; when the
  // frame is not skinned there is none to repaint, and the buttons keep
  // their states.
  for (bool skinForm : {true, false}) {
    SCOPED_TRACE(skinForm ? "skinned frame" : "own frame");
    MakeForm();
    controls.clear();
    HWND button = AddButton("Go");
    HWND other = AddButton("No");
    Attach(skinForm);

    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      Mark(button);
      Mark(other);
      SendMessageA(button, step.message, step.wParam, MAKELPARAM(10, 10));
      EXPECT_EQ(CellShown(button), step.cell);
      EXPECT_EQ(Pixel(other, 30, 2), kMarker);
    }
    // The button's frame message repaints every skinned button.
    Mark(other);
    SendMessageA(button, WM_NCPAINT, 1, 0);
    EXPECT_EQ(CellShown(other), 0);
    if (skinForm) {
      // So does sizing the skinned form.
      Mark(button);
      SendMessageA(form, WM_SIZING, WMSZ_RIGHT, 0);
      EXPECT_EQ(CellShown(button), 0);
    }
    engine.reset();
    DestroyWindow(form);
    form = nullptr;
  }
}

TEST_F(CommandButtonsTest, RepaintingAFormWhoseChildrenAreNotClippedComesToAnEnd) {
  // Painting a button refreshes the form; a form that does not clip its
  // children repaints them too, which must not paint the buttons again
  // without end.
  MakeForm(/*extraStyle=*/0);
  HWND button = AddButton("Go");
  Attach(/*skinForm=*/true);
  RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_TRUE(PumpUntilIdle());  // the repainting came to an end
  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_TRUE(PumpUntilIdle());
  EXPECT_NE(Access().StripOf(button).dc, nullptr);
}

}  // namespace
}  // namespace corvane::skin
