/*
 * Drives the menu scene by calling its click handlers directly, stepping time, and reading back
 * the current page, node states and stored player data. The fixture opens the library and lets
 * that opening settle, so each test starts with the tabs ready for a click. A page switch blocks
 * the tabs for a while, which is why most clicks are followed by a half-second step. Page statics
 * and the catalogue outlive a single menu, so they are put back after use.
 */
#include "game/menu/main_menu.h"
#include "base/clock.h"
#include "engine/platform/application.h"
#include "engine/ui/text.h"
#include "game/analytics_stand_in.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/core/app_data/app_data.h"
#include "game/menu/banners/top_banners_movement.h"
#include "game/menu/my_works/my_works_lists.h"
#include "game/menu/my_works/my_works_page_view.h"
#include "game/menu/screen/library_page_view.h"
#include "game/menu/tabs/daily_view.h"
#include "game/menu/tabs/library_tabs.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/ui_manager.h"
#include "support/pointer_fixture.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

// The shipped menu scene, opened on the library.
class MainMenuTest : public PointerTest {
 protected:
  // The data folder is configured before the scene is built. The closing half second lets the
  // opening of the library finish; without it a test's first click could fall within the switch
  // and be ignored.
  MainMenuTest() {
    Application::Configure({.dataFolder = folder.Path()});
    Template::LoadScene("MenuScene").InstantiateRoots();
    StepFrames();
    menu = WindowManager::Instance()->OpenMainMenu();
    menu->Init(MainMenuPage::Library, false);
    StepSeconds(0.5f);
  }
  // Statics survive the scene and have to be reset by hand. This body runs before the members are
  // destroyed, so the temporary folder still exists while the world and the stored data are reset.
  ~MainMenuTest() override {
    MainMenu::NewContentCount = 0;
    MainMenu::LastPage = MainMenuPage::None;
    MainMenu::ForceOpenLibrary = false;
    World::Reset();
    AppData::Reset();
    Application::Configure({});
  }

  // Below the menu, inactive nodes included.
  Handle<Node> Find(std::string_view path) const { return menu->GetNode()->Find(path); }
  // An inactive count node reads as an empty string, so a hidden badge differs from one that shows
  // 0.
  std::string LibraryBadge() const {
    const Handle<Node> count = Find("footer/tab_library/badge/count");
    return count->IsActiveSelf() ? count->Find("text")->GetComponent<Text>()->GetText() : "";
  }

  TempFolder folder;
  AnalyticsStandIn analytics;
  Handle<MainMenu> menu;
};

TEST_F(MainMenuTest, TabsIgnoreTapsUntilTheIncomingPageStartsToOpen) {
  menu->DailyButtonClick();
  EXPECT_TRUE(menu->ButtonsBlocked());
  menu->MyWorkButtonClick();  // Within the switch: ignored.
  EXPECT_EQ(menu->MenuPage(), MainMenuPage::Daily);
  StepSeconds(0.5f);
  EXPECT_FALSE(menu->ButtonsBlocked());
  menu->MyWorkButtonClick();
  StepSeconds(0.5f);
  EXPECT_EQ(menu->MenuPage(), MainMenuPage::MyWorks);
  EXPECT_TRUE(Find("pages/my_works")->IsActiveInTree());
  EXPECT_FALSE(Find("pages/daily")->IsActiveInTree());
}

TEST_F(MainMenuTest, TheLibraryBadgeCountsNewPicturesBelowAThousand) {
  struct Case {
    int fresh;
    std::string shown;
  };
  // The count is taken as seen while a library page is current, so the badge is read on the daily page.
  menu->DailyButtonClick();
  StepSeconds(0.5f);
  // With 100 already seen, the badge shows the total less 100: 105 gives 5, totals of 100 and 97
  // hide it, and 1100 is capped at 999.
  AppData::LastNewContentCount.Set(100);
  for (const Case& c : {Case{5, "5"}, Case{0, ""}, Case{-3, ""}, Case{999, "999"}, Case{1000, "999"}}) {
    MainMenu::NewContentCount = 100 + c.fresh;
    menu->UpdateTabs();
    EXPECT_EQ(LibraryBadge(), c.shown) << c.fresh << " new";
  }
  menu->LibraryButtonClick();
  StepSeconds(0.5f);
  EXPECT_EQ(AppData::LastNewContentCount.Get(), MainMenu::NewContentCount) << "visiting the library sees them";
  menu->UpdateTabs();
  EXPECT_EQ(LibraryBadge(), "");
}

