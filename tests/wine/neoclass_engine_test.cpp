// The skin engine on real windows: attaching and detaching, the window table
// with its subclassing, and the handling of the skinned windows' messages.
#include "skin/neoclass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "skin/handle_text.h"
#include "tests/wine/neoclass_test_access.h"
#include "tests/wine/page_heap.h"
#include "tests/support/wine_test_util.h"

namespace corvane::skin {
namespace {

using win::test_util::TextOf;

// The window's own procedure: logs what reaches it and answers a few
// messages with results of its own, so that the tests see whose result won.
std::vector<std::pair<HWND, UINT>> g_reached;
// A test sets this to act in the middle of a message, for example to destroy the window or release
// the engine. It runs after the message is logged and before OwnProc picks its result.
std::function<void(HWND, UINT)> g_onMessage;  // runs inside the window's own procedure

// Distinct results, so a test can tell from SendMessage's result whether OwnProc's answer or the
// engine's came back.
constexpr LRESULT kOwnStyleChanged = 55;
constexpr LRESULT kOwnNcActivate = 44;
constexpr LRESULT kOwnExitSizeMove = 77;
constexpr LRESULT kOwnOther = 66;

// Every message is logged before anything else, including those passed on to DefWindowProcA, so
// Reached() shows any message the engine let through to the window.
LRESULT CALLBACK OwnProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  g_reached.emplace_back(hwnd, msg);
  if (g_onMessage) g_onMessage(hwnd, msg);
  switch (msg) {
    case WM_STYLECHANGED: return kOwnStyleChanged;
    case WM_NCACTIVATE: return kOwnNcActivate;
    case WM_EXITSIZEMOVE: return kOwnExitSizeMove;
    case WM_SETTEXT:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_NCHITTEST:
      return kOwnOther;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

bool Reached(HWND hwnd, UINT msg) {
  for (const auto& [h, m] : g_reached) {
    if (h == hwnd && m == msg) return true;
  }
  return false;
}

// The function-static lambda registers the class once per process, and later calls only return the
// name. RegisterClassA's result is not checked.
const char* ClassName() {
  static const char* name = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = OwnProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "CorvaneNeoClassTestWindow";
    RegisterClassA(&windowClass);
    return "CorvaneNeoClassTestWindow";
  }();
  return name;
}

using Properties = std::map<std::string, std::intptr_t>;

// Properties named by an atom all go under the single key "#atom", so a map compare treats them as
// one entry, while string names keep their own keys. The map also makes before-and-after compares
// independent of enumeration order.
BOOL CALLBACK CollectProperty(HWND, LPSTR name, HANDLE value, ULONG_PTR target) {
  const std::string key = IS_INTRESOURCE(name) ? "#atom" : std::string(name);
  (*reinterpret_cast<Properties*>(target))[key] = reinterpret_cast<std::intptr_t>(value);
  return TRUE;
}

Properties PropertiesOf(HWND window) {
  Properties properties;
  EnumPropsExA(window, CollectProperty, reinterpret_cast<LPARAM>(&properties));
  return properties;
}

// GetPropA gives null for a property that is not set, so 0 here means the property is absent as
// well as zero.
std::intptr_t Property(HWND window, const std::string& name) {
  return reinterpret_cast<std::intptr_t>(GetPropA(window, name.c_str()));
}

WNDPROC ProcedureOf(HWND window) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)); }

// GetObjectType gives 0 once a handle no longer names a GDI object, so a freed DC or bitmap tests
// false.
bool IsGdiObject(HGDIOBJ handle) { return GetObjectType(handle) != 0; }

// The 19 messages the engine is expected to list for a skinned form, in order; the tests compare
// the order as well as the set.
const std::vector<UINT> kFormMessages = {
    WM_NCCALCSIZE, WM_NCPAINT,    WM_NCACTIVATE,    WM_NCMOUSEMOVE,  WM_NCLBUTTONDOWN, WM_NCLBUTTONUP,
    WM_NCLBUTTONDBLCLK, WM_NCHITTEST, WM_SETCURSOR, WM_INITMENU,     WM_INITMENUPOPUP, WM_STYLECHANGED,
    WM_SETTEXT,    WM_ACTIVATEAPP, WM_SIZING,       WM_MOUSEMOVE,    WM_DESTROY,       WM_EXITSIZEMOVE,
    WM_GETMINMAXINFO};
// The 7 messages expected for a skinned command button, matching the count property of 7 checked
// later.
const std::vector<UINT> kButtonMessages = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSELEAVE,
                                           WM_NCPAINT,   WM_SETFOCUS,    WM_KILLFOCUS};

// Keeps every window a test made and destroys them newest first, so children go before their
// parents. IsWindow skips windows already gone with a parent or through a test's own
// DestroyWindow.
class Windows {
 public:
  ~Windows() {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      if (IsWindow(*it)) DestroyWindow(*it);
    }
  }
  HWND Form(const char* caption = "Skin test", HMENU menu = nullptr, DWORD style = WS_OVERLAPPEDWINDOW) {
    made_.push_back(CreateWindowExA(0, ClassName(), caption, style | WS_VISIBLE, 50, 50, 400, 300, nullptr,
                                    menu, GetModuleHandleA(nullptr), nullptr));
    return made_.back();
  }
  // create goes to lpParam, which an MDICLIENT reads as its CLIENTCREATESTRUCT.
  HWND Child(HWND parent, const char* cls = nullptr, DWORD exStyle = 0, void* create = nullptr) {
    made_.push_back(CreateWindowExA(exStyle, cls != nullptr ? cls : ClassName(), "child",
                                    WS_CHILD | WS_VISIBLE, 10, 10, 75, 25, parent, nullptr,
                                    GetModuleHandleA(nullptr), create));
    return made_.back();
  }

 private:
  std::vector<HWND> made_;
};

