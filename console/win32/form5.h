// The startup-script options window: the path kept in Startup.krf.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/window.h"

namespace corvane::win {

class Form1;

class Form5 : public Window {
 public:
  // Loads the window (not yet shown): its Load runs here.
  explicit Form5(Form1& console);
  ~Form5() override;

  HWND Text1() const { return text1_; }
  HWND Command1() const { return command1_; }  // "..."
  HWND Command2() const { return command2_; }  // "OK"
  HWND Check1() const { return check1_; }

  void Show();
  void SetScriptPath(const std::string& path);

  // Load: the path from Startup.krf into Text1.
  void LoadStartupScriptPath();
  // "...": the file chooser.
  void BrowseStartupScript();
  // "OK": Text1 into Startup.krf; the window hides.
  void SaveStartupScriptPath();

 private:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnUnloaded() override;

  Form1& console_;
  HWND label1_ = nullptr;
  HWND text1_ = nullptr;
  HWND command1_ = nullptr;
  HWND label2_ = nullptr;
  HWND command2_ = nullptr;
  HWND check1_ = nullptr;
};

}  // namespace corvane::win
