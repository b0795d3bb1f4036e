// Prints what the console's hot paths cost under the real window: running
// lines through the interpreter with a short and with a very long transcript,
// and a pass over an empty event queue. Run under Wine on a display:
//   wine64 corvane_console_bench.exe
#include <windows.h>

#include <cstdio>
#include <string>

#include "console/win32/form1.h"
#include "platform/win32/events.h"

namespace {

double Millis(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER freq;
  QueryPerformanceFrequency(&freq);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(freq.QuadPart);
}

double RunLines(corvane::win::Form1& form, int lines) {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  for (int i = 0; i < lines; ++i) {
    form.SetInputText("benchmark line " + std::to_string(i));
    form.ExecuteCommand();
  }
  form.OutputText();  // everything has reached the box
  QueryPerformanceCounter(&end);
  return Millis(start, end) / lines;
}

}  // namespace

int main() {
  corvane::win::Form1 form;
  form.SetOutputText("");
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  corvane::win::ProcessPendingEvents();

  const int lines = 2000;
  std::printf("interpreted line, short transcript: %.3f ms\n", RunLines(form, lines));

  std::string big;
  while (big.size() < 1000000) big += "\r\n - a line that was there before(Unknown Command)";
  form.SetOutputText(big);
  std::printf("interpreted line, 1,000,000-character transcript: %.3f ms\n", RunLines(form, lines));
  std::printf("transcript now %zu characters\n", form.OutputText().size());

  const int passes = 200000;
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  for (int i = 0; i < passes; ++i) corvane::win::ProcessPendingEvents();
  QueryPerformanceCounter(&end);
  std::printf("pending-event pass, empty queue: %.2f us\n", 1000.0 * Millis(start, end) / passes);
  return 0;
}
