// Runs the real console on a 10,000-line script, with an empty ExtCommands
// folder and with 100 files in it, without a skin and with one, and prints its lines per second beside the
// floor of one line (one listing of that folder plus one pass over the event
// queue) and beside Wine's own cmd.exe echoing 10,000 lines.
#include <windows.h>

#include <cstdio>
#include <string>

#include "console/win32/form1.h"
#include "platform/win32/events.h"
#include "platform/win32/runtime_win.h"

namespace {

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER freq;
  QueryPerformanceFrequency(&freq);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(freq.QuadPart);
}

LARGE_INTEGER Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  if (FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
}

constexpr int kLines = 10000;

// Words that print, remarks and unknown words.
std::string ScriptText() {
  const char* cycle[] = {"ptk", "//", "a remark", "clock", "nosuchword"};
  std::string text;
  for (int i = 0; i < kLines; ++i) {
    text += cycle[i % 5];
    text += "\r\n";
  }
  return text;
}

void DeleteFilesInFolder(const std::string& folder) {
  for (const std::string& name : corvane::win::ListNormalFiles(folder)) {
    DeleteFileA((folder + "\\" + name).c_str());
  }
}

// One listing of the folder plus one real pass over an empty event queue.
double FloorPerLine(const std::string& folder) {
  const int rounds = 2000;
  const LARGE_INTEGER start = Now();
  for (int i = 0; i < rounds; ++i) {
    corvane::win::ListNormalFiles(folder);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return Seconds(start, Now()) / rounds;
}

double ConsolePerLine(corvane::win::Form1& form, const std::string& script) {
  form.SetOutputText("");
  form.Interp().Pending[corvane::PendingScriptPath] = true;
  form.SetInputText(script);
  const LARGE_INTEGER start = Now();
  form.ExecuteCommand();
  form.OutputText();  // everything shown
  return Seconds(start, Now()) / kLines;
}

double CmdPerLine(const std::string& folder) {
  std::string batch = "@echo off\r\n";
  for (int i = 0; i < kLines; ++i) batch += "echo hello\r\n";
  const std::string path = folder + "\\echo.bat";
  WriteFile(path, batch);
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE nul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = nul;
  startup.hStdError = nul;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  std::string commandLine = "cmd.exe /c \"" + path + "\"";
  const LARGE_INTEGER start = Now();
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    CloseHandle(nul);
    return 0;
  }
  WaitForSingleObject(process.hProcess, 120000);
  const double seconds = Seconds(start, Now());
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(nul);
  return seconds / kLines;
}

}  // namespace

int main() {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "corvane-bench-" + std::to_string(GetCurrentProcessId());
  const std::string extcommands = folder + "\\System\\extcommands";
  CreateDirectoryA(folder.c_str(), nullptr);
  CreateDirectoryA((folder + "\\System").c_str(), nullptr);
  CreateDirectoryA(extcommands.c_str(), nullptr);
  const std::string script = folder + "\\bench.krs";
  WriteFile(script, ScriptText());

  corvane::win::Form1 form(folder);
  form.OnEndProgram = [] {};
  form.console().NewLine = "\r\n";
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  corvane::win::ProcessPendingEvents();

  const double cmd = CmdPerLine(folder);
  std::printf("cmd.exe, %d echo lines: %.0f lines/s\n", kLines, cmd > 0 ? 1.0 / cmd : 0.0);

  // Without a skin, and with one attached as a user has it.
  for (const bool skinned : {false, true}) {
    form.Set_Skin(skinned ? 0 : 99);
    corvane::win::ProcessPendingEvents();
    DeleteFilesInFolder(extcommands);
    for (int files : {0, 100}) {
      for (int i = 0; i < files; ++i) {
        WriteFile(extcommands + "\\ext" + std::to_string(i), "ptk\r\n");
      }
      // The floor before and after the run: a busy machine moves both figures.
      const double before = FloorPerLine(extcommands);
      const double line = ConsolePerLine(form, script);
      const double floor = (before + FloorPerLine(extcommands)) / 2;
      std::printf("ExtCommands folder with %d files, %s:\n", files, skinned ? "skin 1 attached" : "no skin");
      std::printf("  floor (one listing + one event pass): %.3f ms\n", floor * 1000);
      std::printf("  console: %.3f ms per line, %.0f lines/s, %.2f x the floor, %.2f x cmd.exe's speed\n",
                  line * 1000, 1.0 / line, line / floor, cmd > 0 ? cmd / line : 0.0);
    }
  }
  DeleteFilesInFolder(extcommands);
  DeleteFileA(script.c_str());
  DeleteFileA((folder + "\\echo.bat").c_str());
  RemoveDirectoryA(extcommands.c_str());
  RemoveDirectoryA((folder + "\\System").c_str());
  RemoveDirectoryA(folder.c_str());
  return 0;
}
