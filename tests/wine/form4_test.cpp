// The script editor window under Wine: opened by the console's word, its
// lists, insertion at the caret, its files and its failure messages.
#include "scripteditor/win32/form4.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/scripts.h"
#include "console/win32/form1.h"
#include "platform/win32/file_names.h"
#include "scripteditor/script_editor.h"
#include "tests/support/console_folder_test.h"
#include "tests/support/wine_test_util.h"
#include "tests/support/file_bytes.h"

namespace corvane::win {
namespace {

namespace fs = std::filesystem;
using test_util::ClassOf;
using test_util::FileNameEdit;
using test_util::FindDialogOf;
using test_util::PumpUntil;
using test_util::TextOf;
using test_util::WaitFor;
using test_util::WaitUntilDialogWaits;
using test_util::WaitUntilGone;

using test_files::ReadBytes;

// Works the modal dialogs the test's thread shows, one after another, from a
// second thread: the n-th dialog gets the n-th action. The title and the
// message text of each are recorded. A dialog beyond the actions is recorded
// and cancelled, and so is one an action left open, so that no test hangs.
class DialogSequence {
 public:
  using Action = std::function<void(HWND)>;
  explicit DialogSequence(std::vector<Action> actions)
      : uiThread_(GetCurrentThreadId()), actions_(std::move(actions)), thread_([this] { Run(); }) {}
  ~DialogSequence() { Finish(); }

  // Called once the operation has returned.
  void Finish() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
  }

  std::vector<std::string> titles;
  std::vector<std::string> messages;

 private:
  void Record(HWND dialog) {
    titles.push_back(TextOf(dialog));
    HWND text = GetDlgItem(dialog, 0xFFFF);  // a message box's text
    messages.push_back(text != nullptr ? TextOf(text) : std::string());
  }

  void Run() {
    HWND last = nullptr;
    for (const Action& action : actions_) {
      HWND dialog = nullptr;
      WaitFor([&] { return done_ || (dialog = FindDialogOf(uiThread_, last)) != nullptr; }, 10000);
      if (!dialog) break;
      WaitUntilDialogWaits(dialog);
      Record(dialog);
      action(dialog);
      WaitUntilGone(dialog);
      last = dialog;
    }
    while (!done_) {
      HWND left = nullptr;
      WaitFor([&] { return done_ || (left = FindDialogOf(uiThread_)) != nullptr; }, 1000);
      if (left == nullptr) continue;
      if (left != last) Record(left);
      last = left;
      PostMessageA(left, WM_COMMAND, IDCANCEL, 0);
      WaitUntilGone(left, 1000);
    }
  }