TEST_F(MainMenuTest, TheMyWorksTabComesBackToTheListLeftOpen) {
  menu->MyWorkButtonClick();
  StepSeconds(0.5f);
  menu->GetMyWorkPageView()->InProgressSegmentedClick();
  StepSeconds(0.5f);
  ASSERT_EQ(menu->MenuPage(), MainMenuPage::InProgress);
  menu->DailyButtonClick();
  StepSeconds(0.5f);
  // This goes through the footer tab and not the segment control, so it is the tab that has to
  // pick the list left open.
  menu->MyWorkButtonClick();
  StepSeconds(0.5f);
  EXPECT_EQ(menu->MenuPage(), MainMenuPage::InProgress);
  EXPECT_TRUE(Find("pages/my_works")->IsActiveInTree());
}

TEST_F(MainMenuTest, ABonusTapHeldBackByAPageSwitchIsNoVisit) {
  menu->DailyButtonClick();
  ASSERT_TRUE(menu->ButtonsBlocked());
  // The switch to the daily page is still running here, so the tap must leave the visit flag
  // unset. The same tap made later, from a settled library, both sets the flag and opens the page.
  menu->GetLibraryPageView()->BonusButtonClick();
  EXPECT_FALSE(AppData::BonusTabWasOpened_v2.Get());
  StepSeconds(0.5f);
  menu->LibraryButtonClick();
  StepSeconds(0.5f);
  menu->GetLibraryPageView()->BonusButtonClick();
  StepSeconds(0.5f);
  EXPECT_TRUE(AppData::BonusTabWasOpened_v2.Get());
  EXPECT_EQ(menu->MenuPage(), MainMenuPage::Bonus);
}

// The event start popup puts the event page up and then opens the library: from then on the page comes back to the
// event list's top, under open banners, whenever it is set up again.
TEST_F(MainMenuTest, AnEventPagePutUpByTheStartPopupComesBackAtItsTop) {
  const Handle<LibraryPageView> library = menu->GetLibraryPageView();
  library->SetEventSubViewActivePage();
  StepSeconds(0.5f);
  // Hiding the banners first gives the last check its meaning: otherwise they might simply have
  // stayed shown, whatever Init did.
  library->ShowBanners(false, false);
  StepSeconds(0.5f);
  ASSERT_FALSE(library->BannersAdapter()->IsShown());
  library->Init(MainMenuPage::Library);
  StepSeconds(0.5f);
  EXPECT_TRUE(library->BannersAdapter()->IsShown());
}

TEST_F(MainMenuTest, ALibraryForcedOpenInPlaceOfABookStartsUnderOpenBanners) {
  const Handle<NewView> list = menu->GetLibraryPageView()->GetNewView();
  // These statics have to be set before Init, which acts on them. The saved banner state starts
  // out false, so the true read afterwards was written during that call.
  MainMenu::ForceOpenLibrary = true;
  MainMenu::LastPage = MainMenuPage::Daily;
  TopBannersMovement::SavedIsOpenedState = false;
  list->Init(std::make_shared<ImagesInfo>(), true);
  EXPECT_TRUE(TopBannersMovement::SavedIsOpenedState);
  EXPECT_EQ(list->CurrentIndexAfterUpdateSettings(), 0);
}

TEST_F(MainMenuTest, TheDeveloperHookShowsAPageAtOnceAndLeavesTheTabsWorking) {
  menu->DebugOpenPage(MainMenuPage::Daily, 0);
  // No time is stepped before these checks: page, window and node states must already hold when
  // the hook returns. Books is shown by the library's window, so the window expected for it is the
  // library page view.
  EXPECT_EQ(menu->MenuPage(), MainMenuPage::Daily);
  EXPECT_EQ(menu->CurrentPageWindow(), Handle<BaseWindow>(menu->GetDailyView()));
  EXPECT_FALSE(Find("pages/library")->IsActiveSelf());
  menu->DebugOpenPage(MainMenuPage::Books, 0);
  EXPECT_EQ(menu->MenuPage(), MainMenuPage::Books);
  EXPECT_EQ(menu->CurrentPageWindow(), Handle<BaseWindow>(menu->GetLibraryPageView()));
  EXPECT_FALSE(Find("pages/daily")->IsActiveSelf());
  EXPECT_FALSE(menu->ButtonsBlocked());
  menu->MyWorkButtonClick();
  StepSeconds(0.5f);
  EXPECT_EQ(menu->MenuPage(), MainMenuPage::MyWorks);
}