// Bitmaps compatible with the screen, each kept until the Pictures object ends. A Picture carries
// the handle together with its width and height.
class Pictures {
 public:
  ~Pictures() {
    for (HBITMAP bitmap : made_) DeleteObject(bitmap);
  }
  Picture Make(int width, int height) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    made_.push_back(bitmap);
    return Picture{bitmap, width, height};
  }

 private:
  std::vector<HBITMAP> made_;
};

// SetUp and TearDown both clear the hook, and SetUp also clears the log. TearDown clears the hook
// before releasing the engine, so the messages of its detach cannot run a lambda whose captures
// belonged to a finished test.
class NeoClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_reached.clear();
    g_onMessage = nullptr;
  }
  void TearDown() override {
    g_onMessage = nullptr;
    engine.reset();
  }

  // A skin's six frame pictures, the minimise strip and the borders of the
  // widths given.
  void GivePictures(cNeoClass& e, int minWidth = 64, int borderWidth = 70) {
    // The caption's width of 250 and the strip height of 17 come back as CaptionW and ButtonH.
    // minWidth and borderWidth set the cell sizes checked in
    // CellSizesAreThePictureWidthsDividedAndRounded.
    e.p_ICaption(pictures.Make(250, 29));
    e.p_IBorders(pictures.Make(borderWidth, 10));
    e.p_ICBoxMin(pictures.Make(minWidth, 17));
    e.p_ICBoxMax(pictures.Make(63, 17));
    e.p_ICBoxRst(pictures.Make(63, 17));
    e.p_ICBoxCls(pictures.Make(63, 17));
  }

  // The engine skinning the form's frame, as the console's skins do.
  void SkinForm(const SkinnedForm& form) {
    // The log is cleared after attaching, so a test sees only the messages it sends itself.
    engine = std::make_shared<cNeoClass>();
    GivePictures(*engine);
    engine->p_SkinForm(true);
    engine->Attach(form);
    g_reached.clear();
  }

  cNeoClassTestAccess Access() { return cNeoClassTestAccess(*engine); }

  Pictures pictures;  // outlives the engine, as the console's pictures do
  Windows windows;
  // Declared last, so it is released first, while the windows it subclassed are still there to be
  // given back.
  std::shared_ptr<cNeoClass> engine;
};

// ------------------------------------------------------- attach and detach

TEST_F(NeoClassTest, AttachSkinsTheFrameAndDetachGivesEverythingBack) {
  // The form's properties before skinning are the baseline. After Window_Detach, both the
  // procedure and the property list must be exactly as they were.
  HWND form = windows.Form();
  const Properties before = PropertiesOf(form);
  SkinForm(SkinnedForm{form, "Form1", {}});
  cNeoClassTestAccess access = Access();

  EXPECT_NE(ProcedureOf(form), &OwnProc);
  EXPECT_EQ(access.hWnd(), form);
  EXPECT_TRUE(access.Active());  // the activation went through the engine
  EXPECT_TRUE(access.HasSysMenu());
  EXPECT_TRUE(access.Sizable());
  EXPECT_EQ(access.CaptionW(), 250);
  EXPECT_EQ(access.ButtonH(), 17);
  ASSERT_EQ(access.SurfaceCount(), 8u);
  // The work surfaces 2 and 3 come with the frame painting that attaching
  // itself causes.
  std::vector<HGDIOBJ> owned;
  // Eight surfaces, each a DC with its bitmap, make sixteen handles that Window_Detach must all
  // free.
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7}) {
    HDC dc = access.Surface_DC(i);
    ASSERT_NE(dc, nullptr) << i;
    owned.push_back(dc);
    owned.push_back(GetCurrentObject(dc, OBJ_BITMAP));
  }

  // After the detach, the pictures, the caption surface, the form and the window index are gone,
  // but hWnd still names the form.
  engine->Window_Detach();
  EXPECT_EQ(ProcedureOf(form), &OwnProc);
  EXPECT_EQ(PropertiesOf(form), before);
  for (HGDIOBJ handle : owned) EXPECT_FALSE(IsGdiObject(handle)) << handle;
  EXPECT_FALSE(engine->p_ICaption().has_value());
  EXPECT_FALSE(engine->p_ICBoxCls().has_value());
  EXPECT_FALSE(access.HasPicCaption());
  EXPECT_FALSE(access.HasForm());
  EXPECT_FALSE(access.HasWindowIndex());
  EXPECT_EQ(access.hWnd(), form);  // stays

  // A second detach, and the teardown, find nothing left to do.
  EXPECT_NO_THROW(engine->Window_Detach());
  // Releasing the engine after a detach must not touch the procedure, which is already OwnProc
  // again.
  engine.reset();
  EXPECT_EQ(ProcedureOf(form), &OwnProc);
}

// The window is destroyed from inside its own handling of the WM_NCACTIVATE that Attach sends, and
// the flag limits this to the first such message. Attach must return with the engine detached by
// the window's end, and the engine must then release without throwing.
TEST_F(NeoClassTest, AWindowEndingWhileAttachingHoldsItsPaintingIsLetGoOf) {
  HWND form = windows.Form();
  engine = std::make_shared<cNeoClass>();
  GivePictures(*engine);
  engine->p_SkinForm(true);
  // The window's own procedure ends the window while it handles the
  // activation that attaching sends.
  bool ended = false;
  g_onMessage = [&](HWND h, UINT message) {
    if (h != form || message != WM_NCACTIVATE || ended) return;
    ended = true;
    DestroyWindow(form);
  };
  engine->Attach(SkinnedForm{form, "Form1", {}});
  g_onMessage = nullptr;

  ASSERT_TRUE(ended);
  EXPECT_FALSE(IsWindow(form));
  cNeoClassTestAccess access = Access();
  EXPECT_FALSE(access.HasWindowIndex());  // the end of the window detached the engine
  EXPECT_FALSE(access.HasForm());
  EXPECT_NO_THROW(engine.reset());
}

