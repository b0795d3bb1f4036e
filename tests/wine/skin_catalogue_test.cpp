// The six skins on the real console window: the pictures each skin gives
// the engine, the words that switch skins, theme.txt across a restart, and
// what a thousand switches leave behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/win32/form1.h"
#include "console/win32/skin_catalogue.h"
#include "skin/neoclass.h"
#include "tests/support/screen_picture.h"
#include "tests/wine/neoclass_test_access.h"
#include "tests/support/console_folder_test.h"
#include "tests/support/wine_test_util.h"
#include "tests/support/file_bytes.h"

namespace corvane::win {
namespace {

namespace fs = std::filesystem;
using skin::cNeoClassTestAccess;
using test_util::PumpUntil;
using test_util::PumpUntilIdle;
using test_util::QueueIsEmpty;

using test_files::ReadBytes;
using test_files::WriteBytes;

WNDPROC ProcedureOf(HWND window) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)); }

bool IsGdiObject(HGDIOBJ handle) { return GetObjectType(handle) != 0; }

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP measured{};
  if (GetObjectA(bitmap, sizeof measured, &measured) == 0) return SIZE{0, 0};
  return SIZE{measured.bmWidth, measured.bmHeight};
}

// Every handle the engine's handle table holds.
std::vector<HGDIOBJ> RecordedHandles(skin::cNeoClass& engine) {
  cNeoClassTestAccess access(engine);
  std::vector<HGDIOBJ> handles;
  for (std::size_t row = 0; row < access.TableRows(); ++row) {
    for (int kind = 0; kind < 5; ++kind) {
      if (HGDIOBJ handle = access.Cell(static_cast<int>(row), kind)) handles.push_back(handle);
    }
  }
  return handles;
}

// The window as it is on the screen, for people to look at.
void SaveWindowPicture(HWND window, const std::string& path) {
  RECT rect{};
  GetWindowRect(window, &rect);
  test_pictures::SaveScreenPicture(rect, path);
}

class SkinCatalogueTest : public test_util::ConsoleFolderTest {
 protected:
  void SetUp() override {
    MakeFolder("skins");
    fs::create_directories(folder / "System" / "Logs");
    WriteBytes(folder / "System" / "config.cfg", "0\r\n255\r\n0\r\n0\r\n");
  }
  fs::path Theme() const { return folder / "System" / "theme.txt"; }

  Form1& Make() {
    form = std::make_unique<Form1>(folder.string());
    form->OnEndProgram = [] {};
    ownProc = ProcedureOf(form->Handle());
    return *form;
  }

  // Started as the program starts, and waited for until the console shows.
  Form1& Started() {
    Form1& f = Make();
    f.console().StartConsole();
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(f.Handle()) && f.SplashWindow() == nullptr; }));
    return f;
  }

  void RunLine(const std::string& line) {
    form->SetInputText(line);
    form->ExecuteCommand();
  }

  // True when the engine skins the window's frame with skin n's pictures.
  ::testing::AssertionResult Skinned(int n) {
    skin::cNeoClass* engine = form->SkinEngine();
    if (engine == nullptr) return ::testing::AssertionFailure() << "no engine";
    cNeoClassTestAccess access(*engine);
    const SkinPictures& pictures = form->Pictures();
    if (ProcedureOf(form->Handle()) == ownProc) return ::testing::AssertionFailure() << "not subclassed";
    if (access.WindowIndex().size() != 1) return ::testing::AssertionFailure() << "window index";
    if (!engine->p_IBorders() || engine->p_IBorders()->handle != pictures.picFrame[n].Handle() ||
        !engine->p_ICaption() || engine->p_ICaption()->handle != pictures.picBar[n].Handle() ||
        !engine->p_ICBoxCls() || engine->p_ICBoxCls()->handle != pictures.picCls[n].Handle()) {
      return ::testing::AssertionFailure() << "not skin " << n << "'s pictures";
    }
    return ::testing::AssertionSuccess();
  }

  WNDPROC ownProc = nullptr;
};

