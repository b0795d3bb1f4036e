// Where an error that no handler took stops. No exception may leave a
// callback from Windows (window, dialog and subclass procedures, timers, loop
// hooks): the 32-bit build cannot unwind through the system's own frames, and
// the program would end on the spot. Errors of an interpreter run never get
// here: the interpreter takes them to its own error path.
#pragma once

#include <utility>

namespace corvane::win {

// The title of the run time's message box: the program's own name.
void SetApplicationTitle(const char* title);
const char* ApplicationTitle();

// Shows the run time's message box (the application title, the error's
// description) for the error being handled; call it inside a catch block.
// The program goes on afterwards. An error that arrives while such a box is
// up is not shown again: a timer that fails on every tick would otherwise
// pile box upon box.
void ReportUnhandledError() noexcept;

// The error being handled, in the words the message box uses.
const char* DescribeCurrentError() noexcept;

// Runs a callback's body; an error that leaves it is reported and the
// callback answers the fallback.
template <class Body, class Result>
Result Guarded(Body&& body, Result fallback) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    ReportUnhandledError();
    return fallback;
  }
}

template <class Body>
void Guarded(Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
    ReportUnhandledError();
  }
}

}  // namespace corvane::win