// Dropping the only shared_ptr runs the engine's destructor, which must detach. The caption
// surface's DC, read beforehand, no longer names a GDI object.
TEST_F(NeoClassTest, ReleasingTheEngineDetachesIt) {
  HWND form = windows.Form();
  const Properties before = PropertiesOf(form);
  SkinForm(SkinnedForm{form, "Form1", {}});
  HDC caption = Access().Surface_DC(0);
  engine.reset();
  EXPECT_EQ(ProcedureOf(form), &OwnProc);
  EXPECT_EQ(PropertiesOf(form), before);
  EXPECT_FALSE(IsGdiObject(caption));
}

// In each case Attach keeps the form and a key index but subclasses nothing, sets no property and
// builds no window table, leaving one surface and p_SkinCommand false. Activation reaches the
// window in the last two cases, but not when the frame was asked for without its restore picture.
TEST_F(NeoClassTest, WhatAttachDoesWithoutAllItsPictures) {
  struct Case {
    const char* what;
    bool skinForm, skinCommand, dropRestore, giveCommand;
    bool ncActivateReachesWindow;
  };
  const Case cases[] = {
      {"skinning the frame without a restore picture", true, false, true, false, false},
      {"skinning nothing", false, false, false, false, true},
      {"skinning buttons without their picture", false, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND form = windows.Form();
    HWND button = windows.Child(form);
    const Properties before = PropertiesOf(form);
    auto e = std::make_shared<cNeoClass>();
    GivePictures(*e);
    if (c.dropRestore) e->p_ICBoxRst(std::nullopt);
    e->p_SkinForm(c.skinForm);
    e->p_SkinCommand(c.skinCommand);
    g_reached.clear();
    e->Attach(SkinnedForm{form, "Form1", {{ControlKind::CommandButton, "Command1", {}, "", button}}});

    cNeoClassTestAccess access(*e);
    EXPECT_EQ(ProcedureOf(form), &OwnProc);
    EXPECT_EQ(ProcedureOf(button), &OwnProc);
    EXPECT_EQ(PropertiesOf(form), before);
    EXPECT_FALSE(access.HasWindowTable());
    EXPECT_EQ(Reached(form, WM_NCACTIVATE), c.ncActivateReachesWindow);
    EXPECT_FALSE(e->p_SkinCommand());
    EXPECT_EQ(access.hWnd(), form);
    EXPECT_TRUE(access.HasForm());
    EXPECT_TRUE(access.HasKeyIndex());
    EXPECT_EQ(access.SurfaceCount(), 1u);
  }
}

// ButtonW is the minimise strip's width over 3, rounded to nearest; TileW and TileW2 are the
// border width over 7. So 65 / 3 = 21.67 gives 22, 45 / 7 = 6.43 gives 6, 2 / 3 = 0.67 gives 1,
// and 3 / 7 = 0.43 gives 0.
TEST_F(NeoClassTest, CellSizesAreThePictureWidthsDividedAndRounded) {
  struct Case {
    int minWidth, borderWidth;
    std::int32_t buttonW, tileW;
  };
  const Case cases[] = {{64, 70, 21, 10}, {65, 42, 22, 6}, {63, 45, 21, 6}, {96, 105, 32, 15}, {2, 3, 1, 0}};
  HWND form = windows.Form();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minWidth);
    // Each case uses a fresh engine on the same form. It ends with its iteration, so the next case
    // attaches after the previous engine is gone.
    cNeoClass e;
    GivePictures(e, c.minWidth, c.borderWidth);
    e.Attach(SkinnedForm{form, "Form1", {}});  // measured whatever p_SkinForm is
    cNeoClassTestAccess access(e);
    EXPECT_EQ(access.ButtonW(), c.buttonW);
    EXPECT_EQ(access.TileW(), c.tileW);
    EXPECT_EQ(access.TileW2(), c.tileW);
  }
}

TEST_F(NeoClassTest, WindowDetachOnANewEngineDoesNothing) {
  cNeoClass e;
  cNeoClassTestAccess access(e);
  EXPECT_NO_THROW(e.Window_Detach());
  EXPECT_NO_THROW(access.Unsubclass_All());
  EXPECT_EQ(access.hWnd(), nullptr);
}

// No detach is called: the destruction alone must clear the engine's window index, slot 0, form
// and caption picture.
TEST_F(NeoClassTest, TheWindowsEndDetachesTheEngine) {
  HWND form = windows.Form();
  SkinForm(SkinnedForm{form, "Form1", {}});
  cNeoClassTestAccess access = Access();
  DestroyWindow(form);
  EXPECT_TRUE(Reached(form, WM_DESTROY));  // its own procedure ran first
  EXPECT_FALSE(access.HasWindowIndex());
  EXPECT_FALSE(access.SlotFilled(0));
  EXPECT_FALSE(access.HasForm());
  EXPECT_FALSE(engine->p_ICaption().has_value());
}

// ------------------------------------------------------------- window table

