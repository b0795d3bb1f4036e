/*
 * Builds, reads and writes the pointer file that names the start-up script. The read joins every
 * line the reader returns into one path, so a single written line reads back as that path.
 */
#include "console/startup_script.h"

#include "platform/textfile.h"

namespace corvane {

std::string StartupScriptPointer(const std::string& programFolder) {
  return programFolder + "\\System\\Startup.krf";
}

std::string ReadStartupScriptPath(const std::string& pointerFile) {
  TextFileReader file(pointerFile);
  std::string path;
  while (!file.AtEnd()) path += file.ReadLine();
  return path;
}

void WriteStartupScriptPath(const std::string& pointerFile, const std::string& scriptPath) {
  TextFileWriter file(pointerFile);
  file.WriteLine(scriptPath);
  file.Close();
}

}  // namespace corvane