  DWORD uiThread_;
  std::vector<Action> actions_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// Dialog actions.
DialogSequence::Action Type(const std::string& text) {
  return [text](HWND dialog) {
    HWND edit = GetDlgItem(dialog, 101);  // the input box's line
    if (edit == nullptr || ClassOf(edit) != "Edit") edit = FileNameEdit(dialog);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  };
}
DialogSequence::Action Press(int button) {
  return [button](HWND dialog) { PostMessageA(dialog, WM_COMMAND, button, 0); };
}

std::vector<std::string> Entries(HWND combo) {
  std::vector<std::string> entries;
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::string text(static_cast<size_t>(SendMessageA(combo, CB_GETLBTEXTLEN, i, 0)) + 1, '\0');
    text.resize(static_cast<size_t>(SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
    entries.push_back(text);
  }
  return entries;
}

class Form4Test : public test_util::ConsoleFolderTest {
 protected:
  void SetUp() override {
    MakeFolder("editor");
    fs::create_directories(Ext());
    Write(Ext() / "alpha", "ptk\r\n");
    Write(Ext() / "beta", "");
    OpenConsole();
    form->console().NewLine = "\r\n";
    form->console().ScriptSourceMode = 1;
    FocusConsole();
  }
  fs::path Ext() const { return folder / "System" / "extcommands"; }
  static void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  Form4& OpenEditor() {
    Enter("script");
    Form4* editor = form->ScriptEditor();
    EXPECT_NE(editor, nullptr);
    return *editor;
  }

  // Runs a menu item whose dialogs the actions answer; the titles and texts
  // of the dialogs that appeared come back.
  std::vector<std::string> Menu(Form4& editor, int item, std::vector<DialogSequence::Action> actions,
                                std::vector<std::string>* titles = nullptr) {
    DialogSequence dialogs(std::move(actions));
    SendMessageA(editor.Handle(), WM_COMMAND, MAKEWPARAM(item, 0), 0);
    dialogs.Finish();
    if (titles) *titles = dialogs.titles;
    return dialogs.messages;
  }

  void Choose(Form4& editor, HWND combo, int index) {
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(editor.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
  }

  static void Select(Form4& editor, int start, int end) {
    SendMessageA(editor.Text1(), EM_SETSEL, static_cast<WPARAM>(start), end);
  }
  static DWORD Caret(Form4& editor) {
    DWORD start = 0, end = 0;
    SendMessageA(editor.Text1(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, end);
    return end;
  }

  // Whether the console would show the hourglass under the mouse now.
  bool ConsoleBusy() {
    SendMessageA(form->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(form->Handle()),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor() == LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
  }

  std::string Extcommands() const { return folder.string() + "\\system\\extcommands\\"; }
  std::string SavedExtcommands() const { return folder.string() + "\\System\\ExtCommands\\"; }

};

TEST_F(Form4Test, ScriptWordLoadsTheEditorOnceAndBringsItBackUnchanged) {
  Form4& editor = OpenEditor();
  EXPECT_EQ(form->OutputText(), "\r\n - script");
  ASSERT_TRUE(IsWindowVisible(editor.Handle()));
  EXPECT_EQ(TextOf(editor.Handle()), "Corvane Script");
  EXPECT_EQ(TextOf(editor.Text1()), "");
  EXPECT_EQ(Entries(editor.Combo1()), CommandWordList());
  EXPECT_EQ(Entries(editor.Combo2()), SubCommandTemplates());
  const std::vector<std::string> names = Entries(editor.Combo3());
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), (std::set<std::string>{"alpha", "beta"}));
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(form->console().ExtCommandNames[0], names[0]);
  EXPECT_EQ(form->console().ExtCommandNames[1], names[1]);
  EXPECT_EQ(TextOf(editor.Combo1()), "Single Commands");
  EXPECT_EQ(TextOf(editor.Combo2()), "Cmd w/subs");
  EXPECT_EQ(TextOf(editor.Combo3()), "ExtCommands");
  // The console keeps working while the editor is open.
  Enter("ptk");
  EXPECT_EQ(form->OutputText(), "\r\n - script\r\n - ptk - Punish teht damn tker!");
  // Coming to the editor, the focus is in the text box.
  SetForegroundWindow(editor.Handle());
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == editor.Text1(); }));

  // Open again (the button this time, the window minimised): the same window
  // comes back with its text, and nothing is added to the lists, not even an
  // ExtCommand saved meanwhile.
  const HWND window = editor.Handle();
  SetWindowTextA(editor.Text1(), "keep\r\n");
  SetWindowTextA(editor.Handle(), "Corvane Script - somewhere");
  Write(Ext() / "gamma", "ptk\r\n");
  ShowWindow(window, SW_MINIMIZE);
  ASSERT_TRUE(PumpUntil([&] { return IsIconic(window) && test_util::QueueIsEmpty(); }));
  SendMessageA(form->Command(2), BM_CLICK, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsIconic(window) && test_util::QueueIsEmpty(); }));
  ASSERT_EQ(form->ScriptEditor(), &editor);
  EXPECT_EQ(editor.Handle(), window);
  EXPECT_FALSE(IsIconic(window));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(TextOf(editor.Text1()), "keep\r\n");
  EXPECT_EQ(TextOf(editor.Handle()), "Corvane Script - somewhere");
  EXPECT_EQ(Entries(editor.Combo1()).size(), 54u);
  EXPECT_EQ(Entries(editor.Combo2()).size(), 23u);
  EXPECT_EQ(Entries(editor.Combo3()).size(), 2u);

  // Exit Scripter unloads it without a question; the next open starts afresh.
  Menu(editor, Form4::kMenuExitScript, {});
  EXPECT_EQ(editor.Handle(), nullptr);
  EXPECT_FALSE(IsWindow(window));
  Form4& again = OpenEditor();
  EXPECT_EQ(TextOf(again.Text1()), "");
  EXPECT_EQ(TextOf(again.Handle()), "Corvane Script");
  EXPECT_EQ(Entries(again.Combo1()).size(), 54u);
  EXPECT_EQ(Entries(again.Combo3()).size(), 3u);

  // So does the close box.
  SendMessageA(again.Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(again.Handle(), nullptr);

  // A window destroyed from outside is let go of, and opens afresh too.
  Form4& third = OpenEditor();
  DestroyWindow(third.Handle());
  EXPECT_EQ(third.Handle(), nullptr);
  EXPECT_FALSE(third.Timer1.Enabled());
  EXPECT_NE(OpenEditor().Handle(), nullptr);
}

