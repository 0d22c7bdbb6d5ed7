// Embeds a few small pictures for the test scene.
#include "bake/art/image_files.h"
#include "bake/art/svg.h"
#include "bake/bake.h"

namespace dotloom::bake {

void PlanSamples(Bake& bake) {
  constexpr int kCells = 48;
  for (const std::string name : {"fox", "parrot", "castle", "rocket", "sunflower", "cat"}) {
    bake.outputs.Add("data/samples/" + name + ".png", name, [&bake, name] {
      Raster picture(kCells, kCells, kWhite);
      picture.Draw(RenderSvg(bake.subjects.Svg(name), kCells, kCells, Edges::Crisp), 0, 0);
      return ToPng(picture);
    });
  }
}

}  // namespace dotloom::bake
