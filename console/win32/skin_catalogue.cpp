#include "console/win32/skin_catalogue.h"

#include <commctrl.h>

#include "console/theme.h"
#include "resources/resource_ids.h"

namespace corvane::win {

const SkinValues& SkinValuesFor(int skin) {
  static const SkinValues kValues[kSkinCount] = {
      {-9, 0, 224, 225, COLORREF{0}}, {-8, 6, 250, 251, std::nullopt}, {-8, 6, 250, 251, std::nullopt},
      {-5, 1, 224, 225, std::nullopt}, {-5, 9, 250, 251, std::nullopt}, {-15, 5, 224, 225, COLORREF{0x444444}},
  };
  return kValues[skin];
}

SkinPictures::SkinPictures(HMODULE module) {
  const auto load = [module](int skin, int kind) {
    return PictureObject::FromResource(module, IDR_SKIN_PICTURES + 10 * skin + kind);
  };
  for (int n = 0; n < kSkinCount; ++n) {
    picBar[n] = load(n, SKIN_BAR);
    picFrame[n] = load(n, SKIN_FRAME);
    picMin[n] = load(n, SKIN_MIN);
    picMax[n] = load(n, SKIN_MAX);
    picRst[n] = load(n, SKIN_RST);
    picCls[n] = load(n, SKIN_CLS);
  }
  picButtons0 = PictureObject::FromResource(module, IDR_SKIN_BUTTONS);

  // The image list's strip: six 16 x 16 images, magenta where transparent.
  HIMAGELIST strip = ImageList_LoadImageA(module, MAKEINTRESOURCEA(IDB_SKIN_IMAGES), 16, 0,
                                          RGB(0xFF, 0x00, 0xFF), IMAGE_BITMAP, LR_CREATEDIBSECTION);
  if (strip != nullptr) {
    const int count = ImageList_GetImageCount(strip);
    for (int i = 0; i < count; ++i) {
      if (HICON icon = ImageList_GetIcon(strip, i, ILD_NORMAL)) {
        icons_.emplace_back(icon);
        imlList.icons.push_back(icon);
      }
    }
    ImageList_Destroy(strip);
  }
}

std::optional<skin::Picture> EnginePicture(const PictureObject& picture) {
  if (!picture) return std::nullopt;
  return skin::Picture{picture.Handle(), picture.Width(), picture.Height()};
}

void ConfigureSkin(skin::cNeoClass& engine, const SkinPictures& pictures, std::int16_t iStyle) {
  if (iStyle < 0 || iStyle >= kSkinCount) return;
  const int n = iStyle;
  const SkinValues& values = SkinValuesFor(n);
  engine.p_ICaption(EnginePicture(pictures.picBar[n]));
  engine.p_IBorders(EnginePicture(pictures.picFrame[n]));
  engine.p_ICBoxMin(EnginePicture(pictures.picMin[n]));
  engine.p_ICBoxMax(EnginePicture(pictures.picMax[n]));
  engine.p_ICBoxRst(EnginePicture(pictures.picRst[n]));
  engine.p_ICBoxCls(EnginePicture(pictures.picCls[n]));
  engine.p_ICommand(EnginePicture(pictures.picButtons0));
  engine.p_SkinCommand(false);
  if (values.cmdFntClr) engine.p_CmdFntClr(*values.cmdFntClr);
  engine.p_SkinForm(true);
  engine.p_BorderHasInactive(false);
  engine.p_ControlHasInactive(true);
  engine.p_ControlButtonPosition(true);
  engine.p_ButtonOffsetX(values.buttonOffsetX);
  engine.p_ButtonOffsetY(values.buttonOffsetY);
  engine.p_LeftEnd(values.leftEnd);
  engine.p_ActiveRight(values.activeRight);
  engine.p_Offset(0);
  engine.p_BottomBorderHeight(2);
  engine.p_TopBorderHeight(2);
  engine.p_ImlRef(pictures.imlList);
}

}  // namespace corvane::win