TEST_F(SkinCatalogueTest, ThePicturesHaveTheCataloguesSizesAndFormats) {
  Form1& f = Make();
  const SkinPictures& p = f.Pictures();
  const SIZE bars[] = {{250, 29}, {350, 32}, {350, 32}, {250, 27}, {383, 34}, {250, 25}};
  const SIZE frames[] = {{70, 10}, {42, 6}, {42, 6}, {49, 7}, {70, 10}, {105, 15}};
  const SIZE strips[] = {{63, 17}, {96, 16}, {96, 16}, {69, 23}, {51, 17}, {69, 16}};
  for (int n = 0; n < 6; ++n) {
    SCOPED_TRACE(n);
    const auto expect = [](const PictureObject& picture, SIZE size) {
      ASSERT_TRUE(picture);
      EXPECT_EQ(picture.Width(), size.cx);
      EXPECT_EQ(picture.Height(), size.cy);
      const SIZE measured = BitmapSize(picture.Handle());
      EXPECT_EQ(measured.cx, size.cx);
      EXPECT_EQ(measured.cy, size.cy);
    };
    expect(p.picBar[n], bars[n]);
    expect(p.picFrame[n], frames[n]);
    for (const auto* strip : {&p.picMin, &p.picMax, &p.picRst, &p.picCls}) expect((*strip)[n], strips[n]);
  }
  ASSERT_TRUE(p.picButtons0);
  EXPECT_EQ(BitmapSize(p.picButtons0.Handle()).cx, 90);
  EXPECT_EQ(BitmapSize(p.picButtons0.Handle()).cy, 21);
  ASSERT_EQ(p.imlList.icons.size(), 6u);
  for (HICON icon : p.imlList.icons) {
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_EQ(BitmapSize(info.hbmColor).cx, 16);
    EXPECT_EQ(BitmapSize(info.hbmColor).cy, 16);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  // Skin 2's border and strips come from GIFs, the button picture from a
  // JPEG: their pixels are the drawn ones, not black.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  for (HBITMAP bitmap : {p.picFrame[2].Handle(), p.picCls[2].Handle(), p.picButtons0.Handle()}) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_NE(GetPixel(memory, 3, 3) & 0xFFFFFF, 0u);
    SelectObject(memory, old);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

TEST_F(SkinCatalogueTest, EverySkinAttachesToTheConsoleWithItsCellSizes) {
  struct Case {
    std::int32_t buttonW, buttonH, tileW, captionW;
    std::int32_t offsetX, offsetY, leftEnd, activeRight;
    COLORREF cmdFntClr;
  };
  const Case cases[] = {
      {21, 17, 10, 250, -9, 0, 224, 225, 0},   {32, 16, 6, 350, -8, 6, 250, 251, 0},
      {32, 16, 6, 350, -8, 6, 250, 251, 0},    {23, 23, 7, 250, -5, 1, 224, 225, 0},
      {17, 17, 10, 383, -5, 9, 250, 251, 0},   {23, 16, 15, 250, -15, 5, 224, 225, 0x444444},
  };
  Form1& f = Make();
  f.CreateSkinEngine();
  ShowWindow(f.Handle(), SW_SHOWNORMAL);
  ASSERT_TRUE(PumpUntilIdle());
  for (int n = 0; n < 6; ++n) {
    SCOPED_TRACE(n);
    const Case& c = cases[n];
    f.Set_Skin(static_cast<std::int16_t>(n));
    ASSERT_NE(f.SkinEngine(), nullptr);
    skin::cNeoClass& engine = *f.SkinEngine();
    cNeoClassTestAccess access(engine);
    EXPECT_TRUE(Skinned(n));
    EXPECT_EQ(access.ButtonW(), c.buttonW);
    EXPECT_EQ(access.ButtonH(), c.buttonH);
    EXPECT_EQ(access.TileW(), c.tileW);
    EXPECT_EQ(access.TileW2(), c.tileW);
    EXPECT_EQ(access.CaptionW(), c.captionW);
    EXPECT_EQ(engine.p_ButtonOffsetX(), c.offsetX);
    EXPECT_EQ(engine.p_ButtonOffsetY(), c.offsetY);
    EXPECT_EQ(engine.p_LeftEnd(), c.leftEnd);
    EXPECT_EQ(engine.p_ActiveRight(), c.activeRight);
    EXPECT_EQ(engine.p_CmdFntClr(), c.cmdFntClr);
    EXPECT_TRUE(engine.p_SkinForm());
    EXPECT_FALSE(engine.p_SkinCommand());  // no button of the console is skinned
    EXPECT_FALSE(engine.p_BorderHasInactive());
    EXPECT_TRUE(engine.p_ControlHasInactive());
    EXPECT_TRUE(engine.p_ControlButtonPosition());
    EXPECT_EQ(engine.p_Offset(), 0);
    EXPECT_EQ(engine.p_TopBorderHeight(), 2);
    EXPECT_EQ(engine.p_BottomBorderHeight(), 2);
    ASSERT_TRUE(engine.p_ICommand());
    EXPECT_EQ(engine.p_ICommand()->handle, f.Pictures().picButtons0.Handle());
    ASSERT_TRUE(engine.p_ImlRef());
    EXPECT_EQ(engine.p_ImlRef()->icons.size(), 6u);
    EXPECT_EQ(access.WindowIndex().front().second, 0);
    EXPECT_EQ(access.Get_WinType(f.Handle()), "Form");  // the window alone, no button

    // A picture for people to look at, once the window has painted: the
    // queue running empty also hands what it painted on to the display.
    EXPECT_TRUE(PumpUntilIdle());
    SaveWindowPicture(f.Handle(), "console-skin" + std::to_string(n + 1) + ".bmp");
  }
}

TEST_F(SkinCatalogueTest, TheWordSkin3SwitchesSavesAndTheNextStartDrawsSkin2) {
  WriteBytes(Theme(), " 0 \r\n");
  Form1& f = Started();
  EXPECT_TRUE(Skinned(0));
  skin::cNeoClass* first = f.SkinEngine();
  const std::vector<HGDIOBJ> firstHandles = RecordedHandles(*first);
  ASSERT_FALSE(firstHandles.empty());

  RunLine("skin3");
  EXPECT_NE(f.SkinEngine(), nullptr);
  EXPECT_TRUE(Skinned(2));
  EXPECT_EQ(cNeoClassTestAccess(*f.SkinEngine()).TileW(), 6);
  for (HGDIOBJ handle : firstHandles) EXPECT_FALSE(IsGdiObject(handle)) << handle;
  EXPECT_EQ(f.console().SkinNumber, 2);
  EXPECT_EQ(ReadBytes(Theme()), " 2 \r\n");
  EXPECT_EQ(f.OutputText(), "Welcome To Corvane v.2.1\r\n - skin3");

  // The same skin again: a new engine all the same, and the file written again.
  fs::remove(Theme());
  const std::vector<HGDIOBJ> secondHandles = RecordedHandles(*f.SkinEngine());
  RunLine("skin3");
  EXPECT_TRUE(Skinned(2));
  for (HGDIOBJ handle : secondHandles) EXPECT_FALSE(IsGdiObject(handle)) << handle;
  EXPECT_EQ(ReadBytes(Theme()), " 2 \r\n");

  // A restart draws skin 2 again.
  form.reset();
  Started();
  EXPECT_TRUE(Skinned(2));
  EXPECT_EQ(form->console().SkinNumber, 2);
  EXPECT_EQ(cNeoClassTestAccess(*form->SkinEngine()).ButtonW(), 32);
}

TEST_F(SkinCatalogueTest, ANumberOutsideTheCatalogueLeavesTheWindowItsOwnFrame) {
  struct Case {
    const char* theme;  // nullptr: no theme.txt
    std::int16_t number;
    bool skinned;
  };
  const Case cases[] = {{"12", 12, false},    {"1\r\n2\r\n", 12, false}, {"-1\r\n", -1, false},
                        {" 4 \r\n", 4, true}, {nullptr, 0, true},         {"skin2\r\n", 0, true},
                        {"99999", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme != nullptr ? c.theme : "<no theme.txt>");
    fs::remove(Theme());
    if (c.theme != nullptr) WriteBytes(Theme(), c.theme);
    Form1& f = Started();
    EXPECT_EQ(f.console().SkinNumber, c.number);
    ASSERT_NE(f.SkinEngine(), nullptr);
    if (c.skinned) {
      EXPECT_TRUE(Skinned(c.number));
    } else {
      cNeoClassTestAccess access(*f.SkinEngine());
      EXPECT_EQ(ProcedureOf(f.Handle()), ownProc);
      EXPECT_FALSE(access.HasWindowTable());
      EXPECT_FALSE(f.SkinEngine()->p_ICaption().has_value());
      EXPECT_EQ(access.SurfaceCount(), 1u);
    }
    // The console runs: a line is answered.
    RunLine("foo");
    EXPECT_EQ(f.OutputText(), "Welcome To Corvane v.2.1\r\n - foo(Unknown Command)");
    form.reset();
  }

  // Leaving a skin for such a number gives the window back its procedure.
  WriteBytes(Theme(), " 1 \r\n");
  Form1& f = Started();
  ASSERT_TRUE(Skinned(1));
  f.Set_Skin(-1);
  EXPECT_EQ(ProcedureOf(f.Handle()), ownProc);
  EXPECT_EQ(f.console().SkinNumber, 1);  // Set_Skin leaves the number alone
}

// Puts the cursor there and waits until the display agrees. The display
// reports a move late now and then and gives no event for it: the move is
// read back after a while.
void PlaceCursor(int x, int y) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    SetCursorPos(x, y);
    Sleep(30);
    POINT p{};
    GetCursorPos(&p);
    if (p.x == x && p.y == y) return;
  }
}

