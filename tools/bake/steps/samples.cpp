// Embeds a few small pictures for the test scene.
#include "bake/art/image_files.h"
#include "bake/bake.h"
#include "bake/pictures/painter.h"

namespace dotloom::bake {

void PlanSamples(Bake& bake) {
  constexpr int kCells = 48;
  for (const std::string name : {"fox", "parrot", "castle", "rocket", "sunflower", "cat"}) {
    bake.outputs.Add("data/samples/" + name + ".png", name, [&bake, name] {
      const Recipe recipe{.width = kCells, .height = kCells, .layers = {{.subject = name}}};
      return ToPng(Painter(recipe, "", bake.subjects).Picture());
    });
  }
}

}  // namespace dotloom::bake