TEST_F(Form4Test, EntriesGoInAtTheCaretOrOverTheSelection) {
  Form4& editor = OpenEditor();
  const auto indexOf = [](const std::vector<std::string>& list, const std::string& entry) {
    return static_cast<int>(std::find(list.begin(), list.end(), entry) - list.begin());
  };
  const std::vector<std::string> names = Entries(editor.Combo3());
  struct Choice {
    HWND combo;
    int index;
  };
  const struct {
    std::string text;
    int selStart, selEnd;
    std::vector<Choice> choices;
    std::string expected;
  } cases[] = {
      {"", 0, 0,
       {{editor.Combo1(), indexOf(CommandWordList(), "shutdown")},
        {editor.Combo1(), indexOf(CommandWordList(), "restart")}},
       "shutdownrestart"},
      {"", 0, 0, {{editor.Combo2(), 13}}, "copyfile\r\nsource path\r\ndestination path"},
      {"ptk\r\n", 5, 5, {{editor.Combo1(), indexOf(CommandWordList(), "joysticksettings")}},
       "ptk\r\njoysticksettings"},
      {"ptk\r\nxx\r\nptk", 5, 7, {{editor.Combo2(), 19}}, "ptk\r\nbeep\r\nfrequency\r\nduration\r\nptk"},
      {"ab", 1, 1, {{editor.Combo3(), indexOf(names, "alpha")}}, "aalphab"},
      {"whole", 0, 5, {{editor.Combo2(), 0}}, "setvar1\r\nvalue here"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    SetWindowTextA(editor.Text1(), c.text.c_str());
    Select(editor, c.selStart, c.selEnd);
    SetFocus(c.choices.back().combo);
    std::string inserted;
    for (const Choice& choice : c.choices) Choose(editor, choice.combo, choice.index);
    EXPECT_EQ(TextOf(editor.Text1()), c.expected);
    // The caret stands behind the last entry; the list keeps the focus.
    const std::string after = c.text.substr(static_cast<size_t>(c.selEnd));
    EXPECT_EQ(Caret(editor), c.expected.size() - after.size());
    EXPECT_TRUE(GetFocus() == c.choices.back().combo || IsChild(c.choices.back().combo, GetFocus()));
  }

  // The user types the line ends between the entries.
  SetWindowTextA(editor.Text1(), "cdrom");
  SetForegroundWindow(editor.Handle());
  SetFocus(editor.Text1());
  Select(editor, 5, 5);
  PostMessageA(editor.Text1(), WM_KEYDOWN, VK_RETURN, 0x001C0001);
  PostMessageA(editor.Text1(), WM_KEYUP, VK_RETURN, 0xC01C0001);
  EXPECT_TRUE(PumpUntil([&] { return TextOf(editor.Text1()) == "cdrom\r\n"; })) << TextOf(editor.Text1());
  EXPECT_TRUE(IsWindow(editor.Handle()));
}

TEST_F(Form4Test, SavedExtCommandRunsFromTheConsoleAndReopensWithOneMoreEmptyLine) {
  Form4& editor = OpenEditor();
  SetWindowTextA(editor.Text1(), "ptk\r\n");
  Select(editor, 5, 5);
  Choose(editor, editor.Combo2(), 0);  // setvar1 / value here
  std::vector<std::string> titles;
  EXPECT_EQ(Menu(editor, Form4::kMenuSaveAsCommand, {Type("mycmd")}, &titles),
            std::vector<std::string>{""});
  EXPECT_EQ(titles, std::vector<std::string>{"Corvane"});
  EXPECT_EQ(ReadBytes(Ext() / "mycmd"), "ptk\r\nsetvar1\r\nvalue here\r\n");
  EXPECT_EQ(TextOf(editor.Handle()), "Corvane Script - " + SavedExtcommands() + "mycmd");

  // Not offered in the list while the window stays open.
  EXPECT_EQ(Entries(editor.Combo3()).size(), 2u);

  // The console runs it by its name.
  form->SetOutputText("");
  Enter("mycmd");
  const std::string output = form->OutputText();
  EXPECT_NE(output.find(" - (Executing " + folder.string() + "\\System\\extcommands\\mycmd)"),
            std::string::npos) << output;
  EXPECT_NE(output.find("\r\n - ptk - Punish teht damn tker!"), std::string::npos) << output;
  EXPECT_EQ(form->console().VarValues[1], "value here");

  // New empties the text and keeps the caption.
  Menu(editor, Form4::kMenuNew, {});
  EXPECT_EQ(TextOf(editor.Text1()), "");
  EXPECT_EQ(TextOf(editor.Handle()), "Corvane Script - " + SavedExtcommands() + "mycmd");

  // Opened and saved again under its name, it gains one empty line.
  EXPECT_EQ(Menu(editor, Form4::kMenuOpenCommand, {Type("mycmd")}), std::vector<std::string>{""});
  EXPECT_EQ(TextOf(editor.Text1()), "ptk\r\nsetvar1\r\nvalue here\r\n");
  EXPECT_EQ(TextOf(editor.Handle()), "Corvane Script - " + Extcommands() + "mycmd");
  Menu(editor, Form4::kMenuSaveAsCommand, {Type("mycmd")});
  EXPECT_EQ(ReadBytes(Ext() / "mycmd"), "ptk\r\nsetvar1\r\nvalue here\r\n\r\n");
}

TEST_F(Form4Test, ScriptsThroughTheOpenAndSaveDialogs) {
  Form4& editor = OpenEditor();
  const std::string a = (folder / "a.krs").string();
  const std::string b = (folder / "b.krs").string();
  const std::string c = (folder / "c.krs").string();
  Write(a, "cdrom\r\nopen");
  SetWindowTextA(editor.Text1(), "old");

  Menu(editor, Form4::kMenuOpen, {Type(a)});
  EXPECT_EQ(TextOf(editor.Text1()), "cdrom\r\nopen\r\n");
  EXPECT_EQ(TextOf(editor.Handle()), "Corvane Script - " + a);
  EXPECT_EQ(editor.CommonDialog1.Filter, "Corvane Scripts (*.krs)|*.krs");
  EXPECT_FALSE(ConsoleBusy());

  Menu(editor, Form4::kMenuSave, {Type(b)});
  EXPECT_EQ(ReadBytes(b), "cdrom\r\nopen\r\n\r\n");
  EXPECT_EQ(TextOf(editor.Handle()), "Corvane Script - " + b);

  // An empty text is saved as a line end alone.
  Menu(editor, Form4::kMenuNew, {});
  Menu(editor, Form4::kMenuSave, {Type(c)});
  EXPECT_EQ(ReadBytes(c), "\r\n");

  // Cancelled dialogs change nothing: no file, no caption, no text.
  SetWindowTextA(editor.Text1(), "kept");
  EXPECT_EQ(Menu(editor, Form4::kMenuSave, {Press(IDCANCEL)}).size(), 1u);
  Menu(editor, Form4::kMenuOpen, {Press(IDCANCEL)});
  EXPECT_EQ(ReadBytes(c), "\r\n");
  EXPECT_EQ(TextOf(editor.Handle()), "Corvane Script - " + c);
  EXPECT_EQ(TextOf(editor.Text1()), "kept");

  // A script project is the same text under its own filter; the caption stays.
  const std::string project = (folder / "p.krp").string();
  {
    DialogSequence dialogs({Type(project)});
    editor.SaveScriptProjectAs();
  }
  EXPECT_EQ(ReadBytes(project), "kept\r\n");
  EXPECT_EQ(editor.CommonDialog1.Filter, "Corvane Script Projects (*.krp)|*.krp");
  EXPECT_EQ(TextOf(editor.Handle()), "Corvane Script - " + c);
}

TEST_F(Form4Test, EachFailedFileOperationShowsItsOneMessage) {
  Form4& editor = OpenEditor();
  Write(folder / "System" / "secret.txt", "secret\r\n");
  const std::string missing = (folder / "missing.krs").string();
  // A script another program holds open, sharing nothing, cannot be written.
  const std::string locked = (folder / "locked.krs").string();
  Write(locked, "theirs\r\n");
  HANDLE lock = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  // The text box would show a file holding a NUL only up to it.
  const std::string withNul = (folder / "zero.krs").string();
  Write(withNul, std::string("ptk\0abc\r\nrandnum\r\n", 18));
  Write(Ext() / "nulled", std::string("ptk\r\n\0", 6));
  const struct {
    int item;
    std::vector<DialogSequence::Action> answers;
    std::string message;
    std::string caption;
  } cases[] = {
      {Form4::kMenuOpen, {Type(missing)}, "Unable To Open Script", missing},
      {Form4::kMenuOpen, {Type(withNul)}, "Unable To Open Script", withNul},
      {Form4::kMenuOpenCommand, {Type("nulled")}, "Unable to open command", Extcommands() + "nulled"},
      {Form4::kMenuSave, {Type(locked)}, "Unable to Save Script", locked},
      {Form4::kMenuOpenCommand, {Press(IDCANCEL)}, "Unable to open command", Extcommands()},
      {Form4::kMenuOpenCommand, {Type("")}, "Unable to open command", Extcommands()},
      {Form4::kMenuOpenCommand, {Type("..\\secret.txt")}, "Unable to open command",
       Extcommands() + "..\\secret.txt"},
      {Form4::kMenuOpenCommand, {Type(folder.string() + "\\System\\secret.txt")},
       "Unable to open command", Extcommands() + folder.string() + "\\System\\secret.txt"},
      {Form4::kMenuOpenCommand, {Type("nothing")}, "Unable to open command", Extcommands() + "nothing"},
      {Form4::kMenuSaveAsCommand, {Press(IDCANCEL)}, "Unable To Save Command", SavedExtcommands()},
      {Form4::kMenuSaveAsCommand, {Type("..\\evil")}, "Unable To Save Command",
       SavedExtcommands() + "..\\evil"},
      {Form4::kMenuSaveAsCommand, {Type("../evil")}, "Unable To Save Command",
       SavedExtcommands() + "../evil"},
      {Form4::kMenuSaveAsCommand, {Type("C:evil")}, "Unable To Save Command",
       SavedExtcommands() + "C:evil"},
      {Form4::kMenuSaveAsCommand, {Type("..")}, "Unable To Save Command", SavedExtcommands() + ".."},
      // Device names open the device, not a file in the folder.
      {Form4::kMenuSaveAsCommand, {Type("nul")}, "Unable To Save Command", SavedExtcommands() + "nul"},
      {Form4::kMenuSaveAsCommand, {Type("Aux.txt")}, "Unable To Save Command",
       SavedExtcommands() + "Aux.txt"},
      {Form4::kMenuOpenCommand, {Type("NUL")}, "Unable to open command", Extcommands() + "NUL"},
      {Form4::kMenuSaveAsCommand, {Type("conout$.txt")}, "Unable To Save Command",
       SavedExtcommands() + "conout$.txt"},
      {Form4::kMenuSaveAsCommand, {Type("LPT0")}, "Unable To Save Command", SavedExtcommands() + "LPT0"},
      // COM with a superscript one: a serial port on Windows, a file under Wine.
      {Form4::kMenuSaveAsCommand, {Type("COM\xB9")}, "Unable To Save Command",
       SavedExtcommands() + "COM\xB9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    SetWindowTextA(editor.Text1(), "keep");
    std::vector<DialogSequence::Action> answers = c.answers;
    answers.push_back(Press(IDOK));  // the message box
    std::vector<std::string> titles;
    const std::vector<std::string> messages = Menu(editor, c.item, answers, &titles);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], c.message);
    EXPECT_EQ(titles[1], "Corvane");
    // The caption names the path before the file is touched; the text stays.
    EXPECT_EQ(TextOf(editor.Handle()), "Corvane Script - " + c.caption);
    EXPECT_EQ(TextOf(editor.Text1()), "keep");
    EXPECT_FALSE(ConsoleBusy());
  }
  CloseHandle(lock);
  EXPECT_EQ(ReadBytes(locked), "theirs\r\n");
  EXPECT_FALSE(fs::exists(folder / "System" / "evil"));
  EXPECT_FALSE(fs::exists(folder / "evil"));
  EXPECT_EQ(ReadBytes(folder / "System" / "secret.txt"), "secret\r\n");
  // Nothing was written into the folder under a device's name (asking for a
  // device name's attributes would ask the device).
  for (const auto& entry : fs::directory_iterator(Ext())) {
    const std::string name = entry.path().filename().string();
    for (const char* device : {"COM\xB9", "LPT0", "conout$.txt"}) EXPECT_NE(lstrcmpiA(name.c_str(), device), 0) << name;
  }

  // Afterwards every file operation works again.
  Menu(editor, Form4::kMenuOpenCommand, {Type("alpha")});
  EXPECT_EQ(TextOf(editor.Text1()), "ptk\r\n");
}

