// Prints what the skin costs on the real console window: one skin switch
// (the word "skin3" after "skin1", until the new frame is painted), and one
// message through the skinned window against the same message to the window
// without a skin, sent and posted, the two measured in turns. Run under Wine
// on a display:
//   wine64 corvane_skin_bench.exe
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "console/win32/form1.h"
#include "platform/win32/events.h"

namespace {

double Micros(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER freq;
  QueryPerformanceFrequency(&freq);
  return 1e6 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(freq.QuadPart);
}

LARGE_INTEGER Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void RunLine(corvane::win::Form1& form, const char* line) {
  form.SetInputText(line);
  form.ExecuteCommand();
  corvane::win::ProcessPendingEvents();
}

// The word "skin3" after "skin1": the line's run, which paints the new frame
// before it returns, and the events it leaves behind.
double SwitchMillis(corvane::win::Form1& form) {
  std::vector<double> times;
  for (int i = 0; i < 40; ++i) {
    RunLine(form, "skin1");
    const LARGE_INTEGER start = Now();
    RunLine(form, "skin3");
    GdiFlush();
    times.push_back(Micros(start, Now()) / 1000);
  }
  return Median(times);
}

struct Message {
  const char* name;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Microseconds per run of the action, over about a seventh of a second.
template <class Action>
double PerRun(Action&& action) {
  for (int i = 0; i < 100; ++i) action();
  int runs = 0;
  const LARGE_INTEGER start = Now();
  double elapsed = 0;
  do {
    for (int i = 0; i < 100; ++i) action();
    runs += 100;
    elapsed = Micros(start, Now());
  } while (elapsed < 1.5e5 && runs < 30000);
  return elapsed / runs;
}

// Microseconds per message: sent, and posted and taken from the queue.
void MessageCosts(HWND window, const Message& m, double& sent, double& posted) {
  sent = PerRun([&] { SendMessageA(window, m.msg, m.wParam, m.lParam); });
  posted = PerRun([&] {
    PostMessageA(window, m.msg, m.wParam, m.lParam);
    MSG msg;
    while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  });
}

}  // namespace

int main() {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "corvane-skinbench-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(folder.c_str(), nullptr);
  CreateDirectoryA((folder + "\\System").c_str(), nullptr);

  corvane::win::Form1 form(folder);
  form.OnEndProgram = [] {};
  form.console().NewLine = "\r\n";
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  corvane::win::ProcessPendingEvents();
  const HWND window = form.Handle();

  RECT rect{};
  GetWindowRect(window, &rect);
  const LPARAM caption = MAKELPARAM(rect.left + (rect.right - rect.left) / 2, rect.top + 8);
  const Message messages[] = {
      {"WM_NULL", WM_NULL, 0, 0},
      {"WM_SETCURSOR", WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)},
      {"WM_NCHITTEST", WM_NCHITTEST, 0, caption},
  };
  constexpr int kCount = sizeof messages / sizeof messages[0];

  const double switchMs = SwitchMillis(form);
  std::printf("skin switch (\"skin3\" after \"skin1\", until painted): median %.1f ms\n", switchMs);

  // The window without a skin and with one, in turns: a change in the
  // machine's load while the benchmark runs falls on both alike. The skin
  // takes the menu bar away the first time the cursor is set; the window
  // without a skin gets it back, as it has it at the start.
  const HMENU menuBar = GetMenu(window);
  constexpr int kRounds = 9;
  std::vector<double> sent[2][kCount], posted[2][kCount];  // [skinned][message]
  for (int round = 0; round < kRounds; ++round) {
    for (const bool skinned : {false, true}) {
      if (skinned) {
        RunLine(form, "skin1");
      } else {
        form.Set_Skin(99);  // a number outside the six leaves the window its own frame
        if (menuBar != nullptr && GetMenu(window) == nullptr) SetMenu(window, menuBar);
      }
      // What the change leaves behind (paintings, the display catching up)
      // is over before the turn is measured.
      for (int i = 0; i < 10; ++i) {
        corvane::win::ProcessPendingEvents();
        Sleep(20);
      }
      for (int i = 0; i < kCount; ++i) {
        double s = 0, p = 0;
        MessageCosts(window, messages[i], s, p);
        sent[skinned][i].push_back(s);
        posted[skinned][i].push_back(p);
      }
    }
  }
  // The median turn, and the fastest, which other programs disturbed least.
  std::printf("one message, skinned console against the console without a skin (medians of %d turns):\n", kRounds);
  const auto fastest = [](const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); };
  for (int i = 0; i < kCount; ++i) {
    const double s1 = Median(sent[1][i]), s0 = Median(sent[0][i]);
    const double p1 = Median(posted[1][i]), p0 = Median(posted[0][i]);
    std::printf("  %-12s sent %.2f us / %.2f us = %.2f x, posted %.2f us / %.2f us = %.2f x"
                " (fastest turns: %.2f x, %.2f x)\n",
                messages[i].name, s1, s0, s1 / s0, p1, p0, p1 / p0, fastest(sent[1][i]) / fastest(sent[0][i]),
                fastest(posted[1][i]) / fastest(posted[0][i]));
  }
  DeleteFileA((folder + "\\System\\theme.txt").c_str());
  RemoveDirectoryA((folder + "\\System").c_str());
  RemoveDirectoryA(folder.c_str());
  return 0;
}
