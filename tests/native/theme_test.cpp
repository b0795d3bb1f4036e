#include "console/theme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "console/console.h"
#include "tests/native/fake_console_window.h"
#include "tests/native/recording_os.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::FakeConsoleWindow;
using testing::FixedClock;

using test_files::ReadBytes;
using test_files::WriteBytes;

class ThemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder / "system");
    WriteBytes(folder / "system" / "config.cfg", "0\r\n255\r\n0\r\n0\r\n");
  }

  fs::path Theme() const { return folder / "system" / "theme.txt"; }
  std::string ThemeText() const { return ThemePathOf(folder); }
  static std::string ThemePathOf(const fs::path& f) { return (f / "system" / "theme.txt").string(); }

  Console& Make() {
    console = std::make_unique<Console>(window, os, clock, folder.string());
    return *console;
  }

  // The line through the interpreter; what it printed after the echo frame.
  std::string Run(const std::string& line) {
    window.output.clear();
    window.input = line;
    console->Interp().ExecuteCommand();
    return window.output;
  }

  std::vector<std::string> SkinCalls() const {
    std::vector<std::string> skin;
    for (const std::string& call : window.calls) {
      if (call.find("Skin") != std::string::npos) skin.push_back(call);
    }
    return skin;
  }

  test_files::TempFolder temp{"theme"};
  const fs::path folder = temp.Path();
  FakeConsoleWindow window;
  testing::RecordingOperatingSystem os;
  FixedClock clock;
  std::unique_ptr<Console> console;
};

TEST(ThemeNumberTest, WrittenAsTheRunTimePrintsAShortInteger) {
  const std::pair<std::int16_t, const char*> cases[] = {
      {0, " 0 "}, {3, " 3 "}, {12, " 12 "}, {-1, "-1 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
  for (const auto& [number, text] : cases) EXPECT_EQ(ThemeNumberText(number), text) << number;
}

TEST_F(ThemeTest, ReadingJoinsTheLinesAndTakesOneShortInteger) {
  struct Case {
    const char* bytes;
    std::optional<std::int16_t> number;
  };
  const Case cases[] = {
      {" 2 \r\n", 2},        {"1\r\n2\r\n", 12},  {" 4 ", 4},        {"4", 4},
      {"5\r\n\r\n", 5},      {"-1\r\n", -1},      {"32767", 32767},  {"12", 12},
      {"", std::nullopt},    {"\r\n", std::nullopt}, {"skin", std::nullopt}, {"2 3", std::nullopt},
      {"32768", std::nullopt}, {"-40000\r\n", std::nullopt},
  };
  for (const Case& c : cases) {
    WriteBytes(Theme(), c.bytes);
    EXPECT_EQ(ReadThemeNumber(ThemeText(), ""), c.number) << '"' << c.bytes << '"';
  }
  // The separator goes between the lines, as the console's line end would.
  WriteBytes(Theme(), "1\r\n2\r\n");
  EXPECT_EQ(ReadThemeNumber(ThemeText(), " "), std::nullopt);
  fs::remove(Theme());
  EXPECT_EQ(ReadThemeNumber(ThemeText(), ""), std::nullopt);
}

TEST_F(ThemeTest, WritingGivesOneLineWithTheLineEnd) {
  EXPECT_TRUE(WriteThemeNumber(ThemeText(), 2));
  EXPECT_EQ(ReadBytes(Theme()), " 2 \r\n");
  EXPECT_EQ(ReadThemeNumber(ThemeText(), ""), 2);
  // A shorter number replaces the whole file.
  WriteBytes(Theme(), " 12345 \r\nmore\r\n");
  EXPECT_TRUE(WriteThemeNumber(ThemeText(), 3));
  EXPECT_EQ(ReadBytes(Theme()), " 3 \r\n");
  EXPECT_FALSE(WriteThemeNumber(ThemePathOf(folder / "missing"), 3));
  EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(ThemeTest, StartUpAppliesTheSavedSkinBeforeTheDropdownIsFilled) {
  struct Case {
    std::optional<std::string> bytes;  // none: no theme.txt
    std::int16_t skin;
  };
  const Case cases[] = {{" 2 \r\n", 2}, {"1\r\n2\r\n", 12}, {"-1", -1},       {std::nullopt, 0},
                        {"", 0},        {"blue\r\n", 0},    {"70000", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.value_or("<missing>"));
    window = FakeConsoleWindow{};
    fs::remove(Theme());
    if (c.bytes) WriteBytes(Theme(), *c.bytes);
    Console& con = Make();
    con.StartConsole();
    ASSERT_GE(window.calls.size(), 3u);
    EXPECT_EQ(window.calls[0], "CentreOnScreen");
    EXPECT_EQ(window.calls[1], "CreateSkinEngine");
    EXPECT_EQ(window.calls[2], "Set_Skin " + std::to_string(c.skin));
    EXPECT_EQ(SkinCalls().size(), 2u);
    EXPECT_EQ(con.SkinNumber, c.skin);
    EXPECT_EQ(window.output, "Welcome To Corvane v.2.1");  // the start went on
    EXPECT_EQ(window.dropdown.size(), 54u);
    // Start-up reads theme.txt and never writes it.
    if (c.bytes) {
      EXPECT_EQ(ReadBytes(Theme()), *c.bytes);
    } else {
      EXPECT_FALSE(fs::exists(Theme()));
    }
  }
}

TEST_F(ThemeTest, SkinWordsApplyTheSkinAndSaveItEvenWhenItIsAlreadyShown) {
  Make();
  for (int n = 1; n <= 6; ++n) {
    const std::string word = "skin" + std::to_string(n);
    window.calls.clear();
    EXPECT_EQ(Run(word), "\r\n - " + word);  // nothing of their own
    EXPECT_EQ(SkinCalls(), std::vector<std::string>{"Set_Skin " + std::to_string(n - 1)});
    EXPECT_EQ(console->SkinNumber, n - 1);
    EXPECT_EQ(ReadBytes(Theme()), " " + std::to_string(n - 1) + " \r\n");
  }
  window.calls.clear();
  fs::remove(Theme());
  Run("skin3");
  Run("skin3");
  EXPECT_EQ(SkinCalls(), (std::vector<std::string>{"Set_Skin 2", "Set_Skin 2"}));
  EXPECT_EQ(ReadBytes(Theme()), " 2 \r\n");
}

TEST_F(ThemeTest, ASkinThatCannotBeSavedIsStillShownWithoutAWord) {
  Make();
  fs::remove_all(folder / "system");
  EXPECT_EQ(Run("skin4"), "\r\n - skin4");
  EXPECT_EQ(SkinCalls(), std::vector<std::string>{"Set_Skin 3"});
  EXPECT_EQ(console->SkinNumber, 3);
  EXPECT_FALSE(fs::exists(folder / "system"));
}

TEST(SkinColoursTest, TaggedControlsGetTheSkinsRowAndZeroOutsideTheCatalogue) {
  EXPECT_EQ(SkinColoursFor(0), (SkinColours{0x883F29, 0xF8EEEE, 0}));
  EXPECT_EQ(SkinColoursFor(4), (SkinColours{0x444444, 0xFEFEFE, 0xA5AFB4}));
  EXPECT_EQ(SkinColoursFor(5), (SkinColours{0x883F29, 0xF8EEEE, 0}));
  for (std::int16_t other : {6, 12, -1, 32767}) EXPECT_EQ(SkinColoursFor(other), SkinColours{}) << other;
}

}  // namespace
}  // namespace corvane
