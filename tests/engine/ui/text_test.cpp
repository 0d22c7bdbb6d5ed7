/*
 * Checks when a text is shaped, laid out and drawn again, how it wraps and aligns, and that its
 * glyphs reach the screen unchanged. The layout tests build a node, set its wording or size and
 * read the layout, which follows without a draw. Tests of redrawing go through a shared helper
 * that clears the pending request first, so a request found afterwards arose later. The last
 * fixture draws a real screen and compares pixels with the font's own raster.
 */
#include "engine/ui/text.h"

#include <fmt/format.h>

#include <ranges>

#include "engine/render/ui_batch.h"
#include "support/gl_fixture.h"

namespace dotloom {
namespace {

class TextTest : public WorldTest {
 protected:
  static void Draw(Text& text, float scale = 1) {
    UiBatch batch({2000, 2000});
    text.GetNode()->SetLocalScale(Vec3(scale));
    batch.SetTransform(text.GetNode()->LocalToWorld());
    // Taken after the rescaling and before the drawing, so that neither an earlier change nor
    // SetLocalScale can pass for a request made by Draw.
    World::TakeRedrawRequest();
    text.Draw({batch, Color::White(), scale});
  }
};

TEST_F(TextTest, IsShapedAgainOnlyWhenItsWordingChanges) {
  const auto node = Build(R"(<Node size="400 100"><Text text="Color now" bestFit="true"/></Node>)");
  const auto text = node->GetComponent<Text>();
  Draw(*text);
  const int shaped = ShapedTextCount();

  // Position, box, colour and the same wording set again must all leave the shaped text in use;
  // the smaller box changes only the font size that bestFit picks.
  node->SetAnchoredPosition({30, 40});
  node->SetSize({100, 30});
  text->SetColor(Color::Black());
  text->SetText("Color now");
  Draw(*text);
  EXPECT_EQ(ShapedTextCount(), shaped);
  EXPECT_LT(text->Layout().fontSize, text->FontSize()) << "but it follows its box";

  text->SetText("Go");
  EXPECT_TRUE(World::TakeRedrawRequest());
  EXPECT_EQ(text->Layout().glyphs.size(), 2u);
}

TEST_F(TextTest, AsksForOneMoreFrameToBecomeSharpAfterScaling) {
  const auto text = Build(R"(<Node size="400 100"><Text text="Color now"/></Node>)")->GetComponent<Text>();
  // The change of scale from 0.9 to 1 makes the second draw ask for another frame. The third has
  // the same scale as the one before and must ask for nothing, or the screen would be redrawn
  // without end.
  Draw(*text, 0.9f);
  Draw(*text, 1);
  EXPECT_TRUE(World::TakeRedrawRequest());
  Draw(*text, 1);
  EXPECT_FALSE(World::TakeRedrawRequest());
}

TEST_F(TextTest, AFitterFollowsItsPreferredHeight) {
  const auto node = Build(R"(<Node size="200 0"><Text text="One"/><ContentSizeFitter vertical="Preferred"/></Node>)");
  // The fitter sets the height during a frame, so the size is read only after stepping, here and
  // after the new wording.
  StepFrames();
  const float oneLine = node->Size().y;
  EXPECT_GT(oneLine, 0);
  node->GetComponent<Text>()->SetText("Wonderful colourful picture");
  StepFrames();
  // At a width of 200 each of the three words takes its own line, hence three times the height of
  // "One".
  EXPECT_NEAR(node->Size().y, 3 * oneLine, 0.01f);
}

TEST_F(TextTest, AuthoredArabicBeginsOnTheFirstLine) {
  const auto text = Build(R"(<Node size="60 400"><Text shapeRightToLeft="true"/></Node>)")->GetComponent<Text>();
  text->SetText("\u0644\u0627 \u0645\u0646");
  ASSERT_EQ(text->Layout().lines.size(), 2u);
  // The lines are broken in reading order, so the first word's lam and alef, joined into the
  // single glyph of U+FEFB, come first. Wording turned round before the break would put the second
  // word on the first line.
  EXPECT_EQ(text->Layout().glyphs.front().id, text->LayoutOf("\uFEFB").glyphs.at(0).id);
}

// Where the first line stands in its box tells which side it starts from.
TEST_F(TextTest, AParagraphOfRightToLeftWritingSetToTheLeftStartsFromTheRight) {
  const std::string arabic = "\u0645\u0646 \u0644\u0627 \u0645\u0646 \u0644\u0627";
  const struct {
    std::string wording;
    const char* align;
    float widthShare;  // Of the box, to the text's width on one line.
    bool fromTheRight;
  } cases[] = {
      {arabic, "Left", 0.6f, true},         {arabic, "TopLeft", 0.6f, true},
      {arabic, "Left", 2, false},  // One line keeps its place.
      {"ab cd ab cd", "Left", 0.6f, false}, {arabic, "Center", 0.6f, false},
  };
  for (const auto& [wording, align, widthShare, fromTheRight] : cases) {
    const Handle<Node> node = Build(fmt::format(R"(<Node size="100 400"><Text align="{}"/></Node>)", align));
    const auto text = node->GetComponent<Text>();
    text->SetText(wording);
    // The width can be set only once the wording is known, as it is a share of the one-line width:
    // 0.6 forces a wrap, 2 leaves room for the whole text.
    node->SetSize({text->PreferredWidth() * widthShare, 400});
    const TextLine& first = text->Layout().lines.front();
    // Touching the right edge, within one unit, marks a start from the right. A centred line also
    // stands clear of the left edge but does not reach the right one, which is why both edges are
    // checked.
    EXPECT_EQ(first.left + first.width > node->Size().x - 1, fromTheRight) << wording << " " << align;
    EXPECT_EQ(first.left > 1, fromTheRight || std::string_view(align) == "Center") << wording << " " << align;
  }
}

class TextOnScreenTest : public GlTest {
 protected:
  TextOnScreenTest() : GlTest({270, 480}) {}
};

TEST_F(TextOnScreenTest, ShowsTheRasterisedGlyphPixelForPixel) {
  const auto text = Build(R"(<Node><Canvas/><Image color="#000000"/>
                               <Node pos="1.3 2.7" size="300 300"><Text text="F" size="120"/></Node></Node>)")
                        ->GetComponentInChildren<Text>();
  const Bitmap screen = Shoot();
  const PlacedGlyph& glyph = text->Layout().glyphs.at(0);
  // The font size of 120 comes to 30 pixels on this screen, four units to a pixel. The fractional
  // position of the node must not blur the glyph.
  const GlyphBitmap expected = glyph.face->Rasterize({.id = glyph.id, .size = 30 * GlyphRaster::kUnitsPerPixel});

  const auto isInk = [](uint8_t value) { return value > 0; };
  std::vector<uint8_t> shown, wanted;
  // White on black makes the red channel equal to the glyph's coverage. Dropping the zeros from
  // both sides compares the ink in row order, wherever on the screen the glyph stands.
  std::ranges::copy_if(screen.pixels | std::views::transform(&Color32::r), std::back_inserter(shown), isInk);
  std::ranges::copy_if(expected.coverage, std::back_inserter(wanted), isInk);
  // Two empty lists would compare equal, so there has to be some ink.
  ASSERT_FALSE(wanted.empty());
  EXPECT_EQ(shown, wanted);
}

}  // namespace
}  // namespace dotloom