TEST_F(NeoClassTest, TheConsolesFormGetsOneRowAndNineteenMessages) {
  HWND form = windows.Form();
  HWND text1 = windows.Child(form);
  HWND command1 = windows.Child(form);
  SkinForm(SkinnedForm{form, "Form1",
                       {{ControlKind::TextBox, "Text1", {}, "", text1},
                        {ControlKind::CommandButton, "Command1", {}, "", command1},
                        {ControlKind::Label, "Label1", {}, "", nullptr},
                        {ControlKind::Image, "Image1", 1, "", nullptr},
                        {ControlKind::Timer, "cclick", {}, "", nullptr}}});
  cNeoClassTestAccess access = Access();

  EXPECT_EQ(access.WindowTableRows(), 7u);  // rows 0 to 1 + 5 controls
  EXPECT_EQ(access.RowAt(0), (cNeoClassTestAccess::Row{"Form", "Form1", true, 0, form, 0}));
  for (int r = 1; r <= 7; ++r) EXPECT_EQ(access.RowAt(r), (cNeoClassTestAccess::Row{"", "", false, 0, nullptr, 0}));
  EXPECT_EQ(access.WindowIndex(), (std::vector<std::pair<std::string, std::int32_t>>{{HandleText(form), 0}}));
  EXPECT_EQ(access.SubclasserSlots(), 1u);
  EXPECT_TRUE(access.SlotFilled(0));

  // The form carries a count property named "C" plus its handle text, holding 19. For each listed
  // message it carries one named by the handle text, "#", the message number and "C", holding 1.
  EXPECT_EQ(access.Get_MessageList(form), kFormMessages);
  const std::string h = HandleText(form);
  EXPECT_EQ(Property(form, "C" + h), 19);
  for (UINT message : kFormMessages) EXPECT_EQ(Property(form, h + "#" + std::to_string(message) + "C"), 1) << message;
  EXPECT_EQ(Property(form, h + "#5C"), 0);  // WM_SIZE only for an MDI child
  for (HWND control : {text1, command1}) EXPECT_EQ(ProcedureOf(control), &OwnProc);
}

