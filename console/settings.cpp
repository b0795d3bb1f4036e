/*
 * Reads the configuration file over its defaults and turns its lines into check and slider values,
 * falling back to a fixed value for any line that does not fit, then writes four values back as CR
 * LF separated text.
 */
#include "console/settings.h"

#include <vector>

#include "platform/numbers.h"
#include "platform/textfile.h"

namespace corvane {

namespace {

bool NumberEquals(std::string_view line, double value) {
  if (!IsNumeric(line)) return false;
  return ToDouble(line) == value;
}

bool IsReadable(size_t index, const std::string& line) {
  if (!IsNumeric(line)) return false;
  if (index != 1) return true;
  try {
    ToByte(line);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool LineIsOn(std::string_view line) { return NumberEquals(line, 1.0); }
bool LineIsOff(std::string_view line) { return NumberEquals(line, 0.0); }

ConfigLines ReadConfigLines(const std::string& path) {
  ConfigLines lines = kDefaultConfigLines;
  std::vector<std::string> read;
  try {
    read = ReadAllLines(path);
  } catch (...) {
    return lines;
  }
  // Extra file lines are ignored; lines the file lacks, or that fail the check, keep their
  // defaults.
  for (size_t i = 0; i < lines.size() && i < read.size(); ++i) {
    if (IsReadable(i, read[i])) lines[i] = read[i];
  }
  return lines;
}

std::int16_t CheckValueOf(std::string_view line) {
  try {
    const std::int16_t value = ToInt16(line);
    // 3 or -1 becomes 0, as does any line ToInt16 rejects.
    return value >= 0 && value <= 2 ? value : 0;
  } catch (...) {
    return 0;
  }
}

int SliderValueOf(std::string_view line) {
  try {
    return ToByte(line);
  } catch (...) {
    return 255;
  }
}

std::string ConfigFileText(int check1, int slider, int check2, int check4) {
  return std::to_string(check1) + "\r\n" + std::to_string(slider) + "\r\n" +
         std::to_string(check2) + "\r\n" + std::to_string(check4);
}

}  // namespace corvane
