// The skin engine's off-screen surfaces and its table of GDI handles, with
// real device contexts and bitmaps.
#include "skin/neoclass.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime_error.h"
#include "skin/picture.h"
#include "tests/wine/neoclass_test_access.h"

namespace corvane::skin {

namespace {

// GetObjectType returns 0 for a handle that no longer names a GDI object, so the tests use this to
// check that a handle was deleted.
bool IsGdiObject(HGDIOBJ handle) { return GetObjectType(handle) != 0; }

// The bitmap currently selected into the DC, which is what the table's bitmap cells are compared
// with.
HGDIOBJ BitmapIn(HDC dc) { return GetCurrentObject(dc, OBJ_BITMAP); }

// Pictures as the program hands them over: display-compatible bitmaps, the
// left half in one colour and the right half in another.
class Pictures {
 public:
  // Deletes every bitmap Make created; because the fixture declares pictures before the engine,
  // this runs after the engine is destroyed.
  ~Pictures() {
    for (const Picture& picture : made_) DeleteObject(picture.handle);
  }
  // Fills a temporary memory DC and then deletes it, so the bitmap comes back selected into no DC.
  // FillRect leaves out the right edge, so for width 120 the left colour covers x 0 to 59 and the
  // right colour covers x 60 to 119.
  Picture Make(int width, int height, COLORREF left, COLORREF right) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    Fill(dc, RECT{0, 0, width / 2, height}, left);
    Fill(dc, RECT{width / 2, 0, width, height}, right);
    // The original bitmap goes back into the DC before DeleteDC, so the new bitmap is no longer
    // selected when the DC goes.
    SelectObject(dc, previous);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    made_.push_back(Picture{bitmap, width, height});
    return made_.back();
  }
  // Every picture made so far, for checks that the engine left them as valid bitmaps.
  const std::vector<Picture>& All() const { return made_; }

  // The brush is made and deleted on each call, so Fill holds no GDI object afterwards.
  static void Fill(HDC dc, const RECT& area, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
  }

 private:
  std::vector<Picture> made_;
};

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

class SurfacesTest : public ::testing::Test {
 protected:
  // engine is declared before access, so it is already constructed when access is bound to it.
  SurfacesTest() : access(engine) {}

  // The surfaces as attaching to a window with a skin's six pictures fills
  // them: 0 caption, 1 borders, 2 and 3 left empty, 4 to 7 caption buttons.
  void LoadSkin() {
    // Caption is 120 x 25, red on the left and blue on the right; borders are 70 x 10, blue then
    // green.
    caption = pictures.Make(120, 25, kRed, kBlue);
    borders = pictures.Make(70, 10, kBlue, kGreen);
    access.Init_HandleTable();
    access.Init_Surfaces();
    // Surface 0 exists after Init_Surfaces; the borders go into the number Add_Surface returns
    // next, which is 1.
    access.Load_Surface(caption, 0);
    access.Load_Surface(borders, access.Add_Surface());
    // Surfaces 2 and 3 are added but nothing is loaded into them, so no DC or bitmap is made for
    // them.
    access.Add_Surface();
    access.Add_Surface();
    for (int i = 4; i <= 7; ++i) {
      // The heights 25 to 28 differ so each button surface can be told apart; surface 7 is 63 x
      // 28.
      buttons.push_back(pictures.Make(63, 21 + i, kGreen, kRed));
      // An ASSERT inside this void helper ends only LoadSkin, not the test that called it.
      ASSERT_EQ(access.Add_Surface(), i);
      access.Load_Surface(buttons.back(), i);
    }
  }

  // Every handle the table holds.
  std::vector<HGDIOBJ> RecordedHandles() const {
    // Scans all five kinds of every row and skips empty cells, so the result holds only the
    // handles that are actually stored.
    std::vector<HGDIOBJ> handles;
    for (std::size_t row = 0; row < access.TableRows(); ++row) {
      for (int kind = 0; kind < 5; ++kind) {
        if (HGDIOBJ h = access.Cell(static_cast<int>(row), kind)) handles.push_back(h);
      }
    }
    return handles;
  }

