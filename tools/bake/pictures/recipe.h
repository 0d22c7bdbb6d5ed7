// What a picture is made of. docs/content.md explains the words that a manifest uses for it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dotloom::bake {

enum class Motion { None, Hop, Sway, Swim, Float };

// In percent of the picture.
struct Placement {
  int centre = 0;  // From the left.
  int foot = 0;    // From the top.
  int size = 0;    // Of the width.
};

struct Layer {
  std::string subject;
  std::optional<Placement> placement;  // Without one, the subject is centred and as large as fits.
  bool mirrored = false;
  Motion motion = Motion::None;
};

struct Recipe {
  int width = 0;
  int height = 0;
  std::string backdrop;       // Empty for plain white.
  std::vector<Layer> layers;  // Back to front.
  std::string text;           // The words it was read from.

  bool IsAnimated() const;
};

// Reads "SIZE [on=BACKDROP] LAYER...". Throws when a word makes no sense.
Recipe ParseRecipe(std::span<const std::string> words);

}  // namespace dotloom::bake
