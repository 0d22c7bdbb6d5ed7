/*
 * Rasterises each pair of face and raster once and packs the coverage into shelves, which are rows
 * of equal height on the current page. Get looks in the map first, and on a miss has Add copy the
 * bitmap to the corner that Reserve finds. Each glyph shares ownership of its page, so clearing
 * the map after the last allowed page leaves glyphs that callers still hold intact.
 */
#include "engine/text/glyph_atlas.h"

#include "engine/render/texture.h"

namespace dotloom {
namespace {

// One clear pixel belongs to the glyph's quad; the other keeps its neighbour out of the filter.
constexpr int kQuadMargin = 1;
constexpr int kPadding = 2;
constexpr int kShelfStep = 8;

}  // namespace

GlyphAtlas& GlyphAtlas::Shared() {
  // Never destroyed: at exit its textures could outlive what the graphics device keeps about them.
  static GlyphAtlas* const atlas = new GlyphAtlas;
  return *atlas;
}

AtlasGlyph GlyphAtlas::Get(const FontFace& face, const GlyphRaster& raster) {
  const std::pair key(&face, raster);
  if (const auto found = m_glyphs.find(key); found != m_glyphs.end()) return found->second;
  // Add has finished before emplace touches the map; it may clear the map through StartPage.
  return m_glyphs.emplace(key, Add(face.Rasterize(raster))).first->second;
}

AtlasGlyph GlyphAtlas::Add(const GlyphBitmap& bitmap) {
  const Vec2i padded = bitmap.size + 2 * kPadding;
  // A padded side over 1024 fits no page. Get remembers this empty answer too.
  if (bitmap.coverage.empty() || std::max(padded.x, padded.y) > kPageSide) return {};
  const Vec2i corner = Reserve(padded) + kPadding;
  m_page->SetBytes({corner.x, corner.y, bitmap.size.x, bitmap.size.y}, bitmap.coverage);

  const auto withMargin = [&](Vec2i min, float unit) {
    return Rect::FromCorners(Vec2(min - kQuadMargin) * unit, Vec2(min + bitmap.size + kQuadMargin) * unit);
  };
  return {m_page, withMargin(corner, 1.0f / kPageSide), withMargin(bitmap.bearing, 1)};
}

Vec2i GlyphAtlas::Reserve(Vec2i size) {
  // Rounded up to a multiple of 8 so that similar glyphs share shelves: 21 becomes 24.
  const int height = (size.y + kShelfStep - 1) / kShelfStep * kShelfStep;
  for (Shelf& shelf : m_shelves) {
    if (shelf.height != height || shelf.used + size.x > kPageSide) continue;
    return {std::exchange(shelf.used, shelf.used + size.x), shelf.bottom};
  }
  // With no shelf yet this is the page's end, which makes the test below create the first page.
  int bottom = m_shelves.empty() ? kPageSide : m_shelves.back().bottom + m_shelves.back().height;
  if (bottom + height > kPageSide) {
    StartPage();
    bottom = 0;
  }
  m_shelves.push_back({bottom, height, size.x});
  return {0, bottom};
}

void GlyphAtlas::StartPage() {
  if (m_pageCount == kMostPages) {
    m_glyphs.clear();
    m_pageCount = 0;
  }
  ++m_pageCount;
  m_shelves.clear();
  m_page = Texture::Create(kPageSide, kPageSide, PixelFormat::Alpha);
}

}  // namespace dotloom
