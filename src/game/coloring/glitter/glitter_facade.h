// Decides which pictures sparkle, and switches the sparkle on the materials of their previews.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "base/event.h"
#include "game/coloring/glitter/glitter_data.h"
#include "game/coloring/glitter_layer_type.h"

namespace dotloom {

class ImageInfo;
class ISavedWorkData;
class Material;
class Texture;

// What an action sheet takes over from the preview it enlarges.
struct GlitterPreviewData {
  bool IsGlitterEnabled = false;
  std::shared_ptr<Texture> GlitterMask;
};

class GlitterFacade {
 public:
  static constexpr std::string_view Key = "glitter";
  static constexpr std::string_view GlitterOnKeyword = "GLITTER_ON";
  static constexpr std::string_view GlitterMaskKeyword = "GLITTER_MASK";
  static constexpr std::string_view GlitterMaskId = "_GlitterMask";
  // The picture types, by their meaning.
  static constexpr int kNone = 0, kFlagged = 1, kFlaggedFull = 2, kPremium = 3, kMask = 4;

  // Reads the remote record, applies it and writes the local one. Once, right after the local record was loaded.
  static void Init();
  static void SetLocalConfig(const GlitterConfig& config);
  static const GlitterConfig& Config();
  static bool IsTestActive();
  static int GlitterType();

  // 0 none, 1 and 2 flagged pictures, 3 premium pictures by their date, 4 glitter painted with a mask.
  static int GetGlitterType(const ImageInfo& picture, bool ignoreSavedWork);
  static int GetGlitterType(const std::shared_ptr<ImageInfo>& picture, bool ignoreSavedWork) {
    return picture ? GetGlitterType(*picture, ignoreSavedWork) : kNone;
  }
  // The cloud's copy wins when its time stamp is newer.
  static void MergeLocalAndCloudParameters(GlitterData& local, const GlitterData& cloud);

  static void SetupGlitterOnPreview(const ImageInfo& picture, const std::shared_ptr<Material>& material,
                                    const std::shared_ptr<Material>& second = nullptr,
                                    const std::function<void(std::shared_ptr<Texture>)>& onMask = {},
                                    std::optional<GlitterLayerType> layer = std::nullopt);
  static void SetupGlitterOnActionSheetPreview(const std::shared_ptr<Material>& material, bool enabled,
                                               const std::shared_ptr<Texture>& mask);
  static void ClearGlitterForActionSheetPreview(const std::shared_ptr<Material>& material);
  static void FetchGlitterDataForActionSheetPreview(const std::shared_ptr<Material>& material,
                                                    GlitterPreviewData& data);
  static void DisableGlitter(const std::shared_ptr<Material>& material,
                             const std::shared_ptr<Material>& second = nullptr);

  // The last saved work of a picture; by default the saved-works store's. Tests put their own.
  using SavedWorkSource = std::function<std::shared_ptr<ISavedWorkData>(const ImageInfo&)>;
  static void SetSavedWorkSource(SavedWorkSource source);
  static std::shared_ptr<ISavedWorkData> LastSavedWork(const ImageInfo& picture);
  // For tests: back to the empty configuration.
  static void Reset();

 private:
  static void ReadCorvaLuneConfig();
  static void SetServerConfig(const GlitterConfig& server);
  static void SaveParamsToLocalGlitterData();
};

}  // namespace dotloom
