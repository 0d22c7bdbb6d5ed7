/*
 * Finds colours in lists and thins out repeats in place, with the IsSame overload for the element
 * type deciding what counts as equal.
 */
#include "game/core/extensions/color_extensions.h"

#include <algorithm>

namespace dotloom::ColorsExtensions {
namespace {

bool IsSame(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

bool IsSame(Color a, Color b) {
  constexpr float kSquaredTolerance = 9.99999944e-11f;
  // The limit is on the squared distance, so colours less than about 0.00001 apart over all four
  // channels are one.
  const Color d = a - b;
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < kSquaredTolerance;
}

template <class T>
std::vector<T>& KeepFirstOfEach(std::vector<T>& colors) {
  // Everything before keptEnd is kept. It never passes the element being read, so no unread one is
  // overwritten: A B A C becomes A B C.
  auto keptEnd = colors.begin();
  for (const T color : colors) {
    if (std::none_of(colors.begin(), keptEnd, [&](T kept) { return IsSame(kept, color); })) *keptEnd++ = color;
  }
  colors.erase(keptEnd, colors.end());
  return colors;
}

}  // namespace

int IndexOfNonAlloc(std::span<const Color32> colors, Color32 color) {
  const auto found = std::ranges::find_if(colors, [&](Color32 candidate) { return IsSame(candidate, color); });
  return found == colors.end() ? -1 : static_cast<int>(found - colors.begin());
}

std::vector<Color32>& DistinctNonAlloc(std::vector<Color32>& colors) { return KeepFirstOfEach(colors); }
std::vector<Color>& DistinctNonAlloc(std::vector<Color>& colors) { return KeepFirstOfEach(colors); }

}  // namespace dotloom::ColorsExtensions
