/*
 * Checks which side page windows slide in from, how a page gets its scroll position back, and how
 * the library page limits and pulls its content, on small pages built from inline templates. The
 * saved positions and the last page are static members of MainMenu that PageRemember works with,
 * so the restore test sets them before it activates its page. The scroll tests call the clamp and
 * pull methods directly, and frames are stepped only where a move takes time, as in the restore
 * and the spring back.
 */
#include "game/menu/screen/menu_pages.h"
#include "game/menu/banners/top_banners_movement.h"
#include "game/menu/main_menu.h"
#include "game/menu/screen/library_page_view.h"
#include "game/menu/screen/page_remember.h"
#include "game/menu/tabs/daily_view.h"
#include "game/menu/tabs/library_tabs.h"
#include "support/pointer_fixture.h"

namespace dotloom {
namespace {

// Resets the menu's static state after each test, since a position or last page left behind would
// change what the next page restores.
class MenuPagesTest : public PointerTest {
 protected:
  ~MenuPagesTest() override {
    MainMenu::PageLastPositions.clear();
    MainMenu::LastPage = MainMenuPage::None;
  }
};

// Every page window slides in from the side that puts the pages in one row: event, new, bonus, books, category,
// daily, my works, in progress, create, settings. So a page coming after one to its left enters from the right.
TEST_F(MenuPagesTest, PagesSlideInTheirLeftToRightOrder) {
  const std::vector<MainMenuPage> order = {MainMenuPage::Event,      MainMenuPage::Library, MainMenuPage::Bonus,
                                           MainMenuPage::Books,      MainMenuPage::Daily,   MainMenuPage::MyWorks,
                                           MainMenuPage::InProgress, MainMenuPage::Photos,  MainMenuPage::Settings};
  NewView newView;
  BonusView bonusView;
  BooksView booksView;
  DailyView dailyView;
  PhotosView photosView;
  const std::vector<std::pair<MainMenuPage, const IMainMenuSubWindow*>> windows = {{MainMenuPage::Library, &newView},
                                                                                   {MainMenuPage::Bonus, &bonusView},
                                                                                   {MainMenuPage::Books, &booksView},
                                                                                   {MainMenuPage::Daily, &dailyView},
                                                                                   {MainMenuPage::Photos, &photosView}};
  for (const auto& [page, window] : windows) {
    // The page's place in the row decides each expected side. Bonus is at 2, so after Event (0) or
    // Library (1) it must enter from the right, and after Books (3) or a later page from the left.
    const auto at = std::ranges::find(order, page) - order.begin();
    for (size_t index = 0; index < order.size(); ++index) {
      // A page following itself has no side in this order, so that pair is left out.
      if (order[index] == page) continue;
      const WindowOpenStyle expected =
          static_cast<long>(index) < at ? WindowOpenStyle::FromRight : WindowOpenStyle::FromLeft;
      EXPECT_EQ(window->GetOpenStyle(order[index]), expected) << EnumName(page) << " after " << EnumName(order[index]);
    }
  }
  // The category page always comes from the right and the event page from the left.
  EXPECT_EQ(CategoryView().GetOpenStyle(MainMenuPage::Daily), WindowOpenStyle::FromRight);
  EXPECT_EQ(EventView().GetOpenStyle(MainMenuPage::Library), WindowOpenStyle::FromLeft);
}

TEST_F(MenuPagesTest, APageComesBackWhereItWasAndNamesItselfTheLastPage) {
  struct Case {
    MainMenuPage page;
    std::string_view settings;
    MainMenuPage lastPage;
    Vec2 restored;
  };
  const Vec2 remembered{0, 777};
  // The last page starts as MyWorks, so a page that must not name itself leaves that value
  // standing: Settings and About do so without any setting, Photos through its attribute. The
  // final case uses Daily again to show that deactivateScrolling stops the move but not the
  // naming.
  for (const Case& c : {Case{MainMenuPage::Daily, "", MainMenuPage::Daily, remembered},
                        Case{MainMenuPage::Settings, "", MainMenuPage::MyWorks, remembered},
                        Case{MainMenuPage::About, "", MainMenuPage::MyWorks, remembered},
                        Case{MainMenuPage::Photos, R"(deactivateLastPage="true")", MainMenuPage::MyWorks, remembered},
                        Case{MainMenuPage::Daily, R"(deactivateScrolling="true")", MainMenuPage::Daily, {0, 0}}}) {
    MainMenu::LastPage = MainMenuPage::MyWorks;
    MainMenu::PageLastPositions = {{c.page, remembered}};
    // Built inactive, with the static state already in place, so that the SetActive below is the
    // page's first showing.
    const Handle<Node> page = Show(fmt::format(R"(<Node name="page" size="500" active="false"><Image/>
        <ScrollRect content="#content" horizontal="false" movement="Unrestricted"/>
        <PageRemember page="{}" scrollRect="#." {}/>
        <Node name="content" size="500 3000"/></Node>)",
                                               EnumName(c.page), c.settings));
    const Handle<PageRemember> memory = page->GetComponent<PageRemember>();
    int moved = 0;
    page->SetActive(true);
    // Subscribing after activation still catches the event, because the move comes in a later
    // frame. The last page and CurrentPageRemember do not wait for one: they are checked before
    // any frame is stepped.
    memory->MovedToSavedPosition.Add(memory.Get(), [&] { ++moved; });
    EXPECT_EQ(MainMenu::LastPage, c.lastPage) << EnumName(c.page);
    EXPECT_EQ(MainMenu::CurrentPageRemember, memory);
    StepSeconds(0.2f);
    EXPECT_EQ(page->Find("content")->AnchoredPosition(), c.restored) << EnumName(c.page) << " " << c.settings;

    // Shown again, the page goes back once more but says so only the first time.
    page->SetActive(false);
    page->SetActive(true);
    StepSeconds(0.2f);
    // The count covers both showings. It is 1 with no settings and with deactivateLastPage, and 0
    // with deactivateScrolling, where the page is never moved.
    EXPECT_EQ(moved, c.settings.empty() ? 1 : c.settings.starts_with("deactivateScrolling") ? 0 : 1);
  }
}

TEST_F(MenuPagesTest, APageNeverSeenBeforeStartsAtItsTop) {
  // The content starts at 300 and no position is saved for InProgress, so the expected 0 has to be
  // set by the page and cannot be left over from the template.
  const Handle<Node> page = Show(R"(<Node name="page" size="500"><Image/>
      <ScrollRect content="#content" horizontal="false" movement="Unrestricted"/>
      <PageRemember page="InProgress" scrollRect="#."/>
      <Node name="content" size="500 3000" pos="0 300"/></Node>)");
  StepSeconds(0.2f);
  EXPECT_EQ(page->Find("content")->AnchoredPosition(), Vec2(0, 0));
}

// The outer page content is centre-pivoted and one banner panel taller than its view, so it travels from -245 (the
// panel shown) to +245 (the panel hidden), and no further.
TEST_F(MenuPagesTest, TheLibrarysOuterScrollStaysWithinHalfTheBannerPanel) {
  // Content of 1990 in a view of 1500 leaves 490 to travel, which is 245 either way about the
  // centre.
  const Handle<Node> page = Show(R"(<Node name="page" size="1080 1500"><Image/>
      <ScrollRect content="#content" horizontal="false" movement="Unrestricted"/>
      <LibraryPageScroll scrollRect="#."/>
      <Node name="content" size="1080 1990"/></Node>)");
  const Handle<LibraryPageScroll> scroll = page->GetComponent<LibraryPageScroll>();
  const Handle<Node> content = page->Find("content");
  // 100 lies inside the range and stays, 300 and -400 are cut to the nearer end, and -245 shows
  // that the end itself is allowed.
  for (const auto& [placed, kept] :
       std::vector<std::pair<float, float>>{{100, 100}, {300, 245}, {-245, -245}, {-400, -245}}) {
    content->SetAnchoredPosition({0, placed});
    scroll->ClampContent();
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, kept) << placed;
  }
}

