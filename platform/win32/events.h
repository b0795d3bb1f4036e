// The one message loop of the user-interface thread, and processing of
// pending events from inside a handler.
#pragma once

#include <windows.h>

#include <functional>

namespace corvane::win {

// Top-level windows whose controls move the focus with Tab (and the other
// dialog keys) get their keyboard messages through IsDialogMessage.
void RegisterDialogWindow(HWND window);
void UnregisterDialogWindow(HWND window);

// Runs until WM_QUIT; returns its exit code.
int RunMessageLoop();

// Runs every waiting event before it returns (handlers may run inside).
// A pass right after another one that found the queue empty is skipped,
// unless something was posted by us in between.
void ProcessPendingEvents();

// True while ProcessPendingEvents is handling what was waiting: work is
// running and will bring its windows up to date on its own schedule.
bool InEventPass();

// Sends one Tab keystroke to the focused control of this thread, through the
// message loop; nothing is sent to other programs.
void SendTabKeystroke();

// Where the loop stands when it calls its hooks.
enum class LoopMoment {
  Idle,            // the queue is empty and the loop is about to wait
  BeforeDispatch,  // a message is about to be handled (message is set)
  AfterPass,       // ProcessPendingEvents has handled what was waiting
};
using LoopHook = std::function<void(LoopMoment moment, const MSG* message)>;
int AddLoopHook(LoopHook hook);
void RemoveLoopHook(int id);

}  // namespace corvane::win
