// Quorvet's one window: the batch text, the list of batch commands, the
// Auto-Enter box and the File and About menus.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "batcheditor/batch_editor.h"
#include "platform/win32/runtime_win.h"

namespace corvane::quorvet {

class Form1 : public BatchEditorWindow {
 public:
  // Creates the window with its controls, not yet shown.
  Form1();
  ~Form1() override;
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  HWND Handle() const { return hwnd_; }

  // The start-up message and the command list; then the window may be shown.
  void Load();

  // BatchEditorWindow
  std::string Text() override;
  void SetText(std::string_view text) override;
  void MoveCaretToEnd() override;
  void AddCommand(std::string_view entry) override;
  std::optional<std::string> SelectedCommand() override;
  bool AutoEnter() override;
  bool ShowOpenDialog(const std::string& filter, std::string& fileName) override;
  bool ShowSaveDialog(const std::string& filter, std::string& fileName) override;
  void ShowMessage(const std::string& text) override;
  void SetBusy(bool busy) override;
  void End() override;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK Text1Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void OnCommand(int id, int code);
  void CreateControls();

  HWND hwnd_ = nullptr;
  HWND text1_ = nullptr;
  HWND combo1_ = nullptr;
  HWND check1_ = nullptr;
  HFONT font_ = nullptr;
  WNDPROC text1OldProc_ = nullptr;
  bool busy_ = false;
  corvane::win::CommonDialog CommonDialog1;
  BatchEditor editor_{*this};
};

}  // namespace corvane::quorvet
