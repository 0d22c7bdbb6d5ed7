// Copies assets/ into the embedded files.
#include "bake/bake.h"
#include "bake/sources.h"

namespace dotloom::bake {

void PlanAssets(Bake& bake) {
  const auto folder = bake.source / "assets";
  for (const auto& file : ListSources(folder)) {
    if (file.starts_with("icons/")) continue;  // Sources of PlanIcons.
    if (file.starts_with("texts/")) continue;  // Sources of PlanTexts.
    bake.outputs.AddBytes("data/" + file, ToBytes(ReadSource(folder / file)));
  }
}

}  // namespace dotloom::bake
