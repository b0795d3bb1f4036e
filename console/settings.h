// The console's four settings in config.cfg: run the start-up ExtCommand,
// translucency level, translucency applied, keep on top.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

using ConfigLines = std::array<std::string, 4>;

// What a line holds when the file is missing or the line cannot be read.
inline const ConfigLines kDefaultConfigLines = {"0", "255", "0", "0"};

// A setting counts as on when its line, read as a number, is exactly 1.
bool LineIsOn(std::string_view line);
bool LineIsOff(std::string_view line);  // exactly 0

// Reads config.cfg. Never fails: a missing file, a line that is not a number
// (line 2: not a number from 0 to 255) or a missing line gives that line's
// default; lines after the fourth are ignored. Lines that read as numbers are
// kept as written ("1.0" stays "1.0" and counts as on).
ConfigLines ReadConfigLines(const std::string& path);

// A check box's value shown for a line: 0, 1 or 2 (grey); anything else 0.
std::int16_t CheckValueOf(std::string_view line);
// The slider's value shown for line 2 (0 to 255).
int SliderValueOf(std::string_view line);

// The file's text as saved: four plain integers joined by CR LF (the write
// adds the last CR LF).
std::string ConfigFileText(int check1, int slider, int check2, int check4);

}  // namespace corvane
