// Scripts and ExtCommands: files of console lines run one after another, from
// the open dialog, a typed path, or a name in the ExtCommands folder.
#pragma once

#include <string>
#include <vector>

namespace corvane {

class Console;

inline constexpr const char* kScriptFilter = "Corvane Scripts (*.krs)|*.krs";
inline constexpr std::size_t kExtCommandSlots = 10000;
// Lines are counted in a 16-bit number.
inline constexpr std::size_t kMaxScriptLines = 32767;

// "execscript": by ScriptSourceMode, the open dialog and the run, or the
// prompt for a typed path (PendingScriptPath).
void RunScriptFile(Console& console);
// Takes the typed path waiting at PendingScriptPath and runs that script.
void RunScriptPath(Console& console);
// Runs the ExtCommand the input line names, through RunScriptFile and the
// typed-path place; any other line is left to the interpreter.
void FindExtCommand(Console& console);

}  // namespace corvane
