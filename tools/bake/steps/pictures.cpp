// Paints the catalogue's pictures, and their animations, at their paths in the server tree.
#include "bake/art/image_files.h"
#include "bake/bake.h"
#include "bake/pictures/painter.h"
#include "bake/pictures/rules.h"
#include "bake/sources.h"

namespace dotloom::bake {
namespace {

// Ten frames a second: an animation of 20 frames lasts two seconds.
constexpr float kSecondsPerFrame = 0.1f;

void PlanPicture(Bake& bake, const std::string& id, const Recipe& recipe, const std::string& backdrop) {
  // Both texts count as inputs, so an edit to a backdrop alters the inputs of each picture painted
  // on it, though the recipe stays the same.
  const std::string inputs = recipe.text + backdrop;
  // The recipe and backdrop are captured by copy because the caller's backdrops are gone once
  // PlanPictures returns. The bake is held by reference and has to outlive the work.
  bake.outputs.Add("content/images/" + id + ".png", inputs, [&bake, recipe, backdrop] {
    const Raster picture = Painter(recipe, backdrop, bake.subjects).Picture();
    CheckPicture(picture);
    return ToPng(picture);
  });
  if (!recipe.IsAnimated()) return;
  bake.outputs.Add("content/images/anim/" + id + ".gif", inputs, [&bake, recipe, backdrop] {
    return ToGif(Painter(recipe, backdrop, bake.subjects).Frames(), kSecondsPerFrame);
  });
}

}  // namespace

void PlanPictures(Bake& bake) {
  const auto folder = bake.source / "content";
  // Fills the catalogue that the lists, models, recovery and themed event steps read.
  bake.catalogue = ReadCatalogue(folder, bake.today);

  // The empty name stands for no backdrop, so a recipe without one finds an entry here instead of
  // failing below.
  std::map<std::string, std::string> backdrops = {{"", ""}};
  for (const std::filesystem::path file : ListSources(folder / "backdrops")) {
    backdrops[file.stem()] = ReadSource(folder / "backdrops" / file);
  }
  for (const auto& picture : bake.catalogue.pictures) {
    if (picture.Is3D()) continue;  // PlanModels makes its files.
    const auto backdrop = backdrops.find(picture.recipe.backdrop);
    if (backdrop == backdrops.end()) {
      throw std::runtime_error(picture.id + ": no backdrop is named " + picture.recipe.backdrop);
    }
    PlanPicture(bake, picture.id, picture.recipe, backdrop->second);
  }
}

}  // namespace dotloom::bake
