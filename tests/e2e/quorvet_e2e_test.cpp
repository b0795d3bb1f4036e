// Quorvet, the batch file editor, started from the built program folder and
// driven from this separate program through window messages: its start-up
// message, the command list, the Auto-Enter box, the menus and the real
// open and save dialogs.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "batcheditor/win32/quorvet_ids.h"
#include "tests/support/e2e_util.h"
#include "tests/support/file_bytes.h"
#include "tests/support/screen_picture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/waits.h"

namespace {

using corvane::e2e::TextOf;
using corvane::test_files::ReadBytes;

// Fifteen seconds is the default limit for every wait below; it also bounds the wait for the
// process to end after Exit or close.
constexpr DWORD kWaitMs = 15000;

// Lets the lambdas below leave out the timeout; returns false when the condition never held within
// the limit.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = kWaitMs) {
  return corvane::test_waits::WaitFor(done, timeoutMs);
}

// The file name field of the open and save dialogs: the combo box of the
// newer dialog, or the edit line of the older one.
constexpr int kFileNameCombo = 0x47C;  // cmb13
constexpr int kFileNameEdit = 0x480;   // edt1

// Returns the window class name, cut to 127 characters, or an empty string if the call fails,
// since the buffer starts zeroed; the "#32770" and "Static" checks rely on this.
std::string ClassOf(HWND hwnd) {
  char name[128] = {};
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

// A timeout send means a hung target stops the test after five seconds instead of blocking it
// forever; the result is ignored.
void SetTextOf(HWND hwnd, const std::string& text) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                      SMTO_ABORTIFHUNG, 5000, &ignored);
}

// Returns the message's result, or 0 when the send times out or fails, because result starts at 0;
// a hung control therefore reads as unchecked or as an empty list.
LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(hwnd, msg, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result);
  return static_cast<LRESULT>(result);
}

// The visible top-level windows of one process.
std::vector<HWND> WindowsOf(DWORD pid) {
  // Carries the process id into the callback and collects the matches, since EnumWindows passes
  // the callback only one LPARAM.
  struct Search {
    DWORD pid;
    std::vector<HWND> found;
  } search{pid, {}};
  // The lambda captures nothing, so it converts to the plain function pointer EnumWindows takes.
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == s->pid && IsWindowVisible(hwnd)) s->found.push_back(hwnd);
        // Returning TRUE keeps the enumeration going, so every matching window is collected, not
        // only the first.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Tells a file dialog from a message box: both have class "#32770", but only a file dialog has a
// visible file name field. The combo box is tried first, and a hidden control with either id does
// not count.
HWND FileNameField(HWND dialog) {
  for (int id : {kFileNameCombo, kFileNameEdit}) {
    HWND field = GetDlgItem(dialog, id);
    if (field != nullptr && IsWindowVisible(field)) return field;
  }
  return nullptr;
}

// Every static text of a dialog, joined: a message box's text is among them.
std::string StaticTexts(HWND dialog) {
  std::string texts;
  // Walks only the direct children in z-order; controls nested deeper are not visited.
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassOf(child) == "Static") texts += TextOf(child) + "\n";
  }
  return texts;
}

// The entries in the exact order the list must show them; the whole list is compared, so an added,
// dropped or reordered entry fails the test.
const std::vector<std::string> kExpectedCommands = {
    "@echo off",
    "del (file path here)",
    ":(label name)",
    "GOTO (label to go to)",
    "Call (batch file path to call)",
    "cls",
    "echo (message)",
    "exit",
    "pause",
    "rem (your comment)",
    "copy (path of file) (where to copy)",
};

