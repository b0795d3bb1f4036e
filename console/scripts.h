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

// Hooks the script routines into the interpreter and the words "execscript",
// "execmode1" and "execmode2".
void InstallScripts(Console& console);

// The routines themselves, for the windows that call them.
void RunScriptFile(Console& console);
void RunScriptPath(Console& console);
void FindExtCommand(Console& console);

}  // namespace corvane
