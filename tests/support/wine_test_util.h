// Small helpers for tests that drive real windows under Wine.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/win32/events.h"

namespace corvane::win::test_util {

// Runs the window's events until the condition holds or the time is up.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 3000) {
  const ULONGLONG start = GetTickCount64();
  while (!done()) {
    if (GetTickCount64() - start > timeoutMs) return false;
    ProcessPendingEvents();
    Sleep(1);
  }
  return true;
}

// A 32-bit top-down bitmap whose pixel (x, y) has the colour the rule gives;
// the caller deletes it.
inline HBITMAP MakeTestBitmap(int width, int height, const std::function<COLORREF(int x, int y)>& colour) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return nullptr;
  auto* pixels = static_cast<unsigned*>(bits);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF c = colour(x, y);
      pixels[y * width + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  }
  return bitmap;
}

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
  std::string LastText() const { return lastText_; }

 private:
  struct Search {
    HWND found = nullptr;
  };
  static BOOL CALLBACK FindBox(HWND hwnd, LPARAM param) {
    char cls[32] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    if (std::string(cls) == "#32770" && IsWindowVisible(hwnd)) {
      reinterpret_cast<Search*>(param)->found = hwnd;
      return FALSE;
    }
    return TRUE;
  }
  void Run() {
    while (!stop_) {
      Search search;
      EnumThreadWindows(owner_, FindBox, reinterpret_cast<LPARAM>(&search));
      if (search.found != nullptr) {
        HWND text = GetDlgItem(search.found, 0xFFFF);  // the message's static
        if (text != nullptr) lastText_ = TextOf(text);
        PostMessageA(search.found, WM_COMMAND, IDOK, 0);
        ++answered_;
        Sleep(200);
      }
      Sleep(20);
    }
  }
  DWORD owner_;
  std::atomic<bool> stop_{false};
  std::atomic<int> answered_{0};
  std::string lastText_;
  std::thread worker_;
};

inline std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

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
  static HWND FindDialog(DWORD thread) {
    HWND found = nullptr;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM param) -> BOOL {
          if (IsWindowVisible(window) && ClassOf(window) == "#32770") {
            *reinterpret_cast<HWND*>(param) = window;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }

  bool WaitDone(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (!done_ && GetTickCount() - start < milliseconds) Sleep(10);
    return done_;
  }

  void Run(const std::function<void(HWND)>& action) {
    const DWORD start = GetTickCount();
    HWND dialog = nullptr;
    while (!done_ && GetTickCount() - start < 10000) {
      dialog = FindDialog(uiThread_);
      if (dialog) break;
      Sleep(10);
    }
    if (dialog && !done_) {
      Sleep(150);  // let the dialog finish filling itself in
      action(dialog);
      acted_ = true;
      closedByAction_ = WaitDone(5000);
    }
    // Last resort: cancel whatever dialog is left, then give up loudly.
    for (int attempt = 0; attempt < 50 && !WaitDone(100); ++attempt) {
      if (HWND left = FindDialog(uiThread_)) PostMessageA(left, WM_COMMAND, IDCANCEL, 0);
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
