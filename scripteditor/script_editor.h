// What the script editor knows apart from its window: the command templates
// it offers, the files it writes and reads, and where ExtCommands live.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

inline constexpr const char* kScriptEditorCaption = "Corvane Script";
inline constexpr const char* kScriptProjectFilter = "Corvane Script Projects (*.krp)|*.krp";

// The 23 prompted commands, each with one placeholder line per argument line
// it takes, lines joined by CR LF and no CR LF at the end.
const std::vector<std::string>& SubCommandTemplates();

// The text of the editor's help message.
std::string ScripterHelpText();

// The window's caption once a file operation has named its file.
std::string FileCaption(const std::string& path);

// Where an ExtCommand of this name is read from and written to. The name is
// used as typed.
std::string ExtCommandOpenPath(const std::string& programFolder, const std::string& name);
std::string ExtCommandSavePath(const std::string& programFolder, const std::string& name);

// False for a name that would reach outside the ExtCommands folder: one that
// holds a path separator or a drive, is made of dots and blanks only ("."
// and ".." among them), or names a device (CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, COM0 to COM9 and LPT0 to LPT9, and COM and LPT with a superscript
// one, two or three, with any extension). The name is taken as the file
// system reads it, in UTF-16, whatever code page it was typed in. An empty
// name passes: it names the folder itself, which no file operation accepts.
bool IsExtCommandName(std::u16string_view name);

// The whole file as the editor's text: every line followed by CR LF. Throws
// RuntimeError when the file cannot be read or holds a NUL, which the text
// box cannot hold.
std::string ReadScriptFile(const std::string& path);

// Writes the text followed by CR LF, replacing the file. Throws RuntimeError
// when the file cannot be written.
void WriteScriptFile(const std::string& path, std::string_view text);

// Copies a listing of the ExtCommands folder into the shared table from slot
// 0 on and returns the names copied, in order. The table holds the first
// names of a longer listing; a listing too long for a 16-bit count copies
// nothing.
std::vector<std::string> CopyExtCommandNames(const std::vector<std::string>& listing,
                                             std::vector<std::string>& table);

}  // namespace corvane
