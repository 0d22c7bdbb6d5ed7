// The menu as a player meets it after the start: the footer's pages, the settings behind the gear, and the page that
// is remembered when the menu comes back.
#include <algorithm>

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "engine/assets/image_codec.h"
#include "engine/audio/mixer.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/analytics_stand_in.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/catalogue/records/images_info.h"
#include "game/core/app_data/app_data.h"
#include "game/core/main_manager.h"
#include "game/core/session_data.h"
#include "game/core/storage/serializer.h"
#include "game/core/transition/scene_transition.h"
#include "game/economy/info_header.h"
#include "game/menu/banners/content_banners.h"
#include "game/menu/banners/top_banners_controller.h"
#include "game/menu/lists/image_counters.h"
#include "game/menu/main_menu.h"
#include "game/menu/tabs/library_tabs.h"
#include "game/menu/top_banner.h"
#include "game/saves/saved_works_list.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/window_manager.h"
#include "scenarios/scenario_fixture.h"
#include "scenarios/store_before_start.h"

namespace dotloom {
namespace {

class MenuScenario : public ScenarioTest {
 protected:
  static MainMenuPage Page() { return WindowManager::Instance()->GetMainMenu()->MenuPage(); }
};

TEST_F(MenuScenario, TheFooterTabsSlideBetweenThePages) {
  Driver& game = OpenMenu();
  EXPECT_EQ(Page(), MainMenuPage::Library);
  EXPECT_TRUE(game.IsShown("new_list"));
  struct Step {
    const char* tab;
    MainMenuPage page;
    const char* shown;
  };
  for (const Step& step :
       {Step{"tab_daily", MainMenuPage::Daily, "daily"}, Step{"tab_my_works", MainMenuPage::MyWorks, "my_works"},
        Step{"tab_create", MainMenuPage::Photos, "create"}, Step{"tab_library", MainMenuPage::Library, "new_list"}}) {
    game.Tap(step.tab);
    game.Wait(0.5f);
    EXPECT_EQ(Page(), step.page) << step.tab;
    EXPECT_TRUE(game.IsShown(step.shown)) << step.tab;
    EXPECT_EQ(MainMenu::LastPage, step.page) << "the page's memory names it";
  }
  EXPECT_FALSE(game.IsShown("daily")) << "the page that slid out is gone";
}

// The settings hide the menu at once, cutting short the slide of a page whose tab was tapped just before, in its
// delay or half-way: the page still arrives when the menu is back, and the tabs still answer.
TEST_F(MenuScenario, APageWhoseSlideTheSettingsCutShortArrivesWhenTheMenuIsBack) {
  Driver& game = OpenMenu();
  for (const float delay : {0.0f, 0.12f}) {
    game.Tap("tab_my_works");
    game.Wait(delay);
    game.Run("tap settings_button\nuntil shown settings_window\nwait 1\nback\nuntil gone settings_window\nwait 1\n");
    const Handle<Node> page = World::Find("pages/my_works");
    ASSERT_TRUE(page);
    EXPECT_EQ(ScreenRect(*page).x, 0) << "after " << delay << " s";
    game.Tap("tab_library");
    game.Wait(1);
    EXPECT_EQ(Page(), MainMenuPage::Library) << "after " << delay << " s";
    EXPECT_TRUE(game.IsShown("new_list"));
  }
}

// A link leaves a picture for the library while the player opens another: the picture that opens last stands, and
// the library's switch, finding itself in the wrong scene once its menu has settled, gives way without a fault and
// still sends the delay report that ends every switch to the menu.
TEST_F(MenuScenario, APictureOpenedWhileTheMenuSettlesWinsOverTheLibrary) {
  const auto reports = [this] {
    const std::string analytics = ReadTextFile(m_options.game.application.dataFolder / "device" / "analytics.jsonl");
    int count = 0;
    for (size_t at = analytics.find("gsinter_enable"); at != std::string::npos;
         at = analytics.find("gsinter_enable", at + 1)) {
      ++count;
    }
    return count;
  };
  Driver& game = OpenMenu();
  game.Run("open 20261220_frog\ndismiss\n");
  const int before = reports();
  EXPECT_GE(before, 1) << "the first menu's";
  const Handle<MainManager> main = MainManager::Instance();
  main->StartLibrary(MainMenuPage::Library, true, true, false, true);
  game.UntilScene(MainManager::kMenuScene);
  std::shared_ptr<ImageInfo> fox;
  for (const auto& picture : DataManager::Instance().GetLoadedImages()->GetAllImages()) {
    if (picture->Id == "20261220_fox") fox = picture;
  }
  ASSERT_TRUE(fox);
  main->StartWorkbook(fox, ImageOpenType::New, MainMenuPage::Library, {}, false);
  game.Wait(3);
  EXPECT_EQ(World::ActiveSceneName(), MainManager::kWorkbookScene);
  EXPECT_EQ(game.State()["picture"], "20261220_fox");
  EXPECT_EQ(SceneTransition::Instance()->Alpha(), 0) << "the scene cover is lifted";
  EXPECT_EQ(reports(), before + 1);
}

// The menu scene is built anew after a picture: the library comes back at the row it was left at, with the strip
// folded, though the page's remembered place arrives before the catalogue has given the list its rows.
TEST_F(MenuScenario, BackFromAPictureTheLibraryShowsTheRowItWasLeftAt) {
  Driver& game = OpenMenu();
  const Vec2 middle = game.Geometry().ToWindow(ScreenRect(*World::Find("new_list")).Center());
  game.Wheel(middle, -3);
  game.Wait(1);
  game.Wheel(middle, -4);
  game.Wait(1.5f);
  const int row = World::FindComponent<NewView>()->CurrentRowIndex();
  ASSERT_GT(row, 0);
  game.Tap({middle.x / 2, middle.y});  // The left column: the middle is the gap between the two.
  game.UntilScene(MainManager::kWorkbookScene);
  game.Run("wait 2\ndismiss\ntap back\n");
  game.UntilScene(MainManager::kMenuScene);
  game.Wait(2);
  EXPECT_EQ(World::FindComponent<NewView>()->CurrentRowIndex(), row);
  EXPECT_FALSE(game.IsShown("\"Picture of the day\""));
}

// The library's strip and its list play as one scroll, of which only one part is enabled at a time: scrolling down
// folds the strip before the list moves, and scrolling up takes the list to its top before the strip opens; a fling
// that folds the strip carries on into the list.
class LibraryScrollScenario : public MenuScenario {
 protected:
  static float Page() { return World::Find("page_scroll/body")->AnchoredPosition().y; }
  static float List() { return World::Find("new_list/grid")->AnchoredPosition().y; }
  static bool ListActive() { return World::Find("new_list")->GetComponent<ScrollRect>()->IsEnabled(); }
  static bool PageActive() { return World::Find("page_scroll")->GetComponent<ScrollRect>()->IsEnabled(); }
  static constexpr float kOpen = -245, kFolded = 245, kCanvasHeight = 1920;
};

TEST_F(LibraryScrollScenario, TheWheelFoldsTheStripBeforeTheListMovesAndOpensItPastTheListsTop) {
  Driver& game = OpenMenu();
  const Vec2 middle = game.Geometry().ToWindow(ScreenRect(*World::Find("new_list")).Center());
  EXPECT_FLOAT_EQ(Page(), kOpen);
  EXPECT_TRUE(ListActive());
  EXPECT_FALSE(PageActive());
  game.Wheel(middle, -1);
  game.Wait(1.5f);
  EXPECT_FLOAT_EQ(Page(), kFolded);
  EXPECT_NEAR(List(), 0, 1);
  game.Wheel(middle, -3);
  game.Wait(1);
  EXPECT_FLOAT_EQ(Page(), kFolded);
  EXPECT_GT(List(), 400);
  EXPECT_TRUE(ListActive());
  for (int notch = 0; notch < 20 && Page() != kOpen; ++notch) {
    game.Wheel(middle, 1);
    game.Wait(0.3f);
  }
  EXPECT_NEAR(List(), 0, 1);
  EXPECT_FLOAT_EQ(Page(), kOpen);
}

TEST_F(LibraryScrollScenario, AFlingUpFoldsTheStripAndCarriesOnIntoTheListAndADragDownBringsBothBack) {
  Driver& game = OpenMenu();
  const Vec2 middle = game.Geometry().ToWindow(ScreenRect(*World::Find("new_list")).Center());
  const float finger = static_cast<float>(game.Geometry().points.y) / 4;  // Window pixels.
  const float units = finger * kCanvasHeight / static_cast<float>(game.Geometry().points.y);
  game.Drag(middle + Vec2(0, finger / 2), middle - Vec2(0, finger / 2), 0.2f);
  game.Wait(2);
  EXPECT_FLOAT_EQ(Page(), kFolded);
  EXPECT_TRUE(ListActive());
  EXPECT_FALSE(PageActive());
  const float flung = List();
  EXPECT_GT(flung, 2 * (units - (kFolded - kOpen))) << "the list coasts on, well past the finger's way";
  for (int drag = 0; drag < 12 && Page() != kOpen; ++drag) {
    game.Drag(middle - Vec2(0, finger / 2), middle + Vec2(0, finger / 2), 0.5f);
    game.Wait(1);
  }
  EXPECT_NEAR(List(), 0, 1);
  EXPECT_FLOAT_EQ(Page(), kOpen);
}

// A drag down on the list at its top, with the strip open, pulls the lists down after the finger; they spring back to
// where they were.
TEST_F(LibraryScrollScenario, APullDownAtTheTopSpringsTheListsBackToTheirPlace) {
  Driver& game = OpenMenu();
  const Rect before = ScreenRect(*World::Find("new_list"));
  const Vec2 middle = game.Geometry().ToWindow(before.Center());
  const float finger = static_cast<float>(game.Geometry().points.y) / 8;
  game.Drag(middle, middle + Vec2(0, finger), 0.5f);
  game.Wait(1);
  EXPECT_EQ(ScreenRect(*World::Find("new_list")), before);
  EXPECT_FLOAT_EQ(Page(), kOpen);
}

// A finger that lets go with the strip part-way folded and the page still leaves it to be driven on to the end it last
// moved towards.
TEST_F(LibraryScrollScenario, AStripLeftPartWayIsDrivenOnToTheEndItMovedTowards) {
  Driver& game = OpenMenu();
  const Vec2 middle = game.Geometry().ToWindow(ScreenRect(*World::Find("new_list")).Center());
  const float finger = static_cast<float>(game.Geometry().points.y) / 16;
  game.Run(fmt::format("drag {} {} {} {} 0.6\n", middle.x, middle.y, middle.x, middle.y - finger));
  game.Wait(2);
  EXPECT_FLOAT_EQ(Page(), kFolded);
  EXPECT_NEAR(List(), 0, 1);
}

// A catalogue with more pictures than the list was built from, arriving while the player is down the list, shows the
// pill at the list's top; its tap rebuilds the list and the pill goes.
TEST_F(MenuScenario, NewPicturesInTheCatalogueShowAPillOverTheListThatRebuildsIt) {
  Driver& game = OpenMenu();
  const Vec2 middle = game.Geometry().ToWindow(ScreenRect(*World::Find("new_list")).Center());
  game.Wheel(middle, -6);
  game.Wait(1.5f);
  std::shared_ptr<ImagesInfo> shown;
  DataManager::Instance().GetImages(false, [&](std::shared_ptr<ImagesInfo> images) { shown = std::move(images); });
  game.Wait(0.5f);
  ASSERT_TRUE(shown);
  auto newer = std::make_shared<ImagesInfo>();
  for (const auto& picture : shown->GetAllImages()) newer->Add(picture);
  auto extra = std::make_shared<ImageInfo>(*shown->Images().front());
  extra->Id = "20991231_new";
  newer->Add(extra);
  EXPECT_FALSE(game.IsShown("new_content"));
  WindowManager::Instance()->GetMainMenu()->UpdateLibrary(newer);
  game.Wait(0.5f);
  ASSERT_TRUE(game.IsShown("\"New pictures\""));
  game.Run("tap \"New pictures\"\nwait 1\n");
  EXPECT_FALSE(game.IsShown("new_content"));
}

TEST_F(MenuScenario, TheGearOpensTheSettingsOverTheMenuAndDoneComesBack) {
  Driver& game = OpenMenu();
  game.Tap("settings_button");
  game.UntilShown("settings_window");
  game.Wait(0.5f);
  EXPECT_FALSE(game.IsShown("main_menu")) << "the menu hides behind the settings";
  game.Tap("settings_window/header/done");
  game.UntilGone("settings_window");
  game.Wait(0.5f);
  EXPECT_TRUE(game.IsShown("tab_library"));
  EXPECT_EQ(Page(), MainMenuPage::Library);
}

// A fresh install is silent; the sound switch's own click is the first thing heard once it is on.
TEST_F(MenuScenario, TheMenuClicksOnlyOnceSoundsAreSwitchedOn) {
  Object listener;
  std::vector<std::string> played;
  Mixer::Played().Add(&listener, [&played](const AudioClip& clip) { played.push_back(clip.name); });
  Driver& game = OpenMenu();
  game.Tap("settings_button");
  game.UntilShown("settings_window");
  game.Wait(0.5f);
  EXPECT_THAT(played, testing::IsEmpty());
  game.Tap("sounds");
  game.Wait(0.2f);
  EXPECT_THAT(played, testing::ElementsAre("sounds/click.wav"));
}

TEST_F(MenuScenario, TheSettingsSpeakTheSystemsLanguage) {
  const std::tuple<const char*, const char*, const char*> cases[] = {{"ja_JP.UTF-8", "ja-JP", "\"設定\""},
                                                                     {"pt_AO", "pt-PT", "\"Definições\""}};
  for (const auto& [system, locale, title] : cases) {
    m_options.game.application.locale = system;
    Driver& game = OpenMenu();
    EXPECT_EQ(LocalizationManager::Instance().CurrentLocale(), locale) << system;
    game.Tap("settings_button");
    game.UntilShown("settings_window");
    EXPECT_TRUE(game.IsShown(title)) << system;
    Close();
  }
}

// On every page of the menu the back key asks whether to leave, and "No" leaves the player on that page.
TEST_F(MenuScenario, TheBackKeyAsksOnEveryPageAndNoStaysThere) {
  Driver& game = OpenMenu();
  for (const auto& [tab, page] :
       {std::pair{"tab_daily", MainMenuPage::Daily}, std::pair{"tab_my_works", MainMenuPage::MyWorks},
        std::pair{"tab_create", MainMenuPage::Photos}}) {
    game.Tap(tab);
    game.Wait(0.5f);
    game.Back();
    game.UntilShown("\"No\"");
    game.Tap("\"No\"");
    game.Wait(0.5f);
    EXPECT_FALSE(game.HasQuit()) << tab;
    EXPECT_EQ(Page(), page) << tab;
  }
}

// The back key asks first; "No" stays, "Yes" leaves.
TEST_F(MenuScenario, TheBackKeyAsksBeforeLeavingTheGame) {
  Driver& game = OpenMenu();
  game.Back();
  game.Wait(0.5f);
  game.Tap("\"No\"");
  game.Wait(0.5f);
  EXPECT_FALSE(game.HasQuit());
  EXPECT_TRUE(game.IsShown("tab_library"));
  game.Back();
  game.Wait(0.5f);
  game.Tap("\"Yes\"");
  game.Wait(0.5f);
  EXPECT_TRUE(game.HasQuit());
}

TEST_F(MenuScenario, TheCoinPillShowsTheBalanceLeftOfTheGear) {
  Driver& game = OpenMenu();
  ASSERT_TRUE(game.IsShown("coin_header/badge"));
  EXPECT_TRUE(game.IsShown("\"1,000\""));
  const Vec2 coins = game.Locate("coin_header/badge"), gear = game.Locate("settings_button");
  EXPECT_LT(coins.x, gear.x);
  EXPECT_NEAR(coins.y, gear.y, 4) << "on one line with the gear";
}

// The unlocking window's scrim covers the menu; the balance it asks the player to spend stays in sight above it, in
// the coin header that popups share, which goes again once the window closes.
TEST_F(MenuScenario, TheUnlockingWindowShowsTheBalanceAboveItsScrim) {
  Driver& game = OpenMenu();
  game.Run("tap tab_books\nwait 2\n");
  game.Tap(Vec2{400, 760});  // The fourth book, the premium one.
  game.UntilShown("\"Unlock this book\"");
  game.Wait(1);
  EXPECT_NO_THROW(game.Tap("\"1,000\"")) << "the balance lies under the scrim";
  const Handle<Node> header = WindowManager::Instance()->GetInfoHeader()->GetNode();
  const Handle<Node> popup = World::Find("unlocking_window");
  ASSERT_TRUE(popup);
  EXPECT_EQ(header->Parent(), popup->Parent());
  EXPECT_GT(header->SiblingIndex(), popup->SiblingIndex());
  game.Run("back\nuntil gone unlocking_window\nwait 1\n");
  EXPECT_FALSE(game.IsShown("popup_coin_header/badge"));
  EXPECT_TRUE(game.IsShown("coin_header/badge"));
}

// In the menu no picture is in hand, so the coin pill's hint tells what a picture pays, from the smallest to the
// largest, online and off.
TEST_F(MenuScenario, TheCoinHintInTheMenuNamesWhatAPicturePays) {
  Driver& game = OpenMenu();
  for (const bool online : {true, false}) {
    game.SetOnline(online);
    game.Run("tap coin_header/badge\nwait 0.5\n");
    EXPECT_TRUE(game.IsShown(online
                                 ? "\"Finish pictures to earn coins: 200 to 1,100 each, the bigger the more.\""
                                 : "\"Coins are paid while you are online: 200 to 1,100 for each finished picture.\""))
        << (online ? "online" : "offline");
    game.Run("tap 60 47\nwait 0.5\n");  // Any touch fades it out.
    EXPECT_FALSE(game.IsShown("coin_header/hint"));
  }
}

// The hint's bubble holds all its lines in every language, on a phone and on a tablet: German runs longer, Arabic and
// Japanese wrap otherwise, and a line that hung below the bubble would lie over the banner. Arabic keeps its lines in
// reading order.
class CoinHintScenario : public MenuScenario {
 protected:
  void ExpectTheHintFits(Vec2i size) {
    m_options.game.window.size = size;
    for (const char* locale : {"en-US", "de-DE", "ar", "ja-JP"}) {
      m_options.game.application.locale = locale;
      Driver& game = OpenMenu();
      game.Run("tap coin_header/badge\nwait 0.5\n");
      const Handle<Node> hint = World::Find("coin_header/hint");
      ASSERT_TRUE(hint && hint->IsActiveInTree()) << locale;
      const Handle<Text> text = hint->Find("text")->GetComponent<Text>();
      EXPECT_THAT(text->GetText(), testing::Not(testing::HasSubstr("coins_hint"))) << locale;
      const Rect bubble = ScreenRect(*hint), lines = ScreenRect(*text->GetNode());
      EXPECT_LE(text->PreferredHeight(), text->GetNode()->Size().y + 0.5f) << locale << ": lines cut off";
      EXPECT_GE(lines.y, bubble.y) << locale;
      EXPECT_LE(lines.Max().y, bubble.Max().y) << locale;
      EXPECT_GE(lines.x, bubble.x) << locale;
      EXPECT_LE(lines.Max().x, bubble.Max().x) << locale;
      if (std::string_view(locale) == "ar") {
        // Read from the right, the sentence still starts on the top line: the least a picture pays comes first.
        const std::string& shown = text->GetText();
        EXPECT_LT(shown.find("200"), shown.find('\n')) << shown;
        EXPECT_GT(shown.find("1,100"), shown.find('\n')) << shown;
      }
      Close();
    }
  }
};

// Each size in a test of its own: the screen's density is read once a run.
TEST_F(CoinHintScenario, OnAPhoneTheHintsBubbleHoldsItsTextInEveryLanguage) { ExpectTheHintFits({540, 960}); }

TEST_F(CoinHintScenario, OnATabletTheHintsBubbleHoldsItsTextInEveryLanguage) { ExpectTheHintFits({768, 1024}); }

// The strip's banners come from a bundle whose layout no unit test sees whole: a banner that lays out at no size shows
// only its button's label on the page, so most of the strip's middle row must be the banner's own colour.
TEST_F(MenuScenario, TheTopBannerFillsItsStripWithColour) {
  Driver& game = OpenMenu();
  game.Wait(2);
  ASSERT_TRUE(game.IsShown("top_banners"));
  const Vec2 middle = game.Locate("top_banners");
  const Bitmap shot = game.Screenshot();
  const int row = shot.height - 1 - static_cast<int>(middle.y);
  int coloured = 0;
  for (int x = 0; x < shot.width; ++x) {
    const Color32 pixel = shot.At(x, row);
    const int spread = std::max({pixel.r, pixel.g, pixel.b}) - std::min({pixel.r, pixel.g, pixel.b});
    if (spread > 40 || std::max({pixel.r, pixel.g, pixel.b}) < 180) ++coloured;
  }
  EXPECT_GT(coloured, shot.width / 2) << "the banner strip is mostly blank";
}

// A strip rebuilt just as its page goes away, as on a start that opens on the player's works, is whole when the page
// comes back: it turns by itself, lights one point and takes a drag.
TEST_F(MenuScenario, AStripRebuiltAsItsPageWentAwayTurnsWhenThePageIsBack) {
  Driver& game = OpenMenu();
  const Handle<Node> library = World::Find("pages/library");
  const Handle<TopBannersController> strip = World::Find("top_banners")->GetComponent<TopBannersController>();
  ASSERT_TRUE(library && strip);
  strip->Reinit();
  library->SetActive(false);
  game.Step(5);
  library->SetActive(true);
  game.Step(5);
  ASSERT_GT(strip->Banners.size(), 2u);
  const auto inView = [&] {
    const Handle<TopBanner> banner = strip->CurrentBanner();
    return banner ? banner->BannerId() : std::string("none");
  };
  const std::string first = inView();
  game.Wait(4);
  const std::string turned = inView();
  EXPECT_NE(turned, first) << "the carousel turns by itself";
  const auto lit = std::ranges::count_if(strip->Points(), [](const auto& point) { return point->GetColor().a == 1; });
  EXPECT_EQ(lit, 1);
  const Vec2 middle = game.Locate("top_banners");
  game.Drag(middle + Vec2{150, 0}, middle - Vec2{150, 0}, 0.3f);  // Fails the test on a thrown drag.
  game.Wait(1);
  EXPECT_NE(inView(), turned) << "the drag turns it";
}

// A picture seen whole in the list counts once a binding; its tap reports the count, and the saves folder keeps it.
TEST_F(MenuScenario, APictureSeenWholeCountsAnImpressionThatItsTapReports) {
  Driver& game = OpenMenu();
  game.Tap("new_list/grid/cell");
  game.UntilScene(MainManager::kWorkbookScene);
  const std::string picture = Game().State().value("picture", "");
  const std::string analytics = ReadTextFile(m_options.game.application.dataFolder / "device" / "analytics.jsonl");
  EXPECT_THAT(analytics, testing::HasSubstr(R"("impressions":"1","type":"picture","content_id":")" + picture));
  const auto counters = Serializer::LoadFromFile<ImageCounters>(
      m_options.game.application.dataFolder / "Saves" / "newImageCounters.bin", true);
  ASSERT_TRUE(counters);
  const auto record = std::ranges::find_if(counters->counters, [&](const auto& entry) { return entry->Id == picture; });
  ASSERT_NE(record, counters->counters.end());
  EXPECT_EQ((*record)->Count, 1);
  EXPECT_GE(counters->counters.size(), 4u) << "every cell wholly in view counts";
}

// An opened pack reaches the bonus page at once, and the page comes forward to show it.
TEST_F(MenuScenario, AnOpenedBonusPackRebuildsTheBonusPageAndOpensIt) {
  Driver& game = OpenMenu();
  AppData::OpenedBonuses.Set({"pack_music"});
  WindowManager::Instance()->GetMainMenu()->UpdateBonusTab(true);
  game.Wait(1);
  EXPECT_EQ(Page(), MainMenuPage::Bonus);
  ASSERT_TRUE(game.IsShown("bonus_list"));
  const auto blocks = World::Find("bonus_list")->GetComponent<BonusView>()->Blocks();
  EXPECT_TRUE(std::ranges::any_of(blocks, [](const auto& block) { return block->PackName() == "pack_music"; }));
  EXPECT_EQ(AppData::SeeCurrentPromoBanner.Get(), std::vector<std::string>{"pack_music"});
}

// A pack opened while the player was elsewhere marks the bonus tab; opening the tab shows the pack and clears the mark,
// also when the pack is the promoted one, whose promotion block (which marks packs seen too) is then left out.
TEST_F(MenuScenario, TheBonusTabsMarkGoesOnceThePlayerOpensIt) {
  Driver& game = OpenMenu();
  SessionData::ActualBonusPack = "pack_music";
  AppData::OpenedBonuses.Set({"pack_music"});
  WindowManager::Instance()->GetMainMenu()->UpdateTabs();
  ASSERT_TRUE(AppData::IsUnseenBonuses());
  game.Tap("tab_bonus");
  game.Wait(1);
  EXPECT_EQ(Page(), MainMenuPage::Bonus);
  EXPECT_FALSE(AppData::IsUnseenBonuses());
  EXPECT_EQ(AppData::SeeCurrentPromoBanner.Get(), std::vector<std::string>{"pack_music"});
}

// Deleting the only work of a bonus picture from its long-tap sheet lowers its pack's progress at once.
TEST_F(MenuScenario, DeletingABonusPicturesWorkLowersItsPacksProgress) {
  {
    StoreBeforeStart opened(m_options.game.application.dataFolder);
    SavedWorksList& store = opened.store;
    auto picture = std::make_shared<BonusImageInfo>();
    picture->Id = "20261130_music_guitar";
    picture->Pack = SharedText("pack_music");
    store.Save(picture, EncodePng(Bitmap::Filled(4, 3, Color32{200, 30, 60, 255})), 5, nullptr, true, false, false,
               Clock::Now());
  }
  Driver& game = OpenMenu();
  AppData::OpenedBonuses.Set({"pack_music"});
  WindowManager::Instance()->GetMainMenu()->UpdateBonusTab(true);
  game.Wait(1);
  ASSERT_EQ(Page(), MainMenuPage::Bonus);
  const auto progress = [] {
    return World::Find("bonus_list/pack/title_bar/progress")->GetComponent<Text>()->GetText();
  };
  ASSERT_TRUE(World::Find("bonus_list/pack/title_bar/progress"));
  ASSERT_EQ(progress(), "1/6");
  game.Run("hold bonus_list/pack/childs/cell 1.2\nwait 1.5");
  game.Tap("\"Delete\"");
  game.Wait(0.5f);
  game.Tap("\"Delete\"");  // The confirmation.
  game.Wait(0.5f);
  EXPECT_EQ(progress(), "0/6");
}

// Offline, holding a bonus picture whose file never came tells the player so, even before the picture was started.
TEST_F(MenuScenario, HoldingABonusPictureThatIsNotHereOfflineSaysThereIsNoConnection) {
  Driver& game = OpenMenu();
  game.SetOnline(false);
  AppData::OpenedBonuses.Set({"pack_sports"});
  WindowManager::Instance()->GetMainMenu()->UpdateBonusTab(true);
  game.Wait(1);
  ASSERT_EQ(Page(), MainMenuPage::Bonus);
  game.Run("hold bonus_list/pack/childs/cell 1.2\nwait 1");
  EXPECT_TRUE(game.IsShown("\"No internet connection. Please check your network and try again.\""));
}

}  // namespace
}  // namespace dotloom

namespace dotloom {
namespace {

std::vector<std::string> LibraryStrip() {
  std::vector<std::string> ids;
  const Handle<Node> strip = World::Find("top_banners");
  const Handle<TopBannersController> controller = strip ? strip->GetComponent<TopBannersController>() : nullptr;
  if (!controller) return ids;
  for (const Handle<TopBanner>& banner : controller->Banners) {
    if (banner) ids.push_back(banner->BannerId());
  }
  return ids;
}

// The promoted book's banner opens its book, and is no longer promoted once one of the book's pictures is finished.
TEST_F(MenuScenario, ThePromotedBooksBannerOpensItsBookAndGoesOnceOneOfItsPicturesIsFinished) {
  Driver& game = OpenMenu();
  game.Wait(1);
  EXPECT_THAT(LibraryStrip(), testing::Contains("book"));
  const Handle<TopBannerBook> book = World::FindComponent<TopBannerBook>();
  ASSERT_TRUE(book);
  book->Click();
  game.Wait(1);
  EXPECT_THAT(game.State()["popups"].dump(), testing::HasSubstr("BookWindow"));

  game.Run("back\nwait 1\nopen 20261210_book1_tropical_fish\ndismiss\npaint 100\nuntil shown completion/skip/button\n");
  game.Run("tap completion/skip/button\nwait 1\ndismiss\n");
  game.UntilScene(MainManager::kMenuScene);
  game.Wait(2);
  const std::vector<std::string> strip = LibraryStrip();
  EXPECT_THAT(strip, testing::Contains("daily"));
  EXPECT_THAT(strip, testing::Not(testing::Contains("book")));
}

// A locked promoted book sends its banner's tap to the unlocking window; once one of its pictures has a saved work,
// the tap unlocks the book and opens it at once.
TEST_F(MenuScenario, ALockedPromotedBookOpensFromItsBannerOnceOneOfItsPicturesIsStarted) {
  Driver& game = OpenMenu();
  game.Wait(1);
  const auto pictures = DataManager::Instance().GetBook(1);
  ASSERT_TRUE(pictures && !pictures->empty());
  for (const auto& picture : *pictures) picture->SetBookAccessStatus(AccessStatus::Premium);
  const Handle<TopBannerBook> book = World::FindComponent<TopBannerBook>();
  ASSERT_TRUE(book);
  book->Click();
  game.UntilShown("\"Unlock this book\"");
  EXPECT_FALSE(game.IsShown("book_window"));
  EXPECT_FALSE(AppData::UnlockedBooks.Get().contains("1"));
  game.Back();
  game.Wait(1);

  MainManager::Instance()->GetSavedWorksList()->Save((*pictures)[2], EncodePng(Bitmap::Filled(4, 4, Color32{})), 5,
                                                     nullptr, false, false, false, Clock::Now());
  book->Click();
  game.UntilShown("book_window");
  EXPECT_FALSE(game.IsShown("\"Unlock this book\""));
  EXPECT_TRUE(AppData::UnlockedBooks.Get().contains("1"));
}

}  // namespace
}  // namespace dotloom
