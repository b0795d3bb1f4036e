// The console program's own logic, apart from its windows: start-up, the
// settings it applies, the log it saves and how it ends. The window it drives
// is a ConsoleHost: the real Win32 window, or a test's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_window.h"
#include "console/interpreter.h"
#include "console/os_services.h"
#include "console/scripts.h"
#include "console/settings.h"
#include "platform/datetime.h"

namespace corvane {

// What the console needs of its window beyond the interpreter's view.
class ConsoleHost : public ConsoleWindow {
 public:
  virtual void CentreOnScreen() = 0;
  virtual void ShowConsole() = 0;
  virtual void HideConsole() = 0;
  // Loads the splash window and shows it (modeless); its own timer later
  // shows the console and closes it.
  virtual void ShowSplash() = 0;
  // Adds entries to the command dropdown, in order.
  virtual void AddDropdownEntries(const std::vector<std::string>& entries) = 0;
  // Makes the console window translucent at the level (0 clear, 255 opaque).
  virtual bool TranslucentForm(std::uint8_t level) = 0;
  virtual void SetStartTimer(bool enabled) = 0;  // Timerstart
  virtual void SetOnTopTimer(bool enabled) = 0;  // Timerontop
  // Makes the console topmost again when another window is in front.
  virtual void RaiseAboveForeground() = 0;
  // Ends the program at once: every window closes, no further event runs.
  virtual void EndProgram() = 0;

  // The console window, as the operating system's calls take it.
  virtual WindowHandle OwnerWindow() = 0;
  // The window's background: red in the lowest byte, then green, then blue;
  // with the top bit set, a system colour by its index.
  virtual void SetBackColor(std::uint32_t colour) = 0;
  // The larger layout: bigger input line, bold 18-point text.
  virtual void FormDefMode() = 0;
  // Loads the configuration window and shows it modeless, or brings it up.
  virtual void ShowConfigWindow() = 0;
  // Loads the script editor and shows it modeless, or brings it back as it was.
  virtual void ShowScriptEditor() = 0;
  // The about box and the tip of the day: each loaded and shown modeless the
  // first time, brought to the front while it is open.
  virtual void ShowAboutWindow() = 0;
  virtual void ShowTipOfTheDay() = 0;

  // The hidden box that holds a running script's text.
  virtual std::string ScriptText() = 0;
  virtual void SetScriptText(std::string_view text) = 0;
  // The hourglass over the console window while a script is read.
  virtual void SetBusyPointer(bool busy) = 0;
  // Gives the focus to the output box; throws RuntimeError when it cannot.
  virtual void FocusOutput() = 0;

  // The window's skin engine: a new one, not attached to anything.
  virtual void CreateSkinEngine() = 0;
  // Draws the window with skin 0 to 5 through a new skin engine (the old one
  // is let go first); any other number leaves the window its own frame.
  // Reports nothing.
  virtual void Set_Skin(std::int16_t iStyle) = 0;
};

// Colours as the console names them.
inline constexpr std::uint32_t Rgb(unsigned red, unsigned green, unsigned blue) {
  return red | (green << 8) | (blue << 16);
}
inline constexpr std::uint32_t kSystemColourFlag = 0x80000000u;
inline constexpr std::uint32_t kButtonFaceColour = kSystemColourFlag | 15;

// The random generator of "randnum": re-seeded from the timer, then drawn.
class RandomGenerator {
 public:
  void Randomize(float seed);
  float Next();  // 0 <= r < 1

 private:
  std::uint32_t state_ = 0x50000;
};

// The 54 entries of the command dropdown, in order ("explorer" twice).
const std::vector<std::string>& CommandWordList();

inline constexpr const char* kWelcomeText = "Welcome To Corvane v.2.1";

class Console {
 public:
  // programFolder: the folder of the program, without a trailing backslash.
  Console(ConsoleHost& host, OperatingSystem& os, Clock& clock, std::string programFolder);

  Interpreter& Interp() { return interpreter_; }
  ConsoleHost& Host() { return host_; }
  OperatingSystem& System() { return os_; }
  Clock& Time() { return clock_; }
  const std::string& ProgramFolder() const { return programFolder_; }

  // Start-up, when the console window loads.
  void StartConsole();
  // Reads config.cfg into ConfigLines, then arms the start-up timer.
  void LoadConfig();
  // The start-up timer's tick: runs once per start.
  void ApplyStartupSettings();
  // The keep-on-top timer's tick.
  void KeepConsoleOnTop();
  // Writes the output box, with a dated note, into a new log file.
  void SaveLog();
  // Every way the console window closes: a log, then the end.
  void CloseConsole();

  std::string ConfigPath() const;
  std::string ThemePath() const;
  // Writes SkinNumber into theme.txt; a failure is given up silently.
  void SaveTheme();

  // Shared state of the console window.
  ConfigLines Config{};        // ConfigLines: as last read from config.cfg
  std::string NewLine;         // CR LF once the console has started
  int ScriptSourceMode = 0;    // 1 dialog, 2 typed path
  std::string ScriptPath;      // the path a typed-path script runs
  std::string ScriptDialogFileName;  // the open dialog keeps its last choice
  // The last listing of the ExtCommands folder, from slot 0.
  std::vector<std::string> ExtCommandNames = std::vector<std::string>(kExtCommandSlots);
  std::uint8_t TranslucencyLevel = 0;
  std::int16_t SkinNumber = 0;  // the skin the window was last given
  std::string CachedOutput;    // set by "cache", appended by "uncache"
  RandomGenerator Random;

  // The nine variables and what the second stages keep of their arguments;
  // memory only, empty at start. Index 0 of the arrays is unused.
  std::array<std::string, 10> VarValues{};  // var1 .. var9
  std::array<std::uint32_t, 10> VarSetCounts{};  // how often each was set
  std::string CopySourcePath;                // carried from the source line to the copy
  std::string CopyDestPath;
  std::string WavPath;
  std::string ExePath;
  std::string CallTarget;
  std::string DelFolderTarget;
  std::string NewPcName;
  std::int16_t PauseSeconds = 0;
  std::string MsgBoxText;
  std::array<std::string, 3> BeepArgs{};     // 1 frequency, 2 duration, as typed

 private:
  void FinishStart();

  ConsoleHost& host_;
  OperatingSystem& os_;
  Clock& clock_;
  std::string programFolder_;
  Interpreter interpreter_;
  bool startupTickStarted_ = false;
};

}  // namespace corvane
