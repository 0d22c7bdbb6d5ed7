// The glitter presets, by where each is shown.
#pragma once

namespace dotloom {

enum class GlitterLayerType {
  Preview = 0,
  Palette = 1,
  PremPaletteUnlockPopup = 2,
  UnlockImagePopup = 3,
  WinScreenResultPreviewSuperEasy = 4,
  WinScreenResultPreviewEasy = 5,
  WinScreenResultPreviewMedium = 6,
  WinScreenResultPreviewFullscreen = 7,
};

}  // namespace dotloom