  Pictures pictures;  // outlives the engine, as the console's pictures do
  cNeoClass engine;
  cNeoClassTestAccess access;
  Picture caption, borders;
  std::vector<Picture> buttons;
};

TEST_F(SurfacesTest, LoadingASkinRecordsEachSurfaceUnderTwoKeysInOrder) {
  LoadSkin();
  // Row 0 holds the placeholder key, and each made surface adds a framedc row followed by its
  // framepic row. Surfaces 2 and 3 were never made, so they have no keys.
  const std::vector<std::pair<std::string, int>> expected = {
      {"0", 0},          {"framedc0", 2},  {"framepic0", 3},  {"framedc1", 4},  {"framepic1", 5},
      {"framedc4", 6},   {"framepic4", 7}, {"framedc5", 8},   {"framepic5", 9}, {"framedc6", 10},
      {"framepic6", 11}, {"framedc7", 12}, {"framepic7", 13}};
  EXPECT_EQ(access.Keys(), expected);

  // Each row names the surface's own DC and the bitmap selected into it.
  for (int i : {0, 1, 4, 5, 6, 7}) {
    SCOPED_TRACE(i);
    // Rows follow the order of creation: surface 0 is at row 2, surface 1 at row 4, and surface i
    // from 4 to 7 at 6 + 2(i - 4); for example, surface 5 is at row 8.
    const int row = i == 0 ? 2 : i == 1 ? 4 : 6 + 2 * (i - 4);
    HDC dc = access.Surface_DC(i);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(access.Cell(row, 0), dc);
    // The DC is stored as kind 0 in its own row, and the bitmap as kind 2 in the next row.
    EXPECT_EQ(access.Cell(row + 1, 2), BitmapIn(dc));
    EXPECT_EQ(access.Handle_Bitmap("framepic" + std::to_string(i)), BitmapIn(dc));
  }
  // A loaded surface takes the size of its picture.
  EXPECT_EQ(access.Surface_Width(0, 0), 120);
  EXPECT_EQ(access.Surface_Height(0, 0), 25);
  EXPECT_EQ(access.Surface_Width(7, 0), 63);
  EXPECT_EQ(access.Surface_Height(7, 0), 28);
  for (int i : {2, 3}) {
    // An unmade surface has no DC and reads back as 0 x 0.
    EXPECT_EQ(access.Surface_DC(i), nullptr);
    EXPECT_EQ(access.Surface_Width(i, 0), 0);
    EXPECT_EQ(access.Surface_Height(i, 0), 0);
  }

  // The pictures' pixels were copied; the pictures stay their owner's.
  EXPECT_EQ(GetPixel(access.Surface_DC(0), 5, 5), kRed);
  EXPECT_EQ(GetPixel(access.Surface_DC(0), 115, 20), kBlue);
  EXPECT_EQ(GetPixel(access.Surface_DC(1), 69, 9), kGreen);
  // Loading copies the pixels without deleting the caller's bitmaps.
  for (const Picture& picture : pictures.All()) EXPECT_EQ(GetObjectType(picture.handle), DWORD{OBJ_BITMAP});
}

TEST_F(SurfacesTest, WorkSurfacesGetTheNextRowsAndGrowingKeepsTheRows) {
  LoadSkin();
  // Setting width then height makes surfaces 2 and 3, which take new rows 14 to 17 after the
  // button rows.
  access.Surface_Width(2, 300);
  access.Surface_Height(2, 25);
  access.Surface_Width(3, 20);
  access.Surface_Height(3, 401);
  std::vector<std::pair<std::string, int>> keys = access.Keys();
  ASSERT_EQ(keys.size(), 17u);  // the placeholder and rows 2 to 17
  EXPECT_EQ(keys[13], (std::pair<std::string, int>{"framedc2", 14}));
  EXPECT_EQ(keys[14], (std::pair<std::string, int>{"framepic2", 15}));
  EXPECT_EQ(keys[15], (std::pair<std::string, int>{"framedc3", 16}));
  EXPECT_EQ(keys[16], (std::pair<std::string, int>{"framepic3", 17}));

  // Growing re-creates the surface: the old DC and bitmap are deleted and
  // the new ones take the same two rows.
  HDC oldDC = access.Surface_DC(0);
  HGDIOBJ oldBitmap = BitmapIn(oldDC);
  // Widening from 120 to 500 returns the new width and keeps the height of 25.
  EXPECT_EQ(access.Surface_Width(0, 500), 500);
  EXPECT_EQ(access.Surface_Height(0, 0), 25);
  EXPECT_FALSE(IsGdiObject(oldDC));
  EXPECT_FALSE(IsGdiObject(oldBitmap));
  // The re-created DC and bitmap replace the cells in rows 2 and 3 rather than adding keys.
  EXPECT_EQ(access.Keys(), keys);
  EXPECT_EQ(access.Cell(2, 0), access.Surface_DC(0));
  EXPECT_EQ(access.Cell(3, 2), BitmapIn(access.Surface_DC(0)));
  BITMAP grown{};
  ASSERT_NE(GetObjectA(BitmapIn(access.Surface_DC(0)), sizeof grown, &grown), 0);
  EXPECT_EQ(grown.bmWidth, 500);
  EXPECT_EQ(grown.bmHeight, 25);
}

TEST_F(SurfacesTest, SurfacesOnlyGrowOneDimensionAtATime) {
  access.Init_HandleTable();
  access.Init_Surfaces();
  // Only surface 0 exists, created by Init_Surfaces; it is sized to 100 x 20.
  access.Surface_Width(0, 100);
  access.Surface_Height(0, 20);

  struct Case {
    const char* what;
    bool width;  // else height
    int request;
    int expectedWidth, expectedHeight;
    bool recreated;
  };
  // A request of 0 reads the value, a smaller or equal request changes nothing, and only a larger
  // request re-creates the surface. The steps run in order: 100 x 20 becomes 101 x 20, then 101 x
  // 64.
  const Case cases[] = {
      {"reading the width", true, 0, 100, 20, false},
      {"a narrower width", true, 50, 100, 20, false},
      {"the same width", true, 100, 100, 20, false},
      {"a wider width keeps the height", true, 101, 101, 20, true},
      {"reading the height", false, 0, 101, 20, false},
      {"a lower height", false, 19, 101, 20, false},
      {"a taller height keeps the width", false, 64, 101, 64, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HDC before = access.Surface_DC(0);
    const int result = c.width ? access.Surface_Width(0, c.request) : access.Surface_Height(0, c.request);
    EXPECT_EQ(result, c.width ? c.expectedWidth : c.expectedHeight);
    EXPECT_EQ(access.Surface_Width(0, 0), c.expectedWidth);
    EXPECT_EQ(access.Surface_Height(0, 0), c.expectedHeight);
    EXPECT_EQ(access.Surface_DC(0) != before, c.recreated);
    // The previous DC is deleted exactly when the surface was re-created.
    EXPECT_EQ(IsGdiObject(before), !c.recreated);
  }
}

TEST_F(SurfacesTest, LoadingIntoALargerSurfaceLeavesTheRestAlone) {
  access.Init_HandleTable();
  access.Init_Surfaces();
  access.Surface_Width(0, 200);
  access.Surface_Height(0, 40);
  HDC dc = access.Surface_DC(0);
  // The whole 200 x 40 surface is filled green so that any area the load leaves untouched can be
  // seen.
  Pictures::Fill(dc, RECT{0, 0, 200, 40}, kGreen);

  // The 120 x 25 picture is copied at the origin; (150,30) and (10,30) lie outside it and stay
  // green.
  access.Load_Surface(pictures.Make(120, 25, kRed, kBlue), 0);
  EXPECT_EQ(access.Surface_DC(0), dc);  // big enough: not re-created
  EXPECT_EQ(access.Surface_Width(0, 0), 200);
  EXPECT_EQ(access.Surface_Height(0, 0), 40);
  EXPECT_EQ(GetPixel(dc, 10, 10), kRed);
  EXPECT_EQ(GetPixel(dc, 119, 24), kBlue);
  EXPECT_EQ(GetPixel(dc, 150, 30), kGreen);
  EXPECT_EQ(GetPixel(dc, 10, 30), kGreen);

  // A picture without a bitmap measures 0 x 0 and copies nothing.
  access.Load_Surface(Picture{}, 0);
  EXPECT_EQ(access.Surface_DC(0), dc);
  EXPECT_EQ(access.Surface_Width(0, 0), 200);
  EXPECT_EQ(GetPixel(dc, 10, 10), kRed);
}

TEST_F(SurfacesTest, ASurfaceThatCannotBeMadeIsLeftEmpty) {
  access.Init_HandleTable();
  access.Init_Surfaces();
  // Once both dimensions are set, the surface cannot be made, so its DC, its size and its two
  // table cells all end up empty.
  access.Surface_Width(0, 1 << 30);
  access.Surface_Height(0, 1 << 30);  // far beyond any bitmap the system makes

  EXPECT_EQ(access.Surface_DC(0), nullptr);
  EXPECT_EQ(access.Surface_Width(0, 0), 0);
  EXPECT_EQ(access.Surface_Height(0, 0), 0);
  EXPECT_EQ(access.Cell(2, 0), nullptr);
  EXPECT_EQ(access.Cell(3, 2), nullptr);

  // The next request tries again.
  EXPECT_EQ(access.Surface_Width(0, 30), 30);
  EXPECT_EQ(access.Surface_Height(0, 10), 10);
  EXPECT_NE(access.Surface_DC(0), nullptr);
}

TEST_F(SurfacesTest, SurfaceNumbersOutsideTheListAreSubscriptErrors) {
  // Fails the test when the call does not throw; a RuntimeError must carry number 9. Exceptions of
  // any other type are not caught here and fail the test.
  const auto expectSubscriptError = [](const std::function<void()>& call) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Number(), 9);
    }
  };
  // Before Init_Surfaces there is no list, so even surface 0 is out of range.
  expectSubscriptError([&] { access.Surface_DC(0); });  // no list yet
  access.Init_HandleTable();
  access.Init_Surfaces();
  expectSubscriptError([&] { access.Surface_DC(1); });
  expectSubscriptError([&] { access.Surface_Width(-1, 5); });
  expectSubscriptError([&] { access.Load_Surface(pictures.Make(4, 4, kRed, kRed), 1); });
  // Add_Surface extends the list, so number 1 then becomes valid.
  EXPECT_EQ(access.Add_Surface(), 1);
  EXPECT_NO_THROW(access.Surface_DC(1));
}

