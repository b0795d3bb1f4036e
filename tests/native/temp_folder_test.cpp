// The temporary-folder fixture the tests stand on: each folder is new and the
// test's alone, and removing it takes all it holds and nothing beyond it.
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/file_bytes.h"

namespace corvane::test_files {
namespace {

namespace fs = std::filesystem;

TEST(TempFolderTest, EachFolderIsNewAndEmptyAndGoesAtTheEnd) {
  fs::path first, second;
  {
    const TempFolder a("same");
    const TempFolder b("same");
    first = a.Path();
    second = b.Path();
    EXPECT_NE(first, second);
    for (const TempFolder* folder : {&a, &b}) {
      EXPECT_TRUE(fs::is_directory(folder->Path()));
      EXPECT_TRUE(fs::is_empty(folder->Path()));
      EXPECT_TRUE(fs::equivalent(folder->Path().parent_path(), fs::temp_directory_path()));
    }
  }
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

// A run that ended early leaves its folder; the next name is taken instead,
// and what was left is not touched.
TEST(TempFolderTest, ANameThatIsTakenIsPassedOver) {
  fs::path next;
  {
    const TempFolder probe("taken");
    const std::string name = probe.Path().filename().string();
    const std::size_t dash = name.rfind('-');
    next = probe.Path().parent_path() /
           (name.substr(0, dash + 1) + std::to_string(std::stoi(name.substr(dash + 1)) + 1));
  }
  fs::create_directory(next);
  WriteBytes(next / "left.txt", "left");
  {
    const TempFolder folder("taken");
    EXPECT_NE(folder.Path(), next);
    EXPECT_TRUE(fs::is_empty(folder.Path()));
  }
  EXPECT_EQ(ReadBytes(next / "left.txt"), "left");
  fs::remove_all(next);
}

TEST(TempFolderTest, RemovalTakesEverythingInsideButNotWhatALinkPointsTo) {
  const TempFolder outside("outside");
  WriteBytes(outside / "keep.txt", "kept");
  fs::path removed;
  {
    const TempFolder folder("tree");
    removed = folder.Path();
    fs::create_directories(folder / "a" / "b");
    WriteBytes(folder / "a" / "b" / "deep.txt", "deep");
    WriteBytes(folder / "a" / "read-only.txt", "r");
    fs::permissions(folder / "a" / "read-only.txt", fs::perms::owner_read);
    fs::create_directory_symlink(outside.Path(), folder / "a" / "link");
    fs::create_directory_symlink(folder.Path(), folder / "a" / "b" / "up");
  }
  EXPECT_FALSE(fs::exists(removed));
  EXPECT_EQ(ReadBytes(outside / "keep.txt"), "kept");
}

}  // namespace
}  // namespace corvane::test_files
