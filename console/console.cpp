#include "console/console.h"

#include <cstring>
#include <utility>

#include "console/scripts.h"
#include "console/theme.h"
#include "console/words.h"
#include "platform/numbers.h"
#include "platform/textfile.h"

namespace corvane {

const std::vector<std::string>& CommandWordList() {
  static const std::vector<std::string> words = {
      "config",         "corvanesite",      "shutdown",      "restart",          "killk",
      "logoff",         "exit",             "savlog",        "clock",            "controlp",
      "explorer",       "script",           "cls",           "tips",             "about",
      "last",           "cache",            "uncache",       "execmode1",        "execmode2",
      "var1",           "var2",             "var3",          "var4",             "var5",
      "var6",           "var7",             "var8",          "var9",             "randnum",
      "accessp",        "addrem",           "displaysettings", "netproperties",  "joysticksettings",
      "mousesettings",  "keyboardsettings", "printersettings", "modemsettings",  "addhardware",
      "themes",         "timedate",         "explorer",      "formdef",          "formred",
      "formgreen",      "formorange",       "formyellow",    "formsky",          "formpurple",
      "formminimode",   "formbkg",          "clearfloppy",   "erasefloppy",
  };
  return words;
}

Console::Console(ConsoleHost& host, OperatingSystem& os, Clock& clock, std::string programFolder)
    : host_(host),
      os_(os),
      clock_(clock),
      programFolder_(std::move(programFolder)),
      interpreter_(host, clock, BuiltInWords(*this)) {
  interpreter_.RequireEveryPlaceServed();
  interpreter_.FindExtCommand = [this] { corvane::FindExtCommand(*this); };
}

void RandomGenerator::Randomize(float seed) {
  // The seed's bits go into the middle of the state; the rest is kept, so
  // two seeds in the same instant still give different numbers.
  std::uint32_t bits = 0;
  static_assert(sizeof bits == sizeof seed);
  std::memcpy(&bits, &seed, sizeof bits);
  const std::uint32_t mixed = ((bits >> 16) ^ bits) & 0xFFFF;
  state_ = (state_ & 0xFF0000FF) | (mixed << 8);
}

float RandomGenerator::Next() {
  state_ = (state_ * 1140671485u + 12820163u) & 0xFFFFFF;
  return static_cast<float>(state_) / 16777216.0f;
}

std::string Console::ConfigPath() const { return programFolder_ + "\\system\\config.cfg"; }

std::string Console::ThemePath() const { return programFolder_ + "\\system\\theme.txt"; }

void Console::SaveTheme() { WriteThemeNumber(ThemePath(), SkinNumber); }

void Console::StartConsole() {
  host_.CentreOnScreen();
  // The skin saved last. The lines of theme.txt are joined with NewLine,
  // which is still empty here. Without a readable number the console starts
  // with skin 0 rather than not at all.
  host_.CreateSkinEngine();
  SkinNumber = ReadThemeNumber(ThemePath(), NewLine).value_or(0);
  host_.Set_Skin(SkinNumber);
  host_.AddDropdownEntries(CommandWordList());
  try {
    interpreter_.ConsoleActive = true;
    host_.SetInputText("");
    host_.SetOutputText("");
    NewLine = "\r\n";
    host_.HideConsole();
    host_.ShowSplash();
    FinishStart();
  } catch (...) {
    // Once more from the recovery point; a second failure is not caught.
    FinishStart();
  }
}

void Console::FinishStart() {
  host_.HideConsole();
  host_.ShowSplash();
  host_.SetOutputText(kWelcomeText);
  ScriptSourceMode = 1;
  LoadConfig();
}

void Console::LoadConfig() {
  Config = ReadConfigLines(ConfigPath());
  host_.SetStartTimer(true);  // StartSettingsTimer
}

void Console::ApplyStartupSettings() {
  // Once per start, even when a slow start-up ExtCommand lets the timer tick
  // again while this run is still busy.
  if (startupTickStarted_) return;
  startupTickStarted_ = true;
  if (LineIsOn(Config[2])) {
    TranslucencyLevel = ToByte(Config[1]);
    host_.TranslucentForm(TranslucencyLevel);
  }
  if (LineIsOn(Config[3])) host_.SetOnTopTimer(true);
  if (LineIsOn(Config[0])) {
    host_.SetInputText("corvanestartup");
    interpreter_.ExecuteCommand();
  }
  host_.ShowConsole();
  host_.SetStartTimer(false);
}

void Console::KeepConsoleOnTop() {
  if (LineIsOff(Config[3])) host_.SetOnTopTimer(false);
  host_.RaiseAboveForeground();
}

void Console::SaveLog() {
  try {
    host_.AppendOutput(" - Log Saved " + clock_.NowText());
    const std::string path = programFolder_ + "\\System\\Logs\\log_" +
                             FormatDateTime(clock_.Now(), "mmddyyyy_hhmmss") + ".txt";
    TextFileWriter file(path);
    file.WriteLine(host_.OutputText());
    file.Close();
    host_.MoveOutputCaretToEnd();
  } catch (...) {
    // A log that cannot be written is given up silently.
  }
}

void Console::CloseConsole() {
  SaveLog();
  host_.EndProgram();
}

}  // namespace corvane
