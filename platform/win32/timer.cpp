/*
 * Runs each enabled Timer as a windowless system timer whose id a file-wide map ties back to its
 * Timer, so the static Tick callback can find it; Start adds the entry, and Stop removes it along
 * with the system timer.
 */
#include "platform/win32/timer.h"

#include <map>

#include "platform/win32/error_barrier.h"

namespace corvane::win {

namespace {
std::map<UINT_PTR, Timer*> g_timers;
}

Timer::~Timer() { Stop(); }

void Timer::SetInterval(UINT ms) {
  interval_ = ms;
  // A running timer is restarted so the new interval takes effect.
  if (enabled_) {
    Stop();
    Start();
  }
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) {
    Start();
  } else {
    Stop();
  }
}

void Timer::Start() {
  // An interval of 0 never ticks, as a disabled timer.
  if (interval_ == 0) return;
  id_ = SetTimer(nullptr, 0, interval_, &Timer::Tick);
  if (id_ != 0) g_timers[id_] = this;
}

void Timer::Stop() {
  if (id_ == 0) return;
  KillTimer(nullptr, id_);
  g_timers.erase(id_);
  id_ = 0;
}

void CALLBACK Timer::Tick(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = g_timers.find(id);
  if (it == g_timers.end()) return;
  Timer* timer = it->second;
  if (!timer->enabled_ || !timer->OnTimer) return;
  Guarded([timer] {
    // Copy: the handler may replace itself.
    const auto handler = timer->OnTimer;
    handler();
  });
}

}  // namespace corvane::win
