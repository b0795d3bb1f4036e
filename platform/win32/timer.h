// A timer as the console's windows use it: an interval in milliseconds and an
// Enabled flag; while enabled, OnTimer runs on the user-interface thread once
// per interval. Disabling it inside OnTimer stops it.
#pragma once

#include <windows.h>

#include <functional>

namespace corvane::win {

class Timer {
 public:
  explicit Timer(UINT intervalMs = 0) : interval_(intervalMs) {}
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  std::function<void()> OnTimer;

  UINT Interval() const { return interval_; }
  void SetInterval(UINT ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD);
  void Start();
  void Stop();

  UINT interval_;
  bool enabled_ = false;
  UINT_PTR id_ = 0;
};

}  // namespace corvane::win
