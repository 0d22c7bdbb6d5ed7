#include "game/menu/banners/top_banner_text_container.h"

#include "engine/ui/layout/fitters.h"
#include "engine/ui/text.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

// A title wider than the banner less the overflow margins fixes both texts to that width with the overflow margins; a
// shorter one gives the column back its preferred width and the standard margins.
TEST_F(WorldTest, ABannersTextsTakeItsWidthOnlyWhileOneIsTooWide) {
  const Handle<Node> banner = Build(R"(<Node name="banner" size="600 400">
      <Node name="texts" size="300 200">
        <TopBannerTextContainer parentTransform="#banner" sizeFitter="#banner/texts" headerText="#banner/texts/title"
                                descrText="#banner/texts/line" standartOffset="10.7 20" overflowOffset="30 40"/>
        <ContentSizeFitter/>
        <Node name="title"><Text/></Node>
        <Node name="line"><Text/></Node>
      </Node>
    </Node>)");
  const Handle<TopBannerTextContainer> column = banner->Find("texts")->GetComponent<TopBannerTextContainer>();
  const Handle<ContentSizeFitter> fitter = banner->Find("texts")->GetComponent<ContentSizeFitter>();
  const Handle<Text> title = banner->Find("texts/title")->GetComponent<Text>();
  ASSERT_TRUE(column && fitter && title);
  banner->Find("texts/line")->GetComponent<Text>()->SetText("Short");

  title->SetText("A title that runs far wider than any banner of the strip could ever hold on one line");
  StepFrames(2);
  EXPECT_TRUE(column->IsOverflowing());
  EXPECT_EQ(fitter->GetFit(Axis::Horizontal), FitMode::Unconstrained);
  EXPECT_EQ(column->GetPadding().left, 30);
  EXPECT_EQ(column->GetPadding().right, 40);

  title->SetText("Short");
  StepFrames(2);
  EXPECT_FALSE(column->IsOverflowing());
  EXPECT_EQ(fitter->GetFit(Axis::Horizontal), FitMode::Preferred);
  EXPECT_EQ(column->GetPadding().left, 10);  // Whole units.
  EXPECT_EQ(column->GetPadding().right, 20);
}

}  // namespace
}  // namespace dotloom
