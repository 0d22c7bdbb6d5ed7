#include "base/clock.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/core/main_manager.h"
#include "game/menu/banners/content_banners.h"
#include "game/menu/banners/top_banners_controller.h"
#include "game/menu/tabs/daily_view.h"
#include "game/menu/tabs/tab_lists.h"
#include "game/saves/saved_works_list.h"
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

// Once today's picture is coloured, the strip's daily banner lays the colouring over it and says so; deleting the
// work takes the colouring off again.
TEST_F(DailyTest, TheDailyBannerShowsTodaysColouringUntilItsWorkIsDeleted) {
  m_options.SetNow("2026-03-07T12:00:00Z");
  OpenDaily();
  const std::string today = *Daily()->TodayPicId();
  Driver& game = Game();
  game.Run("open " + today + "\ndismiss\npaint 100\nuntil shown completion/skip/button\n");
  game.Run("tap completion/skip/button\nwait 1\ndismiss\n");
  game.UntilScene(MainManager::kMenuScene);
  game.Wait(1);
  game.Tap("tab_library");
  game.Wait(1);
  Handle<Node> banner;
  const Handle<Node> strip = World::Find("top_banners");
  ASSERT_TRUE(strip);
  for (const Handle<TopBanner>& shown : strip->GetComponent<TopBannersController>()->Banners) {
    if (shown && shown->BannerId() == "daily") banner = shown->GetNode();
  }
  ASSERT_TRUE(banner);
  EXPECT_TRUE(banner->Find("frame/layer")->IsActiveSelf());
  EXPECT_EQ(banner->Find("promise")->GetComponent<Text>()->GetText(), "You colored today's picture!");

  const std::shared_ptr<SavedWorksList> works = MainManager::Instance()->GetSavedWorksList();
  const std::optional<std::string> work = works->LastSaveOfImageIdWithCompleted(today);
  ASSERT_TRUE(work);
  works->Delete(*work);
  game.Wait(0.5f);
  EXPECT_FALSE(banner->Find("frame/layer")->IsActiveSelf());
}

}  // namespace
}  // namespace dotloom
