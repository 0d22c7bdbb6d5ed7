// One open font file: it turns characters into glyphs, and glyphs into coverage.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/math.h"

namespace dotloom {

class FontFace;

// Lengths are in ems, so that one shaping serves every size.
struct ShapedGlyph {
  const FontFace* face = nullptr;  // Faces stay open for the life of the process.
  uint32_t id = 0;
  int character = 0;  // The first character of its cluster.
  float advance = 0;
  Vec2 offset;
};

// How a glyph is to be rasterised. Lengths are in 64ths of a pixel.
struct GlyphRaster {
  static constexpr int kUnitsPerPixel = 64;

  uint32_t id = 0;
  int size = 0;
  int shift = 0;    // To the right, by less than a pixel.
  int outline = 0;  // How far the shape is grown on every side.
  bool italic = false;
  bool hinted = true;  // Fitted to the pixel rows.

  auto operator<=>(const GlyphRaster&) const = default;
};

struct GlyphBitmap {
  Vec2i size;
  Vec2i bearing;                  // From the pen to the bottom left corner.
  std::vector<uint8_t> coverage;  // Bottom row first.
};

class FontFace {
 public:
  // Null when the file holds no scalable font at that index.
  static std::unique_ptr<FontFace> Open(const std::string& path, int index);
  ~FontFace();

  std::string Family() const;
  bool Has(char32_t character) const;
  // Shapes characters of one script from left to right. Glyphs count their characters from the start of the run.
  std::vector<ShapedGlyph> Shape(std::span<const char32_t> run) const;
  // Empty for a glyph with no ink.
  GlyphBitmap Rasterize(const GlyphRaster& raster) const;

 private:
  struct Handles;
  explicit FontFace(std::unique_ptr<Handles> handles);

  std::unique_ptr<Handles> m_handles;
};

}  // namespace dotloom
