// The console's skin choice: theme.txt, which holds the skin number, the
// words "skin1" to "skin6" that change it, and the colours each skin gives
// to controls tagged for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

class Console;

// The skins are numbered 0 to 5; any other number leaves the console window
// with its own frame.
inline constexpr int kSkinCount = 6;

// The number as a line of theme.txt, without its line end: a blank (or the
// minus sign), the digits, a blank. Skin 3 is " 3 ".
std::string ThemeNumberText(std::int16_t number);

// The skin number that theme.txt holds: its lines joined with `separator`
// between them, read as a 16-bit number (blanks around it allowed). None
// when the file cannot be read or holds no such number.
std::optional<std::int16_t> ReadThemeNumber(const std::string& path, const std::string& separator);

// Writes the number as theme.txt's one line; false when the file cannot be
// written.
bool WriteThemeNumber(const std::string& path, std::int16_t number);

// The colours of a skin for controls tagged "xb" or "xa": text, and the back
// colour for each tag (red in the lowest byte). Numbers outside 0 to 5 give 0.
struct SkinColours {
  std::uint32_t text = 0;
  std::uint32_t backXb = 0;
  std::uint32_t backXa = 0;
  bool operator==(const SkinColours&) const = default;
};
SkinColours SkinColoursFor(std::int16_t skin);

// What the words "skin1" to "skin6" do: the console window is drawn with the
// skin, which becomes the console's skin and is saved in theme.txt.
void ChooseSkin(Console& console, std::int16_t skin);

}  // namespace corvane
