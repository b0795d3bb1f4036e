// Small helpers for tests that drive real windows under Wine: waits that end
// when the awaited event has happened, test bitmaps, window texts, and
// helper threads that answer message boxes and work modal dialogs.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/win32/events.h"
#include "platform/win32/handles.h"
#include "tests/support/waits.h"

namespace corvane::win::test_util {

using test_waits::WaitFor;

// Runs the window's events until the condition holds or the time is up;
// true when it holds.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 3000) {
  const ULONGLONG start = GetTickCount64();
  while (!done()) {
    if (GetTickCount64() - start > timeoutMs) return false;
    ProcessPendingEvents();
    Sleep(1);
  }
  return true;
}

// Whether this thread's queue holds nothing for its windows. Timer ticks do
// not count: they come on their own, however long one waits. A painting
// counts when there is one to take: under Wine the queue's painting flag
// stays set for good once a window has been asked for an internal painting
// (RDW_INTERNALPAINT), though no WM_PAINT is left to come.
inline bool QueueIsEmpty() {
  if ((HIWORD(GetQueueStatus(QS_ALLINPUT)) & ~(QS_TIMER | QS_PAINT)) != 0) return false;
  MSG paint;
  return !PeekMessageA(&paint, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE);
}

// Runs the window's events until everything posted to them, and everything
// that handling it posted or invalidated in turn, has been handled; true
// when the queue has run empty. Whatever the posted messages set off has
// happened by then, so a test that shows that one of them does not do
// something needs no further wait.
inline bool PumpUntilIdle(DWORD timeoutMs = 3000) { return PumpUntil(QueueIsEmpty, timeoutMs); }

// A 32-bit top-down bitmap whose pixel (x, y) has the colour the rule gives;
// the caller deletes it.
inline HBITMAP MakeTestBitmap(int width, int height, const std::function<COLORREF(int x, int y)>& colour) {
  std::uint32_t* pixels = nullptr;
  HBITMAP bitmap = CreatePixelBitmap(width, height, nullptr, &pixels);
  if (bitmap == nullptr) return nullptr;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF c = colour(x, y);
      pixels[y * width + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  }
  return bitmap;
}

// A fixed wait, running the window's events. Only where a test must show that
// something does not happen within a time, or where Wine gives nothing to
// wait on; the place that uses it says which.
inline void Pump(DWORD ms) {
  const ULONGLONG start = GetTickCount64();
  while (GetTickCount64() - start < ms) {
    ProcessPendingEvents();
    Sleep(1);
  }
}

inline std::string TextOf(HWND hwnd) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

inline std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// The first visible dialog ("#32770": message boxes, file dialogs, input
// boxes) of the thread, other than the one given; none when there is none.
inline HWND FindDialogOf(DWORD thread, HWND except = nullptr) {
  struct Search {
    HWND except;
    HWND found;
  } search{except, nullptr};
  EnumThreadWindows(
      thread,
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (window != s->except && IsWindowVisible(window) && ClassOf(window) == "#32770") {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// From a helper thread: waits until the dialog's own thread answers a message
// sent to it. A modal dialog shows once its queue first runs empty, so by
// then it has been filled in and its thread waits in the dialog's loop.
inline bool WaitUntilDialogWaits(HWND dialog) {
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutA(dialog, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored) != 0;
}

// From a helper thread: waits until the window is closed or hidden.
inline bool WaitUntilGone(HWND window, DWORD timeoutMs = 5000) {
  return WaitFor([window] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs);
}

// Answers the message boxes that this thread shows, from a second thread:
// each is recorded and closed with OK.
class MessageBoxAnswerer {
 public:
  MessageBoxAnswerer() : owner_(GetCurrentThreadId()), worker_([this] { Run(); }) {}
  ~MessageBoxAnswerer() {
    stop_ = true;
    worker_.join();
  }
  int Answered() const { return answered_; }
  std::string LastText() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastText_;
  }

 private:
  void Run() {
    while (!stop_) {
      HWND box = FindDialogOf(owner_);
      if (box == nullptr) {
        Sleep(10);
        continue;
      }
      WaitUntilDialogWaits(box);
      if (HWND text = GetDlgItem(box, 0xFFFF)) {  // the message's static
        std::lock_guard<std::mutex> lock(mutex_);
        lastText_ = TextOf(text);
      }
      // Counted before the box can close: the call that showed it may read
      // the count the moment it returns.
      ++answered_;
      PostMessageA(box, WM_COMMAND, IDOK, 0);
      WaitUntilGone(box, 2000);  // so that one box is answered once
    }
  }
  DWORD owner_;
  std::atomic<bool> stop_{false};
  std::atomic<int> answered_{0};
  mutable std::mutex mutex_;
  std::string lastText_;
  std::thread worker_;
};

// Works the modal dialog the test's own thread shows, from a second thread:
// waits (bounded) for a visible "#32770" window of the test thread, runs the
// action on it, and makes sure the dialog goes away whatever happens, so
// that no test can hang in a modal loop.
class DialogDriver {
 public:
  explicit DialogDriver(std::function<void(HWND)> action)
      : uiThread_(GetCurrentThreadId()), thread_([this, action] { Run(action); }) {}

  ~DialogDriver() { Finish(); }

  // Called once the modal call has returned; true when the action ran.
  bool Finish() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
    return acted_;
  }

  // True when the action itself closed the dialog.
  bool ClosedByAction() const { return closedByAction_; }

 private:
  bool WaitDone(DWORD milliseconds) {
    return WaitFor([this] { return done_.load(); }, milliseconds);
  }

  void Run(const std::function<void(HWND)>& action) {
    HWND dialog = nullptr;
    WaitFor([&] { return done_ || (dialog = FindDialogOf(uiThread_)) != nullptr; }, 10000);
    if (dialog && !done_) {
      WaitUntilDialogWaits(dialog);
      action(dialog);
      acted_ = true;
      closedByAction_ = WaitDone(5000);
    }
    // Last resort: cancel whatever dialog is left, then give up loudly.
    for (int attempt = 0; attempt < 50 && !WaitDone(100); ++attempt) {
      if (HWND left = FindDialogOf(uiThread_)) PostMessageA(left, WM_COMMAND, IDCANCEL, 0);
    }
    if (!done_) {
      std::fprintf(stderr, "A dialog could not be closed; stopping.\n");
      std::fflush(stderr);
      std::_Exit(3);
    }
  }

  DWORD uiThread_;
  std::atomic<bool> done_{false};
  std::atomic<bool> acted_{false};
  std::atomic<bool> closedByAction_{false};
  std::thread thread_;
};

// The edit where the file dialog takes the file name.
inline HWND FileNameEdit(HWND dialog) {
  for (int id : {0x47C /* cmb13 */, 0x480 /* edt1 */}) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) continue;
    if (ClassOf(control) == "Edit") return control;
    HWND edit = nullptr;
    EnumChildWindows(
        control,
        [](HWND child, LPARAM param) -> BOOL {
          if (ClassOf(child) == "Edit") {
            *reinterpret_cast<HWND*>(param) = child;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&edit));
    if (edit) return edit;
  }
  return nullptr;
}

}  // namespace corvane::win::test_util
