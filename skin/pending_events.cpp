/*
 * Lets a dragged window's program run its pending events through a replaceable function; until one
 * is set, a plain pass drains the thread's queue.
 */
#include "skin/pending_events.h"

#include <windows.h>

namespace corvane::skin {

namespace {

void PlainPass() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Left for the program's own loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

PendingEventsRunner g_runner = &PlainPass;

}  // namespace

// A null runner restores the plain pass, so RunPendingEvents always has a function to call.
void SetPendingEventsRunner(PendingEventsRunner runner) { g_runner = runner != nullptr ? runner : &PlainPass; }

void RunPendingEvents() { g_runner(); }

}  // namespace corvane::skin
