// The console's built-in command words: one row per word, in the order the
// interpreter matches them. A row says everything about its word: what it
// does, or the prompt it prints and the place where it then waits, and the
// second stage that takes the line entered there. The longer routines live
// with their kind (second_stages, scripts, theme, the console's windows).
#include "console/words.h"

#include <cmath>
#include <string>
#include <utility>

#include "console/console.h"
#include "console/os_services.h"
#include "console/scripts.h"
#include "console/second_stages.h"
#include "console/theme.h"

namespace corvane {

namespace {

constexpr const char* kControlPanel = "rundll32.exe shell32.dll,Control_RunDLL";

}  // namespace

std::vector<CommandWord> BuiltInWords(Console& c) {
  ConsoleHost& host = c.Host();
  OperatingSystem& os = c.System();

  const auto run = [&c](void (*routine)(Console&)) -> Action { return [&c, routine] { routine(c); }; };
  const auto start = [&os](std::string commandLine, int style) -> Action {
    return [&os, commandLine = std::move(commandLine), style] { os.StartProgram(commandLine, style); };
  };
  const auto controlPanel = [&](const char* applet) {
    return start(std::string(kControlPanel) + (*applet ? " " : "") + applet, kWindowNormal);
  };
  const auto killFolder = [&os](std::string path) -> Action {
    return [&os, path = std::move(path)] { os.KillFolder(path); };  // the result is dropped
  };
  const auto colour = [&host](std::uint32_t value) -> Action {
    return [&host, value] { host.SetBackColor(value); };
  };
  const auto setvar = [&c](int index) -> Action { return [&c, index] { corvane::setvar(c, index); }; };
  const auto var = [&c](int index) -> Action { return [&c, index] { RunVariable(c, index); }; };
  const auto skin = [&c](int digit) -> Action {
    return [&c, digit] { ChooseSkin(c, static_cast<std::int16_t>(digit - 1)); };
  };

  return {
      {.word = "shutdown",
       .action =
           [&os] {
             os.StartProgram("shutdown -s -f -t 0", kWindowMinimized);
             os.ShutdownWindows();
           }},
      {.word = "restart", .action = [&os] { os.RestartWindows(); }},
      {.word = "exit",
       .action =
           [&c, &host] {
             c.SaveLog();
             host.EndProgram();
           }},
      {.word = "website", .prompt = "Enter The URL", .waits = PendingWebsite, .stage = run(OpenWebsite)},
      {.word = "clock", .action = [&c, &host] { host.AppendOutput(" - It is Now " + c.Time().NowText()); }},
      {.word = "screensav", .action = [&os] { os.EnableScreenSaver(); }},
      {.word = "killk", .action = start("rundll32 krnl386.exe,exitkernel", kWindowMinimized)},
      {.word = "savlog", .action = [&c] { c.SaveLog(); }},
      {.word = "deltemp", .action = killFolder("c:\\WINDOWS\\Temp")},
      {.word = "deltempnet", .action = killFolder("C:\\WINDOWS\\Temporary Internet Files")},
      {.word = "delhist", .action = killFolder("C:\\WINDOWS\\History")},
      {.word = "delcookies", .action = killFolder("C:\\WINDOWS\\Cookies")},
      {.word = "randnum",
       .action =
           [&c, &host] {
             c.Random.Randomize(SecondsSinceMidnight(c.Time().Now()));
             const int n = static_cast<int>(std::floor(c.Random.Next() * 1000.0f));
             host.AppendOutput(" - " + std::to_string(n));
           }},
      {.word = "controlp", .action = controlPanel("")},
      {.word = "accessp", .action = controlPanel("access.cpl")},
      {.word = "addrem", .action = controlPanel("appwiz.cpl")},
      {.word = "displaysettings", .action = controlPanel("desk.cpl,,3")},
      {.word = "netproperties", .action = controlPanel("inetcpl.cpl")},
      {.word = "joysticksettings", .action = controlPanel("joy.cpl")},
      {.word = "mousesettings", .action = controlPanel("main.cpl @0")},
      {.word = "keyboardsettings", .action = controlPanel("main.cpl @1")},
      {.word = "printersettings", .action = controlPanel("main.cpl @2")},
      {.word = "modemsettings", .action = controlPanel("modem.cpl")},
      {.word = "sysprop", .action = controlPanel("sysdm.cpl")},
      {.word = "addhardware", .action = controlPanel("sysdm.cpl @1")},
      {.word = "themes", .action = controlPanel("themes.cpl")},
      {.word = "timedate", .action = controlPanel("timedate.cpl")},
      {.word = "explorer", .action = start("explorer", kWindowMinimized)},
      // The window's colour, until the next start.
      {.word = "formred", .action = colour(Rgb(255, 0, 0))},
      {.word = "formdef", .action = colour(kButtonFaceColour)},
      {.word = "formblue", .action = colour(Rgb(0, 0, 255))},
      {.word = "formgreen", .action = colour(Rgb(0, 255, 0))},
      {.word = "formorange", .action = colour(Rgb(255, 128, 0))},
      {.word = "formyellow", .action = colour(Rgb(255, 255, 0))},
      {.word = "formsky", .action = colour(Rgb(0, 255, 255))},
      {.word = "formpurple", .action = colour(Rgb(255, 0, 255))},
      {.word = "formdefmode", .action = [&host] { host.FormDefMode(); }},
      {.word = "formminimode", .action = [&host] { host.AppendOutput(" - (This command is disabled)"); }},
      // In mode 2 RunScriptFile prompts for the path itself; an ExtCommand's name waits there too.
      {.word = "execscript", .waits = PendingScriptPath, .action = run(RunScriptFile), .stage = run(RunScriptPath)},
      {.word = "formbkg", .action = [&os, &host] { os.PaintDesktopOn(host.OwnerWindow()); }},
      {.word = "script", .action = [&host] { host.ShowScriptEditor(); }},
      {.word = "delpath", .prompt = "Enter Path", .waits = PendingDelPath, .stage = run(DelFilePath)},
      {.word = "cdrom", .prompt = "open/close", .waits = PendingCdrom, .stage = run(CdromDoor)},
      {.word = "taskbar", .prompt = "show/hide", .waits = PendingTaskbar, .stage = run(TaskbarShowHide)},
      {.word = "runonstartup",
       .action =
           [&c, &os] { os.AddToStartup("Corvane", QuoteRunValue(c.ProgramFolder() + "\\Corvane.exe")); }},
      {.word = "cls", .action = [&host] { host.SetOutputText(""); }},
      {.word = "dicons", .prompt = "show/hide", .waits = PendingDesktopIcons, .stage = run(diconsub)},
      {.word = "about", .action = [&host] { host.ShowAboutWindow(); }},
      {.word = "tips", .action = [&host] { host.ShowTipOfTheDay(); }},
      {.word = "tip", .action = [&host] { host.ShowTipOfTheDay(); }},
      {.word = "copyfile",
       .prompt = "Enter the source file path",
       .waits = PendingCopySource,
       .stage = run(copyfil),
       .next = NextArgument{PendingCopyDest, run(frump)}},
      {.word = "clearfloppy", .action = run(delflop)},
      {.word = "playwav", .prompt = "Enter the path to the .wav file", .waits = PendingPlayWav, .stage = run(PlayWavFile)},
      {.word = "ptk", .action = [&host] { host.AppendOutput(" - Punish teht damn tker!"); }},
      {.word = "runexe", .prompt = "Enter the path to the .EXE file", .waits = PendingRunExe, .stage = run(RunExeFile)},
      {.word = "logoff", .action = [&os] { os.LogOff(); }},
      {.word = "//", .waits = PendingRemark, .stage = run(EchoRemark)},  // no prompt: only the echo
      {.word = "last",
       .action =
           [&c, &host] {
             // Another line stored since is another source.
             const Interpreter::LineSource source(c.Interp(), "last " + c.Interp().LastCommand);
             host.SetInputText(c.Interp().LastCommand);
             source.RunLine();
           }},
      {.word = "setvar1", .prompt = "Enter the value for variable 1", .waits = PendingSetVar(1), .stage = setvar(1)},
      {.word = "setvar2", .prompt = "Enter the value for variable 2", .waits = PendingSetVar(2), .stage = setvar(2)},
      {.word = "setvar3", .prompt = "Enter the value for variable 3", .waits = PendingSetVar(3), .stage = setvar(3)},
      {.word = "setvar4", .prompt = "Enter the value for variable 4", .waits = PendingSetVar(4), .stage = setvar(4)},
      {.word = "setvar5", .prompt = "Enter the value for variable 5", .waits = PendingSetVar(5), .stage = setvar(5)},
      {.word = "setvar6", .prompt = "Enter the value for variable 6", .waits = PendingSetVar(6), .stage = setvar(6)},
      {.word = "setvar7", .prompt = "Enter the value for variable 7", .waits = PendingSetVar(7), .stage = setvar(7)},
      {.word = "setvar8", .prompt = "Enter the value for variable 8", .waits = PendingSetVar(8), .stage = setvar(8)},
      {.word = "setvar9", .prompt = "Enter the value for variable 9", .waits = PendingSetVar(9), .stage = setvar(9)},
      {.word = "pcname", .prompt = "Enter your PC's new name", .waits = PendingPcName, .stage = run(SetPcName)},
      {.word = "pause", .prompt = "Enter the number of seconds to pause", .waits = PendingPause, .stage = run(poose)},
      {.word = "msgbox", .prompt = "What should the msgbox say?", .waits = PendingMsgBox, .stage = run(messbox)},
      {.word = "var1", .action = var(1)},
      {.word = "var2", .action = var(2)},
      {.word = "var3", .action = var(3)},
      {.word = "var4", .action = var(4)},
      {.word = "var5", .action = var(5)},
      {.word = "var6", .action = var(6)},
      {.word = "var7", .action = var(7)},
      {.word = "var8", .action = var(8)},
      {.word = "var9", .action = var(9)},
      // Skins: the word ending in N chooses skin N - 1.
      {.word = "skin1", .action = skin(1)},
      {.word = "skin2", .action = skin(2)},
      {.word = "skin3", .action = skin(3)},
      {.word = "skin4", .action = skin(4)},
      {.word = "skin5", .action = skin(5)},
      {.word = "skin6", .action = skin(6)},
      {.word = "execmode2", .action = [&c] { c.ScriptSourceMode = 2; }},
      {.word = "execmode1", .action = [&c] { c.ScriptSourceMode = 1; }},
      {.word = "quorvet",
       .action =
           [&c, &os, &host] {
             // The shell's answer is dropped: a missing program appends nothing.
             os.ShellOpen(host.OwnerWindow(), c.ProgramFolder() + "\\System\\quorvet.exe", std::string(),
                          c.ProgramFolder(), kWindowNormal);
           }},
      {.word = "bottom", .action = [&host] { host.MoveOutputCaretToEnd(); }},
      {.word = "beep",
       .prompt = "Enter the beep frequency",
       .waits = PendingBeepFrequency,
       .stage = run(TakeBeepFrequency),
       .next = NextArgument{PendingBeepDuration, run(TakeBeepDuration)}},
      {.word = "cache", .action = [&c, &host] { c.CachedOutput = host.OutputText(); }},
      {.word = "uncache", .action = [&c, &host] { host.AppendOutput(c.CachedOutput); }},
      {.word = "print", .action = [&os, &host] { os.PrintText(host.InputText()); }},
      {.word = "config", .action = [&host] { host.ShowConfigWindow(); }},
      {.word = "call", .prompt = "What Windows program do you want to call?", .waits = PendingCall, .stage = run(CallProgram)},
      {.word = "showconsole", .action = [&host] { host.ShowConfigWindow(); }},
      {.word = "delfolder", .prompt = "Enter the folders path.", .waits = PendingDelFolder, .stage = run(DelFolderPath)},
  };
}

}  // namespace corvane
