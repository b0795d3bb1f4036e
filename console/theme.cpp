// theme.txt, the skins' colours and the choice of a skin by word.
#include "console/theme.h"

#include "console/console.h"
#include "platform/numbers.h"
#include "platform/textfile.h"

namespace corvane {

std::string ThemeNumberText(std::int16_t number) {
  // The sign is handled here and the magnitude is negated as an int, so -32768 does not overflow;
  // -7 gives "-7 " and 3 gives " 3 ".
  const std::string digits = std::to_string(number < 0 ? -static_cast<int>(number) : number);
  return (number < 0 ? "-" : " ") + digits + " ";
}

std::optional<std::int16_t> ReadThemeNumber(const std::string& path, const std::string& separator) {
  try {
    std::string text;
    TextFileReader file(path);
    while (!file.AtEnd()) {
      text += file.ReadLine();
      // The separator follows every line, the last one included, so lines " 3 " with separator ","
      // give the text " 3 ," for ToInt16 to read.
      text += separator;
    }
    return ToInt16(text);
  } catch (...) {
    return std::nullopt;
  }
}

bool WriteThemeNumber(const std::string& path, std::int16_t number) {
  try {
    TextFileWriter file(path);
    file.WriteLine(ThemeNumberText(number));
    file.Close();
    return true;
  } catch (...) {
    return false;
  }
}

SkinColours SkinColoursFor(std::int16_t skin) {
  static constexpr SkinColours kColours[kSkinCount] = {
      {0x883F29, 0xF8EEEE, 0},      {0x836323, 0xEEEFEE, 0},      {0x8E503D, 0xFFFFFF, 0},
      {0x8E503D, 0xF8F4F3, 0},      {0x444444, 0xFEFEFE, 0xA5AFB4}, {0x883F29, 0xF8EEEE, 0},
  };
  // Guards the six-entry table, so a negative number or a number of 6 or more gives all-zero
  // colours.
  if (skin < 0 || skin >= kSkinCount) return SkinColours{};
  return kColours[skin];
}

void ChooseSkin(Console& c, std::int16_t skin) {
  // The host draws the skin first, then the number is stored, and only after that does SaveTheme
  // run.
  c.Host().Set_Skin(skin);
  c.SkinNumber = skin;
  c.SaveTheme();
}

}  // namespace corvane
