// The glitter presets, by where each is shown.
#pragma once

#include "base/enum_names.h"

namespace dotloom {

enum class GlitterLayerType {
  Preview = 0,
  Palette = 1,
  PremPaletteUnlockPopup = 2,  // Kept for its number; nothing shows it.
  UnlockImagePopup = 3,
  WinScreenResultPreviewSuperEasy = 4,
  WinScreenResultPreviewEasy = 5,
  WinScreenResultPreviewMedium = 6,
  WinScreenResultPreviewFullscreen = 7,
};
DOTLOOM_ENUM_NAMES(GlitterLayerType, Preview, Palette, PremPaletteUnlockPopup, UnlockImagePopup,
                   WinScreenResultPreviewSuperEasy, WinScreenResultPreviewEasy, WinScreenResultPreviewMedium,
                   WinScreenResultPreviewFullscreen)

}  // namespace dotloom
