// Keeps rasterised glyphs side by side in a few textures.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/text/font_face.h"

namespace dotloom {

class Texture;

struct AtlasGlyph {
  std::shared_ptr<Texture> page;  // Null for a glyph with no ink.
  Rect uv;
  Rect pixels;  // Relative to the pen, with a clear pixel on every side for filtering.
};

// When it is full it starts afresh. A page is never overwritten, so a glyph stays good for as long as it is held.
class GlyphAtlas {
 public:
  static constexpr int kPageSide = 1024;
  static constexpr int kMostPages = 4;

  static GlyphAtlas& Shared();

  AtlasGlyph Get(const FontFace& face, const GlyphRaster& raster);
  size_t GlyphCount() const { return m_glyphs.size(); }

 private:
  struct Shelf {
    int bottom = 0, height = 0, used = 0;
  };

  AtlasGlyph Add(const GlyphBitmap& bitmap);
  Vec2i Reserve(Vec2i size);
  void StartPage();

  std::map<std::pair<const FontFace*, GlyphRaster>, AtlasGlyph> m_glyphs;
  std::shared_ptr<Texture> m_page;  // The one being filled.
  std::vector<Shelf> m_shelves;
  int m_pageCount = 0;
};

}  // namespace dotloom