// The developer hook builds the library's new, books and bonus pages again from the catalogue at hand.
TEST_F(MainMenuTest, TheDeveloperHookBuildsTheLibraryPagesFromTheLoadedCatalogue) {
  auto catalogue = std::make_shared<ImagesInfo>();
  auto picture = std::make_shared<ImageInfo>();
  picture->Id = "20240101_cat";
  catalogue->Add(std::move(picture));
  // The catalogue must be in place before the hook runs, because the pages are built from it
  // during that opening.
  DataManager::Instance().SetImagesInfo(catalogue);
  const Handle<Node> lists = Find("pages/library/page_scroll/body/content");
  const Handle<BooksView> books = lists->Find("books_list")->GetComponent<BooksView>();
  const Handle<BonusView> bonus = lists->Find("bonus_list")->GetComponent<BonusView>();
  ASSERT_FALSE(books->Inited());
  menu->DebugOpenPage(MainMenuPage::Books, 0);
  StepSeconds(0.5f);
  EXPECT_TRUE(books->Inited());
  EXPECT_TRUE(bonus->Inited());
  EXPECT_TRUE(menu->GetLibraryPageView()->GetNewView()->Inited());
  DataManager::Instance().SetImagesInfo(nullptr);
}

// Shown by the developer hook before the player ever opened it, the daily page builds its months from the catalogue.
TEST_F(MainMenuTest, TheDeveloperHookBuildsTheDailyPageFromTheLoadedCatalogue) {
  auto catalogue = std::make_shared<ImagesInfo>();
  auto daily = std::make_shared<DailyImageInfo>();
  daily->Id = "daily_before_today";
  // One picture falls in one month whatever today's date is, so a single block is expected even
  // when three days back lies in the previous month.
  daily->DateTime = Clock::Today().AddDays(-3);
  catalogue->Add(std::move(daily));
  DataManager::Instance().SetImagesInfo(catalogue);
  const Handle<DailyView> page = menu->GetDailyView();
  ASSERT_FALSE(page->Inited());
  menu->DebugOpenPage(MainMenuPage::Daily, 0);
  StepSeconds(0.5f);
  EXPECT_TRUE(page->Inited());
  EXPECT_EQ(page->Blocks().size(), 1u);
  DataManager::Instance().SetImagesInfo(nullptr);
}

// The hook's parameter picks the debug look of the list it shows; the other list of the works page is left alone.
TEST_F(MainMenuTest, TheDeveloperHookGivesItsParameterOnlyToTheWorksListItShows) {
  const Handle<MyWorksPageView> works = menu->GetMyWorkPageView();
  menu->DebugOpenPage(MainMenuPage::InProgress, 1);
  StepSeconds(0.5f);
  EXPECT_EQ(menu->MenuPage(), MainMenuPage::InProgress);
  EXPECT_TRUE(works->GetInProgressView()->Inited());
  EXPECT_FALSE(works->GetMyWorksView()->Inited());
}

TEST_F(MainMenuTest, TheFooterLightsTheTabOfThePageShown) {
  // A tab counts as lit when its label has the theme's accent colour. The library is lit before
  // any click because the fixture opened it.
  const auto lit = [&](std::string_view tab) {
    return Find("footer/" + std::string(tab) + "/label")->GetComponent<Text>()->GetColor() == Theme::GetColor("accent");
  };
  EXPECT_TRUE(lit("tab_library"));
  menu->CreateButtonClick();
  StepSeconds(0.5f);
  EXPECT_TRUE(lit("tab_create"));
  EXPECT_FALSE(lit("tab_library"));
  EXPECT_TRUE(AppData::IsCreateTabOpened.Get());
}

}  // namespace
}  // namespace dotloom
