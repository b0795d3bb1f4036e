// Prints what painting the skinned frame of a 1024 x 768 window costs: the
// whole frame (caption bar, caption buttons, borders, caption text and icon)
// as the window's non-client paint message draws it, in skin 1's geometry
// (the caption's middle piece one column wide, the most copies a skin needs).
// Run under Wine on a display:
//   wine64 corvane_frame_bench.exe
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/events.h"
#include "platform/win32/handles.h"
#include "skin/neoclass.h"

namespace {

using corvane::skin::cNeoClass;
using corvane::skin::ControlKind;
using corvane::skin::FormControl;
using corvane::skin::Picture;
using corvane::skin::SkinnedForm;

Picture MakePicture(int width, int height, std::vector<corvane::win::Bitmap>& made) {
  std::uint32_t* pixels = nullptr;
  HBITMAP bitmap = corvane::win::CreatePixelBitmap(width, height, nullptr, &pixels);
  for (int i = 0; i < width * height; ++i) pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
  made.emplace_back(bitmap);
  return Picture{bitmap, width, height};
}

double Millis(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER freq;
  QueryPerformanceFrequency(&freq);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(freq.QuadPart);
}

// Median and mean of painting the frame, each paint timed on its own.
void Measure(const char* what, HWND window) {
  const int paints = 2000;
  for (int i = 0; i < 100; ++i) SendMessageA(window, WM_NCPAINT, 1, 0);  // warm up
  std::vector<double> times;
  times.reserve(paints);
  for (int i = 0; i < paints; ++i) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    SendMessageA(window, WM_NCPAINT, 1, 0);
    QueryPerformanceCounter(&end);
    times.push_back(Millis(start, end));
  }
  double total = 0;
  for (double t : times) total += t;
  std::sort(times.begin(), times.end());
  std::printf("%s: median %.3f ms, mean %.3f ms per frame (%d frames)\n", what, times[times.size() / 2],
              total / paints, paints);
}

}  // namespace

int main() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = "CorvaneFrameBench";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "CorvaneFrameBench", "Corvane", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024,
                                768, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);

  // The console's row of six buttons, which the frame painting refreshes.
  std::vector<FormControl> buttons;
  for (int i = 0; i < 6; ++i) {
    HWND button = CreateWindowExA(0, "BUTTON", "Button", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10 + 95 * i, 10, 90,
                                  25, window, nullptr, GetModuleHandleA(nullptr), nullptr);
    buttons.push_back(FormControl{ControlKind::CommandButton, "Command" + std::to_string(i + 1), {}, "", button});
  }

  std::vector<corvane::win::Bitmap> made;  // the pictures, which outlive the engines
  for (bool withButtons : {false, true}) {
    auto engine = std::make_shared<cNeoClass>();
    engine->p_ICaption(MakePicture(250, 29, made));
    engine->p_IBorders(MakePicture(70, 10, made));
    engine->p_ICBoxMin(MakePicture(63, 17, made));
    engine->p_ICBoxMax(MakePicture(63, 17, made));
    engine->p_ICBoxRst(MakePicture(63, 17, made));
    engine->p_ICBoxCls(MakePicture(63, 17, made));
    engine->p_SkinForm(true);
    engine->p_ControlHasInactive(true);
    engine->p_ControlButtonPosition(true);
    engine->p_ButtonOffsetX(-9);
    engine->p_LeftEnd(224);
    engine->p_ActiveRight(225);
    engine->p_TopBorderHeight(2);
    engine->p_BottomBorderHeight(2);
    engine->Attach(SkinnedForm{window, "Form1", withButtons ? buttons : std::vector<FormControl>{}});
    corvane::win::ProcessPendingEvents();
    Measure(withButtons ? "frame of a 1024 x 768 window, six command buttons refreshed"
                        : "frame of a 1024 x 768 window",
            window);
  }
  DestroyWindow(window);
  return 0;
}
