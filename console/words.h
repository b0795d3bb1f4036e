// The table of the console's built-in command words.
#pragma once

#include <vector>

#include "console/interpreter.h"

namespace corvane {

class Console;

// The 97 built-in words, one row each, in the order the interpreter matches
// them; each row's actions and stages act on the console.
std::vector<CommandWord> BuiltInWords(Console& console);

}  // namespace corvane
