// Quorvet: the batch file editor, a program of its own.
#include <windows.h>

#include <exception>

#include "batcheditor/batch_editor.h"
#include "batcheditor/win32/form1.h"
#include "platform/win32/events.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
  try {
    corvane::quorvet::Form1 form;
    // The window is shown only after the start-up message was closed.
    form.Load();
    ShowWindow(form.Handle(), show == SW_HIDE ? SW_SHOWNORMAL : show);
    UpdateWindow(form.Handle());
    return corvane::win::RunMessageLoop();
  } catch (const std::exception& error) {
    MessageBoxA(nullptr, error.what(), corvane::quorvet::kAppTitle, MB_OK | MB_ICONERROR);
    return 1;
  }
}