TEST_F(MenuPagesTest, APullFollowsTheFingerAtHalfSpeedAndSpringsBack) {
  const Handle<Node> page =
      Show(R"(<Node name="page" size="500"><LibraryPageScroll/><Node name="target" size="500"/></Node>)");
  const Handle<LibraryPageScroll> scroll = page->GetComponent<LibraryPageScroll>();
  const Handle<Node> target = page->Find("target");
  struct Case {
    float pull;
    float during;
    float after;
  };
  // Half of 100 gives -50, but 900 stops at -400 and not at -450, so the distance is capped. A
  // pull of 1 leaves the target at -0.5 even after release: so small an offset is not sprung back.
  // The negative pull is a finger going up, which moves nothing.
  for (const Case& c : {Case{100, -50, 0}, Case{900, -400, 0}, Case{1, -0.5f, -0.5f}, Case{-50, 0, 0}}) {
    // Each case needs a fresh start, as the pull of 1 leaves the target off zero.
    target->SetAnchoredPosition({0, 0});
    scroll->OnBeginPull(target, {0, 200});
    scroll->OnPull({0, 200 - c.pull});  // Screen pixels run up.
    EXPECT_FLOAT_EQ(target->AnchoredPosition().y, c.during) << c.pull;
    scroll->OnEndPull();
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(target->AnchoredPosition().y, c.after) << c.pull;
  }
}

// A pull at the top of the open strip moves the content and not the outer scroll: the strip hears the content go
// below 40 units once, and come back once as it springs back.
TEST_F(MenuPagesTest, APullPastFortyUnitsReportsThePullDownOnceEachWay) {
  const Handle<Node> page = Show(R"(<Node name="page" size="1080 1500"><Image/>
      <ScrollRect content="#body" horizontal="false" movement="Clamped"/>
      <LibraryPageScroll scrollRect="#."/>
      <Node name="body" size="1080 1500">
        <TopBannersMovement pageContentParent="#content" pageScroll="#page"/>
        <Node name="content" size="1080 1000"/>
      </Node></Node>)");
  const Handle<LibraryPageScroll> scroll = page->GetComponent<LibraryPageScroll>();
  const Handle<Node> content = page->Find("body/content");
  std::vector<bool> heard;
  page->Find("body")->GetComponent<TopBannersMovement>()->VerticalVisibleChanged.Add(
      page, [&heard](bool pulled) { heard.push_back(pulled); });
  scroll->OnBeginPull(content, {0, 500});
  scroll->OnPull({0, 450});  // 25 units: not yet.
  EXPECT_EQ(heard, std::vector<bool>{});
  // 100 pixels make 50 units, past the threshold, so true is heard. 200 pixels make 100 units,
  // still past it, and must not be heard a second time.
  scroll->OnPull({0, 400});
  scroll->OnPull({0, 300});
  EXPECT_EQ(heard, std::vector<bool>{true});
  scroll->OnEndPull();
  StepSeconds(0.2f);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace dotloom
