// An operating system in memory: records every call the console makes and
// answers with results a test sets beforehand. Nothing is started, deleted,
// printed or shut down.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/os_services.h"
#include "platform/runtime_error.h"

namespace corvane::testing {

class RecordingOperatingSystem : public OperatingSystem {
 public:
  // Every call in order, one line each: the name, then the arguments
  // separated by blanks: texts in double quotes (no escaping), numbers and
  // true/false bare, a missing text as null, a window handle as its number.
  //   StartProgram "rundll32.exe shell32.dll,Control_RunDLL desk.cpl,,3" 1
  std::vector<std::string> calls;

  // Scripted answers.
  std::set<std::string> missingPrograms;  // command lines that fail with error 53
  std::intptr_t shellOpenResult = 42;     // above 32: opened
  bool shellFileCopyResult = true;
  long deleteFilesError = 0;              // 0: deleted; else the error number raised
  std::set<std::string> folders;          // the paths FolderExists answers true for
  std::vector<std::string> folderFiles;   // what ListNormalFiles lists (not recorded in calls)
  int listings = 0;
  std::string lastListedFolder;
  // What FileIdentityOf answers for a path (not recorded in calls); any other
  // path is its own identity, in lower case.
  std::map<std::string, std::string> fileIdentities;
  bool killFolderResult = true;
  bool saveTextResult = true;
  bool playSoundResult = true;
  bool printerMissing = false;            // PrintText raises error 482
  bool screenSaverResult = true;
  bool computerNameResult = true;
  bool arrangeIconsResult = true;
  std::string inputBoxText;
  std::optional<std::string> chosenFile;  // nothing: the dialog is cancelled
  // Runs while a message box is open, as events do under a modal box.
  std::function<void()> whileMessageBox;

  void StartProgram(const std::string& commandLine, int windowStyle) override {
    Record("StartProgram", {Text(commandLine), Number(windowStyle)});
    if (missingPrograms.count(commandLine)) {
      throw RuntimeError(kErrFileNotFound, "Corvane", "File not found");
    }
  }
  std::intptr_t ShellOpen(WindowHandle owner, const std::string& file,
                          const std::optional<std::string>& parameters, const std::string& folder,
                          int windowStyle) override {
    Record("ShellOpen", {Handle(owner), Text(file), parameters ? Text(*parameters) : "null",
                         Text(folder), Number(windowStyle)});
    return shellOpenResult;
  }
  bool ShellFileCopy(const std::string& src, const std::string& dest) override {
    Record("ShellFileCopy", {Text(src), Text(dest)});
    return shellFileCopyResult;
  }

  void DeleteFilesByPattern(const std::string& pattern) override {
    Record("DeleteFilesByPattern", {Text(pattern)});
    if (deleteFilesError != 0) throw RuntimeError(deleteFilesError, "Corvane", "scripted failure");
  }
  bool FolderExists(const std::string& path) override {
    Record("FolderExists", {Text(path)});
    return folders.count(path) != 0;
  }
  std::vector<std::string> ListNormalFiles(const std::string& folder) override {
    ++listings;
    lastListedFolder = folder;
    return folderFiles;
  }
  std::string FileIdentityOf(const std::string& path) override {
    const auto found = fileIdentities.find(path);
    if (found != fileIdentities.end()) return found->second;
    std::string lower = path;
    for (char& ch : lower) {
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return lower;
  }
  bool KillFolder(const std::string& FullPath) override {
    Record("KillFolder", {Text(FullPath)});
    return killFolderResult;
  }
  bool SaveTextToFile(const std::string& path, const std::string& text, bool replace) override {
    Record("SaveTextToFile", {Text(path), Text(text), Flag(replace)});
    return saveTextResult;
  }

  void SendMciString(const std::string& command) override {
    Record("SendMciString", {Text(command)});
  }
  bool PlaySoundFile(const std::string& path) override {
    Record("PlaySoundFile", {Text(path)});
    return playSoundResult;
  }
  void Beep(std::int32_t frequency, std::int32_t milliseconds) override {
    Record("Beep", {Number(frequency), Number(milliseconds)});
    if (milliseconds < 0) throw RuntimeError(kErrInvalidCall, "Corvane", "Invalid procedure call");
  }
  void PrintText(const std::string& text) override {
    Record("PrintText", {Text(text)});
    if (printerMissing) throw RuntimeError(482, "Corvane", "Printer error");
  }

  // Returns at once: the time a test sees comes from its clock.
  void WaitForEvents(int milliseconds) override {
    Record("WaitForEvents", {Number(milliseconds)});
  }

  void AddToStartup(const std::string& sDesc, const std::string& sFile) override {
    Record("AddToStartup", {Text(sDesc), Text(sFile)});
  }
  bool ToggleScreenSaverActive(bool Active) override {
    Record("ToggleScreenSaverActive", {Flag(Active)});
    return screenSaverResult;
  }
  bool ChangeComputerName(const std::string& sNewComputerName) override {
    Record("ChangeComputerName", {Text(sNewComputerName)});
    return computerNameResult;
  }
  void ShutdownWindows() override { Record("ShutdownWindows", {}); }
  void RestartWindows() override { Record("RestartWindows", {}); }
  void LogOff() override { Record("LogOff", {}); }
  void ChangeRes(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) override {
    Record("ChangeRes", {Number(width), Number(height), Number(bitsPerPixel)});
  }

  void ShowTaskbar(bool show) override { Record("ShowTaskbar", {Flag(show)}); }
  void ShowDesktopIcons(bool show) override { Record("ShowDesktopIcons", {Flag(show)}); }
  bool ArrangeDesktopIcons() override {
    Record("ArrangeDesktopIcons", {});
    return arrangeIconsResult;
  }
  void PaintDesktopOn(WindowHandle window) override {
    Record("PaintDesktopOn", {Handle(window)});
  }

  void ShowMessageBox(WindowHandle owner, const std::string& text,
                      const std::string& title) override {
    Record("ShowMessageBox", {Handle(owner), Text(text), Text(title)});
    if (whileMessageBox) whileMessageBox();
  }
  std::string InputBox(WindowHandle owner, const std::string& prompt, const std::string& title,
                       const std::string& defaultText) override {
    Record("InputBox", {Handle(owner), Text(prompt), Text(title), Text(defaultText)});
    return inputBoxText;
  }
  bool ChooseFileToOpen(WindowHandle owner, const std::string& filter,
                        std::string& fileName) override {
    Record("ChooseFileToOpen", {Handle(owner), Text(filter), Text(fileName)});
    return Choose(fileName);
  }
  bool ChooseFileToSave(WindowHandle owner, const std::string& filter,
                        std::string& fileName) override {
    Record("ChooseFileToSave", {Handle(owner), Text(filter), Text(fileName)});
    return Choose(fileName);
  }

  // How a window handle appears in the calls.
  static std::string Handle(WindowHandle window) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(window));
  }

 private:
  static std::string Text(const std::string& text) { return '"' + text + '"'; }
  static std::string Number(long long value) { return std::to_string(value); }
  static std::string Flag(bool value) { return value ? "true" : "false"; }

  void Record(const std::string& name, const std::vector<std::string>& arguments) {
    std::string line = name;
    for (const std::string& argument : arguments) line += ' ' + argument;
    calls.push_back(std::move(line));
  }

  bool Choose(std::string& fileName) const {
    if (!chosenFile) return false;
    fileName = *chosenFile;
    return true;
  }
};

}  // namespace corvane::testing
