#include <gmock/gmock.h>

#include "engine/platform/application.h"
#include "game/analytics_stand_in.h"
#include "game/core/session_data.h"
#include "game/menu/tabs/library_tabs.h"
#include "support/pointer_fixture.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

class BonusViewTest : public PointerTest {
 protected:
  BonusViewTest() { Application::Configure({.dataFolder = folder.Path()}); }
  ~BonusViewTest() override {
    SessionData::ActualBonusPack.clear();
    AppData::Reset();
    Application::Configure({});
  }

  static std::shared_ptr<ImagesInfo> Catalogue() {
    auto catalogue = std::make_shared<ImagesInfo>();
    for (const auto& [id, pack] : {std::pair{"w1", "winter"}, {"w2", "winter"}, {"a1", "autumn"}, {"a2", "autumn"}}) {
      auto picture = std::make_shared<BonusImageInfo>();
      picture->Id = id;
      picture->Pack = SharedText(pack);
      catalogue->Add(std::move(picture));
    }
    return catalogue;
  }

  Handle<BonusView> Open() {
    const Handle<Node> view = Show(R"(<Node name="tab" size="1080 1600">
        <Include template="menu/pack_list" page="Bonus">
          <ScrollRect content="#content" horizontal="false"/>
          <BonusView openStyle="None" scrollRect="#." grid="#grid" cellTemplate="menu/bonus_cell"
                     contentParent="#content" noBonusesBlock="#empty" packBlockTemplate="menu/pack_block"
                     packBlockPromoTemplate="menu/promo_block"/>
        </Include>
      </Node>)");
    const Handle<BonusView> bonus = view->Child(0)->GetComponent<BonusView>();
    bonus->Init(Catalogue(), true);
    StepSeconds(0.5f);
    return bonus;
  }

  static std::vector<std::string> Names(const BonusView& view) {
    std::vector<std::string> names;
    for (const auto& block : view.Blocks()) names.push_back(block->PackName() + (block->IsBanner ? "*" : ""));
    return names;
  }

  TempFolder folder;
  AnalyticsStandIn analytics;
};

// The banner's pack was opened only picture by picture: its offer stands above the block of those pictures, which
// keeps its place and its cells.
TEST_F(BonusViewTest, ThePromoBlockSitsAboveTheSamePacksPictures) {
  AppData::OpenedBonuses.Set({"winter", "#autumn"});
  AppData::OpenedBonusPictures.Set({"a1"});
  SessionData::ActualBonusPack = "autumn";
  const Handle<BonusView> bonus = Open();
  EXPECT_THAT(Names(*bonus), ElementsAre("autumn*", "autumn", "winter"));
  const auto blocks = bonus->Blocks();
  EXPECT_THAT(blocks[1]->Pictures().size(), 1u);
  EXPECT_EQ(blocks[1]->Elements().size(), 1u);
  EXPECT_EQ(blocks[2]->Elements().size(), 2u);
  // Stacked from the top, each under the one before.
  float y = 0;
  for (const auto& block : blocks) {
    EXPECT_FLOAT_EQ(block->GetNode()->AnchoredPosition().y, -y) << block->PackName();
    y += block->Size();
  }
  // A rebuild keeps one promo block and reuses the pack blocks.
  bonus->Init(Catalogue(), true);
  EXPECT_THAT(Names(*bonus), ElementsAre("autumn*", "autumn", "winter"));
}

TEST_F(BonusViewTest, WithoutBonusesTheTabShowsItsEmptyState) {
  SessionData::ActualBonusPack = "autumn";
  const Handle<BonusView> bonus = Open();
  EXPECT_TRUE(bonus->Blocks().empty());
  EXPECT_TRUE(World::Find("empty")->IsActiveSelf());
  // The debug opening gives it one picture of one pack, once; now that a bonus is open, the banner's pack is offered.
  bonus->DebugInit(1);
  bonus->DebugInit(1);
  EXPECT_THAT(Names(*bonus), ElementsAre("autumn*", "winter"));
  EXPECT_THAT(AppData::OpenedBonusPictures.Get(), ElementsAre("w1"));
  EXPECT_FALSE(World::Find("empty"));
}

}  // namespace
}  // namespace dotloom
