// What the console's words ask of the operating system: programs and the
// shell, files and folders, sound, the printer, system settings, the desktop
// and the standard dialogs. The real one is Windows; tests use a double that
// records the calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// A window as the operating system knows it; only passed through.
using WindowHandle = void*;

// How a started program or an opened file shows its window.
inline constexpr int kWindowNormal = 1;     // normal, with focus
inline constexpr int kWindowMinimized = 2;  // minimised, with focus

// ShellOpen answers a number above this when the shell could open the file.
inline constexpr std::intptr_t kShellOpenFailedAtMost = 32;

class OperatingSystem {
 public:
  virtual ~OperatingSystem() = default;

  // ---- programs and the shell

  // Starts a command line as a new process and does not wait for it. Throws
  // RuntimeError 53 when the program is not found.
  virtual void StartProgram(const std::string& commandLine, int windowStyle) = 0;
  // Asks the shell to "Open" a file, a program or an address. No parameters
  // (nullopt) is not the same request as empty ones. Answers the shell's
  // result: above kShellOpenFailedAtMost on success.
  virtual std::intptr_t ShellOpen(WindowHandle owner, const std::string& file,
                                  const std::optional<std::string>& parameters,
                                  const std::string& folder, int windowStyle) = 0;
  // Copies through the shell, which shows its own progress and questions.
  // True when the shell reported success.
  virtual bool ShellFileCopy(const std::string& src, const std::string& dest) = 0;

  // ---- files and folders

  // Deletes every file matching a pattern such as "C:\temp\*.log". Throws
  // RuntimeError 53 when none matches, 75 when a match cannot be deleted.
  virtual void DeleteFilesByPattern(const std::string& pattern) = 0;
  virtual bool FolderExists(const std::string& path) = 0;
  // The names of the normal files in a folder (no folders, hidden or system
  // files), in the file system's order; none for a missing folder.
  virtual std::vector<std::string> ListNormalFiles(const std::string& folder) = 0;
  // A text that is the same for every path naming the same file, however it
  // is spelled, and differs for another file.
  virtual std::string FileIdentityOf(const std::string& path) = 0;
  // Deletes a folder with everything in it, read-only files included, without
  // asking. One trailing backslash is dropped. True only when the folder
  // existed and is gone; what could be deleted stays deleted either way. A
  // bare drive ("C:") or a drive's or share's root is never deleted: false.
  virtual bool KillFolder(const std::string& FullPath) = 0;
  // Writes the text and CR LF, emptying the file first (replace) or adding
  // at its end. False on any failure.
  virtual bool SaveTextToFile(const std::string& path, const std::string& text,
                              bool replace) = 0;

  // ---- sound and devices

  // Sends a multimedia command string; nothing is answered.
  virtual void SendMciString(const std::string& command) = 0;
  // Starts playing a wave file and returns at once; false when it cannot
  // (nothing plays then, not even a default sound).
  virtual bool PlaySoundFile(const std::string& path) = 0;
  // Sounds a tone and returns when it has ended. Throws RuntimeError 5 for a
  // negative length, which Windows would hold the thread for weeks over.
  virtual void Beep(std::int32_t frequency, std::int32_t milliseconds) = 0;
  // Prints the text on the default printer (arial, 10 points) as one page.
  // Throws RuntimeError when there is no default printer or printing fails.
  virtual void PrintText(const std::string& text) = 0;

  // ---- waiting

  // Sleeps until a window event arrives for this thread or the time is up,
  // whichever comes first; runs no event itself.
  virtual void WaitForEvents(int milliseconds) = 0;

  // ---- the system

  // Writes the run-at-Windows-start value sDesc = sFile, as given. Nothing is
  // reported when it cannot be written.
  virtual void AddToStartup(const std::string& sDesc, const std::string& sFile) = 0;
  // Switches the screen saver on or off for this session. True when Windows
  // accepted the setting.
  virtual bool ToggleScreenSaverActive(bool Active) = 0;
  void EnableScreenSaver() { ToggleScreenSaverActive(true); }
  virtual bool ChangeComputerName(const std::string& sNewComputerName) = 0;
  virtual void ShutdownWindows() = 0;
  virtual void RestartWindows() = 0;
  virtual void LogOff() = 0;
  // Tests a display mode and applies it, telling the user the outcome in a
  // message box (and offering a restart when Windows needs one).
  virtual void ChangeRes(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) = 0;

  // ---- the desktop

  virtual void ShowTaskbar(bool show) = 0;
  virtual void ShowDesktopIcons(bool show) = 0;
  // Lines the desktop icons up on the left. True when the desktop did it.
  virtual bool ArrangeDesktopIcons() = 0;
  // Paints the desktop's pattern or wallpaper into a window, until that
  // window next repaints itself.
  virtual void PaintDesktopOn(WindowHandle window) = 0;

  // ---- dialogs, all modal

  // A message box with OK alone and no icon.
  virtual void ShowMessageBox(WindowHandle owner, const std::string& text,
                              const std::string& title) = 0;
  // The typed text, or an empty text when cancelled.
  virtual std::string InputBox(WindowHandle owner, const std::string& prompt,
                               const std::string& title, const std::string& defaultText) = 0;
  // The open and save file dialogs. The filter holds pairs of a description
  // and a pattern joined by "|". fileName is the name the dialog starts with;
  // it becomes the chosen path (true) or stays as it was (false: cancelled).
  virtual bool ChooseFileToOpen(WindowHandle owner, const std::string& filter,
                                std::string& fileName) = 0;
  virtual bool ChooseFileToSave(WindowHandle owner, const std::string& filter,
                                std::string& fileName) = 0;
};

// The program path as a run-at-start value. Windows splits an unquoted value
// at its first blank and may start a different program from the shorter path,
// so a path with a blank is quoted.
std::string QuoteRunValue(const std::string& path);

}  // namespace corvane
