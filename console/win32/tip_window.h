// The tip-of-the-day window: one line of tips.txt, drawn at random.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/handles.h"
#include "platform/win32/window.h"

namespace corvane::win {

class Form1;

class frmTip : public Window {
 public:
  // Loads the window (not yet shown): its Load runs here.
  explicit frmTip(Form1& console);
  ~frmTip() override;

  HWND Picture1() const { return picture1_.Handle(); }
  HWND Label1() const { return label1_; }
  HWND lblTipText() const { return lblTipText_; }
  HWND cmdOK() const { return cmdOK_; }
  HWND cmdNextTip() const { return cmdNextTip_; }

  void Show();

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
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnUnloaded() override;
  std::optional<LRESULT> HandlePictureMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void OpenTipWindow();
  void ShowRandomTip();

  Form1& console_;
  Brush white_;
  ChildWindow picture1_;
  HWND label1_ = nullptr;
  HWND lblTipText_ = nullptr;
  HWND cmdOK_ = nullptr;
  HWND cmdNextTip_ = nullptr;
};

}  // namespace corvane::win
