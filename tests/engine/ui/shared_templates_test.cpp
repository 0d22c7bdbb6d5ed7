/*
 * Renders the shared interface templates for real and checks them by pixel colour and by the
 * screen rectangles of their named parts. Each test shows one template on a page of the theme's
 * colour and takes a picture, which is what the colour checks read. The picture does not follow
 * later changes, so it has to be taken again after time has passed.
 */
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "support/gl_fixture.h"

namespace dotloom {
namespace {

// At the default size, a pixel is two canvas units.
class SharedTemplatesTest : public GlTest {
 protected:
  void Show(const std::string& nodes) {
    Build(R"(<Node><Canvas/><Image color="$page"/>)" + nodes + "</Node>");
    m_picture = Shoot();
  }
  Color32 PixelAt(Vec2 fromCenter) const {
    // Takes an offset in canvas units from the middle of the screen, with y upwards, and halves it
    // to get pixels.
    const Vec2i pixel(Screen::Bounds().Center() + fromCenter / 2.0f);
    return m_picture.At(pixel.x, pixel.y);
  }
  static auto Is(std::string_view token) { return IsColor(Theme::GetColor(token)); }
  static Rect RectOf(std::string_view path) { return ScreenRect(*World::Find(path)); }
  static bool Encloses(const Rect& outer, const Rect& inner) {
    return outer.Contains(inner.Min()) && outer.Contains(inner.Max());
  }

  Bitmap m_picture;
};

TEST_F(SharedTemplatesTest, AButtonIsAPillThatKeepsALongLabelInside) {
  Show(R"(<Include template="ui/soft_button" label="Eine außergewöhnlich lange Beschriftung für diesen einen Knopf">
            <Override node="icon" active="true"><Image sprite="icons/coin"/></Override>
          </Include>)");
  EXPECT_THAT(PixelAt({-360, 0}), Is("soft_accent"));
  // At the same x, 56 units above the sample on the button, the page already shows.
  EXPECT_THAT(PixelAt({-360, 56}), Is("page"));
  EXPECT_TRUE(Encloses(RectOf("button"), RectOf("label")));
  EXPECT_FALSE(RectOf("icon").Overlaps(RectOf("label")));
  const Handle<Text> label = World::Find("label")->GetComponent<Text>();
  // Characters are counted here, not bytes: the size less 3 is their number, and one less is the
  // last index.
  const int last = static_cast<int>(label->GetText().size()) - 4;  // Three of the letters take two bytes.
  EXPECT_TRUE(label->GetNode()->GetRect().Contains(label->CharacterRect(last).Center()));
}

TEST_F(SharedTemplatesTest, APopupGrowsAroundItsContentAndDimsThePage) {
  Show(R"(<Include template="ui/popup" title="A title that is long enough to need a second line">
            <Include template="ui/button" name="first"/><Include template="ui/button" name="second"/>
          </Include>)");
  for (const char* part : {"title", "first", "second", "close"}) {
    EXPECT_TRUE(Encloses(RectOf("box"), RectOf(part))) << part;
  }
  // y grows upwards, so a part's y is its lower edge, and the title must end above the first
  // button's top.
  EXPECT_GT(RectOf("title").y, RectOf("first").Max().y);
  EXPECT_GT(RectOf("first").y, RectOf("second").Max().y);
  EXPECT_THAT(PixelAt({-420, 0}), Is("card"));
  // Beyond the box's left side, the page must be darkened.
  EXPECT_LT(Color(PixelAt({-500, 0})).Grayscale(), 0.6f);
}

TEST_F(SharedTemplatesTest, TheSpinnerIsARingWhoseArcGoesClockwise) {
  Show(R"(<Include template="ui/spinner" size="400"><Spinner thickness="40"/></Include>)");
  EXPECT_THAT(PixelAt({0, 0}), Is("page"));
  // The ring lies between radius 160 and 200, so 180 is the middle of its band. At first the arc
  // covers the right and not the bottom; 0.3 seconds later it is the other way round, which shows
  // the direction.
  EXPECT_THAT(PixelAt({180, 0}), Is("accent"));
  EXPECT_THAT(PixelAt({0, -180}), Is("soft_accent"));
  StepSeconds(0.3f);
  m_picture = Shoot();
  EXPECT_THAT(PixelAt({180, 0}), Is("soft_accent"));
  EXPECT_THAT(PixelAt({0, -180}), Is("accent"));
}

}  // namespace
}  // namespace dotloom
