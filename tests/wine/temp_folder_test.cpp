// The temporary-folder fixture on Windows: read-only and hidden entries go
// too, and so does a folder that a file dialog left as the current one.
#include "tests/support/temp_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/file_bytes.h"

namespace corvane::test_files {
namespace {

namespace fs = std::filesystem;

TEST(TempFolderTest, RemovalTakesReadOnlyEntriesAndTheCurrentFolder) {
  const fs::path before = fs::current_path();
  fs::path removed;
  {
    const TempFolder folder("windows");
    removed = folder.Path();
    const fs::path inner = folder / "locked" / "inner";
    fs::create_directories(inner);
    WriteBytes(inner / "file.txt", "x");
    ASSERT_TRUE(
        SetFileAttributesW((inner / "file.txt").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(SetFileAttributesW((folder / "locked").c_str(), FILE_ATTRIBUTE_READONLY));
    fs::current_path(inner);
  }
  EXPECT_FALSE(fs::exists(removed));
  fs::current_path(before);
}

}  // namespace
}  // namespace corvane::test_files
