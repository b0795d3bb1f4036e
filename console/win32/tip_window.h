// The tip-of-the-day window: one line of tips.txt, drawn at random.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::win {

class Form1;

class frmTip {
 public:
  // Loads the window (not yet shown): its Load runs here.
  explicit frmTip(Form1& console);
  ~frmTip();
  frmTip(const frmTip&) = delete;
  frmTip& operator=(const frmTip&) = delete;

  // Null once the window has been unloaded.
  HWND Handle() const { return hwnd_; }
  HWND Picture1() const { return picture1_; }
  HWND Label1() const { return label1_; }
  HWND lblTipText() const { return lblTipText_; }
  HWND cmdOK() const { return cmdOK_; }
  HWND cmdNextTip() const { return cmdNextTip_; }

  void Show();
  void BringToFront();

  // Appends every line of the file to TipList and shows one of them. False
  // when the path is empty or names no file that can be read.
  bool LoadTips(std::string& path);
  void DisplayCurrentTip();
  // Click of "&Next Tip".
  void NextTip();
  // Click of "OK" (also Enter and Esc).
  void CloseTipWindow();

  std::vector<std::string> TipList;  // positions count from 1
  std::int32_t CurrentTip = 0;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PictureProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void OpenTipWindow();
  void ShowRandomTip();

  Form1& console_;
  HWND hwnd_ = nullptr;
  HWND picture1_ = nullptr;
  HWND label1_ = nullptr;
  HWND lblTipText_ = nullptr;
  HWND cmdOK_ = nullptr;
  HWND cmdNextTip_ = nullptr;
  HFONT font_ = nullptr;
  HBRUSH white_ = nullptr;
};

}  // namespace corvane::win
