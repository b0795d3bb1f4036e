// Quorvet's one window: the batch text, the list of batch commands, the
// Auto-Enter box and the File and About menus.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "batcheditor/batch_editor.h"
#include "platform/win32/runtime_win.h"
#include "platform/win32/window.h"

namespace corvane::quorvet {

class Form1 : public win::Window, public BatchEditorWindow {
 public:
  // Creates the window with its controls, not yet shown.
  Form1();
  ~Form1() override;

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
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnUnloaded() override;
  void OnCommand(int id, int code);
  void CreateControls();

  HWND text1_ = nullptr;
  HWND combo1_ = nullptr;
  HWND check1_ = nullptr;
  win::ControlSubclass text1Keys_;
  bool busy_ = false;
  corvane::win::CommonDialog CommonDialog1;
  BatchEditor editor_{*this};
};

}  // namespace corvane::quorvet
