// Startup.krf: one line, the path of a start-up script, kept by the
// startup-script options window.
#pragma once

#include <string>

namespace corvane {

// The file under the program folder.
std::string StartupScriptPointer(const std::string& programFolder);

// The file's lines joined without a separator. Throws RuntimeError as the
// text reader does (53 when the file is missing).
std::string ReadStartupScriptPath(const std::string& pointerFile);

// Empties or creates the file and writes the path followed by CR LF. Throws
// RuntimeError when the file cannot be written.
void WriteStartupScriptPath(const std::string& pointerFile, const std::string& scriptPath);

}  // namespace corvane