// Each test starts its own copy of the program and ends it; windows are found by process id, so
// windows of other programs never match.
class QuorvetEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dist = CORVANE_DIST_DIR;
    // The path is quoted so that spaces in the program folder survive command line parsing; the
    // working directory is the program folder, not System.
    std::string commandLine = "\"" + dist + "\\System\\quorvet.exe\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               dist.c_str(), &startup, &process_))
        << "quorvet.exe did not start from " << dist << "\\System";
    // Only the process handle is needed to watch and end the program, so the thread handle is
    // closed at once.
    CloseHandle(process_.hThread);
    process_.hThread = nullptr;
  }

  void TearDown() override {
    if (process_.hProcess != nullptr) {
      // A zero-timeout wait tells whether the program is still running, so tests that already
      // ended it through Exit or close skip the terminate.
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 5000);
      }
      CloseHandle(process_.hProcess);
    }
  }

  // A file in the test's own folder (not made).
  std::string TempFile(const std::string& name) { return (temp_ / name).string(); }

  // Requires that SetUp started the process.
  bool Running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

  // A message box of Quorvet: a dialog titled "quorvet".
  HWND WaitForMessageBox() {
    // Stays null if no box appears in time. The title check keeps out other dialogs, and the file
    // name field check keeps out an open or save dialog that has the same title.
    HWND box = nullptr;
    WaitFor([&] {
      for (HWND hwnd : WindowsOf(process_.dwProcessId)) {
        if (ClassOf(hwnd) == "#32770" && TextOf(hwnd) == "quorvet" &&
            FileNameField(hwnd) == nullptr) {
          box = hwnd;
          return true;
        }
      }
      return false;
    });
    return box;
  }

  // Presses OK and waits until the box is gone.
  static bool Dismiss(HWND box) {
    // Posts instead of sending so the test never waits inside the box's modal loop; the wait
    // accepts a box that is either destroyed or hidden.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    return WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); });
  }

  // Returns the first visible dialog of the process that has a file name field, or null once the
  // wait runs out.
  HWND WaitForFileDialog() {
    HWND dialog = nullptr;
    WaitFor([&] {
      for (HWND hwnd : WindowsOf(process_.dwProcessId)) {
        if (ClassOf(hwnd) == "#32770" && FileNameField(hwnd) != nullptr) {
          dialog = hwnd;
          return true;
        }
      }
      return false;
    });
    return dialog;
  }

  // Chooses a file through the open or save dialog, as a user who types the
  // whole path and presses OK.
  void ChooseThroughDialog(int menuItem, const std::string& path) {
    // Posting returns at once; this matters because the dialog runs modally inside the program,
    // and a send would not return until the dialog closed.
    PostMessageA(form, WM_COMMAND, MAKEWPARAM(menuItem, 0), 0);
    HWND dialog = WaitForFileDialog();
    ASSERT_NE(dialog, nullptr) << "the file dialog did not appear";
    // The whole path is typed, so the folder the dialog starts in makes no difference.
    SetTextOf(FileNameField(dialog), path);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    // Only a destroyed dialog passes, not a hidden one.
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); })) << "the file dialog stayed open";
  }

  // Dismisses the start-up message, then finds the window and its controls.
  void StartUp() {
    // The start-up box has to be closed first, because the window does not exist until then.
    HWND box = WaitForMessageBox();
    ASSERT_NE(box, nullptr) << "no start-up message";
    ASSERT_TRUE(Dismiss(box));
    ASSERT_TRUE(WaitFor([&] { return FindForm() != nullptr; })) << "the window did not appear";
    // Looked up again because the result of the search inside the wait is not kept.
    form = FindForm();
    text1 = GetDlgItem(form, IDC_QUORVET_TEXT1);
    combo1 = GetDlgItem(form, IDC_QUORVET_COMBO1);
    check1 = GetDlgItem(form, IDC_QUORVET_CHECK1);
    ASSERT_NE(text1, nullptr);
    ASSERT_NE(combo1, nullptr);
    ASSERT_NE(check1, nullptr);
  }

  // Matched by the program's own window class, so dialogs and message boxes of the same process
  // are passed over.
  HWND FindForm() {
    for (HWND hwnd : WindowsOf(process_.dwProcessId)) {
      if (ClassOf(hwnd) == QUORVET_FORM1_CLASS) return hwnd;
    }
    return nullptr;
  }

  // Read as wide text: the ANSI form of CB_GETLBTEXT is not reliably
  // translated between processes (it can write wide text into the buffer).
  std::vector<std::string> ComboEntries() {
    std::vector<std::string> entries;
    // A timed-out send returns 0, so a hung list reads as empty.
    const LRESULT count = Send(combo1, CB_GETCOUNT);
    for (LRESULT i = 0; i < count; ++i) {
      DWORD_PTR length = 0;
      SendMessageTimeoutW(combo1, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0, SMTO_ABORTIFHUNG,
                          5000, &length);
      // CB_ERR cast to DWORD_PTR is the largest value, and adding one to it would wrap to a
      // zero-length buffer; treating it as zero keeps room for the terminator.
      if (length == static_cast<DWORD_PTR>(CB_ERR)) length = 0;
      // One extra character holds the terminator that the control writes.
      std::wstring wide(length + 1, L'\0');
      DWORD_PTR got = 0;
      SendMessageTimeoutW(combo1, CB_GETLBTEXT, static_cast<WPARAM>(i),
                          reinterpret_cast<LPARAM>(wide.data()), SMTO_ABORTIFHUNG, 5000, &got);
      // A reply longer than the queried length is treated as a failure and gives an empty entry.
      wide.resize(got <= length ? got : 0);
      // Two bytes per wide character covers ANSI code pages, where a character takes at most two
      // bytes; the byte count returned by the conversion then trims the string.
      std::string entry(wide.size() * 2 + 1, '\0');
      const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()),
                                            entry.data(), static_cast<int>(entry.size()), nullptr,
                                            nullptr);
      // A failed conversion returns 0 and leaves an empty entry.
      entry.resize(bytes > 0 ? static_cast<size_t>(bytes) : 0);
      entries.push_back(entry);
    }
    return entries;
  }

  // Picks an entry of the list the way a click on it reaches the window.
  void Choose(const std::string& entry) {
    // The first matching entry is used; an entry missing from the list records a non-fatal failure
    // and the test goes on.
    const std::vector<std::string> entries = ComboEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i] != entry) continue;
      // Setting the selection by message does not notify the parent, so CBN_SELCHANGE is posted by
      // hand, as a click would send it.
      Send(combo1, CB_SETCURSEL, i);
      PostMessageA(form, WM_COMMAND, MAKEWPARAM(IDC_QUORVET_COMBO1, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo1));
      return;
    }
    ADD_FAILURE() << "no entry " << entry;
  }

  // Polls, because the posted notification is handled later in the program's own thread.
  bool TextBecomes(const std::string& expected) {
    return WaitFor([&] { return TextOf(text1) == expected; });
  }

  corvane::test_files::TempFolder temp_{"quorvet-e2e"};
  PROCESS_INFORMATION process_{};
  // The window and its three controls stay null until StartUp, or the test itself, fills them in.
  HWND form = nullptr;
  HWND text1 = nullptr;
  HWND combo1 = nullptr;
  HWND check1 = nullptr;
};

