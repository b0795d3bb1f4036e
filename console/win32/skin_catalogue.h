// The console's six skins: their pictures, loaded once with the window, and
// the values each skin gives the skin engine.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/win32/handles.h"
#include "platform/win32/picture_object.h"
#include "skin/neoclass.h"
#include "skin/picture.h"

namespace corvane::win {

// The numbers of one skin; the same in every skin is set in ConfigureSkin.
struct SkinValues {
  std::int32_t buttonOffsetX;
  std::int32_t buttonOffsetY;
  std::int32_t leftEnd;
  std::int32_t activeRight;
  std::optional<COLORREF> cmdFntClr;  // left at the engine's own when none
};
const SkinValues& SkinValuesFor(int skin);  // 0 to 5

// The console's picture arrays: element n of each array belongs to skin n.
class SkinPictures {
 public:
  // From the program's resources; a picture that cannot be loaded stays empty.
  explicit SkinPictures(HMODULE module);
  SkinPictures(const SkinPictures&) = delete;
  SkinPictures& operator=(const SkinPictures&) = delete;

  std::array<PictureObject, 6> picBar, picFrame, picMin, picMax, picRst, picCls;
  PictureObject picButtons0;  // the command-button picture
  skin::ImageList imlList;    // six 16 x 16 icons, owned below

 private:
  std::vector<Icon> icons_;
};

// The engine's picture for a loaded picture object; none for an empty one.
std::optional<skin::Picture> EnginePicture(const PictureObject& picture);

// Gives a new engine the pictures and values of skin iStyle, in the engine's
// property order; a number outside 0 to 5 sets nothing.
void ConfigureSkin(skin::cNeoClass& engine, const SkinPictures& pictures, std::int16_t iStyle);

}  // namespace corvane::win