// Only a tag of exactly "NO" keeps a button plain; "no" and "No" are skinned. The label, the text
// box and the button without a window get no row, and rows follow the order of the description.
TEST_F(NeoClassTest, ButtonsTaggedNOStayPlainAndArraysRecordTheirIndex) {
  HWND form = windows.Form();
  HWND tagNO = windows.Child(form);
  HWND tagLower = windows.Child(form);
  HWND array0 = windows.Child(form);
  HWND array1 = windows.Child(form);
  HWND text = windows.Child(form);
  const SkinnedForm description{form, "Form4",
                                {{ControlKind::Label, "Label1", {}, "", nullptr},
                                 {ControlKind::CommandButton, "cmdNO", {}, "NO", tagNO},
                                 {ControlKind::CommandButton, "cmdno", {}, "no", tagLower},
                                 {ControlKind::CommandButton, "cmd", 0, "", array0},
                                 {ControlKind::CommandButton, "cmd", 1, "No", array1},
                                 {ControlKind::TextBox, "Text1", {}, "", text},
                                 {ControlKind::CommandButton, "cmdGone", {}, "", nullptr}}};

  struct Case {
    const char* what;
    bool skinForm;
    std::vector<HWND> rows;
  };
  // With the frame skinned the form takes row 0; without it, the first skinned button does.
  const Case cases[] = {
      {"frame and buttons", true, {form, tagLower, array0, array1}},
      {"buttons only: the first button takes row 0", false, {tagLower, array0, array1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<HWND, Properties> before;
    for (HWND h : c.rows) before[h] = PropertiesOf(h);
    engine = std::make_shared<cNeoClass>();
    GivePictures(*engine);
    engine->p_ICommand(pictures.Make(90, 21));
    engine->p_SkinForm(c.skinForm);
    engine->p_SkinCommand(true);
    engine->Attach(description);
    cNeoClassTestAccess access = Access();

    // The table has nine rows either way, while the index and the subclasser slots hold only the
    // windows that were skinned.
    EXPECT_EQ(access.WindowTableRows(), 9u);
    ASSERT_EQ(access.WindowIndex().size(), c.rows.size());
    EXPECT_EQ(access.SubclasserSlots(), c.rows.size());
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      HWND h = c.rows[r];
      EXPECT_EQ(access.WindowIndex()[r], (std::pair<std::string, std::int32_t>{HandleText(h), static_cast<std::int32_t>(r)}));
      EXPECT_EQ(access.Get_WinRow(h), static_cast<std::int32_t>(r));
      EXPECT_EQ(access.Get_RowHwnd(static_cast<std::int32_t>(r)), h);
      const bool isForm = h == form;
      EXPECT_EQ(access.Get_WinType(h), isForm ? "Form" : "CommandButton");
      // The count property is 19 for the form and 7 for a button, one per listed message.
      EXPECT_EQ(Property(h, "C" + HandleText(h)), isForm ? 19 : 7);
      if (!isForm) {
        EXPECT_EQ(access.Get_MessageList(h), kButtonMessages);
      }
    }
    EXPECT_EQ(access.Get_WinName(tagLower), "cmdno");
    // A control outside an array has hasIndex false and reads back index 0. Array members keep
    // their own index, 0 and 1.
    EXPECT_FALSE(access.RowAt(access.Get_WinRow(tagLower)).hasIndex);
    EXPECT_EQ(access.Get_WinIndex(tagLower), 0);
    EXPECT_EQ(access.Get_WinName(array1), "cmd");
    EXPECT_EQ(access.Get_WinIndex(array1), 1);
    EXPECT_TRUE(access.RowAt(access.Get_WinRow(array0)).hasIndex);
    // The "NO" button and the text box get neither a new procedure nor any property.
    for (HWND plain : {tagNO, text}) {
      EXPECT_EQ(ProcedureOf(plain), &OwnProc);
      EXPECT_TRUE(PropertiesOf(plain).empty());
    }
    EXPECT_EQ(ProcedureOf(form) != &OwnProc, c.skinForm);

    // Releasing the engine gives each skinned window back its procedure and its exact properties.
    engine.reset();
    for (HWND h : c.rows) {
      EXPECT_EQ(ProcedureOf(h), &OwnProc);
      EXPECT_EQ(PropertiesOf(h), before[h]);
    }
  }
}

// CLIENTCREATESTRUCT gives the MDI client no window menu and 1000 as its first child id.
// WS_EX_MDICHILD makes the child an MDI child.
TEST_F(NeoClassTest, AnMDIChildIsAlsoSubclassedForWMSizeInSeventeenthPlace) {
  HWND frame = windows.Form();
  CLIENTCREATESTRUCT clientCreate{nullptr, 1000};
  HWND client = windows.Child(frame, "MDICLIENT", 0, &clientCreate);
  ASSERT_NE(client, nullptr);
  HWND child = windows.Child(client, nullptr, WS_EX_MDICHILD);
  ASSERT_NE(child, nullptr);
  SkinForm(SkinnedForm{child, "Form9", {}});
  cNeoClassTestAccess access = Access();

  std::vector<UINT> expected = kFormMessages;
  // Position 16 puts WM_SIZE after WM_MOUSEMOVE and before WM_DESTROY, making 20 messages, as the
  // count property confirms.
  expected.insert(expected.begin() + 16, WM_SIZE);
  EXPECT_EQ(access.Get_MessageList(child), expected);
  EXPECT_EQ(Property(child, "C" + HandleText(child)), 20);
  EXPECT_EQ(Property(child, HandleText(child) + "#5C"), 1);
  engine.reset();
  EXPECT_EQ(ProcedureOf(child), &OwnProc);
}

// ---------------------------------------------------------- message handling

TEST_F(NeoClassTest, EachMessageGetsItsAnswerAndResult) {
  HWND form = windows.Form();
  SkinForm(SkinnedForm{form, "Form1", {}});
  cNeoClassTestAccess access = Access();
  const std::string title = TextOf(form);
  STYLESTRUCT styles{WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW};

  // Swallowed messages return 0 and never reach OwnProc. WM_EXITSIZEMOVE reaches OwnProc, but the
  // engine's 0 wins over 77. WM_STYLECHANGED and WM_NCACTIVATE return OwnProc's own result.
  // WM_SIZE is not listed for this form, so it passes straight to DefWindowProcA.
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    bool reachesWindow;
  };
  const Case cases[] = {
      {"caption change swallowed", WM_SETTEXT, 0, reinterpret_cast<LPARAM>("changed"), 0, false},
      {"menu swallowed", WM_INITMENU, 0, 0, 0, false},
      {"menu popup swallowed", WM_INITMENUPOPUP, 0, 0, 0, false},
      {"frame painted by the engine only", WM_NCPAINT, 1, 0, 0, false},
      {"end of a move: the window's own handling, the engine's result", WM_EXITSIZEMOVE, 0, 0, 0, true},
      {"style change: the window's own result", WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), reinterpret_cast<LPARAM>(&styles),
       kOwnStyleChanged, true},
      {"activation: the window's own result", WM_NCACTIVATE, 0, 0, kOwnNcActivate, true},
      {"size of a form that is no MDI child is not the engine's", WM_SIZE, 0, MAKELPARAM(400, 300), 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_reached.clear();
    EXPECT_EQ(SendMessageA(form, c.message, c.wParam, c.lParam), c.result);
    EXPECT_EQ(Reached(form, c.message), c.reachesWindow);
  }
  // WM_SETTEXT never reached the window, so its title stays as it was.
  EXPECT_EQ(TextOf(form), title);
  // The WM_NCACTIVATE with wParam 0 among the cases left the engine inactive; wParam 1 makes it
  // active again.
  EXPECT_FALSE(access.Active());
  SendMessageA(form, WM_NCACTIVATE, 1, 0);
  EXPECT_TRUE(access.Active());

  // A caption change through the usual call changes nothing either.
  SetWindowTextA(form, "another caption");
  EXPECT_EQ(TextOf(form), title);
}

TEST_F(NeoClassTest, SizeLimitsComeFromTheEngineInAllFortyBytes) {
  HWND form = windows.Form();
  SkinForm(SkinnedForm{form, "Form1", {}});
  cNeoClassTestAccess access = Access();
  // Distinct values fill all ten fields, so a field copied from the wrong place would show.
  access.MinMax() = MINMAXINFO{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};

  MINMAXINFO info;
  // The byte fill marks any field the engine leaves untouched. Five POINTs of two 4-byte LONGs
  // make the 40 bytes compared.
  std::memset(&info, 0x55, sizeof info);
  EXPECT_EQ(SendMessageA(form, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0);
  static_assert(sizeof info == 40);
  EXPECT_EQ(std::memcmp(&info, &access.MinMax(), sizeof info), 0);
  EXPECT_TRUE(Reached(form, WM_GETMINMAXINFO));  // its own procedure ran first
}

// The point is 100 pixels right of and 5 below the window's corner, at the top of the frame. The
// answer must be the engine's Hit_Test, also stored as HitCode, and OwnProc never sees the
// message.
TEST_F(NeoClassTest, HitTestAnswersWithTheEnginesCodeOnly) {
  HWND form = windows.Form();
  SkinForm(SkinnedForm{form, "Form1", {}});
  cNeoClassTestAccess access = Access();
  RECT rect{};
  GetWindowRect(form, &rect);
  const LRESULT code = SendMessageA(form, WM_NCHITTEST, 0, MAKELPARAM(rect.left + 100, rect.top + 5));
  EXPECT_EQ(code, access.Hit_Test());
  EXPECT_EQ(access.HitCode(), code);
  EXPECT_NE(code, kOwnOther);
  EXPECT_FALSE(Reached(form, WM_NCHITTEST));
}

// With wParam 0, lParam is a single RECT. The expected rect is OwnProc's own answer on a copy, so
// the skinned window must size its frame exactly as an unskinned one would.
TEST_F(NeoClassTest, FrameSizeWithoutValidRectsIsTheWindowsOwn) {
  HWND form = windows.Form();
  SkinForm(SkinnedForm{form, "Form1", {}});
  RECT expected{100, 100, 500, 400};
  CallWindowProcA(&OwnProc, form, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&expected));
  RECT rect{100, 100, 500, 400};
  EXPECT_EQ(SendMessageA(form, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&rect)), 0);
  EXPECT_TRUE(EqualRect(&rect, &expected));
}

