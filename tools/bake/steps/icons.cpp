// Draws the interface's icons into data/icons.
#include "bake/art/image_files.h"
#include "bake/art/svg.h"
#include "bake/bake.h"
#include "bake/sources.h"

namespace dotloom::bake {
namespace {

constexpr int kIconSize = 128;

Raster DrawIcon(std::string_view svg) { return RenderSvg(svg, kIconSize, kIconSize, Edges::Smooth); }

// Clear pixels turn white too, or filtering would give the icon a dark fringe.
Raster Whitened(Raster icon) {
  for (auto& pixel : icon.pixels) pixel = {kWhite.r, kWhite.g, kWhite.b, pixel.a};
  return icon;
}

std::string IconPath(const std::string& name) { return "data/icons/" + name + ".png"; }

}  // namespace

void PlanIcons(Bake& bake) {
  const auto folder = bake.source / "assets/icons";
  for (const auto& entry : ReadManifest(folder / "icons.txt")) {
    for (const auto& name : entry.words) {
      bake.outputs.Add(IconPath(name), name, [&bake, name] { return ToPng(Whitened(DrawIcon(bake.icons.Svg(name)))); });
    }
  }
  for (const std::filesystem::path file : ListSources(folder)) {
    if (file.extension() != ".svg") continue;
    const std::string svg = ReadSource(folder / file);
    bake.outputs.Add(IconPath(file.stem()), svg, [svg] { return ToPng(DrawIcon(svg)); });
  }
}

}  // namespace dotloom::bake
