// Built-in words that act on the real console window.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/win32/form1.h"
#include "console/win32/form7.h"
#include "tests/support/console_folder_test.h"
#include "tests/support/wine_test_util.h"

namespace corvane::win {
namespace {

namespace fs = std::filesystem;
using test_util::MessageBoxAnswerer;

class WordsOnWindowTest : public test_util::ConsoleFolderTest {
 protected:
  void SetUp() override {
    MakeFolder("words");
    fs::create_directories(folder / "System" / "Logs");
    OpenConsole();
  }
  // The colour the form shows where no control covers it.
  COLORREF FormPixel() {
    // Redraws with erase and immediate update so the new background is painted before the pixel is
    // read, rather than the colour from before the word.
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC dc = GetDC(form->Handle());
    const COLORREF pixel = GetPixel(dc, 472, 60);
    ReleaseDC(form->Handle(), dc);
    return pixel;
  }

};

TEST_F(WordsOnWindowTest, ClsCacheAndUncache) {
  form->AppendOutput("old");
  Enter("cache");
  // The text shown when "cache" ran: the earlier output followed by that word's own echo.
  const std::string cached = "old\r\n - cache";
  Enter("cls");
  EXPECT_EQ(form->OutputText(), "");
  Enter("uncache");
  // After "cls" empties the output, "uncache" shows its echo followed by the cached text.
  EXPECT_EQ(form->OutputText(), "\r\n - uncache" + cached);
}

TEST_F(WordsOnWindowTest, ColourWordsPaintTheBackground) {
  struct Case {
    const char* word;
    COLORREF colour;
  };
  const Case cases[] = {
      {"formred", RGB(255, 0, 0)},
      {"formsky", RGB(0, 255, 255)},
      {"formorange", RGB(255, 128, 0)},
      {"formdef", GetSysColor(COLOR_BTNFACE)},
  };
  for (const Case& c : cases) {
    Enter(c.word);
    EXPECT_EQ(FormPixel(), c.colour) << c.word;
  }
  // Each word entered is echoed to the output as a new line " - word", in order.
  EXPECT_EQ(form->OutputText(), "\r\n - formred\r\n - formsky\r\n - formorange\r\n - formdef");
}

TEST_F(WordsOnWindowTest, FormDefModeSetsTheLargerLayoutOnce) {
  Enter("formdefmode");
  RECT window{}, input{}, enter{};
  GetWindowRect(form->Handle(), &window);
  GetWindowRect(form->Text1(), &input);
  GetWindowRect(form->Command(1), &enter);
  // Expected sizes are twips divided by 15, the twips per pixel at 96 DPI: 7065 / 15 gives 471
  // pixels wide and 3045 / 15 gives 203 high.
  EXPECT_EQ(window.right - window.left, 7065 / 15);
  EXPECT_EQ(window.bottom - window.top, 3045 / 15);
  EXPECT_EQ(input.bottom - input.top, 645 / 15);
  EXPECT_EQ(enter.bottom - enter.top, 615 / 15);
  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(form->Text2(), WM_GETFONT, 0, 0)), sizeof font, &font);
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  // A second "formdefmode" must leave the window rectangle exactly as the first left it.
  Enter("formdefmode");
  RECT again{};
  GetWindowRect(form->Handle(), &again);
  EXPECT_TRUE(EqualRect(&window, &again));
  EXPECT_EQ(form->OutputText(), "\r\n - formdefmode\r\n - formdefmode");
}

TEST_F(WordsOnWindowTest, QuorvetMissingAppendsNothing) {
  // Lives for the whole test, so any message box shown during Enter is closed with OK instead of
  // blocking the test.
  MessageBoxAnswerer answerer;  // in case the shell complains
  Enter("quorvet");
  EXPECT_EQ(form->OutputText(), "\r\n - quorvet");
}

TEST_F(WordsOnWindowTest, ConfigAndShowconsoleOpenTheConfigurationWindow) {
  for (const char* word : {"config", "showconsole"}) {
    Enter(word);
    ASSERT_NE(form->ConfigWindow(), nullptr) << word;
    EXPECT_TRUE(IsWindowVisible(form->ConfigWindow()->Handle())) << word;
  }
  EXPECT_EQ(form->OutputText(), "\r\n - config\r\n - showconsole");
}

}  // namespace
}  // namespace corvane::win