// With wParam 1 the engine works from lppos: x 10, y 20 and 400 by 300 give right 410 and bottom
// 320. The client is therefore 10 plus the left inset, 20 plus the caption inset, 410 minus the
// right inset minus 1, and 320 minus the bottom inset minus 1. rgrc[1] gets the same rect, rgrc[2]
// and lppos are left alone, and OwnProc still sees the message.
TEST_F(NeoClassTest, FrameSizeWithValidRectsIsTheWindowLessTheInsets) {
  HWND form = windows.Form();
  SkinForm(SkinnedForm{form, "Form1", {}});
  cNeoClassTestAccess access = Access();
  WINDOWPOS position{form, nullptr, 10, 20, 400, 300, 0};
  NCCALCSIZE_PARAMS params{};
  params.rgrc[0] = RECT{1, 2, 3, 4};
  params.rgrc[1] = RECT{5, 6, 7, 8};
  params.rgrc[2] = RECT{9, 10, 11, 12};
  params.lppos = &position;

  EXPECT_EQ(SendMessageA(form, WM_NCCALCSIZE, 1, reinterpret_cast<LPARAM>(&params)), WVR_VALIDRECTS);
  const RECT client{10 + access.LeftInset(), 20 + access.CaptionInset(), 410 - access.RightInset() - 1,
                    320 - access.BottomInset() - 1};
  EXPECT_TRUE(EqualRect(&params.rgrc[0], &client));
  EXPECT_TRUE(EqualRect(&params.rgrc[1], &client));
  const RECT untouched{9, 10, 11, 12};
  EXPECT_TRUE(EqualRect(&params.rgrc[2], &untouched));
  EXPECT_EQ(params.lppos, &position);
  EXPECT_TRUE(Reached(form, WM_NCCALCSIZE));
}

TEST_F(NeoClassTest, TheMenuBarGoesTheFirstTimeTheCursorIsSet) {
  HMENU menu = CreateMenu();
  AppendMenuA(menu, MF_STRING, 1, "&File");
  HWND form = windows.Form("Skin test", menu);
  ASSERT_EQ(GetMenu(form), menu);
  SkinForm(SkinnedForm{form, "Form1", {}});
  ASSERT_EQ(GetMenu(form), menu);  // attaching leaves it

  // HTCLIENT in the low word and WM_MOUSEMOVE in the high word, as a cursor set over the client
  // area during a mouse move carries.
  const LPARAM overClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
  // The first WM_SETCURSOR takes the menu bar off the window. The menu itself survives, and the
  // window stays visible.
  SendMessageA(form, WM_SETCURSOR, reinterpret_cast<WPARAM>(form), overClient);
  EXPECT_EQ(GetMenu(form), nullptr);
  EXPECT_TRUE(IsMenu(menu));  // taken away, not destroyed
  EXPECT_NE(GetWindowLongA(form, GWL_STYLE) & WS_VISIBLE, 0);
  EXPECT_TRUE(Reached(form, WM_SETCURSOR));

  // A second WM_SETCURSOR reaches OwnProc exactly once.
  g_reached.clear();
  SendMessageA(form, WM_SETCURSOR, reinterpret_cast<WPARAM>(form), overClient);
  EXPECT_EQ(GetMenu(form), nullptr);
  EXPECT_EQ(std::count(g_reached.begin(), g_reached.end(), std::make_pair(form, UINT{WM_SETCURSOR})), 1);
  // With the menu bar gone there is nothing to hide it from: the window's
  // own procedure sets the cursor, and no style changes around it.
  EXPECT_FALSE(Reached(form, WM_STYLECHANGING));
  EXPECT_FALSE(Reached(form, WM_STYLECHANGED));
  DestroyMenu(menu);
}

