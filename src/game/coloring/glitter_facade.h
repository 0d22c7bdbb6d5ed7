// Decides which pictures sparkle, and switches the sparkle on the materials of their previews.
#pragma once

#include <memory>

namespace dotloom {

class ImageInfo;
class Material;
class Texture;

class GlitterFacade {
 public:
  // 0 none, 1 and 2 a glitter picture's partial and full glitter, 3 premium pictures within the dates, 4 the mask.
  static int GetGlitterType(const std::shared_ptr<ImageInfo>& picture, bool ignoreSaved) {
    // PENDING: the picture's glitter type from its saved work and the glitter configuration.
    return 0;
  }
  static void SetupGlitterOnActionSheetPreview(const std::shared_ptr<Material>& material, bool enabled,
                                               const std::shared_ptr<Texture>& mask) {
    // PENDING: bind the material to a preview glitter layer and set its glitter keywords and mask.
  }
  static void ClearGlitterForActionSheetPreview(const std::shared_ptr<Material>& material) {
    // PENDING: unbind the material from the preview glitter layers and clear its glitter keywords and mask.
  }
};

}  // namespace dotloom
