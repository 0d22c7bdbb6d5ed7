#include "game/coloring/mystery/mystery_covers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "base/color.h"
#include "engine/render/texture.h"
#include "game/catalogue/records/image_info_helper.h"

namespace dotloom {

namespace {

constexpr int kSide = 512;
constexpr float kBackgroundWhiteness = 0.84f, kSparkleWhiteness = 0.5f;
constexpr float kDiscRadius = 0.3f;
constexpr int kSparkleGrid = 6;
// The question mark, in units of the cover's side around its centre.
constexpr float kHookRadius = 0.105f, kStroke = 0.058f, kHookCentreY = 0.06f;
constexpr float kStemBottomY = -0.085f, kDotY = -0.165f, kDotRadius = 0.04f;
constexpr float kHookStartDegrees = 160, kHookEndDegrees = -90;

Color Ink(ImageDifficulty difficulty) {
  switch (difficulty) {
    case ImageDifficulty::SUPER_EASY: return Color32{0x1F, 0xA4, 0x68, 0xFF};
    case ImageDifficulty::EASY: return Color32{0x2E, 0x8F, 0xE8, 0xFF};
    case ImageDifficulty::MEDIUM: return Color32{0x6C, 0x4C, 0xF1, 0xFF};
    case ImageDifficulty::HARD: return Color32{0xF2, 0x47, 0x7E, 0xFF};
    default: return Color32{0xF0, 0x9A, 0x16, 0xFF};
  }
}

Color Mix(Color a, Color b, float t) {
  return {std::lerp(a.r, b.r, t), std::lerp(a.g, b.g, t), std::lerp(a.b, b.b, t), std::lerp(a.a, b.a, t)};
}

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Signed distance to a segment thickened to `radius`.
float Capsule(float px, float py, float ax, float ay, float bx, float by, float radius) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return Length(px - (ax + t * dx), py - (ay + t * dy)) - radius;
}

// The hook runs clockwise from the upper left over the top to the bottom of its circle.
float Hook(float x, float y) {
  const float py = y - kHookCentreY;
  const float degrees = std::atan2(py, x) * 180 / std::numbers::pi_v<float>;
  if (degrees <= kHookStartDegrees && degrees >= kHookEndDegrees)
    return std::abs(Length(x, py) - kHookRadius) - kStroke / 2;
  auto end = [&](float angle) {
    const float radians = angle * std::numbers::pi_v<float> / 180;
    return Length(x - kHookRadius * std::cos(radians), py - kHookRadius * std::sin(radians)) - kStroke / 2;
  };
  return std::min(end(kHookStartDegrees), end(kHookEndDegrees));
}

float QuestionMark(float x, float y) {
  const float stemTop = kHookCentreY - kHookRadius;
  const float stem = Capsule(x, y, 0, stemTop, 0, kStemBottomY, kStroke / 2);
  const float dot = Length(x, y - kDotY) - kDotRadius;
  return std::min({Hook(x, y), stem, dot});
}

// A four-pointed star of that size around (cx, cy); negative inside.
float Sparkle(float x, float y, float cx, float cy, float size) {
  const float dx = std::abs(x - cx), dy = std::abs(y - cy);
  return std::sqrt(dx) + std::sqrt(dy) - std::sqrt(size);
}

// Antialiased coverage of a signed distance, one pixel wide.
float Cover(float distance) { return std::clamp(0.5f - distance * kSide, 0.0f, 1.0f); }

float SparkleField(float x, float y) {
  float nearest = 1;
  // A pixel can only be near the sparkles of its own row and the rows beside it.
  const int row = static_cast<int>(std::floor((y + 0.5f) * kSparkleGrid));
  for (int gy = std::max(0, row - 1); gy <= std::min(kSparkleGrid - 1, row + 1); ++gy) {
    for (int gx = 0; gx < kSparkleGrid; ++gx) {
      // Every other row shifts by half a cell, and the sizes alternate, so the field does not look like a grid.
      const float cx = (gx + (gy % 2 ? 0.75f : 0.25f)) / kSparkleGrid - 0.5f;
      const float cy = (gy + 0.5f) / kSparkleGrid - 0.5f;
      if (std::abs(x - cx) > 1.0f / kSparkleGrid) continue;
      const float size = (gx + gy) % 3 == 0 ? 0.03f : 0.016f;
      nearest = std::min(nearest, Sparkle(x, y, cx, cy, size));
    }
  }
  return nearest;
}

}  // namespace

std::vector<Color32> DrawMysteryCoverPixels(ImageDifficulty difficulty) {
  const Color ink = Ink(difficulty);
  const Color background = Mix(ink, Color::White(), kBackgroundWhiteness);
  const Color sparkle = Mix(ink, Color::White(), kSparkleWhiteness);
  std::vector<Color32> pixels(static_cast<size_t>(kSide) * kSide);
  for (int py = 0; py < kSide; ++py) {
    for (int px = 0; px < kSide; ++px) {
      const float x = (px + 0.5f) / kSide - 0.5f, y = (py + 0.5f) / kSide - 0.5f;
      const float disc = Length(x, y) - kDiscRadius;
      Color color = background;
      if (disc > 0) color = Mix(color, sparkle, Cover(SparkleField(x, y)));
      color = Mix(color, Color::White(), Cover(disc));
      if (disc < 0) color = Mix(color, ink, Cover(QuestionMark(x, y)));
      pixels[static_cast<size_t>(py) * kSide + px] = color.ToBytes();
    }
  }
  return pixels;
}

std::shared_ptr<Texture> MysteryCoverTexture(ImageDifficulty difficulty, std::span<const Color32> pixels) {
  auto texture = Texture::Create(kSide, kSide);
  texture->SetPixels(pixels);
  texture->SetName("mystery cover " + std::to_string(static_cast<int>(difficulty)));
  return texture;
}

std::shared_ptr<Texture> DrawMysteryCover(ImageDifficulty difficulty) {
  return MysteryCoverTexture(difficulty, DrawMysteryCoverPixels(difficulty));
}

}  // namespace dotloom
