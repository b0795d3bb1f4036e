// The script editor window: a text box for a script or an ExtCommand, three
// lists whose entries go in at the caret, and a File menu that opens and
// saves the text.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/runtime_win.h"
#include "platform/win32/timer.h"
#include "platform/win32/window.h"

namespace corvane::win {

class Form1;

class Form4 : public Window {
 public:
  // Menu items.
  enum MenuId {
    kMenuNew = 401,
    kMenuOpen,
    kMenuOpenCommand,
    kMenuSave,
    kMenuSaveAsCommand,
    kMenuExitScript,
    kMenuHelp,
  };

  // Loads the window (not yet shown) and fills its lists.
  explicit Form4(Form1& console);
  ~Form4() override;

  HWND Text1() const { return text1_; }
  HWND Combo1() const { return combos_[0]; }
  HWND Combo2() const { return combos_[1]; }
  HWND Combo3() const { return combos_[2]; }

  // Shows the window modeless, or brings it back as it was left.
  void Show();

  void LoadScripterLists();
  void InsertSingleCommandEntry();
  void InsertSubCommandEntry();
  void InsertExtCommandEntry();
  void NewScript();
  void ExitScripter();
  void ShowScripterHelp();
  void FitScriptTextToWindow();

  void OpenScript();
  void OpenExtCommand();
  void SaveScriptAs();
  void SaveExtCommandAs();
  // Saves the text as a script project; no menu offers it. It shows no
  // message of its own: a failure is thrown to the caller.
  void SaveScriptProjectAs();

  Timer Timer1{500};
  CommonDialog CommonDialog1;

 private:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Lets go of the window's handles and stops the timer.
  void OnUnloaded() override;
  void CreateControls();
  void InsertEntry(HWND combo);
  std::string ScriptText() const;
  void SetScriptText(const std::string& text);
  void SetCaption(const std::string& text);
  // Runs a file operation; any failure ends it with its one message.
  template <typename Operation>
  void RunFileOperation(const char* failureMessage, Operation operation);

  Form1& console_;
  HWND text1_ = nullptr;
  HWND labels_[3] = {};
  HWND combos_[3] = {};
  HWND focus_ = nullptr;  // the control that had the focus when the window was left
};

}  // namespace corvane::win
