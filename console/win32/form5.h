// The startup-script options window: the path kept in Startup.krf.
#pragma once

#include <windows.h>

#include <string>

namespace corvane::win {

class Form1;

class Form5 {
 public:
  // Loads the window (not yet shown): its Load runs here.
  explicit Form5(Form1& console);
  ~Form5();
  Form5(const Form5&) = delete;
  Form5& operator=(const Form5&) = delete;

  // Null once the window has been unloaded.
  HWND Handle() const { return hwnd_; }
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
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void Unload();

  Form1& console_;
  HWND hwnd_ = nullptr;
  HWND label1_ = nullptr;
  HWND text1_ = nullptr;
  HWND command1_ = nullptr;
  HWND label2_ = nullptr;
  HWND command2_ = nullptr;
  HWND check1_ = nullptr;
  HFONT font_ = nullptr;
  HFONT smallFont_ = nullptr;
};

}  // namespace corvane::win
