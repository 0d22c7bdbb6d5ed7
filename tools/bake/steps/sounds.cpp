// Writes the sound effects into the embedded files, as sounds/<name>.wav.
#include "bake/bake.h"
#include "bake/sounds/synth.h"

namespace dotloom::bake {

void PlanSounds(Bake& bake) {
  for (const SoundRecipe& recipe : GameSounds()) {
    bake.outputs.Add("data/sounds/" + recipe.name + ".wav", recipe.name,
                     [&recipe] { return ToWav(Synthesize(recipe)); });
  }
}

}  // namespace dotloom::bake
