/*
 * Turns a laid-out text into textured quads and hands them to the batch: shadow first, then
 * outline, then fill, so that each covers the one before. Paint asks PrepareQuads whether the kept
 * quads still serve the scale and outline width, and BuildQuads fetches glyphs from the atlas when
 * they do not. Quads are kept relative to the first baseline and without final colours, so moving
 * or fading a text rebuilds nothing. The layout itself is not compared, hence the need for
 * Invalidate.
 */
#include "engine/text/text_painter.h"

#include "engine/render/ui_batch.h"

namespace dotloom {
namespace {

constexpr float kSameScale = 1e-5f;
constexpr float kUprightTolerance = 0.01f;
// How far glyphs are stretched, while the scale changes, before others are made.
constexpr float kLeastStretch = 0.6f, kMostStretch = 1.2f;
constexpr float kScaleStepsPerOctave = 2;

// In pixels.
constexpr float kSmallestRaster = 1, kLargestRaster = 320;
constexpr float kLargestShiftedRaster = 64;  // Larger glyphs look evenly spaced on whole pixels.
constexpr float kStepsPerPixel = 4;          // Of sizes, outlines and horizontal positions.

bool IsSameScale(float a, float b) { return std::abs(a - b) <= kSameScale * a; }

// Rounds up to a power of the square root of two, so a growing text is rebuilt now and then, not
// every frame. For 1.3, log2 is 0.38, doubled 0.76, raised to 1, which gives 2^(1/2) = 1.41.
float NextScaleStep(float scale) {
  return std::exp2(std::ceil(std::log2(scale) * kScaleStepsPerOctave) / kScaleStepsPerOctave);
}

float ToStep(float pixels) { return std::round(pixels * kStepsPerPixel) / kStepsPerPixel; }

int ToRasterUnits(float pixels) { return RoundToInt(ToStep(pixels) * GlyphRaster::kUnitsPerPixel); }

Vec2 StartOfBaseline(const TextLayout& layout) { return {layout.lines.front().left, layout.lines.front().baseline}; }

// The nearest local point on a pixel corner. A text that is turned or squeezed cannot lie on the grid, and stays.
Vec2 SnapToPixels(const UiBatch& batch, Vec2 local) {
  const float scale = batch.PixelsPerUnit();
  const Vec2 pixel = batch.ToPixels(local);
  // One pixel along both axes must come out as (1, 1); a turn or uneven scaling gives something
  // else.
  const Vec2 diagonal = batch.ToPixels(local + 1 / scale) - pixel;
  if (glm::distance(diagonal, Vec2(1)) > kUprightTolerance) return local;
  // Halves are common, and the bias keeps rounding errors from tipping them either way.
  return local + (glm::floor(pixel + 0.5f + kUprightTolerance) - pixel) / scale;
}

}  // namespace

bool TextPainter::Paint(UiBatch& batch, const TextLayout& layout, Vec2 corner, const TextPaint& paint) {
  const float scale = batch.PixelsPerUnit();
  // The negated test also catches NaN. The answer is true, since another call would not make the
  // text sharper.
  if (layout.glyphs.empty() || !(scale > 0) || !std::isfinite(scale)) return true;
  const bool hasOutline = paint.outlineColor.a > 0 && paint.outlineWidth > 0;
  PrepareQuads(layout, scale, hasOutline ? paint.outlineWidth : 0);

  const bool isSharp = m_quads->isExact && IsSameScale(scale, m_quads->scale);
  const Vec2 start = corner + StartOfBaseline(layout);
  const Vec2 origin = isSharp ? SnapToPixels(batch, start) : start;
  // The alpha of paint.color goes in here, which is why the fill below sets it to 1: otherwise it
  // would count twice.
  const Color faded = paint.tint.WithAlpha(paint.tint.a * paint.color.a);
  if (paint.shadowColor.a > 0) {
    const Vec2 offset = isSharp ? glm::round(paint.shadowOffset * scale) / scale : paint.shadowOffset;
    AddQuads(batch, hasOutline ? m_quads->outline : m_quads->fill, origin + offset,
             [&](const Quad&) { return paint.shadowColor * faded; });
  }
  AddQuads(batch, m_quads->outline, origin, [&](const Quad&) { return paint.outlineColor * faded; });
  AddQuads(batch, m_quads->fill, origin,
           [&](const Quad& quad) { return quad.color.value_or(paint.color.WithAlpha(1)) * faded; });
  return isSharp;
}

void TextPainter::PrepareQuads(const TextLayout& layout, float scale, float outlineWidth) {
  const bool isSteady = IsSameScale(scale, m_lastScale.value_or(scale));
  m_lastScale = scale;
  if (m_quads && m_quads->outlineWidth == outlineWidth) {
    const float stretch = scale / m_quads->scale;
    const bool isNear = stretch >= kLeastStretch && stretch <= kMostStretch;
    // A steady scale demands quads made for exactly that scale, while a changing one accepts a
    // stretch from 0.6 to 1.2. Once the change stops, the next call therefore replaces approximate
    // quads by exact ones.
    if (isSteady ? m_quads->isExact && IsSameScale(scale, m_quads->scale) : isNear) return;
  }
  const float rasterScale = isSteady ? scale : NextScaleStep(scale);
  m_quads = Quads{rasterScale, isSteady, outlineWidth, BuildQuads(layout, rasterScale, isSteady, 0), {}};
  if (outlineWidth > 0) m_quads->outline = BuildQuads(layout, rasterScale, isSteady, outlineWidth);
}

std::vector<TextPainter::Quad> TextPainter::BuildQuads(const TextLayout& layout, float scale, bool isExact,
                                                       float outlineWidth) {
  std::vector<Quad> quads;
  for (const PlacedGlyph& placed : layout.glyphs) {
    const float size = placed.size * scale;
    if (!(size >= kSmallestRaster)) continue;
    // Glyphs over 320 pixels are rastered at 320 and their quads enlarged: 640 gives 2.
    const float magnified = std::max(1.0f, size / kLargestRaster);
    GlyphRaster raster{.id = placed.id,
                       .size = ToRasterUnits(size / magnified),
                       .outline = ToRasterUnits(std::min(outlineWidth * scale, size) / magnified),
                       .italic = placed.italic,
                       .hinted = isExact};
    Vec2 pen = (placed.pen - StartOfBaseline(layout)) * scale;
    if (isExact) {
      const float x = size <= kLargestShiftedRaster ? ToStep(pen.x) : std::round(pen.x);
      pen = {std::floor(x), std::round(pen.y)};
      // pen.x is already floored here, so this is the fraction left: 10.3 steps to 10.25, the pen
      // goes to 10 and the shift is a quarter pixel.
      raster.shift = ToRasterUnits(x - pen.x);
    }
    AtlasGlyph glyph = GlyphAtlas::Shared().Get(*placed.face, raster);
    if (!glyph.page) continue;
    const Rect rect = Rect::FromCorners(pen + glyph.pixels.Min() * magnified, pen + glyph.pixels.Max() * magnified);
    quads.push_back({std::move(glyph), rect, placed.color});
  }
  // AddQuads makes one batch call for each run of equal pages, so glyphs of one page must lie
  // together.
  std::ranges::sort(quads, {}, [](const Quad& quad) { return quad.glyph.page.get(); });
  return quads;
}

template <class ColorOf>
void TextPainter::AddQuads(UiBatch& batch, const std::vector<Quad>& quads, Vec2 origin, ColorOf colorOf) const {
  constexpr Vec2 kCorners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  std::vector<UiVertex> vertices;
  vertices.reserve(quads.size() * std::size(kCorners));
  for (size_t i = 0; i < quads.size(); ++i) {
    const auto& [glyph, rect, tagColor] = quads[i];
    const Color32 color = colorOf(quads[i]).ToBytes();
    for (const Vec2& corner : kCorners) {
      // Dividing by the scale the quads were made for gives local units; the batch's present scale
      // then does the stretching.
      vertices.push_back({origin + (rect.Min() + rect.Size() * corner) / m_quads->scale,
                          glyph.uv.Min() + glyph.uv.Size() * corner, color});
    }
    if (i + 1 < quads.size() && quads[i + 1].glyph.page == glyph.page) continue;
    batch.AddQuads(vertices, glyph.page);
    vertices.clear();
  }
}

}  // namespace dotloom