void MouseInput(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

TEST_F(SkinCatalogueTest, ASkinWordEnteredDuringACaptionDragLeavesTheNewSkinInCharge) {
  WriteBytes(Theme(), " 0 \r\n");
  Form1& f = Started();
  ASSERT_TRUE(Skinned(0));
  const std::vector<HGDIOBJ> firstHandles = RecordedHandles(*f.SkinEngine());
  SetForegroundWindow(f.Handle());
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == f.Handle() && QueueIsEmpty(); }));
  RECT rect{};
  GetWindowRect(f.Handle(), &rect);
  PlaceCursor(rect.left + 150, rect.top + 12);

  // The button goes down on the caption; inside the drag that follows the
  // line "skin3" is entered, then the button comes up.
  bool pressed = false, switching = false, switched = false, released = false;
  const int hook = AddLoopHook([&](LoopMoment moment, const MSG* message) {
    if (moment == LoopMoment::BeforeDispatch && message->message == WM_NCLBUTTONDOWN) pressed = true;
    if (moment != LoopMoment::AfterPass || !pressed || switching) return;
    if (!switched) {
      switching = true;
      RunLine("skin3");
      switching = false;
      switched = true;
    } else if (!released) {
      MouseInput(MOUSEEVENTF_LEFTUP);
      released = true;
    }
  });
  MouseInput(MOUSEEVENTF_LEFTDOWN);
  const bool finished = PumpUntil([&] { return released; }, 10000);
  RemoveLoopHook(hook);
  if (!released) MouseInput(MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(PumpUntilIdle());
  ASSERT_TRUE(finished) << "pressed " << pressed << ", switched " << switched;

  // The old engine is gone; the new one has the window's messages and
  // answers them for what they are.
  EXPECT_TRUE(Skinned(2));
  for (HGDIOBJ handle : firstHandles) EXPECT_FALSE(IsGdiObject(handle)) << handle;
  SendMessageA(f.Handle(), WM_NCPAINT, 1, 0);
  const skin::MGSubclass* subclasser = cNeoClassTestAccess(*f.SkinEngine()).SubclasserAt(0);
  ASSERT_NE(subclasser, nullptr);
  EXPECT_EQ(subclasser->p_CurrentMessage(), static_cast<UINT>(WM_NCPAINT));

  // Later switches work as ever, and the last one gives the window back its
  // own procedure.
  RunLine("skin1");
  EXPECT_TRUE(Skinned(0));
  f.Set_Skin(-1);
  EXPECT_EQ(ProcedureOf(f.Handle()), ownProc);
}

