// Decides which pictures sparkle, and switches the sparkle on the materials of their previews.
#pragma once

#include <memory>

namespace dotloom {

class Material;
class Texture;

class GlitterFacade {
 public:
  static void SetupGlitterOnActionSheetPreview(const std::shared_ptr<Material>& material, bool enabled,
                                               const std::shared_ptr<Texture>& mask) {
    // PENDING: bind the material to a preview glitter layer and set its glitter keywords and mask.
  }
  static void ClearGlitterForActionSheetPreview(const std::shared_ptr<Material>& material) {
    // PENDING: unbind the material from the preview glitter layers and clear its glitter keywords and mask.
  }
};

}  // namespace dotloom
