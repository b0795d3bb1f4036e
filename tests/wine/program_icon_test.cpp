// The console's own icon: the program's icon resource is its window class's
// large and small icon, and the skinned caption shows it under every skin.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>

#include "console/win32/form1.h"
#include "resources/resource_ids.h"
#include "skin/neoclass.h"
#include "tests/support/file_bytes.h"
#include "tests/support/screen_picture.h"
#include "tests/support/console_folder_test.h"
#include "tests/wine/neoclass_test_access.h"
#include "tests/support/wine_test_util.h"

namespace corvane::win {
namespace {

using skin::cNeoClassTestAccess;
using test_pictures::DrawnIcon;
using test_pictures::FindIconOnScreen;
using test_pictures::IconPicture;
using test_util::PumpUntil;

// An icon as it is drawn at a size; the icon is destroyed unless shared.
IconPicture Drawn(HANDLE icon, int size, bool shared) {
  if (icon == nullptr) return IconPicture{};
  IconPicture picture = DrawnIcon(static_cast<HICON>(icon), size);
  if (!shared) DestroyIcon(static_cast<HICON>(icon));
  return picture;
}

// The program's icon resource, at a size.
IconPicture OwnIcon(int size) {
  return Drawn(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_CORVANE), IMAGE_ICON,
                          size, size, 0),
               size, false);
}

// What windows without an icon of their own show.
IconPicture StockIcon(int size) {
  return Drawn(LoadImageA(nullptr, IDI_APPLICATION, IMAGE_ICON, size, size, LR_SHARED), size, true);
}

class ProgramIconTest : public test_util::ConsoleFolderTest {
 protected:
  void SetUp() override {
    MakeFolder("icon");
    std::filesystem::create_directories(folder / "System" / "Logs");
    test_files::WriteBytes(folder / "System" / "config.cfg", "0\r\n255\r\n0\r\n0\r\n");
  }
};

TEST_F(ProgramIconTest, TheConsolesClassHasTheProgramsOwnIconInBothSizes) {
  OpenConsole();
  struct Case {
    int index;
    int size;
  };
  for (const Case& c : {Case{GCLP_HICON, 32}, Case{GCLP_HICONSM, 16}}) {
    SCOPED_TRACE(c.size);
    const IconPicture own = OwnIcon(c.size);
    ASSERT_EQ(own.size, c.size) << "the program has no icon of its own";
    ASSERT_NE(own, StockIcon(c.size));

    auto* icon = reinterpret_cast<HICON>(GetClassLongPtrA(form->Handle(), c.index));
    ASSERT_NE(icon, nullptr);
    const SIZE size = test_pictures::IconSize(icon);
    EXPECT_EQ(size.cx, c.size);
    EXPECT_EQ(size.cy, c.size);
    EXPECT_EQ(DrawnIcon(icon, c.size), own);
  }
}

TEST_F(ProgramIconTest, TheSkinnedCaptionShowsTheProgramsIconUnderEverySkin) {
  OpenConsole();
  form->CreateSkinEngine();
  const IconPicture own = OwnIcon(16);
  const IconPicture stock = StockIcon(16);
  ASSERT_EQ(own.size, 16);
  for (int n = 0; n < 6; ++n) {
    SCOPED_TRACE(n);
    form->Set_Skin(static_cast<std::int16_t>(n));
    ASSERT_NE(form->SkinEngine(), nullptr);
    cNeoClassTestAccess access(*form->SkinEngine());
    BringWindowToTop(form->Handle());

    // The left end of the caption bar, where the engine draws the icon.
    RECT window{};
    GetWindowRect(form->Handle(), &window);
    const RECT caption{window.left, window.top, window.left + access.TileW() + 40,
                       window.top + access.CaptionInset()};
    std::optional<POINT> at;
    EXPECT_TRUE(PumpUntil([&] { return (at = FindIconOnScreen(own, caption)).has_value(); }))
        << "the caption does not show the program's icon";
    if (at) {
      EXPECT_EQ(at->x, access.TileW() + 4);
    }
    EXPECT_FALSE(FindIconOnScreen(stock, caption).has_value());
  }
}

}  // namespace
}  // namespace corvane::win