TEST_F(QuorvetEndToEnd, StartUpMessageComesBeforeTheWindow) {
  HWND box = WaitForMessageBox();
  ASSERT_NE(box, nullptr) << "no start-up message";
  EXPECT_NE(StaticTexts(box).find("Any Command with parentheses in it does not need the "
                                  "parentheses"),
            std::string::npos)
      << StaticTexts(box);
  // Checked while the box is still open, so a window that appears alongside the box is caught.
  EXPECT_EQ(FindForm(), nullptr) << "the window showed before the message was closed";
  ASSERT_TRUE(Dismiss(box));
  ASSERT_TRUE(WaitFor([&] { return FindForm() != nullptr; }));
  form = FindForm();

  EXPECT_EQ(TextOf(form), "Quorvet");
  const LONG_PTR style = GetWindowLongPtrA(form, GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME) << "the border is fixed";
  RECT client{};
  GetClientRect(form, &client);
  EXPECT_EQ(client.right, 6990 / 15);
  EXPECT_EQ(client.bottom, 4980 / 15);

  combo1 = GetDlgItem(form, IDC_QUORVET_COMBO1);
  check1 = GetDlgItem(form, IDC_QUORVET_CHECK1);
  EXPECT_EQ(ComboEntries(), kExpectedCommands);
  EXPECT_EQ(TextOf(combo1), "Select Batch Commands");
  EXPECT_EQ(TextOf(check1), "Auto-Enter");
  // Auto-Enter starts checked.
  EXPECT_EQ(Send(check1, BM_GETCHECK), BST_CHECKED);
  EXPECT_EQ(TextOf(GetDlgItem(form, IDC_QUORVET_TEXT1)), "");
}

