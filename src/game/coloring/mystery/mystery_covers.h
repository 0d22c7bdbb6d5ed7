// The game's five mystery covers, drawn once on first use: a soft card in the difficulty's colour, scattered sparkles
// and a large question mark on a white disc.
#pragma once

#include <memory>

namespace dotloom {

enum class ImageDifficulty;
class Texture;

std::shared_ptr<Texture> DrawMysteryCover(ImageDifficulty difficulty);

}  // namespace dotloom