TEST_F(SkinCatalogueTest, AThousandSkinSwitchesLeaveNoGdiHandleBehind) {
  Form1& f = Make();
  f.CreateSkinEngine();
  ShowWindow(f.Handle(), SW_SHOWNORMAL);
  ASSERT_TRUE(PumpUntilIdle());
  const SkinPictures& pictures = f.Pictures();
  std::size_t checked = 0;
  std::vector<HGDIOBJ> previous;
  for (int i = 0; i < 1000; ++i) {
    f.Set_Skin(static_cast<std::int16_t>(i % 6));
    f.ProcessPendingEvents();  // the frame is painted
    // What the last engine held is gone now that this one is attached.
    for (HGDIOBJ handle : previous) {
      ASSERT_FALSE(IsGdiObject(handle)) << "switch " << i << ": " << handle;
    }
    checked += previous.size();
    previous = RecordedHandles(*f.SkinEngine());
    ASSERT_FALSE(previous.empty());
  }
  f.Set_Skin(-1);
  for (HGDIOBJ handle : previous) EXPECT_FALSE(IsGdiObject(handle)) << handle;
  EXPECT_GT(checked, 999u * 6);
  // The console's own pictures are the console's: still there.
  for (int n = 0; n < 6; ++n) {
    for (const auto* array : {&pictures.picBar, &pictures.picFrame, &pictures.picMin, &pictures.picMax,
                              &pictures.picRst, &pictures.picCls}) {
      EXPECT_EQ(GetObjectType((*array)[n].Handle()), static_cast<DWORD>(OBJ_BITMAP));
    }
  }
}

}  // namespace
}  // namespace corvane::win