// The hook records visibility at each WM_STYLECHANGED and at WM_SETCURSOR. The expected sequence
// is two style changes, the first while hidden and the second once shown again, with the cursor
// set while hidden and the window visible at the end.
TEST_F(NeoClassTest, TheMenuBarGoesUnseen) {
  // While the menu bar goes the window is not visible, so the removal draws
  // nothing.
  HMENU menu = CreateMenu();
  AppendMenuA(menu, MF_STRING, 1, "&File");
  HWND form = windows.Form("Skin test", menu);
  SkinForm(SkinnedForm{form, "Form1", {}});
  std::vector<bool> visibleWhenStyleChanged;
  bool visibleWhenCursorSet = true;
  g_onMessage = [&](HWND h, UINT message) {
    if (h != form) return;
    if (message == WM_STYLECHANGED) visibleWhenStyleChanged.push_back(IsWindowVisible(form) != FALSE);
    if (message == WM_SETCURSOR) visibleWhenCursorSet = IsWindowVisible(form) != FALSE;
  };
  g_reached.clear();
  SendMessageA(form, WM_SETCURSOR, reinterpret_cast<WPARAM>(form), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  g_onMessage = nullptr;

  EXPECT_EQ(GetMenu(form), nullptr);
  EXPECT_FALSE(visibleWhenCursorSet);
  EXPECT_EQ(visibleWhenStyleChanged, (std::vector<bool>{false, true}));
  EXPECT_TRUE(IsWindowVisible(form));
  DestroyMenu(menu);
}

// One engine serves both windows. Each message must be judged by the rules of the window it went
// to, not by those of the message before it.
TEST_F(NeoClassTest, EachWindowsOwnProcedureRunsByTheAnswerForItsOwnMessage) {
  HWND form = windows.Form();
  HWND button = windows.Child(form);
  engine = std::make_shared<cNeoClass>();
  GivePictures(*engine);
  engine->p_ICommand(pictures.Make(90, 21));
  engine->p_SkinForm(true);
  engine->p_SkinCommand(true);
  engine->Attach(SkinnedForm{form, "Form1", {{ControlKind::CommandButton, "Command1", {}, "", button}}});

  // The form last handled a message that its own procedure must not see;
  // a click on the button must still reach the button's.
  g_reached.clear();
  SendMessageA(form, WM_NCPAINT, 1, 0);
  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SendMessageA(button, WM_LBUTTONUP, 0, 0);
  EXPECT_FALSE(Reached(form, WM_NCPAINT));
  EXPECT_TRUE(Reached(button, WM_LBUTTONDOWN));
  EXPECT_TRUE(Reached(button, WM_LBUTTONUP));

  // And the other way round: after a form message that its procedure sees,
  // the button's frame is still the engine's alone.
  g_reached.clear();
  SendMessageA(form, WM_MOUSEMOVE, 0, 0);
  SendMessageA(button, WM_NCPAINT, 1, 0);
  EXPECT_TRUE(Reached(form, WM_MOUSEMOVE));
  EXPECT_FALSE(Reached(button, WM_NCPAINT));
}

// The hook releases the fixture's pointer inside OwnProc's handling. Where the engine is at work
// at that moment, another owner must keep it alive until it returns, so aliveAfterRelease is true.
// For WM_EXITSIZEMOVE, OwnProc runs before the engine is called, so the release ends the engine at
// once. In every case the engine is gone by the time SendMessage returns, with the form as it was
// before.
TEST_F(NeoClassTest, ReleasingTheEngineInsideItsOwnHandlingEndsItAfterwards) {
  STYLESTRUCT styles{WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW};
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool insideEngine;  // else the window's own procedure runs before the engine is called
  };
  const Case cases[] = {
      {"setting the cursor", WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), true},
      {"activation", WM_NCACTIVATE, 1, 0, true},
      {"a style change", WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), reinterpret_cast<LPARAM>(&styles), true},
      {"the end of a move, before the engine's turn", WM_EXITSIZEMOVE, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, 1, "&File");
    HWND form = windows.Form("Skin test", menu);
    const Properties before = PropertiesOf(form);
    SkinForm(SkinnedForm{form, "Form1", {}});
    std::weak_ptr<cNeoClass> watch = engine;

    bool aliveAfterRelease = false;
    g_onMessage = [&](HWND h, UINT message) {
      // The null check limits the release to the first matching message.
      if (h != form || message != c.message || !engine) return;
      engine.reset();  // the skin changes while the engine is at work
      aliveAfterRelease = !watch.expired();
    };
    // WM_SETCURSOR carries the window under the cursor, here the form itself.
    const WPARAM wParam = c.message == WM_SETCURSOR ? reinterpret_cast<WPARAM>(form) : c.wParam;
    SendMessageA(form, c.message, wParam, c.lParam);
    g_onMessage = nullptr;

    EXPECT_EQ(aliveAfterRelease, c.insideEngine);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(ProcedureOf(form), &OwnProc);
    EXPECT_EQ(PropertiesOf(form), before);
    if (c.message == WM_SETCURSOR) {
      EXPECT_EQ(GetMenu(form), nullptr);  // the engine finished its sequence
      EXPECT_NE(GetWindowLongA(form, GWL_STYLE) & WS_VISIBLE, 0);
    }
    // The window goes on without the engine.
    g_reached.clear();
    // With the engine gone, WM_SETTEXT reaches OwnProc instead of being swallowed.
    SendMessageA(form, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("plain"));
    EXPECT_TRUE(Reached(form, WM_SETTEXT));
    DestroyWindow(form);
    DestroyMenu(menu);
  }
}

// Every heap of the process: a block freed twice or written after its end
// shows in one of them.
bool HeapsAreSound() {
  // The first call gives the count, and 16 extra slots leave room for heaps made between the two
  // calls. The list is then cut to the count the second call reports.
  std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
  heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
  // HeapValidate with no block checks a whole heap. An empty list counts as not sound.
  return !heaps.empty() &&
         std::all_of(heaps.begin(), heaps.end(), [](HANDLE heap) { return HeapValidate(heap, 0, nullptr) != FALSE; });
}

