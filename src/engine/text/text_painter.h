// Draws one laid-out text with glyphs made for the pixels it covers, and keeps its quads from frame to frame.
#pragma once

#include <optional>
#include <vector>

#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace dotloom {

class UiBatch;

// A clear shadow or outline is not drawn.
struct TextPaint {
  Color color = Color::White();  // A colour tag replaces its hue; its alpha fades everything.
  Color tint = Color::White();
  Color shadowColor;
  Vec2 shadowOffset;
  Color outlineColor;
  float outlineWidth = 0;
};

class TextPainter {
 public:
  // Call it when the layout has changed.
  void Invalidate() { m_quads.reset(); }

  // `corner` is where the layout's box begins in the batch's local space. While the scale changes from one call to the
  // next, glyphs of a nearby size are stretched; the answer is then false, and one more call will make the text sharp.
  bool Paint(UiBatch& batch, const TextLayout& layout, Vec2 corner, const TextPaint& paint);

 private:
  struct Quad {
    AtlasGlyph glyph;
    Rect rect;  // In raster pixels from the start of the first baseline.
    std::optional<Color> color;
  };
  struct Quads {
    float scale = 1;
    bool isExact = true;
    float outlineWidth = 0;
    std::vector<Quad> fill, outline;
  };

  void PrepareQuads(const TextLayout& layout, float scale, float outlineWidth);
  static std::vector<Quad> BuildQuads(const TextLayout& layout, float scale, bool isExact, float outlineWidth);
  template <class ColorOf>
  void AddQuads(UiBatch& batch, const std::vector<Quad>& quads, Vec2 origin, ColorOf colorOf) const;

  std::optional<Quads> m_quads;
  std::optional<float> m_lastScale;
};

}  // namespace dotloom
