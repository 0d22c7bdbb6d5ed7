#include "base/clock.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/core/main_manager.h"
#include "game/menu/banners/content_banners.h"
#include "game/menu/tabs/daily_view.h"
#include "game/menu/tabs/tab_lists.h"
#include "scenario_fixture.h"

namespace dotloom {
namespace {

class DailyTest : public ScenarioTest {
 protected:
  Driver& OpenDaily() {
    Driver& game = Start();
    game.UntilScene("MenuScene");
    game.UntilShown("tab_daily");
    game.Wait(1);
    game.Tap("tab_daily");
    game.Wait(1);
    return game;
  }
  static Handle<DailyView> Daily() { return World::Find("daily")->GetComponent<DailyView>(); }
  static std::string ShownDay() { return World::Find("tab_daily/icon/day")->GetComponent<Text>()->GetText(); }
};

TEST_F(DailyTest, AFoldedMonthStaysFoldedAfterARestart) {
  m_options.SetNow("2026-03-07T12:00:00Z");
  OpenDaily().Tap("\"MARCH\"");
  Game().Wait(1);
  ASSERT_EQ(Daily()->Blocks().front()->State, PackFoldState::Folded);
  Close();

  OpenDaily();
  const auto blocks = Daily()->Blocks();
  ASSERT_GE(blocks.size(), 2u);
  EXPECT_EQ(blocks[0]->State, PackFoldState::Folded);
  EXPECT_EQ(blocks[1]->State, PackFoldState::Unfolded);
  // The folded month gives its cells back; the next one moves up under its title.
  EXPECT_TRUE(blocks[0]->Elements().empty());
  EXPECT_FALSE(blocks[1]->Elements().empty());
  EXPECT_FLOAT_EQ(blocks[1]->GetNode()->AnchoredPosition().y,
                  blocks[0]->GetNode()->AnchoredPosition().y - blocks[0]->Size());
}

TEST_F(DailyTest, OneSecondAfterMidnightTheTabShowsTheNewDay) {
  m_options.SetNow("2026-03-07T23:59:30Z");
  Driver& game = OpenDaily();
  ASSERT_TRUE(Daily()->IsTodayPictureExist());
  const std::optional<std::string> yesterday = Daily()->TodayPicId();
  EXPECT_EQ(ShownDay(), "7");

  game.Wait(static_cast<float>(TabLists::SecondsToNextDay(Clock::Now())) + 0.2f);
  EXPECT_EQ(ShownDay(), "8");
  game.Wait(0.5f);
  ASSERT_TRUE(Daily()->IsTodayPictureExist());
  EXPECT_NE(Daily()->TodayPicId(), yesterday);
  // Yesterday's picture now heads the March block.
  EXPECT_EQ(Daily()->Blocks().front()->Pictures().front()->Id, yesterday);
}

// Today's panel holds the banner bundle's daily banner for this tab, titled with the date; a tap on it opens the day.
TEST_F(DailyTest, TodaysPanelHoldsTheBundlesDailyBannerAndATapOnItOpensTodaysPicture) {
  m_options.SetNow("2026-03-07T12:00:00Z");
  Driver& game = OpenDaily();
  ASSERT_TRUE(Daily()->TodayBanner());
  EXPECT_TRUE(game.IsShown("daily/body/content/today/banner/daily_tab_banner"));
  EXPECT_TRUE(game.IsShown("\"March 7\""));
  const std::string today = *Daily()->TodayPicId();
  game.Tap("daily_tab_banner");
  game.UntilScene(MainManager::kWorkbookScene);
  EXPECT_EQ(game.State().value("picture", ""), today);
}

// A catalogue without a picture for today keeps the panel and its banner in place, but leaves no picture of an earlier
// day in it, nor in the menu's badge.
TEST_F(DailyTest, WithoutAPictureForTodayThePanelStaysButShowsNoOtherDay) {
  m_options.SetNow("2026-03-07T12:00:00Z");
  Driver& game = OpenDaily();
  ASSERT_TRUE(Daily()->IsTodayPictureExist());
  const std::string today = *Daily()->TodayPicId();
  DataManager& data = DataManager::Instance();
  auto without = std::make_shared<ImagesInfo>();
  for (const auto& picture : data.GetLoadedImages()->GetAllImages()) {
    if (picture->Id != today) without->Add(picture);
  }
  data.SetImagesInfo(without);
  Daily()->PrepareTodayPicture();
  game.Wait(1);
  EXPECT_FALSE(Daily()->IsTodayPictureExist());
  EXPECT_FALSE(Daily()->TodayPicId());
  EXPECT_FALSE(Daily()->TodayPic());
  EXPECT_TRUE(game.IsShown("daily/body/content/today/banner/daily_tab_banner"));
  ASSERT_TRUE(Daily()->TodayBanner());
  EXPECT_TRUE(Daily()->TodayBanner()->ShownPic().empty());
}

// A day cell shows its day of the month on the picture, without the backing of the template.
TEST_F(DailyTest, ADayCellShowsItsDayWithoutItsBacking) {
  m_options.SetNow("2026-03-07T12:00:00Z");
  OpenDaily();
  const auto& cells = Daily()->Blocks().front()->Elements();
  ASSERT_FALSE(cells.empty());
  const Handle<Node> cell = cells.begin()->second->GetNode();
  EXPECT_FALSE(cell->Find("day/back")->GetComponent<Graphic>()->IsEnabled());
  EXPECT_EQ(cell->Find("day/back")->AnchoredPosition(), Vec2(-20, -20));
  EXPECT_FALSE(cell->Find("day/label")->GetComponent<Text>()->GetText().empty());
}

// Today's picture wears a "1" on the daily tab until the daily page has shown it once; a restart remembers that.
TEST_F(DailyTest, TheDailyTabCountsTodaysPictureUntilItIsSeen) {
  m_options.SetNow("2026-03-07T12:00:00Z");
  Driver& game = Start();
  game.UntilScene("MenuScene");
  game.UntilShown("tab_daily");
  game.Wait(1);
  EXPECT_TRUE(game.IsShown("tab_daily/badge/count"));
  EXPECT_EQ(World::Find("tab_daily/badge/count/text")->GetComponent<Text>()->GetText(), "1");
  game.Tap("tab_daily");
  game.Wait(1);
  EXPECT_FALSE(game.IsShown("tab_daily/badge/count"));
  game.Tap("tab_library");
  game.Wait(1);
  EXPECT_FALSE(game.IsShown("tab_daily/badge/count"));
  Close();

  Driver& again = Start();
  again.UntilScene("MenuScene");
  again.UntilShown("tab_daily");
  again.Wait(1);
  EXPECT_FALSE(again.IsShown("tab_daily/badge/count"));
}

}  // namespace
}  // namespace dotloom
