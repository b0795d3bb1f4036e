// Running scripts and ExtCommands, line by line, through the interpreter.
#include "console/scripts.h"

#include "console/console.h"
#include "platform/runtime_error.h"
#include "platform/textfile.h"

namespace corvane {

namespace {

// The whole file, each line followed by the console's line end. A line is
// taken as the input line would take it: up to its first NUL.
std::string ReadScript(Console& c, const std::string& path) {
  std::string text;
  TextFileReader file(path);
  while (!file.AtEnd()) {
    const std::string line = file.ReadLine();
    text.append(line, 0, line.find('\0'));
    text += c.NewLine;
  }
  return text;
}

// Runs the lines of the script box, read from the file at `path`. The lines
// are this run's own copy, so a nested script that rewrites the box does not
// disturb them.
void RunLines(Console& c, const std::string& path) {
  const std::string text = c.Host().ScriptText();
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      pieces.push_back(text.substr(start));
      break;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  // The piece after the last line end is not a line.
  pieces.pop_back();
  if (pieces.size() > kMaxScriptLines) throw RuntimeError(kErrOverflow, "Corvane", "Overflow");
  // The file itself is the source, however its path is spelled.
  const Interpreter::LineSource source(c.Interp(), "file " + c.System().FileIdentityOf(path));
  for (const std::string& line : pieces) {
    if (source.Ending()) break;
    c.Host().SetInputText(line);
    source.RunLine();
  }
}

// Listed in the folder's own letter case: the same folder as any other case,
// but under Wine another case makes every listing search the program folder.
std::string ExtCommandFolder(Console& c) { return c.ProgramFolder() + "\\System\\extcommands"; }

}  // namespace

void RunScriptFile(Console& c) {
  ConsoleHost& host = c.Host();
  if (c.ScriptSourceMode == 2) {
    host.AppendOutput(" - [Enter the Scripts path]");
    c.Interp().Pending[PendingScriptPath] = true;
    return;
  }
  if (c.ScriptSourceMode != 1) return;
  std::string fileName = c.ScriptDialogFileName;
  if (c.System().ChooseFileToOpen(host.OwnerWindow(), kScriptFilter, fileName)) {
    c.ScriptDialogFileName = fileName;
    host.SetBusyPointer(true);
    std::string text;
    try {
      text = ReadScript(c, fileName);
    } catch (...) {
      host.SetBusyPointer(false);
      throw;
    }
    host.SetScriptText(text);
    host.SetBusyPointer(false);
    RunLines(c, fileName);
  }
  host.AppendOutput(" - (End Of Script)");
  host.FocusOutput();
  host.SetScriptText("");
}

void RunScriptPath(Console& c) {
  ConsoleHost& host = c.Host();
  c.Interp().Pending[PendingScriptPath] = false;
  c.ScriptSourceMode = 1;
  try {
    c.ScriptPath = host.InputText();
    host.AppendOutput(" - (Executing " + c.ScriptPath + ")");
    host.SetScriptText(ReadScript(c, c.ScriptPath));
    host.SetBusyPointer(false);
    RunLines(c, c.ScriptPath);
    host.AppendOutput(" - (End Of Script)");
    host.FocusOutput();
    host.SetInputText("");
    host.SetScriptText("");
    host.FocusInput();
  } catch (...) {
    host.AppendOutput(" - (Unable to execute script)");
    host.SetInputText("");
    c.Interp().Pending[PendingScriptPath] = false;
  }
}

void FindExtCommand(Console& c) {
  try {
    ConsoleHost& host = c.Host();
    const std::vector<std::string> names = c.System().ListNormalFiles(ExtCommandFolder(c));
    if (names.size() > kMaxScriptLines) return;  // the 16-bit count overflows
    for (size_t i = 0; i < names.size(); ++i) {
      if (i >= kExtCommandSlots) return;  // the table is full: nothing is compared
      c.ExtCommandNames[i] = names[i];
    }
    if (names.empty()) return;
    // A waiting path or address takes the line as typed: the line is their
    // argument, not a command, so no ExtCommand's path replaces it.
    PendingArguments& pending = c.Interp().Pending;
    if (pending[PendingDelPath] || pending[PendingWebsite]) return;
    for (const std::string& name : names) {
      host.ProcessPendingEvents();
      if (host.InputText() == name) {
        c.ScriptSourceMode = 2;
        host.SetInputText(c.ProgramFolder() + "\\System\\extcommands\\" + name);
        RunScriptFile(c);
        return;
      }
    }
    pending[PendingScriptPath] = false;
  } catch (...) {
    // The lookup ends silently; the line is interpreted as usual.
  }
}

}  // namespace corvane
