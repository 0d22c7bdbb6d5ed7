// The my-works page over works saved before the game starts: it opens on the works in progress, and a long tap on a
// work offers continue, restart and delete.
#include "engine/assets/image_codec.h"
#include "engine/input/input.h"
#include "game/analytics_stand_in.h"
#include "game/catalogue/records/image_info.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/coloring/mystery/mystery_view.h"
#include "game/core/main_manager.h"
#include "game/liveops/ops_core.h"
#include "game/menu/full_page_scroll.h"
#include "game/menu/lists/library_sub_page_view_element.h"
#include "game/menu/my_works/my_works_lists.h"
#include "game/menu/my_works/my_works_page_view.h"
#include "game/menu/my_works/my_works_view_element.h"
#include "game/saves/saved_works_list.h"
#include "game/ui/window_manager.h"
#include "scenarios/scenario_fixture.h"
#include "scenarios/store_before_start.h"

namespace dotloom {
namespace {

class MyWorksScenario : public ScenarioTest {
 protected:
  // Two works in progress and a finished one, the newest last.
  void SaveWorks() {
    StoreBeforeStart opened(m_options.game.application.dataFolder);
    SavedWorksList& store = opened.store;
    int minutes = 0;
    for (const auto& [id, completed] : {std::pair{"20260301_grapes", false}, std::pair{"20260215_cactus", true},
                                        std::pair{"20260301_beaver", false}}) {
      auto picture = std::make_shared<ImageInfo>();
      picture->Id = id;
      const Bytes preview = EncodePng(Bitmap::Filled(4, 3, Color32{200, 30, 60, 255}));
      store.Save(picture, preview, 5, nullptr, completed, false, false, Clock::Now().AddMinutes(++minutes));
    }
  }
  // Starts the game on those works and waits on the menu until the node shows, and then the seconds given.
  Driver& StartOnTheWorks(const char* shown, float seconds) {
    SaveWorks();
    return StartOnMenu(shown, seconds);
  }
  // Starts the game and waits on the menu until the node shows, and then the seconds given.
  Driver& StartOnMenu(const char* shown, float seconds) {
    Driver& game = Start();
    game.UntilScene(MainManager::kMenuScene);
    game.UntilShown(shown);
    game.Wait(seconds);
    return game;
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
  Driver& game = StartOnTheWorks("progress_list/grid/cell", 1);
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
    Driver& game = StartOnTheWorks("progress_list/grid/cell", before);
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
  Driver& game = StartOnMenu("tab_library", 1);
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

// An unfinished mystery picture keeps its cover in the works in progress and in the library, so the surprise waits
// for the colouring.
TEST_F(MyWorksScenario, AnUnfinishedMysteryPictureShowsItsCoverInTheListsAndNotItsPicture) {
  constexpr char kMystery[] = "20261206_teapot";
  {
    StoreBeforeStart opened(m_options.game.application.dataFolder);
    SavedWorksList& store = opened.store;
    auto picture = std::make_shared<ImageInfo>();
    picture->Id = kMystery;
    picture->IsMysteryPicture = true;
    store.Save(picture, EncodePng(Bitmap::Filled(56, 56, Color32{0, 0, 0, 0})), 5, nullptr, false, false, false,
               Clock::Now());
  }
  Driver& game = StartOnMenu("progress_list/grid/cell", 2);
  const Handle<Node> cell = World::Find("progress_list/grid/cell");
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->Find("mystery")->GetComponent<MysteryView>()->IsShown());
  EXPECT_TRUE(game.IsShown("progress_list/grid/cell/mystery/cover"));
  // Nor does the sheet of choices that a hold brings up give it away.
  game.Run("hold progress_list/grid/cell 1.2\nwait 1.5");
  EXPECT_TRUE(game.IsShown("image_action_sheet/preview/frame/mystery/cover"));
  game.Tap("\"Cancel\"");
  game.Wait(1);

  game.Tap("tab_library");
  game.Wait(2);
  // Down the library to its mystery pictures, looking at each cell that has its thumbnail.
  int covered = 0;
  for (int turn = 0; turn < 12 && covered == 0; ++turn) {
    game.Run("wheel 270 650 -3\nwait 1\n");
    for (const Handle<LibrarySubPageViewElement>& library :
         World::Find("library")->GetComponentsInChildren<LibrarySubPageViewElement>()) {
      const auto& shown = library->ViewableInfo();
      if (!shown || !library->Loaded()) continue;
      const bool cover = library->GetNode()->Find("mystery")->GetComponent<MysteryView>()->IsShown();
      EXPECT_EQ(cover, shown->IsMysteryPicture) << shown->Id;
      covered += cover;
    }
  }
  EXPECT_GT(covered, 0);
}

// A started book picture shows in the lists as its book, with the book's cover, name and progress.
TEST_F(MyWorksScenario, ABooksWorkShowsAsItsBookWithItsNameAndProgress) {
  {
    StoreBeforeStart opened(m_options.game.application.dataFolder);
    SavedWorksList& store = opened.store;
    auto picture =
        std::make_shared<BookImageInfo>(Json{{"ID", "20261210_book1_dolphin"}, {"bookid", 1}, {"bookind", 1}});
    store.Save(picture, EncodePng(Bitmap::Filled(48, 48, Color32{200, 30, 60, 255})), 5, nullptr, false, false, false,
               Clock::Now());
  }
  Driver& game = StartOnMenu("progress_list/grid/cell", 2);
  EXPECT_TRUE(game.IsShown("progress_list/grid/cell/book_frame"));
  EXPECT_TRUE(game.IsShown("progress_list/grid/cell/book_badge"));
  EXPECT_TRUE(game.IsShown("\"Under the Sea\""));
}

// With the banner strip open, pulling a list down at its top draws it after the finger a little and lets it spring
// back to where it stood.
TEST_F(MyWorksScenario, AListPulledDownUnderTheOpenStripSpringsBackToItsPlace) {
  Driver& game = StartOnTheWorks("progress_list", 1);
  const Handle<Node> page = World::Find("my_works");
  page->GetComponent<MyWorksPageView>()->SetActivateTopBannersPanel(true);
  game.Wait(1);
  ASSERT_TRUE(page->Find("body")->GetComponent<FullPageScroll>()->IsOpened());
  const Handle<Node> list = World::Find("progress_list");
  const float rest = list->Position().y;
  // The finger goes down the screen (window pixels run up) without letting go, then lets go.
  Input::Push(RawInput::Finger{.step = RawInput::Step::Down, .position = {270, 460}});
  game.Wait(0.05f);
  for (int step = 1; step <= 10; ++step) {
    Input::Push(RawInput::Finger{.step = RawInput::Step::Move, .position = {270, 460 - 30.0f * step}});
    game.Wait(0.05f);
  }
  EXPECT_LT(list->Position().y, rest - 10) << "the list follows the finger down";
  Input::Push(RawInput::Finger{.step = RawInput::Step::Up, .position = {270, 160}});
  game.Wait(1);
  EXPECT_NEAR(list->Position().y, rest, 1);
  EXPECT_TRUE(game.IsShown("progress_list/grid/cell"));
}

// A book whose every picture is finished shows in the works as its last picture, with the finished mark and no counter.
TEST_F(MyWorksScenario, AFinishedBookShowsItsLastPictureAsDoneWithoutItsCounter) {
  const char* const book[] = {"20261210_book1_tropical_fish", "20261210_book1_dolphin",
                              "20261210_book1_octopus",       "20261210_book1_turtle",
                              "20261210_book1_crab",          "20261210_book1_jellyfish",
                              "20261210_book1_blowfish",      "20261210_book1_spouting_whale"};
  {
    StoreBeforeStart opened(m_options.game.application.dataFolder);
    SavedWorksList& store = opened.store;
    int minutes = 0;
    for (size_t index = 0; index < std::size(book); ++index) {
      auto picture = std::make_shared<BookImageInfo>(
          Json{{"ID", book[index]}, {"bookid", 1}, {"bookind", static_cast<int>(index) + 1}});
      store.Save(picture, EncodePng(Bitmap::Filled(48, 48, Color32{200, 30, 60, 255})), 5, nullptr, true, false, false,
                 Clock::Now().AddMinutes(++minutes));
    }
  }
  Driver& game = StartOnMenu("tab_my_works", 2);
  game.Run("dismiss\ntap tab_my_works\n");
  game.UntilShown("works_list/grid/cell/book_frame");
  game.Wait(2);
  const Handle<MyWorksView> works = World::Find("works_list")->GetComponent<MyWorksView>();
  Handle<Node> cell;
  for (const auto& element : works->Elements()) {
    if (element && element->GetNode()->Find("book_frame")->IsActiveSelf()) cell = element->GetNode();
  }
  ASSERT_TRUE(cell);
  const Handle<MyWorksViewElement> shown = cell->GetComponent<MyWorksViewElement>();
  ASSERT_TRUE(shown->SavedWork());
  EXPECT_EQ(shown->SavedWork()->ImageInfo()->Id, book[std::size(book) - 1]);
  EXPECT_TRUE(shown->GetTexture());
  EXPECT_TRUE(cell->Find("done")->IsActiveSelf());
  EXPECT_TRUE(cell->Find("book_badge")->IsActiveSelf());
  EXPECT_FALSE(cell->Find("book_badge/counter")->IsActiveSelf());
}

}  // namespace
}  // namespace dotloom
