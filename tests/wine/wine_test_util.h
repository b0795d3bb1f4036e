// Small helpers for tests that drive real windows under Wine.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/win32/events.h"

namespace corvane::win::testing {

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

}  // namespace corvane::win::testing
