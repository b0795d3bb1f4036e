#include "console/words.h"

#include <cmath>
#include <functional>
#include <utility>

#include "console/console.h"
#include "console/os_services.h"

namespace corvane {

namespace {

using Action = std::function<void()>;

struct Word {
  std::string word;
  Action action;
};

constexpr const char* kControlPanel = "rundll32.exe shell32.dll,Control_RunDLL";

std::vector<Word> WordTable(Console& c) {
  ConsoleHost& host = c.Host();
  OperatingSystem& os = c.System();
  Interpreter& interp = c.Interp();

  auto start = [&os](std::string commandLine, int style) {
    return [&os, commandLine = std::move(commandLine), style] { os.StartProgram(commandLine, style); };
  };
  auto controlPanel = [&](const char* applet) {
    return start(std::string(kControlPanel) + (*applet ? " " : "") + applet, kWindowNormal);
  };
  auto prompt = [&host, &interp](std::string text, PendingPlace place) {
    return [&host, &interp, text = std::move(text), place] {
      interp.Pending[place] = true;
      if (!text.empty()) host.AppendOutput(" - [" + text + "]");
    };
  };
  auto colour = [&host](std::uint32_t value) { return [&host, value] { host.SetBackColor(value); }; };
  auto killFolder = [&os](std::string path) {
    return [&os, path = std::move(path)] { os.KillFolder(path); };
  };
  // Recognised, echoed and followed by the common tail; what the word does
  // comes with the window or routine it belongs to.
  auto later = [] {};

  std::vector<Word> words = {
      {"shutdown",
       [&os] {
         os.StartProgram("shutdown -s -f -t 0", kWindowMinimized);
         os.ShutdownWindows();
       }},
      {"restart", [&os] { os.RestartWindows(); }},
      {"exit",
       [&c, &host] {
         c.SaveLog();
         host.EndProgram();
       }},
      {"website", prompt("Enter The URL", PendingWebsite)},
      {"clock", [&c, &host] { host.AppendOutput(" - It is Now " + c.Time().NowText()); }},
      {"screensav", [&os] { os.EnableScreenSaver(); }},
      {"killk", start("rundll32 krnl386.exe,exitkernel", kWindowMinimized)},
      {"savlog", [&c] { c.SaveLog(); }},
      {"deltemp", killFolder("c:\\WINDOWS\\Temp")},
      {"deltempnet", killFolder("C:\\WINDOWS\\Temporary Internet Files")},
      {"delhist", killFolder("C:\\WINDOWS\\History")},
      {"delcookies", killFolder("C:\\WINDOWS\\Cookies")},
      {"randnum",
       [&c, &host] {
         c.Random.Randomize(SecondsSinceMidnight(c.Time().Now()));
         const int n = static_cast<int>(std::floor(c.Random.Next() * 1000.0f));
         host.AppendOutput(" - " + std::to_string(n));
       }},
      {"controlp", controlPanel("")},
      {"accessp", controlPanel("access.cpl")},
      {"addrem", controlPanel("appwiz.cpl")},
      {"displaysettings", controlPanel("desk.cpl,,3")},
      {"netproperties", controlPanel("inetcpl.cpl")},
      {"joysticksettings", controlPanel("joy.cpl")},
      {"mousesettings", controlPanel("main.cpl @0")},
      {"keyboardsettings", controlPanel("main.cpl @1")},
      {"printersettings", controlPanel("main.cpl @2")},
      {"modemsettings", controlPanel("modem.cpl")},
      {"sysprop", controlPanel("sysdm.cpl")},
      {"addhardware", controlPanel("sysdm.cpl @1")},
      {"themes", controlPanel("themes.cpl")},
      {"timedate", controlPanel("timedate.cpl")},
      {"explorer", start("explorer", kWindowMinimized)},
      {"formred", colour(Rgb(255, 0, 0))},
      {"formdef", colour(kButtonFaceColour)},
      {"formblue", colour(Rgb(0, 0, 255))},
      {"formgreen", colour(Rgb(0, 255, 0))},
      {"formorange", colour(Rgb(255, 128, 0))},
      {"formyellow", colour(Rgb(255, 255, 0))},
      {"formsky", colour(Rgb(0, 255, 255))},
      {"formpurple", colour(Rgb(255, 0, 255))},
      {"formdefmode", [&host] { host.FormDefMode(); }},
      {"formminimode", [&host] { host.AppendOutput(" - (This command is disabled)"); }},
      {"execscript", later},
      {"formbkg", [&os, &host] { os.PaintDesktopOn(host.OwnerWindow()); }},
      {"script", [&host] { host.ShowScriptEditor(); }},
      {"delpath", prompt("Enter Path", PendingDelPath)},
      {"cdrom", prompt("open/close", PendingCdrom)},
      {"taskbar", prompt("show/hide", PendingTaskbar)},
      {"runonstartup",
       [&c, &os] { os.AddToStartup("Corvane", QuoteRunValue(c.ProgramFolder() + "\\Corvane.exe")); }},
      {"cls", [&host] { host.SetOutputText(""); }},
      {"dicons", prompt("show/hide", PendingDesktopIcons)},
      {"about", [&host] { host.ShowAboutWindow(); }},
      {"tips", [&host] { host.ShowTipOfTheDay(); }},
      {"tip", [&host] { host.ShowTipOfTheDay(); }},
      {"copyfile", prompt("Enter the source file path", PendingCopySource)},
      {"clearfloppy", later},
      {"playwav", prompt("Enter the path to the .wav file", PendingPlayWav)},
      {"ptk", [&host] { host.AppendOutput(" - Punish teht damn tker!"); }},
      {"runexe", prompt("Enter the path to the .EXE file", PendingRunExe)},
      {"logoff", [&os] { os.LogOff(); }},
      {"//", prompt("", PendingRemark)},
      {"last",
       [&interp, &host] {
         host.SetInputText(interp.LastCommand);
         interp.ExecuteCommand();
         interp.EndIfNestingRefused();
       }},
  };
  for (int n = 1; n <= 9; ++n) {
    words.push_back({"setvar" + std::to_string(n),
                     prompt("Enter the value for variable " + std::to_string(n), PendingSetVar(n))});
  }
  words.push_back({"pcname", prompt("Enter your PC's new name", PendingPcName)});
  words.push_back({"pause", prompt("Enter the number of seconds to pause", PendingPause)});
  words.push_back({"msgbox", prompt("What should the msgbox say?", PendingMsgBox)});
  for (int n = 1; n <= 9; ++n) words.push_back({"var" + std::to_string(n), later});
  for (int n = 1; n <= 6; ++n) words.push_back({"skin" + std::to_string(n), later});
  const std::vector<Word> rest = {
      {"execmode2", later},
      {"execmode1", later},
      {"quorvet",
       [&c, &os, &host] {
         // The shell's answer is dropped: a missing program appends nothing.
         os.ShellOpen(host.OwnerWindow(), c.ProgramFolder() + "\\System\\quorvet.exe", std::string(),
                      c.ProgramFolder(), kWindowNormal);
       }},
      {"bottom", [&host] { host.MoveOutputCaretToEnd(); }},
      {"beep", prompt("Enter the beep frequency", PendingBeepFrequency)},
      {"cache", [&c, &host] { c.CachedOutput = host.OutputText(); }},
      {"uncache", [&c, &host] { host.AppendOutput(c.CachedOutput); }},
      {"print", [&os, &host] { os.PrintText(host.InputText()); }},
      {"config", [&host] { host.ShowConfigWindow(); }},
      {"call", prompt("What Windows program do you want to call?", PendingCall)},
      {"showconsole", [&host] { host.ShowConfigWindow(); }},
      {"delfolder", prompt("Enter the folders path.", PendingDelFolder)},
  };
  words.insert(words.end(), rest.begin(), rest.end());
  return words;
}

}  // namespace

void InstallBuiltInWords(Console& console) {
  for (Word& w : WordTable(console)) console.Interp().AddWord(std::move(w.word), std::move(w.action));
}

}  // namespace corvane
