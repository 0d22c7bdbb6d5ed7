// The my-works page over works saved before the game starts: it opens on the works in progress, and a long tap on a
// work offers continue, restart and delete.
#include "engine/assets/image_codec.h"
#include "game/analytics_stand_in.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/main_manager.h"
#include "game/liveops/ops_core.h"
#include "game/menu/my_works/my_works_lists.h"
#include "game/saves/saved_works_list.h"
#include "game/ui/window_manager.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

class MyWorksScenario : public ScenarioTest {
 protected:
  // Two works in progress and a finished one, the newest last.
  void SaveWorks() {
    Application::Configure({.dataFolder = m_options.game.application.dataFolder});
    const AnalyticsStandIn analytics;  // The store reports its saves.
    SavedWorksList store;
    store.Init();
    int minutes = 0;
    for (const auto& [id, completed] : {std::pair{"20260301_grapes", false}, std::pair{"20260215_cactus", true},
                                        std::pair{"20260301_beaver", false}}) {
      auto picture = std::make_shared<ImageInfo>();
      picture->Id = id;
      const Bytes preview = EncodePng(Bitmap::Filled(4, 3, Color32{200, 30, 60, 255}));
      store.Save(picture, preview, 5, nullptr, completed, false, false, Clock::Now().AddMinutes(++minutes));
    }
    Application::Configure({});
  }
  static size_t Listed(const char* list) {
    const Handle<Node> node = World::Find(list);
    if (!node) return 0;
    if (const Handle<MyWorksView> works = node->GetComponent<MyWorksView>()) return works->Images().size();
    if (const Handle<InProgressView> progress = node->GetComponent<InProgressView>()) return progress->Images().size();
    return 0;
  }
};

TEST_F(MyWorksScenario, TheGameOpensOnTheWorksInProgressAndADeletedWorkLeavesTheListAtOnce) {
  SaveWorks();
  Driver& game = Start();
  game.UntilScene(MainManager::kMenuScene);
  game.UntilShown("progress_list/grid/cell");
  game.Wait(1);
  EXPECT_EQ(WindowManager::Instance()->GetMainMenu()->MenuPage(), MainMenuPage::InProgress);
  EXPECT_EQ(Listed("progress_list"), 2u);

  game.Tap("segment_works");
  game.UntilShown("works_list/grid/cell");
  game.Wait(1);
  EXPECT_EQ(Listed("works_list"), 3u);
  game.Run("hold works_list/grid/cell 1.2\nwait 1.5");
  for (const char* choice : {"\"Continue\"", "\"Start over\"", "\"Delete\""}) EXPECT_TRUE(game.IsShown(choice));
  game.Tap("\"Delete\"");
  game.Wait(1);
  game.Tap("\"Delete\"");  // The confirmation.
  game.Wait(1);
  EXPECT_EQ(Listed("works_list"), 2u) << "the page on screen drops the work now, not once it is left";
  EXPECT_EQ(game.State()["works_in_progress"], 1);
}

// The hold hint speaks of the works on screen: a tap on another tab before it has shown, or while it shows, takes it
// away with its page, and it never turns up over the library.
TEST_F(MyWorksScenario, TheHoldHintGoesWithItsPage) {
  constexpr const char* kHint = "\"Hold a picture to continue, restart or delete it\"";
  for (const float before : {0.2f, 1.5f}) {
    // A first start on works of its own each time: the hint shows once only.
    m_options.game.application.dataFolder = m_folder.Path() / (before > 1 ? "late" : "early");
    SaveWorks();
    Driver& game = Start();
    game.UntilScene(MainManager::kMenuScene);
    game.UntilShown("progress_list/grid/cell");
    game.Wait(before);
    EXPECT_EQ(game.IsShown(kHint), before > 1) << before;
    game.Tap("tab_library");
    game.Wait(0.5f);
    EXPECT_FALSE(game.IsShown(kHint)) << before;
    game.Wait(1.5f);
    EXPECT_FALSE(game.IsShown(kHint)) << before;
    Close();
  }
}

// A live-ops update opens the banner panel whatever it holds; the strip's own rebuild then finds no banner to show
// (no season runs and no event offers one) and closes it again.
TEST_F(MyWorksScenario, TheBannerPanelOpensOnALiveOpsUpdateAndClosesWhenItsStripHasNoBanner) {
  Driver& game = Start();
  game.UntilScene(MainManager::kMenuScene);
  game.UntilShown("tab_library");
  game.Wait(1);
  game.Tap("tab_my_works");
  game.UntilShown("works_list");
  game.Wait(1);
  const Handle<Node> content = World::Find("my_works")->Find("body/content");
  const Handle<Node> strip = content->Find("banners"), spacer = content->Find("banner_fake");
  EXPECT_FALSE(strip->IsActiveInTree());
  OpsCore::OnBannersUpdated.Raise();
  EXPECT_TRUE(strip->IsActiveInTree());
  EXPECT_TRUE(spacer->IsActiveInTree());
  game.Wait(0.5f);
  EXPECT_FALSE(strip->IsActiveInTree());
  EXPECT_FALSE(spacer->IsActiveInTree());
  EXPECT_TRUE(game.IsShown("works_list"));
}

}  // namespace
}  // namespace dotloom
