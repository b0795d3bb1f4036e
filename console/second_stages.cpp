// The second stages of the prompted words, the variables and the pause's wait.
#include "console/second_stages.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "console/console.h"
#include "platform/numbers.h"
#include "platform/runtime_error.h"

namespace corvane {

namespace {

constexpr const char* kAppTitle = "Corvane";

// The number of the error being handled; 0 for one that carries none.
long HandledErrorNumber() {
  try {
    throw;
  } catch (const RuntimeError& error) {
    return error.Number();
  } catch (...) {
    return 0;
  }
}

// Seconds since 1970-01-01 of a local date and time; only differences count.
double SecondsOf(const DateTime& t) {
  const int y = t.year - (t.month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yearOfEra = y - era * 400;
  const int shiftedMonth = (t.month + 9) % 12;  // March is 0
  const int dayOfYear = (153 * shiftedMonth + 2) / 5 + t.day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  const double days = static_cast<double>(era) * 146097 + dayOfEra - 719468;
  return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second + t.millisecond / 1000.0;
}

// Between passes of events the pause sleeps at most this long, so a missed
// wake-up costs little.
constexpr int kLongestWaitMs = 100;

// A stage that has taken its line: its note, then the line and the flag go
// and the focus returns to the input line.
void Consume(ConsoleHost& host, bool& flag, const std::string& note = std::string()) {
  if (!note.empty()) host.AppendOutput(note);
  host.SetInputText("");
  flag = false;
  host.FocusInput();
}

// "show" or "hide", exactly; any other line leaves the word waiting.
template <typename Show>
void ShowOrHide(Console& c, bool& flag, Show show) {
  ConsoleHost& host = c.Host();
  try {
    const std::string line = host.InputText();
    if (line == "show" || line == "hide") {
      const bool shown = line == "show";
      show(shown);
      flag = false;
      host.AppendOutput(shown ? " - Shown" : " - Hidden");
      host.SetInputText("");
      host.FocusInput();
    }
  } catch (...) {
    host.FocusInput();
  }
}

void BeepFailed(Console& c) {
  PendingArguments& pending = c.Interp().Pending;
  pending[PendingBeepFrequency] = false;
  pending[PendingBeepDuration] = false;
  c.Host().AppendOutput(" - (Error)");
}

}  // namespace

// ---- paths, files, programs and web addresses

void DelFilePath(Console& c) {
  ConsoleHost& host = c.Host();
  bool& flag = c.Interp().Pending[PendingDelPath];
  SubstituteVariable(c);
  try {
    c.System().DeleteFilesByPattern(host.InputText());
    flag = false;
    host.AppendOutput(" - " + host.InputText());
    host.SetInputText("");
    host.AppendOutput(" - (File Deleted)");
    host.FocusInput();
  } catch (...) {
    if (HandledErrorNumber() == kErrFileNotFound) {
      host.AppendOutput(" - " + host.InputText());
      host.SetInputText("");
      flag = false;
      host.AppendOutput(" - (File not found)");
      host.FocusInput();
    } else {
      host.SetInputText("");
      flag = false;
      host.FocusInput();
    }
  }
}

void copyfil(Console& c) {
  ConsoleHost& host = c.Host();
  PendingArguments& pending = c.Interp().Pending;
  SubstituteVariable(c);
  c.CopySourcePath = host.InputText();
  host.SetInputText("");
  pending[PendingCopyDest] = true;
  host.AppendOutput(" - [Enter the destination path]");
  pending[PendingCopySource] = false;
}

void frump(Console& c) {
  ConsoleHost& host = c.Host();
  SubstituteVariable(c);
  try {
    c.CopyDestPath = host.InputText();
    host.SetInputText("");
    // The shell reports the outcome in its own dialogs.
    c.System().ShellFileCopy(c.CopySourcePath, c.CopyDestPath);
    host.AppendOutput("(File " + c.CopySourcePath + " copied to " + c.CopyDestPath + ")");
    c.Interp().Pending[PendingCopyDest] = false;
  } catch (...) {
    // Ends silently; the destination is asked for again.
  }
}

void PlayWavFile(Console& c) {
  ConsoleHost& host = c.Host();
  bool& flag = c.Interp().Pending[PendingPlayWav];
  SubstituteVariable(c);
  try {
    c.WavPath = host.InputText();
    const bool playing = c.System().PlaySoundFile(c.WavPath);
    Consume(host, flag, playing ? " - (Playing " + c.WavPath + ")" : " - (File not found)");
  } catch (...) {
    Consume(host, flag);
  }
}

void RunExeFile(Console& c) {
  ConsoleHost& host = c.Host();
  bool& flag = c.Interp().Pending[PendingRunExe];
  SubstituteVariable(c);
  try {
    c.ExePath = host.InputText();
    host.AppendOutput(" - " + host.InputText());
    const std::intptr_t result = c.System().ShellOpen(host.OwnerWindow(), c.ExePath, std::string(),
                                                      c.ProgramFolder(), kWindowNormal);
    Consume(host, flag,
            result > kShellOpenFailedAtMost ? " - (Opened " + c.ExePath + ")" : " - (File not found)");
  } catch (...) {
    Consume(host, flag);
  }
}

void CallProgram(Console& c) {
  ConsoleHost& host = c.Host();
  bool& flag = c.Interp().Pending[PendingCall];
  SubstituteVariable(c);
  c.CallTarget = host.InputText();
  host.SetInputText("");
  host.AppendOutput(" - " + c.CallTarget);
  for (const char* folder : {"c:\\windows\\", "c:\\windows\\system32\\"}) {
    try {
      c.System().StartProgram(folder + c.CallTarget, kWindowNormal);
      flag = false;
      return;
    } catch (...) {
      // Not there: the next folder.
    }
  }
  host.AppendOutput(" - (File not found.)");
  flag = false;
}

void DelFolderPath(Console& c) {
  ConsoleHost& host = c.Host();
  bool& flag = c.Interp().Pending[PendingDelFolder];
  SubstituteVariable(c);
  try {
    c.DelFolderTarget = host.InputText();
    if (c.System().KillFolder(c.DelFolderTarget)) {
      host.AppendOutput(" - (" + c.DelFolderTarget + " deleted.)");
    } else {
      host.AppendOutput(" - (Path " + c.DelFolderTarget + " not found)");
    }
    host.SetInputText("");
    flag = false;
  } catch (...) {
    host.AppendOutput(" - (Path " + c.DelFolderTarget + " not found)");
    host.SetInputText("");
    flag = false;
  }
}

void OpenWebsite(Console& c) {
  ConsoleHost& host = c.Host();
  bool& flag = c.Interp().Pending[PendingWebsite];
  SubstituteVariable(c);
  try {
    const std::string address = host.InputText();
    host.SetInputText("");
    const std::intptr_t result =
        c.System().ShellOpen(host.OwnerWindow(), address, std::nullopt, "C:\\", kWindowNormal);
    flag = false;
    if (result <= kShellOpenFailedAtMost) host.AppendOutput(" - (There was an error.)");
    host.AppendOutput(" - (Navigating to " + address + ")");
  } catch (...) {
    host.AppendOutput(" - (There was an error.)");
    flag = false;
  }
}

// ---- devices, system, timing and messages

void CdromDoor(Console& c) {
  ConsoleHost& host = c.Host();
  bool& flag = c.Interp().Pending[PendingCdrom];
  try {
    const std::string line = host.InputText();
    if (line == "open") {
      c.System().SendMciString("set CDAudio door open");
      flag = false;
      host.AppendOutput(" - Opened");
      host.SetInputText("");
      host.FocusInput();
    } else if (line == "close") {
      c.System().SendMciString("set CDAudio door closed");
      host.AppendOutput(" - Closed");
      flag = false;
      host.SetInputText("");
      host.FocusInput();
    }
  } catch (...) {
    host.SetInputText("");
    flag = false;
    host.FocusInput();
  }
}

void TaskbarShowHide(Console& c) {
  OperatingSystem& os = c.System();
  ShowOrHide(c, c.Interp().Pending[PendingTaskbar], [&os](bool show) { os.ShowTaskbar(show); });
}

void diconsub(Console& c) {
  OperatingSystem& os = c.System();
  ShowOrHide(c, c.Interp().Pending[PendingDesktopIcons],
             [&os](bool show) { os.ShowDesktopIcons(show); });
}

void EchoRemark(Console& c) {
  ConsoleHost& host = c.Host();
  host.AppendOutput(" - " + host.InputText());
  host.SetInputText("");
  c.Interp().Pending[PendingRemark] = false;
}

void SetPcName(Console& c) {
  ConsoleHost& host = c.Host();
  SubstituteVariable(c);
  c.NewPcName = host.InputText();
  c.System().ChangeComputerName(c.NewPcName);  // the text below follows the word, not the result
  host.AppendOutput(" - " + host.InputText());
  host.SetInputText("");
  host.AppendOutput(" - (Your computers name has been changed)");
  c.Interp().Pending[PendingPcName] = false;
}

void poose(Console& c) {
  ConsoleHost& host = c.Host();
  SubstituteVariable(c);
  try {
    c.PauseSeconds = ToInt16(host.InputText());
    EventPause(c, static_cast<float>(c.PauseSeconds));
    // Lines entered during the pause may have changed or emptied the line.
    host.AppendOutput(" - " + host.InputText());
    host.SetInputText("");
    host.AppendOutput(" - (done pausing)");
    c.Interp().Pending[PendingPause] = false;
  } catch (...) {
    // The line stays, so the number can be corrected and entered again.
    host.AppendOutput(" - (there was an error)");
  }
}

void messbox(Console& c) {
  ConsoleHost& host = c.Host();
  SubstituteVariable(c);
  c.MsgBoxText = host.InputText();
  host.AppendOutput(" - " + host.InputText());
  host.SetInputText("");
  c.System().ShowMessageBox(host.OwnerWindow(), c.MsgBoxText, kAppTitle);
  c.Interp().Pending[PendingMsgBox] = false;
}

void TakeBeepFrequency(Console& c) {
  ConsoleHost& host = c.Host();
  PendingArguments& pending = c.Interp().Pending;
  SubstituteVariable(c);
  try {
    c.BeepArgs[1] = host.InputText();  // tested only with the duration
    host.AppendOutput(" - " + host.InputText());
    host.SetInputText("");
    pending[PendingBeepFrequency] = false;
    host.AppendOutput(" - [Enter the beep duration]");
    pending[PendingBeepDuration] = true;
  } catch (...) {
    BeepFailed(c);
  }
}

void TakeBeepDuration(Console& c) {
  ConsoleHost& host = c.Host();
  SubstituteVariable(c);
  try {
    c.BeepArgs[2] = host.InputText();
    host.AppendOutput(" - " + host.InputText());
    host.SetInputText("");
    c.Interp().Pending[PendingBeepDuration] = false;
    const std::int32_t milliseconds = ToInt32(c.BeepArgs[2]);
    const std::int32_t frequency = ToInt32(c.BeepArgs[1]);
    c.System().Beep(frequency, milliseconds);
  } catch (...) {
    BeepFailed(c);
  }
}

void delflop(Console& c) {
  try {
    c.System().DeleteFilesByPattern("A:\\*");
  } catch (...) {
    // No disk, or nothing on it: nothing to say.
  }
}

// ---- variables

// The second stage of setvar1 .. setvar9: the line is stored whole, as typed.
void setvar(Console& c, int index) {
  ConsoleHost& host = c.Host();
  c.VarValues[index] = host.InputText();
  ++c.VarSetCounts[index];
  host.AppendOutput(" - (Value set)");
  host.AppendOutput(" - " + host.InputText());
  host.SetInputText("");
  c.Interp().Pending[PendingSetVar(index)] = false;
}

// The words var1 .. var9: the value runs as if it had been entered.
void RunVariable(Console& c, int index) {
  c.Host().AppendOutput(" - (var command)");
  // A value set again is another source of lines.
  const Interpreter::LineSource source(
      c.Interp(), "var" + std::to_string(index) + " set " + std::to_string(c.VarSetCounts[index]));
  c.Host().SetInputText(c.VarValues[index]);
  source.RunLine();
}

void SubstituteVariable(Console& c) {
  const std::string line = c.Host().InputText();
  for (int index = 1; index <= 9; ++index) {
    if (line == "var" + std::to_string(index)) {
      c.Host().SetInputText(c.VarValues[index]);
      return;
    }
  }
}

void EventPause(Console& c, float seconds) {
  // Elapsed time is summed from step to step over the full date and time, so
  // midnight is no special case, and a clock set back neither ends the pause
  // nor stretches it by the difference.
  double previous = SecondsOf(c.Time().Now());
  double elapsed = 0;
  for (;;) {
    c.Host().ProcessPendingEvents();
    const double now = SecondsOf(c.Time().Now());
    if (now > previous) elapsed += now - previous;
    previous = now;
    if (elapsed >= seconds) return;
    // Sleep until the next event or a little while, rather than spin.
    const double remainingMs = std::ceil((seconds - elapsed) * 1000);
    c.System().WaitForEvents(
        static_cast<int>(std::clamp(remainingMs, 1.0, double{kLongestWaitMs})));
  }
}

}  // namespace corvane
