// The second stages of the prompted words and the console's variables.
#pragma once

namespace corvane {

class Console;

// Hands each waiting prompted word its second stage, and gives the words
// "var1" to "var9" and "clearfloppy" their action.
void InstallSecondStages(Console& console);

// An input line that is exactly "var1" .. "var9" (case and blanks count)
// becomes that variable's value, once; any other line stays as it is.
void SubstituteVariable(Console& console);

// Waits until the seconds have passed, processing window events all along;
// 0 or less returns after one pass of events.
void EventPause(Console& console, float seconds);

}  // namespace corvane
