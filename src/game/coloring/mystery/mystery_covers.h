// The game's five mystery covers, drawn once on first use: a soft card in the difficulty's colour, scattered sparkles
// and a large question mark on a white disc.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "base/color.h"

namespace dotloom {

enum class ImageDifficulty;
class Texture;

std::shared_ptr<Texture> DrawMysteryCover(ImageDifficulty difficulty);
// The same in two steps: the pixels, which touch nothing shared and may be drawn on any thread, then their texture.
std::vector<Color32> DrawMysteryCoverPixels(ImageDifficulty difficulty);
std::shared_ptr<Texture> MysteryCoverTexture(ImageDifficulty difficulty, std::span<const Color32> pixels);

}  // namespace dotloom
