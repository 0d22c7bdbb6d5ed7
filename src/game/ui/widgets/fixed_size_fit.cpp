/*
 * Finds the largest font size at which text wraps into a box, for a font measured at one native
 * size. Measure adds up word widths once, and LargestFittingSize then bisects the sizes, with Fits
 * scaling those widths for each try.
 */
#include "game/ui/widgets/fixed_size_fit.h"

#include <cmath>

namespace dotloom::FixedSizeFit {
namespace {

constexpr char32_t kSeparator = U' ';

float WidthAt(std::span<const float> widths, size_t index) { return index < widths.size() ? widths[index] : 0; }

}  // namespace

MeasuredWords Measure(std::u32string_view text, std::span<const float> widths) {
  MeasuredWords measured;
  size_t index = 0;
  for (size_t wordStart = 0;; ++index) {  // One separator is stepped over between words.
    const size_t wordEnd = std::min(text.find(kSeparator, wordStart), text.size());
    float width = 0;
    for (; index < wordEnd; ++index) width += WidthAt(widths, index);
    // Empty text yields one word of width 0, and so does each gap between adjacent separators.
    measured.words.push_back(width);
    if (wordEnd == text.size()) break;
    wordStart = wordEnd + 1;
  }
  if (measured.words.size() >= 2 && !text.empty()) {
    measured.space = WidthAt(widths, text.find(kSeparator));
  }
  return measured;
}

bool Fits(const MeasuredWords& words, const FontMetrics& font, Vec2 box, int size) {
  const float scale = static_cast<float>(size) / font.nativeSize;
  const float space = words.space * scale;
  const float lineHeight = std::ceil(font.lineHeight * scale);
  if (box.y <= lineHeight) return false;
  int lines = 1;
  float line = 0;
  for (size_t i = 0; i < words.words.size();) {
    const float word = words.words[i] * scale;
    if (line + space + word < box.x) {
      line += space + word;
      ++i;
    } else if (box.y > lineHeight * static_cast<float>(lines + 1)) {
      ++lines;
      line = 0;
    } else {
      return false;
    }
  }
  return true;
}

int LargestFittingSize(const MeasuredWords& words, const FontMetrics& font, Vec2 box, int minSize, int maxSize) {
  // Tested first because the midpoint rounds down and would not reach maxSize.
  if (Fits(words, font, box, maxSize)) return maxSize;
  while (true) {
    const int target = (maxSize + minSize) / 2;
    if (Fits(words, font, box, target)) {
      minSize = target;
      if (maxSize == target || (maxSize + target) / 2 == target) break;
    } else {
      if (minSize == target) break;
      maxSize = target;
    }
  }
  // If no tried size fits, this is the original minSize, itself possibly too large.
  return minSize;
}

}  // namespace dotloom::FixedSizeFit