// The reference icon is loaded from the program file at 16 by 16, the size drawn in the caption.
// It must differ from the stock icon, or the screen search could not tell the two apart.
TEST_F(QuorvetEndToEnd, TheWindowsCaptionShowsTheProgramsOwnIcon) {
  using corvane::test_pictures::DrawnIcon;
  using corvane::test_pictures::IconPicture;
  const std::string program = std::string(CORVANE_DIST_DIR) + "\\System\\quorvet.exe";
  HMODULE file = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(file, nullptr);
  HANDLE own = LoadImageA(file, MAKEINTRESOURCEA(IDI_QUORVET), IMAGE_ICON, 16, 16, 0);
  ASSERT_NE(own, nullptr) << "quorvet.exe has no icon of its own";
  const IconPicture icon = DrawnIcon(static_cast<HICON>(own), 16);
  DestroyIcon(static_cast<HICON>(own));
  FreeLibrary(file);
  const IconPicture stock = DrawnIcon(
      static_cast<HICON>(LoadImageA(nullptr, IDI_APPLICATION, IMAGE_ICON, 16, 16, LR_SHARED)), 16);
  ASSERT_NE(icon, stock);

  ASSERT_NO_FATAL_FAILURE(StartUp());
  // Brought to the front so nothing covers its caption when the screen is read.
  SetForegroundWindow(form);
  // Wine draws the frame: the small icon sits at the caption's left end.
  RECT window{};
  GetWindowRect(form, &window);
  POINT client{0, 0};
  ClientToScreen(form, &client);
  // The search area is the leftmost 48 pixels of the frame, from the window's top edge down to the
  // top of the client area.
  const RECT caption{window.left, window.top, window.left + 48, client.y};
  EXPECT_TRUE(WaitFor([&] { return corvane::test_pictures::FindIconOnScreen(icon, caption).has_value(); }))
      << "the caption does not show Quorvet's icon";
  // The stock icon must not also appear in that area.
  EXPECT_FALSE(corvane::test_pictures::FindIconOnScreen(stock, caption).has_value());
}

TEST_F(QuorvetEndToEnd, ComposesSavesAndOpensABatchFile) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  Choose("@echo off");
  Choose("cls");
  // With Auto-Enter on, each chosen command ends in CR LF.
  ASSERT_TRUE(TextBecomes("@echo off\r\ncls\r\n")) << TextOf(text1);

  const std::string path = TempFile("saved.bat");
  ASSERT_NO_FATAL_FAILURE(ChooseThroughDialog(IDM_QUORVET_SAVE, path));
  // Saving adds one CR LF after the text. The check polls because the program writes the file
  // after the dialog closes.
  EXPECT_TRUE(WaitFor([&] { return ReadBytes(path) == "@echo off\r\ncls\r\n\r\n"; }))
      << ReadBytes(path);

  // New clears the text without asking first.
  PostMessageA(form, WM_COMMAND, MAKEWPARAM(IDM_QUORVET_NEW, 0), 0);
  ASSERT_TRUE(TextBecomes(""));

  // Each line comes back followed by CR LF, so a save would add one more.
  ASSERT_NO_FATAL_FAILURE(ChooseThroughDialog(IDM_QUORVET_OPEN, path));
  EXPECT_TRUE(TextBecomes("@echo off\r\ncls\r\n\r\n")) << TextOf(text1);

  // Waiting on the process handle proves that the program ended, not just that its window was
  // hidden.
  PostMessageA(form, WM_COMMAND, MAKEWPARAM(IDM_QUORVET_EXIT, 0), 0);
  EXPECT_EQ(WaitForSingleObject(process_.hProcess, kWaitMs), WAIT_OBJECT_0)
      << "Exit did not end the program";
}

TEST_F(QuorvetEndToEnd, FailedOpenKeepsTheTextAndTheProgram) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  // The text is set directly, so the test can check that a failed open leaves it untouched.
  SetTextOf(text1, "echo keep me\r\n");
  const std::string missing = TempFile("missing.bat");

  ASSERT_NO_FATAL_FAILURE(ChooseThroughDialog(IDM_QUORVET_OPEN, missing));
  HWND box = WaitForMessageBox();
  ASSERT_NE(box, nullptr) << "the failure was not shown";
  const std::string message = StaticTexts(box);
  // The message must say what failed and give the exact path.
  EXPECT_NE(message.find("Could not open"), std::string::npos) << message;
  EXPECT_NE(message.find(missing), std::string::npos) << message;
  ASSERT_TRUE(Dismiss(box));

  EXPECT_TRUE(Running());
  EXPECT_TRUE(IsWindowVisible(form));
  EXPECT_EQ(TextOf(text1), "echo keep me\r\n");
  // And it goes on working.
  Choose("pause");
  EXPECT_TRUE(TextBecomes("echo keep me\r\npause\r\n")) << TextOf(text1);
}

