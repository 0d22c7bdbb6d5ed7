/*
 * Takes a picture of the screen once a frame has been drawn, shrinks it, blurs it on the processor
 * and keeps the result as the one captured texture, from which sprites are then made. Init has to
 * supply the component that runs the capture before a blur can be made. BlurBackground asks for a
 * blur and puts the sprite on its image when the callback comes. The running sums of the blur are
 * shared too, so two blurs must not run at once.
 */
#include "game/core/decor/background_blur.h"

#include <algorithm>

#include "engine/assets/image_codec.h"
#include "engine/render/graphics_device.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "engine/ui/image.h"

namespace dotloom {

DOTLOOM_COMPONENT(BlurBackground)

namespace {

// The blur works on Color and returns to bytes only in ToTexture, so rounding to bytes happens
// once, not at every pass.
PixelGrid FromBitmap(const Bitmap& bitmap) {
  PixelGrid grid{bitmap.width, bitmap.height, {}};
  grid.pixels.reserve(bitmap.pixels.size());
  for (const Color32 pixel : bitmap.pixels) grid.pixels.push_back(Color(pixel));
  return grid;
}

std::shared_ptr<Texture> ToTexture(const PixelGrid& grid) {
  auto texture = Texture::Create(grid.width, grid.height);
  std::vector<Color32> pixels;
  pixels.reserve(grid.pixels.size());
  for (const Color& pixel : grid.pixels) pixels.push_back(pixel.ToBytes());
  texture->SetPixels(pixels);
  return texture;
}

// The source index that a target index of a reduced side takes.
int Sample(int target, int sourceSide, int targetSide) {
  if (targetSide <= 1) return 0;  // A single pixel takes the first; never divide by zero.
  // From 100 pixels to 25, target 12 takes 12 * 100 / 24 = 50, and target 24 would take 100, one
  // past the end, hence the limit of 99.
  return std::min(static_cast<int>(static_cast<float>(target) * sourceSide / (targetSide - 1)), sourceSide - 1);
}

}  // namespace

void BackgroundBlurController::Init(Handle<Component> quollHelper) { _QuollHelper = std::move(quollHelper); }

void BackgroundBlurController::MakeBluredTexture(Action<> completed, int radius) {
  // With nothing to run the capture, the callback still comes, at once, so that a caller waiting
  // for it goes on without a new texture.
  if (!_QuollHelper) {
    if (completed) completed();
    return;
  }
  Routine::Start(_QuollHelper, Capture(std::move(completed), radius));
}

Task<> BackgroundBlurController::Capture(Action<> completed, int radius) {
  co_await EndOfFrame();
  // Dropped first, so a capture that fails leaves no texture rather than an outdated one.
  _CapturedTexture.reset();
  const PixelGrid screen = FromBitmap(GraphicsDevice::Current()->ReadScreen());
  const int width = std::max(1, static_cast<int>(static_cast<float>(screen.width) * kReduction));
  const int height = std::max(1, static_cast<int>(static_cast<float>(screen.height) * kReduction));
  _CapturedTexture = ToTexture(FastBlur(Reduce(screen, width, height), radius, kIterations));
  if (completed) completed();
}

std::shared_ptr<Sprite> BackgroundBlurController::GetBluredSprite(bool isHorizontalFlipped) {
  if (!_CapturedTexture) return nullptr;
  const float width = static_cast<float>(_CapturedTexture->Width());
  const Rect rect{0, 0, isHorizontalFlipped ? -width : width, static_cast<float>(_CapturedTexture->Height())};
  return Sprite::Create(_CapturedTexture, rect, Vec2(0.5f), kPixelsPerUnit);
}

PixelGrid BackgroundBlurController::Reduce(const PixelGrid& source, int width, int height) {
  PixelGrid target{width, height, std::vector<Color>(static_cast<size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      target.At(x, y) = source.At(Sample(x, source.width, width), Sample(y, source.height, height));
    }
  }
  return target;
}

// Blurring rows and then columns spreads each pixel over an area at the cost of two line passes;
// more iterations make it smoother.
PixelGrid BackgroundBlurController::FastBlur(PixelGrid source, int radius, int iterations) {
  for (int i = 0; i < iterations; ++i) {
    BlurImage(source, radius, true);
    BlurImage(source, radius, false);
  }
  return source;
}

void BackgroundBlurController::BlurImage(PixelGrid& grid, int radius, bool horizontal) {
  // Averages are read from this copy, as pixels already written would otherwise leak into their
  // neighbours.
  const PixelGrid before = grid;
  const int lines = horizontal ? grid.height : grid.width;
  const int length = horizontal ? grid.width : grid.height;
  for (int line = 0; line < lines; ++line) {
    const auto at = [&](int i) -> const Color& { return horizontal ? before.At(i, line) : before.At(line, i); };
    const auto add = [&](int i) {
      const Color& pixel = at(i);
      _AvgR += pixel.r;
      _AvgG += pixel.g;
      _AvgB += pixel.b;
      ++_BlurPixelCount;
    };
    for (int i = 0; i < length; ++i) {
      // With radius 3, pixel 5 of a long line adds 5, 6, 7 and then 5, 4, 3: six samples, itself
      // twice. Near the ends there are fewer, so the sum is divided by the count. The radius must
      // be at least 1, or there is nothing to divide by.
      _AvgR = _AvgG = _AvgB = _BlurPixelCount = 0;
      for (int ahead = i; ahead < std::min(i + radius, length); ++ahead) add(ahead);
      if (i > 0) {
        for (int behind = i; behind >= std::max(i - radius + 1, 1); --behind) add(behind);
      }
      const Color average{_AvgR / _BlurPixelCount, _AvgG / _BlurPixelCount, _AvgB / _BlurPixelCount, 1};
      (horizontal ? grid.At(i, line) : grid.At(line, i)) = average;
    }
  }
}

void BlurBackground::Describe(Fields& fields) { fields("image", m_image); }

void BlurBackground::OnCreate() {
  if (!m_image) m_image = GetComponent<Image>();
}

void BlurBackground::MakeBlurBackground(Action<> onComplete) {
  BackgroundBlurController::MakeBluredTexture(
      Bind(this,
           [this, onComplete] {
             // The sprite is set before onComplete, so the caller can show the background there.
             // Without an image onComplete still runs.
             if (m_image) {
               m_image->SetSprite(BackgroundBlurController::GetBluredSprite(false));
             }
             if (onComplete) onComplete();
           }),
      kRadius);
}

}  // namespace dotloom
