// How the skin engine lets the program's events run while it drags a window:
// the program hands it its own way of processing pending events, once. Until
// then a plain pass over the thread's queue serves.
#pragma once

namespace corvane::skin {

using PendingEventsRunner = void (*)();

void SetPendingEventsRunner(PendingEventsRunner runner);
void RunPendingEvents();

}  // namespace corvane::skin