TEST_F(QuorvetEndToEnd, FailedSaveKeepsTheTextAndALaterSaveWorks) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  Choose("rem (your comment)");
  ASSERT_TRUE(TextBecomes("rem (your comment)\r\n"));

  // Another program holds the file open without sharing it.
  const std::string path = TempFile("locked.bat");
  // Share mode 0 makes any other open of the file fail while this handle stays open.
  HANDLE lock = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  ASSERT_NO_FATAL_FAILURE(ChooseThroughDialog(IDM_QUORVET_SAVE, path));
  HWND box = WaitForMessageBox();
  // The lock is released once the failure box has been found, so the second save in this test can
  // succeed.
  CloseHandle(lock);
  ASSERT_NE(box, nullptr) << "the failure was not shown";
  const std::string message = StaticTexts(box);
  EXPECT_NE(message.find("Could not save"), std::string::npos) << message;
  EXPECT_NE(message.find(path), std::string::npos) << message;
  ASSERT_TRUE(Dismiss(box));

  EXPECT_TRUE(Running());
  EXPECT_EQ(TextOf(text1), "rem (your comment)\r\n");
  ASSERT_NO_FATAL_FAILURE(ChooseThroughDialog(IDM_QUORVET_SAVE, path));
  // With the lock gone, the second save writes the text plus the trailing CR LF.
  EXPECT_TRUE(WaitFor([&] { return ReadBytes(path) == "rem (your comment)\r\n\r\n"; }))
      << ReadBytes(path);
}

TEST_F(QuorvetEndToEnd, EscInTheTextDoesNotCloseTheWindow) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  SetTextOf(text1, "echo unsaved\r\n");
  // lParam holds a repeat count of 1 and the scan code; the key-up adds the previous-state and
  // transition bits, as a real key release does.
  const UINT scan = MapVirtualKeyA(VK_ESCAPE, MAPVK_VK_TO_VSC);
  PostMessageA(text1, WM_KEYDOWN, VK_ESCAPE, 1 | (scan << 16));
  PostMessageA(text1, WM_KEYUP, VK_ESCAPE, 1 | (scan << 16) | (1u << 30) | (1u << 31));
  // Whatever the key set off is handled before the second of these.
  Choose("pause");
  ASSERT_TRUE(TextBecomes("echo unsaved\r\npause\r\n")) << TextOf(text1);
  Choose("exit");
  EXPECT_TRUE(TextBecomes("echo unsaved\r\npause\r\nexit\r\n")) << TextOf(text1);
  // A closed window would have ended the program, so the process must still be running.
  EXPECT_TRUE(Running());
}

TEST_F(QuorvetEndToEnd, WithoutAutoEnterCommandsJoinAndAboutThenCloseEnds) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  // BM_CLICK toggles the box as a click would, so the program sees the change; the wait confirms
  // it before any command is chosen.
  PostMessageA(check1, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return Send(check1, BM_GETCHECK) == BST_UNCHECKED; }));
  Choose("@echo off");
  Choose("cls");
  // Without Auto-Enter no line end is added, so the two commands run together.
  EXPECT_TRUE(TextBecomes("@echo offcls")) << TextOf(text1);

  PostMessageA(form, WM_COMMAND, MAKEWPARAM(IDM_QUORVET_ABOUT, 0), 0);
  HWND box = WaitForMessageBox();
  ASSERT_NE(box, nullptr) << "no about message";
  EXPECT_NE(StaticTexts(box).find("Quorvet was written By: "), std::string::npos)
      << StaticTexts(box);
  ASSERT_TRUE(Dismiss(box));

  // The close button ends it too, unsaved text and all.
  PostMessageA(form, WM_CLOSE, 0, 0);
  // WM_CLOSE ends the process without asking to save.
  EXPECT_EQ(WaitForSingleObject(process_.hProcess, kWaitMs), WAIT_OBJECT_0);
}

}  // namespace
