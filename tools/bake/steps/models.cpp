// Makes each 3D picture's model file and the preview that the library shows of it.
#include <nlohmann/json.hpp>

#include "bake/art/image_files.h"
#include "bake/bake.h"
#include "bake/models/model_file.h"
#include "bake/sources.h"
#include "game/voxel/crypto_script.h"

namespace dotloom::bake {
namespace {

constexpr int kPreviewSide = 400;

void PlanModel(Bake& bake, const std::string& id, const std::string& name, const std::string& source) {
  // The key shapes the model file, and it is a setting of the build rather than a source.
  const std::string inputs = source + CryptoScript::Key();
  const auto model = [name, source] {
    VoxelModel model = ParseModel("models/" + name + ".txt", source);
    CheckModel(model);
    return model;
  };
  bake.outputs.Add("content/images/" + id + ".3d", inputs, [model] {
    const VoxelModel built = model();
    return ModelFile(ModelData(built, FrameModel(built.grid)));
  });
  bake.outputs.Add("content/images/" + id + ".png", inputs, [model] {
    const VoxelModel built = model();
    return ToPng(RenderPreview(built.grid, built.Palette(), FrameModel(built.grid), kPreviewSide));
  });
}

}  // namespace

void PlanModels(Bake& bake) {
  const auto folder = bake.source / "content/models";
  for (const auto& picture : bake.catalogue.pictures) {
    if (!picture.Is3D()) continue;
    PlanModel(bake, picture.id, picture.model, ReadSource(folder / (picture.model + ".txt")));
  }
}

}  // namespace dotloom::bake
