// Fitting a text whose font is drawn at one size only and scaled from it: the words are measured once, at that size,
// and each candidate size is then tested arithmetically, so that a fit costs one layout.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "base/math.h"

namespace dotloom::FixedSizeFit {

struct MeasuredWords {
  std::vector<float> words;  // At the font's own size.
  float space = 0;
};

// `widths` holds the laid-out width of each character; characters beyond it add nothing.
MeasuredWords Measure(std::u32string_view text, std::span<const float> widths);

struct FontMetrics {
  float nativeSize = 1;
  float lineHeight = 0;  // At the native size.
};

// Whether the words wrap into the box at the size. Every word, the first on a line included, takes a space before it.
bool Fits(const MeasuredWords& words, const FontMetrics& font, Vec2 box, int size);

// The largest size from minSize to maxSize at which the words fit, found by bisection; minSize when none fits.
int LargestFittingSize(const MeasuredWords& words, const FontMetrics& font, Vec2 box, int minSize, int maxSize);

}  // namespace dotloom::FixedSizeFit
