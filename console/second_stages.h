// The second stages of the prompted words, the console's variables and the
// wait of "pause". Each stage takes the argument line from the input line,
// carries it out and reports in the output box; the word table says which
// word's line each one takes.
#pragma once

namespace corvane {

class Console;

// Paths, files, programs and web addresses.
void DelFilePath(Console& console);    // delpath
void copyfil(Console& console);        // copyfile: the source, then asks for the destination
void frump(Console& console);          // copyfile: the destination, and the copy
void PlayWavFile(Console& console);    // playwav
void RunExeFile(Console& console);     // runexe
void CallProgram(Console& console);    // call
void DelFolderPath(Console& console);  // delfolder
void OpenWebsite(Console& console);    // website

// Devices, system, timing and messages.
void CdromDoor(Console& console);          // cdrom
void TaskbarShowHide(Console& console);    // taskbar
void diconsub(Console& console);           // dicons
void EchoRemark(Console& console);         // "//"
void SetPcName(Console& console);          // pcname
void poose(Console& console);              // pause
void messbox(Console& console);            // msgbox
void TakeBeepFrequency(Console& console);  // beep: the frequency, then asks for the duration
void TakeBeepDuration(Console& console);   // beep: the duration, and the beep

// The action of "clearfloppy": empties the root of drive A, silently.
void delflop(Console& console);

// Variables: the second stage of "setvar1" .. "setvar9" stores the line whole
// as variable `index`; the words "var1" .. "var9" run the variable's value as
// if it had been entered.
void setvar(Console& console, int index);
void RunVariable(Console& console, int index);

// An input line that is exactly "var1" .. "var9" (case and blanks count)
// becomes that variable's value, once; any other line stays as it is.
void SubstituteVariable(Console& console);

// Waits until the seconds have passed, processing window events all along;
// 0 or less returns after one pass of events.
void EventPause(Console& console, float seconds);

}  // namespace corvane