// A name is judged as the file system reads it, in whatever code page it was
// typed: in 949 the superscripts are two bytes each, and a byte that is a
// superscript in one code page is a letter in another.
TEST(ExtCommandNameCodePagesTest, DeviceNamesAreKnownInEveryCodePage) {
  const struct {
    UINT codePage;
    const char* name;
    bool accepted;
  } cases[] = {
      {1252, "COM\xB9", false},
      {65001, "lpt\xC2\xB9", false},
      {949, "COM\xA9\xF6", false},
      {949, "lpt\xA9\xF7.txt", false},
      {949, "LPT\xA9\xF8", false},
      {949, "COM\xB0\xA1", true},  // a Hangul syllable
      {1250, "COM\xB9", true},      // a with ogonek
      {932, "\x95\x5C", true},     // one kanji, whose second byte is a backslash's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.codePage) + " " + c.name);
    ASSERT_TRUE(IsValidCodePage(c.codePage));
    const std::wstring wide = WidePath(c.name, c.codePage);
    EXPECT_EQ(IsExtCommandName(std::u16string(wide.begin(), wide.end())), c.accepted);
  }
}

TEST_F(Form4Test, HelpShowsItsMessage) {
  Form4& editor = OpenEditor();
  std::vector<std::string> titles;
  EXPECT_EQ(Menu(editor, Form4::kMenuHelp, {Press(IDOK)}, &titles),
            std::vector<std::string>{ScripterHelpText()});
  EXPECT_EQ(titles, std::vector<std::string>{"Corvane"});
}

