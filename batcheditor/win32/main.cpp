// Quorvet: the batch file editor, a program of its own.
#include <windows.h>

#include "batcheditor/batch_editor.h"
#include "batcheditor/win32/form1.h"
#include "platform/win32/error_barrier.h"
#include "platform/win32/events.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
  corvane::win::SetApplicationTitle(corvane::quorvet::kAppTitle);
  try {
    corvane::quorvet::Form1 form;
    // The window is shown only after the start-up message was closed.
    form.Load();
    ShowWindow(form.Handle(), show == SW_HIDE ? SW_SHOWNORMAL : show);
    UpdateWindow(form.Handle());
    return corvane::win::RunMessageLoop();
  } catch (...) {
    MessageBoxA(nullptr, corvane::win::DescribeCurrentError(), corvane::quorvet::kAppTitle,
                MB_OK | MB_ICONERROR);
    return 1;
  }
}
