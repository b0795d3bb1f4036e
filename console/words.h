// The console's built-in command words.
#pragma once

namespace corvane {

class Console;

// Adds every built-in word to the console's interpreter, in matching order.
void InstallBuiltInWords(Console& console);

}  // namespace corvane
