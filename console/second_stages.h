// The second stages of the prompted words and the console's variables.
#pragma once

namespace corvane {

class Console;

// Hands each waiting prompted word its second stage, and gives the words
// "var1" to "var9" their action.
void InstallSecondStages(Console& console);

}  // namespace corvane
