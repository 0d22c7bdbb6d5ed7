/*
 * Turns the words of a manifest entry into a Recipe: a size, perhaps a backdrop, and the subjects
 * laid over it. ParseRecipe sorts the words, ParseLayer takes a subject apart at its marks, and
 * ParsePlacement reads the numbers after "@". Faulty input throws with a message for the
 * manifest's reader to place.
 */
#include "bake/pictures/recipe.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "bake/sources.h"

namespace dotloom::bake {
namespace {

constexpr int kMinSide = 12;
constexpr int kMaxSide = 256;
constexpr int kMaxPercent = 150;  // A subject may reach over the edge.
constexpr std::string_view kBackdropKey = "on=";

const std::map<std::string_view, Motion> kMotions = {
    {"hop", Motion::Hop}, {"sway", Motion::Sway}, {"swim", Motion::Swim}, {"float", Motion::Float}};

// There is at least one part, even for empty text, so parts[0] is valid; "a,,b" gives three, the
// middle one empty. The parts are views into `text` and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1)) {
    parts.push_back(text.substr(0, end));
  }
  parts.push_back(text);
  return parts;
}

Placement ParsePlacement(std::string_view text) {
  const auto numbers = Split(text, ',');
  if (numbers.size() != 3) throw std::runtime_error(fmt::format("\"{}\" is not CENTRE,FOOT,SIZE", text));
  // Percentages of the picture: on 64 by 64 cells, "50,100,50" makes a subject of size 32 centred
  // on column 32 with its foot at the bottom.
  return {ParseNumber(numbers[0], 0, kMaxPercent), ParseNumber(numbers[1], 0, kMaxPercent),
          ParseNumber(numbers[2], 1, kMaxPercent)};
}

// SUBJECT[@CENTRE,FOOT,SIZE][+flip][+MOTION]
Layer ParseLayer(std::string_view word) {
  const auto parts = Split(word, '+');
  const size_t at = parts[0].find('@');
  // Without "@", `at` is npos and substr takes the whole part. "cat@50,90,40+flip+hop" gives the
  // subject "cat", a placement, mirroring and Motion::Hop. Of two motions the last one counts.
  Layer layer{.subject = std::string(parts[0].substr(0, at))};
  if (at != word.npos) layer.placement = ParsePlacement(parts[0].substr(at + 1));
  for (const auto option : std::span(parts).subspan(1)) {
    if (option == "flip") {
      layer.mirrored = true;
    } else if (kMotions.contains(option)) {
      layer.motion = kMotions.at(option);
    } else {
      throw std::runtime_error(fmt::format("\"+{}\" is neither flip nor a motion", option));
    }
  }
  return layer;
}

}  // namespace

bool Recipe::IsAnimated() const {
  return std::ranges::any_of(layers, [](const Layer& layer) { return layer.motion != Motion::None; });
}

Recipe ParseRecipe(std::span<const std::string> words) {
  if (words.size() < 2) throw std::runtime_error("a picture needs a size and something to show");
  const std::string_view size = words[0];
  const size_t cross = size.find('x');
  // One number stands for both sides: "32" is 32 by 32, "48x32" is 48 wide and 32 high.
  Recipe recipe{.width = ParseNumber(size.substr(0, cross), kMinSide, kMaxSide),
                .height = ParseNumber(cross == size.npos ? size : size.substr(cross + 1), kMinSide, kMaxSide),
                .text = fmt::format("{}", fmt::join(words, " "))};
  for (const auto& word : words.subspan(1)) {
    if (word.starts_with(kBackdropKey)) {
      recipe.backdrop = word.substr(kBackdropKey.size());
    } else {
      // Layers keep the order of the words, and Painter draws them in that order, so later
      // subjects cover earlier ones.
      recipe.layers.push_back(ParseLayer(word));
    }
  }
  return recipe;
}

}  // namespace dotloom::bake
