// The owners and guards of GDI handles, with real DCs, bitmaps and windows.
#include "platform/win32/handles.h"

#include <gtest/gtest.h>

#include <utility>

namespace corvane::win {
namespace {

HGDIOBJ BitmapIn(HDC dc) { return GetCurrentObject(dc, OBJ_BITMAP); }

// A memory DC and two bitmaps of its size to select into it.
struct Fixture {
  OwnedDC dc = OwnedDC::CompatibleWith(nullptr);
  HGDIOBJ first = BitmapIn(dc.Get());  // the DC's own placeholder
  Bitmap one{CreateCompatibleBitmap(dc.Get(), 8, 8)};
  Bitmap two{CreateCompatibleBitmap(dc.Get(), 8, 8)};
};

TEST(SelectedObjectTest, AMovedSelectionIsUndoneOnceByItsLastOwner) {
  Fixture f;
  ASSERT_NE(f.dc.Get(), nullptr);
  {
    SelectedObject moved;
    {
      SelectedObject selected(f.dc.Get(), f.one.Get());
      EXPECT_TRUE(selected.Selected());
      moved = std::move(selected);
      EXPECT_FALSE(selected.Selected());
    }
    // The first owner went without undoing what it no longer held.
    EXPECT_TRUE(moved.Selected());
    EXPECT_EQ(BitmapIn(f.dc.Get()), f.one.Get());

    // A selection made over the held one replaces it; the end still gives
    // the DC back its own.
    moved = SelectedObject(f.dc.Get(), f.two.Get());
    EXPECT_EQ(BitmapIn(f.dc.Get()), f.two.Get());
    SelectedObject taken(std::move(moved));
    EXPECT_EQ(BitmapIn(f.dc.Get()), f.two.Get());
  }
  // Every selection undone: the DC holds its own again and neither bitmap
  // is held, so both can be deleted (a selected bitmap cannot).
  EXPECT_EQ(BitmapIn(f.dc.Get()), f.first);
  EXPECT_TRUE(DeleteObject(f.one.Release()));
  EXPECT_TRUE(DeleteObject(f.two.Release()));
}

TEST(SelectedObjectTest, TakingASelectionInAnotherDCUndoesTheHeldOneAtOnce) {
  Fixture f;
  Fixture other;
  SelectedObject held(f.dc.Get(), f.one.Get());
  held = SelectedObject(other.dc.Get(), other.one.Get());
  EXPECT_EQ(BitmapIn(f.dc.Get()), f.first);
  EXPECT_EQ(BitmapIn(other.dc.Get()), other.one.Get());
  held = SelectedObject();
  EXPECT_EQ(BitmapIn(other.dc.Get()), other.first);
}

TEST(SelectedObjectTest, ASelectionThatDidNotHappenHasNothingToUndo) {
  Fixture f;
  const struct {
    const char* what;
    HDC dc;
    HGDIOBJ object;
  } cases[] = {
      {"no object", f.dc.Get(), nullptr},
      {"no DC", nullptr, f.one.Get()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      const SelectedObject selected(c.dc, c.object);
      EXPECT_FALSE(selected.Selected());
    }
    EXPECT_EQ(BitmapIn(f.dc.Get()), f.first);
  }
  EXPECT_FALSE(SelectedObject().Selected());
}

TEST(WindowDCTest, WithFrameStartsAtTheWindowsCornerAndTheClientDCAtTheClientArea) {
  HWND window = CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 300, 200, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  RECT frame{};
  GetWindowRect(window, &frame);
  POINT client{0, 0};
  ClientToScreen(window, &client);
  ASSERT_NE(client.y, frame.top);  // the caption lies between them

  const struct {
    const char* what;
    bool withFrame;
    POINT origin;
  } cases[] = {
      {"the whole window's DC", true, POINT{frame.left, frame.top}},
      {"the client area's DC", false, client},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowDC dc = c.withFrame ? WindowDC::WithFrame(window) : WindowDC(window);
    ASSERT_NE(dc.Get(), nullptr);
    POINT origin{};
    ASSERT_TRUE(GetDCOrgEx(dc.Get(), &origin));
    EXPECT_EQ(origin.x, c.origin.x);
    EXPECT_EQ(origin.y, c.origin.y);
  }
  DestroyWindow(window);
}

}  // namespace
}  // namespace corvane::win
