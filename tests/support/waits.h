// Waiting on a condition from a thread that handles no window events of its
// own: the helper threads that work dialogs, and tests that drive another
// program. (A thread whose windows are under test pumps its events while it
// waits: PumpUntil in wine_test_util.h.)
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace corvane::test_waits {

// Polls until the condition holds or the time is up; true when it holds.
inline bool WaitFor(const std::function<bool()>& done, unsigned long timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace corvane::test_waits
