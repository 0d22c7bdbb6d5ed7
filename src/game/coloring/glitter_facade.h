// Decides which pictures sparkle, and switches the sparkle on the materials of their previews.
#pragma once

#include <memory>

namespace dotloom {

struct GlitterConfig;
class ImageInfo;
class Material;
class Texture;

class GlitterFacade {
 public:
  static void Init() {
    // PENDING: read the glitter configuration from the remote configuration.
  }
  static void SetLocalConfig(const GlitterConfig&) {
    // PENDING: use it unless a configuration from the server is in force.
  }
  // 0 none, 1 and 2 a glitter picture's partial and full glitter, 3 premium pictures within the dates, 4 the mask.
  static int GetGlitterType(const std::shared_ptr<ImageInfo>& picture, bool ignoreSaved) {
    // PENDING: the picture's glitter type from its saved work and the glitter configuration.
    return 0;
  }
  static void SetupGlitterOnActionSheetPreview(const std::shared_ptr<Material>& material, bool enabled,
                                               const std::shared_ptr<Texture>& mask) {
    // PENDING: bind the material to a preview glitter layer and set its glitter keywords and mask.
  }
  // 0 none, 1 and 2 partial and full glitter, 3 glitter of premium pictures, 4 glitter painted with a mask.
  static int GetGlitterType(const ImageInfo& picture, bool ignoreSavedWork) {
    // PENDING: from the saved work's glitter flag unless ignored, else from the configuration and the date.
    return 0;
  }
  static void ClearGlitterForActionSheetPreview(const std::shared_ptr<Material>& material) {
    // PENDING: unbind the material from the preview glitter layers and clear its glitter keywords and mask.
  }
};

}  // namespace dotloom
