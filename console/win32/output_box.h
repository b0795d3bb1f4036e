// The console's output box (Text2): a multi-line edit that only grows. What
// the console appends waits and reaches the box in batches: when idle, before
// anyone reads the box (the console itself, the user, or another program such
// as a screen reader), and while work runs about ten times a second. The box
// has a scroll bar control of its own, which follows it when idle and about
// once a second while work runs: under Wine redrawing a scroll bar costs far
// more than adding a batch of lines. A timer of the box's wakes the program
// to bring it up to date when nothing else would: a line run from a message
// another program sent ends inside GetMessage, which goes on waiting.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/win32/window.h"

namespace corvane::win {

class OutputBox {
 public:
  // The other controls the console writes in the same way (the input line,
  // the script box), brought up to date with the box: all of them when idle,
  // what the user sees while work runs, none when only asked. Answers whether
  // anything of theirs still waits.
  enum class Bring { Everything, WhatTheUserSees, Nothing };
  using Companions = std::function<bool(Bring bring)>;

  OutputBox() = default;
  OutputBox(const OutputBox&) = delete;
  OutputBox& operator=(const OutputBox&) = delete;

  // Takes over the edit control the window made for it.
  void Attach(HWND edit, Companions companions);
  HWND Handle() const { return edit_; }
  HWND ScrollBar() const { return scrollBar_; }

  void Append(std::string_view text);
  // The whole text, up to date.
  std::string Text();
  void SetText(std::string_view text);
  void MoveCaretToEnd();

  // Everything appended into the box now.
  void Flush();
  // Whether a batch is due while work runs.
  bool FlushDue() const;
  bool HasPending() const { return !pending_.empty(); }
  // The scroll bar to where the box stands; when due only, while work runs.
  void SyncScrollBar();
  void SyncScrollBarIfDue();
  // The user is about to touch the box: it must be as the console left it.
  void BeforeUserInput();
  // Something besides the box waits to reach its control.
  void ArmWake();

 private:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void PlaceScrollBar();
  void Scroll(int request);
  void OnWake();

  HWND edit_ = nullptr;
  ControlSubclass subclass_;
  Companions companions_;

  std::string pending_;
  ULONGLONG lastFlush_ = 0;
  ULONGLONG flushEveryMs_ = 100;
  bool caretAtEnd_ = false;
  bool flushing_ = false;
  bool wakeArmed_ = false;

  HWND scrollBar_ = nullptr;
  int lineHeight_ = 1;
  std::array<int, 3> scrollShown_{-1, -1, -1};  // page, lines, first line
  ULONGLONG lastScrollSync_ = 0;
  ULONGLONG scrollEveryMs_ = 1000;
  bool scrollStale_ = false;  // the box changed since the bar last followed it
};

}  // namespace corvane::win
