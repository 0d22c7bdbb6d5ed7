/*
 * Exercises the cover that hides a mystery picture, from its per-difficulty configuration to its
 * fading on a sprite renderer. A picture's height selects a difficulty, which selects the cover
 * image and the zoom percentages it fades between. The view starts hidden, is shown by Init,
 * follows the alpha it is given while shown, and ignores it again once hidden.
 */
#include "game/coloring/mystery/mystery_view.h"

#include <gtest/gtest.h>

#include "engine/render/renderers.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/catalogue/records/image_info_helper.h"
#include "game/coloring/mystery/mystery_covers.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

class MysteryViewTest : public WorldTest {
 protected:
  // Also fills the renderer field, so a test must call this before it touches that field.
  Handle<MysterySpriteRendererView> MakeBoardCover() {
    Handle<Node> node = Build(
        R"(<Node name="mystery"><MysterySpriteRendererView renderer="#cover"/><Node name="cover"><SpriteRenderer/></Node></Node>)");
    renderer = node->Find("cover")->GetComponent<SpriteRenderer>();
    return node->GetComponent<MysterySpriteRendererView>();
  }

  Handle<SpriteRenderer> renderer;
};

TEST_F(MysteryViewTest, EveryDifficultyHasACoverThatFadesWithinItsRange) {
  auto view = MakeBoardCover();
  EXPECT_EQ(view->State(), MysteryViewState::Hidden);
  EXPECT_FALSE(renderer->IsEnabled());
  for (int height : {10, 40, 80, 100, 150}) {
    const auto percents = view->FadePercents(height);
    // Stops the test here when a height has no range, since the next line dereferences the result.
    ASSERT_TRUE(percents) << height;
    EXPECT_LT(percents->first, percents->second);
    EXPECT_EQ(view->GetConfigWithHeight(height)->Difficulty, ImageInfoHelper::GetDifficultyTypeWithHeight(height));
  }
  EXPECT_NE(view->GetConfigWithHeight(10)->Image, view->GetConfigWithHeight(150)->Image);
}

TEST_F(MysteryViewTest, CoversDrawnAheadAreThoseOfTheirOwnDifficulty) {
  // Runs before Default() so that the covers compared below come from the drawing done ahead; each
  // must equal a fresh drawing for its own difficulty, which a mix-up between difficulties would
  // break.
  MysteryDifficultConfigScriptable::DrawDefaultAhead();
  const auto covers = MysteryDifficultConfigScriptable::Default();
  covers->Pair();
  ASSERT_EQ(covers->PairedMysteryConfig().size(), 5u);
  for (const auto& [difficulty, config] : covers->PairedMysteryConfig()) {
    const Texture& drawn = *config.Image->texture;
    EXPECT_EQ(drawn.GetPixels(), DrawMysteryCoverPixels(difficulty)) << static_cast<int>(difficulty);
    EXPECT_EQ(drawn.Name(), DrawMysteryCover(difficulty)->Name());
  }
}

TEST_F(MysteryViewTest, BoardCoverFadesOnlyWhileShowing) {
  auto view = MakeBoardCover();
  view->SetAlphaMystery(0.5f);
  EXPECT_FLOAT_EQ(renderer->GetColor().a, 1);  // Hidden: the camera's alpha is not applied.
  view->Init(40);
  EXPECT_TRUE(view->IsShown());
  EXPECT_TRUE(renderer->IsEnabled());
  EXPECT_EQ(renderer->GetSprite(), view->GetConfigWithHeight(40)->Image);
  view->SetAlphaMystery(0.25f);
  EXPECT_FLOAT_EQ(renderer->GetColor().a, 0.25f);

  view->HideWithAnimate();
  // The extra tenth of a second carries the clock past the end of the fade, when the renderer is
  // switched off.
  StepSeconds(MysterySpriteRendererView::kHideSeconds + 0.1f);
  EXPECT_FALSE(renderer->IsEnabled());
  EXPECT_FLOAT_EQ(renderer->GetColor().a, 0);
  view->SetAlphaMystery(1);  // Zooming after the completion does not bring it back.
  EXPECT_FLOAT_EQ(renderer->GetColor().a, 0);
}

TEST_F(MysteryViewTest, AMissingDifficultyShowsNothing) {
  auto view = MakeBoardCover();
  // Only EASY has a cover here: height 40 falls in it and shows, while height 10 belongs to
  // another difficulty, so Init leaves the view hidden and there is no fade range.
  auto only = std::make_shared<MysteryDifficultConfigScriptable>(
      std::vector<MysteryDifficultConfig>{{ImageDifficulty::EASY, Sprite::Create(Texture::Create(4, 4)), 30, 30}});
  view->SetConfig(only);
  view->Init(10);
  EXPECT_EQ(view->State(), MysteryViewState::Hidden);
  EXPECT_FALSE(view->FadePercents(10));
  view->Init(40);
  EXPECT_TRUE(view->IsShown());
}

}  // namespace
}  // namespace dotloom
