// The tips file as the tip window reads it, the draw of a tip, the help
// texts, and Startup.krf.
#include "console/help.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/startup_script.h"
#include "platform/runtime_error.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class HelpFilesTest : public ::testing::Test {
 protected:
  // Writes in binary mode so CRLF and lone CR or LF reach the file unchanged. Returns the path as
  // text for the functions under test.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (folder_ / name).string();
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path;
  }
  // Reads the whole file back in binary mode so a trailing CRLF can be compared exactly.
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  test_files::TempFolder temp_{"help"};
  const fs::path folder_ = temp_.Path();
};

TEST_F(HelpFilesTest, EveryLineIsATipEmptyLinesIncluded) {
  struct Case {
    const char* bytes;
    Lines tips;
  };
  // A CRLF or a lone CR ends a tip, while a lone LF stays inside one. A final line end adds no
  // empty tip, and an empty file gives no tips.
  const Case cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\n", {"one"}},
      {"\r\n", {""}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\rb\nc", {"a", "b\nc"}},
  };
  for (const Case& c : cases) {
    const std::string path = Write("tips.txt", c.bytes);
    Lines tips;
    EXPECT_TRUE(ReadTipLines(path, tips)) << c.bytes;
    EXPECT_EQ(tips, c.tips) << c.bytes;
  }
}

TEST_F(HelpFilesTest, EachReadAppendsAndAFailedReadAddsNothing) {
  const std::string path = Write("tips.txt", "x\r\ny\r\n");
  Lines tips{"kept"};
  ASSERT_TRUE(ReadTipLines(path, tips));
  ASSERT_TRUE(ReadTipLines(path, tips));
  // Tips are appended to what the vector already holds, so two reads of two lines each follow the
  // kept entry.
  EXPECT_EQ(tips, (Lines{"kept", "x", "y", "x", "y"}));

  fs::create_directory(folder_ / "folder.txt");
  // A missing file and a folder both fail, leaving the five entries as they were.
  for (const std::string& bad : {(folder_ / "missing.txt").string(), (folder_ / "folder.txt").string()}) {
    EXPECT_FALSE(ReadTipLines(bad, tips)) << bad;
  }
  EXPECT_EQ(tips.size(), 5u);
}

TEST(TipPositionTest, DrawsEveryPositionFromOneToCount) {
  const float justBelowOne = std::nextafter(1.0f, 0.0f);
  struct Case {
    float r;
    std::size_t count;
    std::int32_t position;
  };
  // The drawn position is one-based and never exceeds count, and a count of 0 still gives 1. For
  // example, 0.34 × 3 = 1.02 gives 2 and 0.5 × 4 = 2 gives 3. Likewise 20000000 × (1 − 2^-24) ≈
  // 19999998.8 gives 19999999.
  const Case cases[] = {
      {0.0f, 0, 1},         {0.9f, 0, 1},          {0.0f, 1, 1},           {justBelowOne, 1, 1},
      {0.0f, 3, 1},         {0.34f, 3, 2},         {justBelowOne, 3, 3},   {0.5f, 4, 3},
      {justBelowOne, 16777216, 16777216}, {justBelowOne, 20000000, 19999999},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TipPosition(c.r, c.count), c.position) << c.r << " of " << c.count;
  }
}

TEST(HelpTextsTest, FixedTextsAreTheProgramsOwn) {
  EXPECT_EQ(TipsNotFoundText(),
            "That the tips.txt file was not found? \r\n\r\nCreate a text file named tips.txt using "
            "NotePad with 1 tip per line. Then place it in the same directory as the application. ");
  EXPECT_EQ(OtherHelpText(),
            std::string("If you need help with something in Corvane, please visit the forums at ") +
                kForumAddress + " or " + kWebPageAddress);
  // Placeholders that can never reach a real site.
  for (const std::string address : {kForumAddress, kWebPageAddress}) {
    EXPECT_NE(address.find(".invalid/"), std::string::npos) << address;
  }
}

TEST_F(HelpFilesTest, StartupScriptPathIsOneLineWrittenWholeAndReadJoined) {
  // The pointer file sits in the System folder under the given root, joined with backslashes.
  EXPECT_EQ(StartupScriptPointer("C:\\Corvane"), "C:\\Corvane\\System\\Startup.krf");

  const std::string file = (folder_ / "Startup.krf").string();
  struct Case {
    std::string path;
    std::string bytes;
  };
  const Case cases[] = {
      {"C:\\scripts\\morning.krs", "C:\\scripts\\morning.krs\r\n"},
      {"", "\r\n"},
      {"C:\\\\root.krs", "C:\\\\root.krs\r\n"},
  };
  for (const Case& c : cases) {
    // The file starts with longer, two-line content, so the test proves a write replaces it whole
    // rather than overwriting only its start.
    Write("Startup.krf", "an older, longer line\r\nand a second\r\n");
    WriteStartupScriptPath(file, c.path);
    EXPECT_EQ(Bytes(file), c.bytes);
    // Reading gives back exactly the path written, even an empty one or one with doubled
    // backslashes.
    EXPECT_EQ(ReadStartupScriptPath(file), c.path);
  }

  // Lines written by hand are joined without a separator.
  Write("Startup.krf", "C:\\long\\fol\r\nder\\s.krs\r\n");
  EXPECT_EQ(ReadStartupScriptPath(file), "C:\\long\\folder\\s.krs");
}

TEST_F(HelpFilesTest, StartupScriptFileFailuresAreErrorsForTheCaller) {
  try {
    ReadStartupScriptPath((folder_ / "missing.krf").string());
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    // The read failure carries kErrFileNotFound as its number, not just any RuntimeError.
    EXPECT_EQ(e.Number(), kErrFileNotFound);
  }
  // Writing into a folder that does not exist also surfaces as a RuntimeError.
  EXPECT_THROW(WriteStartupScriptPath((folder_ / "no" / "Startup.krf").string(), "x"), RuntimeError);
}

}  // namespace
}  // namespace corvane
