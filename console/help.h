// The console's small helps: the tips file behind the tip of the day, the
// about box's lines and the "Other Help" message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

// Where the "Other Help" message sends the user. Placeholders until the
// project has real pages; the reserved .invalid domain resolves nowhere.
inline constexpr const char* kForumAddress = "http://forums.corvane.invalid/";
inline constexpr const char* kWebPageAddress = "http://www.corvane.invalid/";

// The about box's lines under the name and version.
inline constexpr const char* kAboutAuthorLine = "By the Corvane team";
inline constexpr const char* kAboutEmailLine = "team@corvane.invalid";
inline constexpr const char* kAboutArtistLine = "Logo and icon: Corvane art team, art@corvane.invalid";

// The text of the "Other Help" message box.
std::string OtherHelpText();

// Shown in place of a tip when tips.txt cannot be found (or read).
std::string TipsNotFoundText();

// Appends every line of a tips file to the list, empty lines included.
// False, with nothing appended, when the file cannot be opened or read.
bool ReadTipLines(const std::string& path, std::vector<std::string>& tips);

// The position (from 1) of a random draw 0 <= r < 1 among count tips; 1 when
// there are none.
std::int32_t TipPosition(float r, std::size_t count);

}  // namespace corvane
