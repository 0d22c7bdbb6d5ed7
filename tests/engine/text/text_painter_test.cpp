/*
 * Paints a laid-out text into a batch and reads the vertices back, to check sharpness, layer order
 * and how many glyphs the atlas has to hold. The painter lives as long as the test, since what
 * Paint returns depends on the scales it was given before. The atlas behind it is shared, so tests
 * compare its glyph count with an earlier one.
 */
#include "engine/text/text_painter.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/texture.h"
#include "engine/render/ui_batch.h"
#include "engine/text/font_library.h"

namespace dotloom {
namespace {

class TextPainterTest : public testing::Test {
 protected:
  bool Paint(float scale, Vec2 position = {100.3f, 200.6f}, const TextPaint& paint = {}) {
    UiBatch batch({2000, 2000});
    batch.SetTransform(glm::scale(glm::translate(Mat4(), Vec3(position, 0)), Vec3(scale)));
    const bool isSharp = m_painter.Paint(batch, m_layout, {}, paint);
    m_vertices.clear();
    for (const UiBatch::Call& call : batch.Calls()) {
      m_vertices.insert(m_vertices.end(), call.triangles.begin(), call.triangles.end());
    }
    return isSharp;
  }

  // Then every texel lands on exactly one pixel.
  void ExpectOnThePixelGrid() const {
    ASSERT_FALSE(m_vertices.empty());
    for (const UiBatch::Vertex& vertex : m_vertices) {
      EXPECT_LT(glm::distance(vertex.position, glm::round(vertex.position)), 0.01f);
    }
    // Vertices 0 and 2 are opposite corners of the first quad; its size in pixels must equal its
    // size in texels.
    const Vec2 pixels = m_vertices[2].position - m_vertices[0].position;
    EXPECT_LT(glm::distance(pixels, (m_vertices[2].uv - m_vertices[0].uv) * float{GlyphAtlas::kPageSide}), 0.01f);
  }

  const TextLayout m_layout = LayOutText(ShapeText("Unlock\npicture", {}, true), {}, {400, 200});
  TextPainter m_painter;
  std::vector<UiBatch::Vertex> m_vertices;
};

TEST_F(TextPainterTest, AMovingTextStaysOnPixelsAndNeedsNoNewGlyphs) {
  EXPECT_TRUE(Paint(0.47f));
  const size_t glyphs = GlyphAtlas::Shared().GlyphCount();
  for (const float offset : {0.0f, 0.2f, 7.77f}) {
    EXPECT_TRUE(Paint(0.47f, Vec2(50 + offset)));
    ExpectOnThePixelGrid();
  }
  EXPECT_EQ(GlyphAtlas::Shared().GlyphCount(), glyphs);
}

TEST_F(TextPainterTest, AGrowingTextUsesFewSizesAndEndsSharp) {
  const size_t before = GlyphAtlas::Shared().GlyphCount();
  constexpr int kFrames = 100, kMostSizes = 12;
  // Drawing each of the 100 scales at its own size could add 100 sets of glyphs. A near size may
  // therefore be reused while the scale changes, which is why the first Paint at 0.9 is not sharp
  // and the second, at an unchanged scale, is.
  for (int frame = 0; frame < kFrames; ++frame) Paint(0.9f * frame / kFrames);
  EXPECT_FALSE(Paint(0.9f));
  EXPECT_TRUE(Paint(0.9f));
  ExpectOnThePixelGrid();
  EXPECT_LE(GlyphAtlas::Shared().GlyphCount() - before, kMostSizes * m_layout.glyphs.size());
}

TEST_F(TextPainterTest, ShadowAndOutlineLieBehindAndFadeWithTheText) {
  Paint(1, {}, {.color = {1, 1, 1, 0.2f}, .shadowColor = {1, 0, 0}, .outlineColor = {0, 1, 0}, .outlineWidth = 4});
  // Shadow, outline and fill hold equally many vertices, in that order. Each takes on the text's
  // alpha, 0.2 * 255 = 51.
  const size_t layer = m_vertices.size() / 3;
  EXPECT_EQ(m_vertices.at(0).color, (Color32{255, 0, 0, 51}));
  EXPECT_EQ(m_vertices.at(layer).color, (Color32{0, 255, 0, 51}));
  EXPECT_EQ(m_vertices.at(2 * layer).color, (Color32{255, 255, 255, 51}));
  EXPECT_NEAR(m_vertices[2 * layer].position.x - m_vertices[layer].position.x, 4, 1);
}

TEST(GlyphAtlas, StaysBoundedAndLeavesHeldGlyphsAlone) {
  GlyphAtlas atlas;
  const ShapedGlyph letter = ShapeText("W", {}, false).glyphs.at(0);
  const auto get = [&](int step) {
    // Each step is one unit of size, so all 120 calls ask for different glyphs. Fewer than 60 may
    // remain, yet the page held by first must keep its pixels.
    return atlas.Get(*letter.face, {.id = letter.id, .size = 300 * GlyphRaster::kUnitsPerPixel + step});
  };
  const AtlasGlyph first = get(0);
  const PixelRect area{2, 2, RoundToInt(first.pixels.width) - 2, RoundToInt(first.pixels.height) - 2};
  const std::vector<Color32> ink = first.page->GetPixels(area);
  constexpr size_t kSizes = 120;
  for (size_t step = 1; step < kSizes; ++step) ASSERT_TRUE(get(step).page);
  EXPECT_LT(atlas.GlyphCount(), kSizes / 2);
  EXPECT_EQ(first.page->GetPixels(area), ink);
}

}  // namespace
}  // namespace dotloom
