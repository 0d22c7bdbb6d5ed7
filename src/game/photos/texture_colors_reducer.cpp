/*
 * Counts a picture's distinct colours and, when asked, maps each pixel to the nearest entry of a
 * smaller palette built by NeuQuant. Pixels are flattened to r, g, b bytes for the quantiser, then
 * walked again in the same order to be recoloured. The limit of the last check is kept in one
 * unguarded global for MaxColorCount.
 */
#include "game/photos/texture_colors_reducer.h"

#include <stdexcept>
#include <unordered_set>

#include "engine/render/texture.h"
#include "game/photos/neu_quant.h"

namespace dotloom {
namespace {

constexpr int kDefaultMaxColorCount = 64;
constexpr int32_t kSampleFactor = 10;
constexpr uint8_t kOpaque = 255;

int g_maxColorCount = kDefaultMaxColorCount;

// One byte a channel, red lowest: r 1, g 2, b 3, a 255 gives 0xFF030201, so different colours
// never share a key.
uint32_t Packed(Color32 color) {
  return static_cast<uint32_t>(color.r) | static_cast<uint32_t>(color.g) << 8 | static_cast<uint32_t>(color.b) << 16 |
         static_cast<uint32_t>(color.a) << 24;
}

void CheckSize(size_t pixels, int width, int height) {
  // The signs are tested first because a negative side would turn into a huge size_t in the
  // product.
  if (width < 0 || height < 0 || pixels != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    throw std::invalid_argument("the pixels do not fill the picture");
  }
}

}  // namespace

int TextureColoring::MaxColorCount() { return g_maxColorCount; }

bool TextureColoring::CheckToNeedConverColor(const Texture& texture, int maxColorCount) {
  g_maxColorCount = maxColorCount;
  std::unordered_set<uint32_t> distinct;
  for (const Color32 pixel : texture.GetPixels()) distinct.insert(Packed(pixel));
  // With a limit of 64, 63 colours pass and 64 already ask for reduction.
  return static_cast<int>(distinct.size()) > g_maxColorCount - 1;
}

std::vector<uint8_t> TextureColorsReducer::ConvertColorsToBytes(std::span<const Color32> pixels, int width,
                                                                int height) {
  CheckSize(pixels.size(), width, height);
  std::vector<uint8_t> bytes;
  bytes.reserve(pixels.size() * 3);
  // In a picture 2 wide and 2 high the pixels are taken in the order 2, 3, 0, 1.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const Color32 pixel = pixels[static_cast<size_t>(y) * width + x];
      bytes.insert(bytes.end(), {pixel.r, pixel.g, pixel.b});
    }
  }
  return bytes;
}

void TextureColorsReducer::AnalyzeAndChangePixels(std::span<Color32> pixels, int width, int height, int maxColorCount) {
  const std::vector<uint8_t> bytes = ConvertColorsToBytes(pixels, width, height);
  // An empty picture has nothing to sample and never reaches the quantiser.
  if (bytes.empty()) return;
  NeuQuant quantiser(bytes, static_cast<int32_t>(bytes.size()), kSampleFactor, maxColorCount);
  const std::vector<uint8_t> map = quantiser.Process();
  // This walk must match ConvertColorsToBytes step for step, or i would point at another pixel's
  // colour.
  size_t i = 0;
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x, i += 3) {
      // Map gives an entry number and each entry takes three bytes: entry 5 starts at byte 15.
      const size_t k = static_cast<size_t>(quantiser.Map(bytes[i], bytes[i + 1], bytes[i + 2])) * 3;
      pixels[static_cast<size_t>(y) * width + x] = {map[k], map[k + 1], map[k + 2], kOpaque};
    }
  }
}

void TextureColorsReducer::Process(Texture& texture, int maxColorCount) {
  // Works on a copy, so the texture keeps its old pixels if the reduction throws.
  std::vector<Color32> pixels = texture.GetPixels();
  AnalyzeAndChangePixels(pixels, texture.Width(), texture.Height(), maxColorCount);
  texture.SetPixels(pixels);
}

}  // namespace dotloom