// ------------------------------------------------------------ handle table

TEST_F(SurfacesTest, HandleTableKeysIgnoreCaseAndKindsOutsideTheTableRecordNothing) {
  // The brushes and font are created here; Release_All later deletes the ones the table still
  // holds.
  access.Init_HandleTable();
  HBRUSH brush = CreateSolidBrush(kRed);
  HBRUSH other = CreateSolidBrush(kBlue);
  HFONT font = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");

  EXPECT_EQ(access.Handle_Bitmap("Font"), nullptr);  // nothing stored yet
  access.Store_Handle("Font", font, 2);
  access.Store_Handle("brush", brush, 1);
  // Keys match regardless of case, so this replaces the brush stored in row 3, and the key keeps
  // the spelling it was first stored with.
  access.Store_Handle("BRUSH", other, 1);   // same key: replaces
  // Kind 3 gets a key and row 4, but all five cells of that row stay empty.
  access.Store_Handle("odd", brush, 3);     // indexed, recorded nothing
  // Storing under the placeholder key leaves row 0 empty.
  access.Store_Handle("0", other, 2);       // the placeholder names no row

  EXPECT_EQ(access.Keys(), (std::vector<std::pair<std::string, int>>{
                               {"0", 0}, {"Font", 2}, {"brush", 3}, {"odd", 4}}));
  EXPECT_EQ(access.Handle_Bitmap("FONT"), font);
  EXPECT_EQ(access.Cell(3, 1), other);
  // Handle_Bitmap reads only kind 2, and the brush was stored as kind 1.
  EXPECT_EQ(access.Handle_Bitmap("brush"), nullptr);  // kind 1, not 2
  for (int kind = 0; kind < 5; ++kind) EXPECT_EQ(access.Cell(4, kind), nullptr);
  EXPECT_EQ(access.Cell(0, 2), nullptr);
  EXPECT_EQ(access.Handle_Bitmap("missing"), nullptr);

  access.Release_All();
  EXPECT_FALSE(IsGdiObject(font));
  EXPECT_FALSE(IsGdiObject(other));
  // The replaced brush was never deleted, so the test deletes it itself.
  EXPECT_TRUE(IsGdiObject(brush));  // replaced without being deleted
  DeleteObject(brush);
}

