// A background image filled with a blurred, reduced copy of the screen, and the controller that makes that copy.
#pragma once

#include <memory>
#include <vector>

#include "base/color.h"
#include "base/event.h"
#include "engine/scene/component.h"

namespace dotloom {

class Image;
struct Sprite;
class Texture;

// A grid of colours indexed [x, y]: x across the width, y up the height (row 0 is the texture's first row).
struct PixelGrid {
  int width = 0;
  int height = 0;
  std::vector<Color> pixels;  // Row by row, index y x width + x.

  Color& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Color& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class BackgroundBlurController {
 public:
  static constexpr float kReduction = 0.14f;  // The blurred copy's side over the screen's.
  static constexpr int kIterations = 2;
  static constexpr float kPixelsPerUnit = 100;

  // The component whose routines capture the screen. Without one a request completes at once, capturing nothing.
  static void Init(Handle<Component> quollHelper);
  static void MakeBluredTexture(Action<> completed, int radius);
  // None until something was captured; the width is negated for a flipped sprite.
  static std::shared_ptr<Sprite> GetBluredSprite(bool isHorizontalFlipped);

  // Nearest pixel: target (x, y) takes source (x x W / (W' - 1), y x H / (H' - 1)), clamped into the source.
  static PixelGrid Reduce(const PixelGrid& source, int width, int height);
  // `iterations` times a horizontal pass, then a vertical one, each on the result of the one before.
  static PixelGrid FastBlur(PixelGrid source, int radius, int iterations);
  // Every pixel becomes the average colour (alpha 1) of its neighbours along a row or a column: up to radius - 1
  // ahead and behind, the pixel itself counted in both directions except at the line's start.
  static void BlurImage(PixelGrid& grid, int radius, bool horizontal);

 private:
  static Task<> Capture(Action<> completed, int radius);

  static inline Handle<Component> _QuollHelper;
  static inline float _AvgR = 0, _AvgG = 0, _AvgB = 0, _BlurPixelCount = 0;
  static inline std::shared_ptr<Texture> _CapturedTexture;
};

// Fields: image (its own by default).
class BlurBackground : public Component {
 public:
  static constexpr int kRadius = 3;

  void MakeBlurBackground(Action<> onComplete);
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  Handle<Image> m_image;
};

}  // namespace dotloom
