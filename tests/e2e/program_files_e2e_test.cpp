// The program files of the built program folder as Windows shows them: each
// program file's icon is its own icon resource, not the stock one, drawn at
// both icon sizes.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "batcheditor/win32/quorvet_ids.h"
#include "resources/resource_ids.h"
#include "tests/support/screen_picture.h"

namespace {

using corvane::test_pictures::DrawnIcon;
using corvane::test_pictures::IconPicture;

// The sizes of the pictures an icon resource holds.
std::set<std::pair<int, int>> IconResourceSizes(HMODULE file, int icon) {
#pragma pack(push, 2)
  struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
  };
#pragma pack(pop)
  std::set<std::pair<int, int>> sizes;
  HRSRC found = FindResourceA(file, MAKEINTRESOURCEA(icon), MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */);
  if (found == nullptr) return sizes;
  const auto* group = static_cast<const BYTE*>(LockResource(LoadResource(file, found)));
  if (group == nullptr || SizeofResource(file, found) < 6) return sizes;
  const WORD count = *reinterpret_cast<const WORD*>(group + 4);
  const auto* entries = reinterpret_cast<const GroupEntry*>(group + 6);
  for (WORD i = 0; i < count; ++i) {
    // A width or height of 0 stands for 256.
    sizes.emplace(entries[i].width ? entries[i].width : 256, entries[i].height ? entries[i].height : 256);
  }
  return sizes;
}

TEST(ProgramFiles, EachProgramFileShowsItsOwnIcon) {
  struct Case {
    const char* file;
    int icon;
  };
  const Case cases[] = {{"Corvane.exe", IDI_CORVANE}, {"System\\quorvet.exe", IDI_QUORVET}};
  const IconPicture stock =
      DrawnIcon(static_cast<HICON>(LoadImageA(nullptr, IDI_APPLICATION, IMAGE_ICON, 32, 32, LR_SHARED)), 32);
  std::vector<IconPicture> shown;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = std::string(CORVANE_DIST_DIR) + "\\" + c.file;
    HMODULE file = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(IconResourceSizes(file, c.icon), (std::set<std::pair<int, int>>{{16, 16}, {32, 32}}));
    HANDLE own = LoadImageA(file, MAKEINTRESOURCEA(c.icon), IMAGE_ICON, 32, 32, 0);
    ASSERT_NE(own, nullptr) << "no icon resource " << c.icon;
    const IconPicture resource = DrawnIcon(static_cast<HICON>(own), 32);
    DestroyIcon(static_cast<HICON>(own));
    FreeLibrary(file);

    // What Windows shows for the file is its first icon.
    HICON first = nullptr;
    ExtractIconExA(path.c_str(), 0, &first, nullptr, 1);
    ASSERT_NE(first, nullptr) << "the file shows no icon";
    shown.push_back(DrawnIcon(first, 32));
    DestroyIcon(first);
    EXPECT_EQ(shown.back(), resource);
    EXPECT_NE(shown.back(), stock);
  }
  EXPECT_NE(shown[0], shown[1]) << "Quorvet shows the console's icon";
}

}  // namespace
