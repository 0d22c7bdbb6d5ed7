// Brings a photo picture down to the colour count its quality allows before it is stored: every distinct colour is
// a number on the board, so a picture may hold at most that many. Main thread only, as the textures are.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/color.h"

namespace dotloom {

class Texture;

namespace TextureColoring {

// The limit of the last check; 64 before the first.
int MaxColorCount();
// Whether the picture has at least maxColorCount distinct colours (alpha counts), and so must be reduced.
bool CheckToNeedConverColor(const Texture& texture, int maxColorCount);

}  // namespace TextureColoring

namespace TextureColorsReducer {

// Reduces the texture's pixels in place to at most maxColorCount opaque colours.
void Process(Texture& texture, int maxColorCount);
// r, g, b of each pixel, the top row first (rows are stored bottom first), each row left to right.
std::vector<uint8_t> ConvertColorsToBytes(std::span<const Color32> pixels, int width, int height);
void AnalyzeAndChangePixels(std::span<Color32> pixels, int width, int height, int maxColorCount);

}  // namespace TextureColorsReducer

}  // namespace dotloom
