// The operating system the console's words call, on Windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/os_services.h"

namespace corvane::win {

class WindowsServices : public OperatingSystem {
 public:
  void StartProgram(const std::string& commandLine, int windowStyle) override;
  std::intptr_t ShellOpen(WindowHandle owner, const std::string& file,
                          const std::optional<std::string>& parameters, const std::string& folder,
                          int windowStyle) override;
  bool ShellFileCopy(const std::string& src, const std::string& dest) override;

  void DeleteFilesByPattern(const std::string& pattern) override;
  bool FolderExists(const std::string& path) override;
  std::vector<std::string> ListNormalFiles(const std::string& folder) override;
  std::string FileIdentityOf(const std::string& path) override;
  bool KillFolder(const std::string& FullPath) override;
  bool SaveTextToFile(const std::string& path, const std::string& text, bool replace) override;

  void SendMciString(const std::string& command) override;
  bool PlaySoundFile(const std::string& path) override;
  void Beep(std::int32_t frequency, std::int32_t milliseconds) override;
  void PrintText(const std::string& text) override;

  void WaitForEvents(int milliseconds) override;

  void AddToStartup(const std::string& sDesc, const std::string& sFile) override;
  bool ToggleScreenSaverActive(bool Active) override;
  bool ChangeComputerName(const std::string& sNewComputerName) override;
  void ShutdownWindows() override;
  void RestartWindows() override;
  void LogOff() override;
  void ChangeRes(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) override;

  void ShowTaskbar(bool show) override;
  void ShowDesktopIcons(bool show) override;
  bool ArrangeDesktopIcons() override;
  void PaintDesktopOn(WindowHandle window) override;

  void ShowMessageBox(WindowHandle owner, const std::string& text,
                      const std::string& title) override;
  std::string InputBox(WindowHandle owner, const std::string& prompt, const std::string& title,
                       const std::string& defaultText) override;
  bool ChooseFileToOpen(WindowHandle owner, const std::string& filter,
                        std::string& fileName) override;
  bool ChooseFileToSave(WindowHandle owner, const std::string& filter,
                        std::string& fileName) override;
};

// The Run key under HKEY_LOCAL_MACHINE that AddToStartup writes to.
inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

namespace detail {

// The folder KillFolder deletes for a path (its one trailing backslash
// already dropped): the full path, without a trailing separator. Nothing for
// an empty path, a bare drive ("C:" names that drive's current folder), a
// path that comes to a drive's, a share's or a volume's root, or one in the
// device namespace ("\\.\...", "\\?\GLOBALROOT\...") or with "." or ".."
// where the system takes it as it stands ("\\?\...", "\??\..."): those are
// never deleted.
std::optional<std::string> FolderTreeToDelete(const std::string& path);

// Whether a folder (in full) is the one that holds the running program, or a
// folder above it, however either is named: KillFolder never deletes those.
// True as well when the folder cannot be told apart.
bool HoldsRunningProgram(const std::string& folder);

}  // namespace detail

}  // namespace corvane::win
