/*
 * Runs the UI thread's main message loop and nested passes over pending messages, both through
 * Dispatch, which sends keyboard messages of registered dialog windows through IsDialogMessageA.
 * Registered hooks run at idle, before each dispatch and after each pass, each under Guarded so
 * one failing hook does not stop the rest. ProcessPendingEvents skips a pass that starts within
 * about a millisecond of the previous pass's end unless SendTabKeystroke has posted messages
 * since. Hooks, dialog windows and the pass timing are file-level state shared by both loops.
 */
#include "platform/win32/events.h"
#include "platform/win32/error_barrier.h"

#include <algorithm>
#include <map>
#include <vector>

namespace corvane::win {

namespace {

std::vector<HWND> g_dialogWindows;
std::map<int, LoopHook> g_hooks;
int g_nextHookId = 1;

// Set when we post something ourselves, so the next pass must not be skipped.
bool g_postedByUs = false;
LARGE_INTEGER g_lastPassEnd{};
LONGLONG g_skipTicks = 0;
int g_passDepth = 0;

LONGLONG Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

LONGLONG SkipTicks() {
  if (g_skipTicks == 0) {
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    // With a frequency of 10,000,000 ticks per second this is 10,000 ticks; the max keeps it at
    // least 1 for frequencies under 1000.
    g_skipTicks = std::max<LONGLONG>(1, freq.QuadPart / 1000);  // 1 ms
  }
  return g_skipTicks;
}

void RunHooks(LoopMoment moment, const MSG* message) {
  if (g_hooks.empty()) return;
  // Copy: a hook may add or remove hooks.
  std::vector<LoopHook> hooks;
  hooks.reserve(g_hooks.size());
  for (auto& [id, hook] : g_hooks) hooks.push_back(hook);
  for (auto& hook : hooks) Guarded([&] { hook(moment, message); });
}

void Dispatch(MSG& msg) {
  RunHooks(LoopMoment::BeforeDispatch, &msg);
  if (msg.hwnd != nullptr && !g_dialogWindows.empty()) {
    // GA_ROOT matches a child control's message to its registered top-level window.
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    if (root != nullptr &&
        std::find(g_dialogWindows.begin(), g_dialogWindows.end(), root) != g_dialogWindows.end() &&
        IsDialogMessageA(root, &msg)) {
      return;
    }
  }
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

}  // namespace

void RegisterDialogWindow(HWND window) {
  // Registering the same window twice keeps one entry.
  if (std::find(g_dialogWindows.begin(), g_dialogWindows.end(), window) == g_dialogWindows.end()) {
    g_dialogWindows.push_back(window);
  }
}

void UnregisterDialogWindow(HWND window) {
  g_dialogWindows.erase(std::remove(g_dialogWindows.begin(), g_dialogWindows.end(), window),
                        g_dialogWindows.end());
}

int RunMessageLoop() {
  MSG msg;
  for (;;) {
    // Peeking first lets the Idle hooks run only when the queue is empty, before GetMessageA
    // blocks.
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      RunHooks(LoopMoment::Idle, nullptr);
      const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
      // -1 is GetMessageA's error result.
      if (got == -1) return -1;
      if (got == 0) return static_cast<int>(msg.wParam);
    } else if (msg.message == WM_QUIT) {
      return static_cast<int>(msg.wParam);
    }
    Dispatch(msg);
  }
}

void ProcessPendingEvents() {
  if (!g_postedByUs && Now() - g_lastPassEnd.QuadPart < SkipTicks()) return;
  g_postedByUs = false;
  // The guard raises the depth for the whole pass and lowers it on unwinding too; nested passes
  // keep it above zero.
  struct PassDepth {
    PassDepth() { ++g_passDepth; }
    ~PassDepth() { --g_passDepth; }
  } depth;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Leave it for the main loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    Dispatch(msg);
  }
  RunHooks(LoopMoment::AfterPass, nullptr);
  g_lastPassEnd.QuadPart = Now();
}

bool InEventPass() { return g_passDepth > 0; }

void SendTabKeystroke() {
  HWND focus = GetFocus();
  if (focus == nullptr) return;
  const UINT scan = MapVirtualKeyA(VK_TAB, MAPVK_VK_TO_VSC);
  // lParam carries repeat count 1 and the scan code in bits 16 to 23; the key-up also sets the
  // previous-state bit 30 and the transition bit 31.
  PostMessageA(focus, WM_KEYDOWN, VK_TAB, 1 | (scan << 16));
  PostMessageA(focus, WM_KEYUP, VK_TAB, 1 | (scan << 16) | (1u << 30) | (1u << 31));
  // Forces the next ProcessPendingEvents to run even inside the skip window, so the posted Tab
  // gets handled.
  g_postedByUs = true;
}

int AddLoopHook(LoopHook hook) {
  // Ids start at 1 and only increase, so removing an old id does not hit a newer hook.
  const int id = g_nextHookId++;
  g_hooks.emplace(id, std::move(hook));
  return id;
}

// An unknown id is ignored.
void RemoveLoopHook(int id) { g_hooks.erase(id); }

}  // namespace corvane::win