TEST_F(SurfacesTest, KeysBeyondTheTableAreIndexedButTheirHandlesAreNotRecorded) {
  access.Init_HandleTable();
  std::vector<HBRUSH> brushes;
  for (int i = 0; i < 260; ++i) {
    brushes.push_back(CreateSolidBrush(RGB(i % 256, 0, 0)));
    access.Store_Handle("brush" + std::to_string(i), brushes.back(), 1);
  }
  // 260 keys plus the placeholder make 261, and the last key is given row 261.
  EXPECT_EQ(access.Keys().size(), 261u);
  EXPECT_EQ(access.Keys().back(), (std::pair<std::string, int>{"brush259", 261}));

  access.Release_All();
  for (int i = 0; i < 260; ++i) {
    SCOPED_TRACE(i);
    // Only rows 2 to 255 hold handles, so brushes 0 to 253 are deleted and brushes 254 to 259
    // survive, which the test then deletes.
    EXPECT_EQ(IsGdiObject(brushes[i]), i >= 254);  // rows 2 to 255 hold the first 254
  }
  for (int i = 254; i < 260; ++i) DeleteObject(brushes[i]);
}

TEST_F(SurfacesTest, ReleaseAllDeletesEverythingRecordedOnceAndOnlyOnce) {
  // Nothing to release on a new engine.
  EXPECT_NO_THROW(access.Release_All());

  LoadSkin();
  access.Surface_Width(2, 300);
  access.Surface_Height(2, 25);
  access.Surface_Width(3, 20);
  access.Surface_Height(3, 401);
  // Intermediate handles of a surface that grew are deleted as it grows.
  HDC firstDC = access.Surface_DC(3);
  HGDIOBJ firstBitmap = BitmapIn(firstDC);
  // Widening surface 3 from 20 to 40 at height 401 re-creates it and deletes the first DC and
  // bitmap.
  access.Surface_Width(3, 40);
  EXPECT_FALSE(IsGdiObject(firstDC));
  EXPECT_FALSE(IsGdiObject(firstBitmap));

  HFONT font = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  access.Store_Handle("Font", font, 2);

  std::vector<HGDIOBJ> recorded = RecordedHandles();
  for (int i = 0; i < 8; ++i) {
    // The bitmaps selected into the DCs are added too, so the check also covers what each DC
    // holds.
    if (HDC dc = access.Surface_DC(i)) recorded.push_back(BitmapIn(dc));
  }
  // Eight made surfaces, each with a DC and a bitmap, plus the font make 17 handles.
  ASSERT_EQ(RecordedHandles().size(), 2u * 8u + 1u);  // every surface's DC and bitmap, the font
  for (HGDIOBJ handle : recorded) ASSERT_TRUE(IsGdiObject(handle));

  access.Release_All();
  for (HGDIOBJ handle : recorded) EXPECT_FALSE(IsGdiObject(handle)) << handle;
  for (const Picture& picture : pictures.All()) EXPECT_EQ(GetObjectType(picture.handle), DWORD{OBJ_BITMAP});
  // After release there is no key index, no rows and no surfaces, so lookups return null.
  EXPECT_FALSE(access.HasKeyIndex());
  EXPECT_EQ(access.TableRows(), 0u);
  EXPECT_EQ(access.Handle_Bitmap("framepic0"), nullptr);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(access.Surface_DC(i), nullptr);

  // A second release touches nothing, not even objects that now reuse the
  // numbers of the deleted ones.
  std::vector<HGDIOBJ> fresh;
  HDC screen = GetDC(nullptr);
  // Forty new objects may reuse the values of the deleted handles; a second Release_All must leave
  // every one of them alive.
  for (int i = 0; i < 20; ++i) {
    fresh.push_back(CreateCompatibleDC(screen));
    fresh.push_back(CreateCompatibleBitmap(screen, 8, 8));
  }
  ReleaseDC(nullptr, screen);
  access.Release_All();
  for (HGDIOBJ handle : fresh) EXPECT_TRUE(IsGdiObject(handle));
  for (std::size_t i = 0; i < fresh.size(); i += 2) {
    DeleteDC(static_cast<HDC>(fresh[i]));
    DeleteObject(fresh[i + 1]);
  }
}

TEST_F(SurfacesTest, EndingTheEngineDeletesWhatItHolds) {
  std::vector<HGDIOBJ> recorded;
  {
    // This engine ends at the closing brace, and its destructor must delete surface 0's DC and
    // bitmap.
    cNeoClass ending;
    cNeoClassTestAccess ends(ending);
    ends.Init_HandleTable();
    ends.Init_Surfaces();
    ends.Load_Surface(pictures.Make(40, 10, kRed, kBlue), 0);
    recorded = {ends.Surface_DC(0), BitmapIn(ends.Surface_DC(0))};
  }
  for (HGDIOBJ handle : recorded) EXPECT_FALSE(IsGdiObject(handle));
}

}  // namespace
}  // namespace corvane::skin