TEST_F(Form4Test, TextBoxFollowsTheWindowSize) {
  Form4& editor = OpenEditor();
  const auto textSize = [&] {
    RECT r;
    GetWindowRect(editor.Text1(), &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  };
  const auto textLeft = [&] {
    RECT r;
    GetWindowRect(editor.Text1(), &r);
    POINT p{r.left, r.top};
    ScreenToClient(editor.Handle(), &p);
    return p.x;
  };
  // Outer 600 x 450 pixels: 9000 x 6750 twips, less 925 x 800.
  SetWindowPos(editor.Handle(), nullptr, 10, 10, 600, 450, SWP_NOZORDER);
  EXPECT_TRUE(PumpUntil([&] {
    const SIZE s = textSize();
    return s.cx == 538 && s.cy == 396;
  })) << textSize().cx << " x " << textSize().cy;
  EXPECT_EQ(textLeft(), 56);

  // A window lower than the margin: the text box keeps no height at all,
  // and the window goes on working.
  ShowWindow(editor.Handle(), SW_MINIMIZE);
  RECT outer;
  GetWindowRect(editor.Handle(), &outer);
  ASSERT_LT((outer.bottom - outer.top) * 15, 800);
  EXPECT_TRUE(PumpUntil([&] { return textSize().cy == 0; })) << textSize().cy;
  ShowWindow(editor.Handle(), SW_RESTORE);
  EXPECT_TRUE(PumpUntil([&] { return textSize().cx == 538 && textSize().cy == 396; }));
}

}  // namespace
}  // namespace corvane::win