// For Command_Spoke the engine is attached first, outside the watch; for Attach, the watched call
// is the attach itself.
TEST_F(NeoClassTest, ReleasingTheEngineWhileItSendsAMessageEndsItWhenTheCallReturns) {
  // The owner lets go of the engine inside a message that one of the
  // engine's own calls sends; the call must finish on a live engine.
  enum class Call { Attach, CommandSpoke };
  struct Case {
    const char* what;
    Call call;
    bool toButton;  // the message goes to the skinned button, else to the form
    UINT message;
  };
  const Case cases[] = {
      {"attaching reads the caption", Call::Attach, false, WM_GETTEXT},
      {"attaching activates the window while its painting is held", Call::Attach, false, WM_NCACTIVATE},
      {"repainting the buttons reads a button's font", Call::CommandSpoke, true, WM_GETFONT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND form = windows.Form();
    HWND button = windows.Child(form);
    const Properties formBefore = PropertiesOf(form);
    const Properties buttonBefore = PropertiesOf(button);
    engine = std::make_shared<cNeoClass>();
    GivePictures(*engine);
    engine->p_ICommand(pictures.Make(90, 21));
    engine->p_SkinForm(true);
    engine->p_SkinCommand(true);
    const SkinnedForm description{form, "Form1", {{ControlKind::CommandButton, "Command1", {}, "", button}}};
    if (c.call == Call::CommandSpoke) engine->Attach(description);
    const std::weak_ptr<cNeoClass> watch = engine;

    // Whether the engine was still there at each message after the release.
    std::vector<bool> aliveAfterwards;
    // Once the engine pointer is null, every later message records whether the engine object still
    // exists. Before that, the matching message releases it.
    g_onMessage = [&](HWND h, UINT message) {
      if (!engine) {
        aliveAfterwards.push_back(!watch.expired());
      } else if (h == (c.toButton ? button : form) && message == c.message) {
        engine.reset();
      }
    };
    // Called as the owner calls it: through its own pointer, nothing else holding on.
    cNeoClass* const called = engine.get();
    if (c.call == Call::Attach) {
      called->Attach(description);
    } else {
      called->Command_Spoke(nullptr, 0, true);
    }
    g_onMessage = nullptr;

    // A null engine proves the release happened, and a non-empty list proves messages came after
    // it. No false entry means the engine lived until its call returned; after that it must be
    // gone, with both windows restored and every heap valid.
    ASSERT_EQ(engine, nullptr) << "the message was not sent";
    ASSERT_FALSE(aliveAfterwards.empty()) << "no message after the release";
    EXPECT_EQ(std::count(aliveAfterwards.begin(), aliveAfterwards.end(), false), 0);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(ProcedureOf(form), &OwnProc);
    EXPECT_EQ(ProcedureOf(button), &OwnProc);
    EXPECT_EQ(PropertiesOf(form), formBefore);
    EXPECT_EQ(PropertiesOf(button), buttonBefore);
    EXPECT_TRUE(HeapsAreSound());
    DestroyWindow(form);
  }
}

// Each moment is tried with each owner action from kOwnerActions, with a PagePerObject guard in
// place for every run.
TEST_F(NeoClassTest, AnOwnerEndingDetachingOrAttachingWhileTheButtonsArePaintedStopsTheirPainting) {
  // Repainting the skinned buttons reads each button's caption and font and
  // repaints the form: the owner's code, which may end the form, detach the
  // engine or attach it again. The repainting stops there and makes nothing
  // more.
  struct Moment {
    const char* what;
    bool toForm;  // the message goes to the form, else to the first button
    UINT message;
  };
  const Moment moments[] = {{"reading the first button's caption", false, WM_GETTEXT},
                            {"reading the first button's font", false, WM_GETFONT},
                            {"repainting the form after the first button", true, WM_PAINT}};
  for (const Moment& m : moments) {
    for (const NamedOwnerAction& a : kOwnerActions) {
      SCOPED_TRACE(a.what);
      SCOPED_TRACE(m.what);
      const test_page_heap::PagePerObject pageHeap;
      HWND form = windows.Form();
      HWND first = windows.Child(form);
      HWND second = windows.Child(form);
      engine = std::make_shared<cNeoClass>();
      GivePictures(*engine);
      engine->p_ICommand(pictures.Make(90, 21));
      engine->p_SkinForm(true);
      engine->p_SkinCommand(true);
      const SkinnedForm description{form,
                                    "Form1",
                                    {{ControlKind::CommandButton, "Command1", {}, "", first},
                                     {ControlKind::CommandButton, "Command2", {}, "", second}}};
      engine->Attach(description);

      bool acted = false;
      std::vector<HWND> askedAfterwards;  // buttons asked for their caption after the owner acted
      // After the owner acts, the hook only records caption requests to the buttons. Before that,
      // it acts once, on the chosen message to the chosen window.
      g_onMessage = [&](HWND h, UINT message) {
        if (acted) {
          if (message == WM_GETTEXT && (h == first || h == second)) askedAfterwards.push_back(h);
          return;
        }
        if (h != (m.toForm ? form : first) || message != m.message) return;
        acted = true;
        ActAsOwner(a.action, *engine, description);
      };
      engine->Command_Spoke(nullptr, 0, true);
      g_onMessage = nullptr;

      ASSERT_TRUE(acted);
      // No button may be asked for its caption afterwards, the engine must hold no GDI handles,
      // FreedAccesses must count none, and every window still there must run OwnProc.
      EXPECT_EQ(askedAfterwards, std::vector<HWND>{});
      EXPECT_EQ(Access().HeldHandles(), std::vector<HGDIOBJ>{});
      EXPECT_EQ(test_page_heap::FreedAccesses(), 0);
      for (HWND h : {form, first, second}) {
        if (IsWindow(h)) {
          EXPECT_EQ(ProcedureOf(h), &OwnProc);
        }
      }
      // The engine is released, and the form is destroyed if the owner's action left it standing.
      engine.reset();
      if (IsWindow(form)) DestroyWindow(form);
    }
  }
}

}  // namespace
}  // namespace corvane::skin
