// Copies assets/ into the embedded files.
#include "bake/bake.h"
#include "bake/sources.h"

namespace dotloom::bake {

void PlanAssets(Bake& bake) {
  const auto folder = bake.source / "assets";
  for (const auto& file : ListSources(folder)) {
    if (file.starts_with("icons/")) continue;  // Sources of PlanIcons.
    bake.outputs.AddBytes("data/" + file, ToBytes(ReadSource(folder / file)));
  }
}

}  // namespace dotloom::bake
