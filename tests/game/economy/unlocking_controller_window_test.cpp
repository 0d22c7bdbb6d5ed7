/*
 * Drives the unlocking window through its two uses: a booster offer, whose outcome comes back
 * through a callback, and the sale of a picture or book for coins or a video. The tests play the
 * outside world themselves by calling OnRewardedVideoFinished and OnTexture, so order matters:
 * Init chooses the panel, the texture brings the price, and only then can a coin tap charge.
 * Settings, balance, unlocked sets and analytics live in shared objects outside the window, which
 * is why some tests clear or put back what they changed.
 */
#include "game/economy/unlocking_controller_window.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "coins_fixture.h"
#include "engine/net/network.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/coloring/booster_offer.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/coloring/glitter/glitter_ui.h"
#include "game/coloring/mystery/mystery_view.h"
#include "game/coloring/workbook_model.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/main_manager.h"
#include "game/economy/coins_price.h"
#include "game/economy/unlocking_no_ads_state.h"
#include "game/economy/unlocking_sub_window.h"
#include "game/economy/unlocking_sub_window_booster.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

// One call of the offer's callback. Whole calls are kept so that a test can check their number and
// order too; ElementsAre compares them with the defaulted operator.
struct Grant {
  bool success;
  int count;
  std::string reason;
  bool operator==(const Grant&) const = default;
};

// The helpers go through the window handle, so MakeWindow, or a test's own assignment to it, has
// to come before them.
class UnlockingWindowTest : public CoinsTest {
 protected:
  // Points the handle at a new window and leaves the former one alone, so in a loop the helpers
  // read the newest. Frames are stepped before Init is called on it.
  Handle<UnlockingControllerWindow> MakeWindow() {
    window = Template::Load("unlocking_window").Instantiate()->GetComponent<UnlockingControllerWindow>();
    StepFrames();
    return window;
  }
  Handle<UnlockingSubWindowCoins> CoinsPanel() const {
    return window->GetNode()->GetComponentInChildren<UnlockingSubWindowCoins>(true);
  }
  bool NoAdsShown() const { return window->NoAdsState()->GetNode()->IsActiveSelf(); }
  // Within the fixture the name Text means this method, so the component's type has to be written
  // dotloom::Text here and in the tests.
  std::string Text(const std::string& path) const {
    return window->GetNode()->Find(path)->GetComponent<dotloom::Text>()->GetText();
  }
  // Reads the pay1 row only; a discounted price stands in the pay2 row instead.
  Color PriceColor() const {
    return window->GetNode()->Find("box/coins/pay1/row/price")->GetComponent<dotloom::Text>()->GetColor();
  }
  // Boosters are offered on the game screen, whose picture the analytics know.
  void Offer(UnlockingWindowMode mode) {
    AnalyticsManager::Instance().LastInfo.ImageInfo = Picture("coloured");
    // The callback may run more than once for one offer: a finished video adds an entry, and a
    // later close adds another with false and 0.
    window->Init([this](bool ok, int count, const std::string& reason) { grants.push_back({ok, count, reason}); },
                 mode);
  }

  Handle<UnlockingControllerWindow> window;
  // Offer does not clear this, so a test that compares it after several offers clears it first.
  std::vector<Grant> grants;
};

// With no video, the offer waits 7 s, then the panel says so; offline it says that instead.
TEST_F(UnlockingWindowTest, ABoosterOfferWithoutAVideoShowsThePanelAfterSevenSeconds) {
  MakeWindow();
  Offer(UnlockingWindowMode::BombAuto);
  window->BusterWatchButtonClick();
  EXPECT_TRUE(window->IsWaitingForVideo());
  // 6.9 s falls just short of the limit, and the 0.2 s after it makes 7.1 s, just past it.
  StepSeconds(6.9f);
  EXPECT_FALSE(NoAdsShown());
  StepSeconds(0.2f);
  EXPECT_TRUE(NoAdsShown());
  EXPECT_FALSE(window->NoAdsState()->IsNoConnectionState());
  EXPECT_TRUE(grants.empty()) << "nothing is granted without a video";

  // Cancelling ends the first attempt, so the next tap starts another. The connection is cut
  // before that tap, and the same panel then has to give the other reason.
  window->CancelClick();
  Network::SetOffline(true);
  window->BusterWatchButtonClick();
  StepSeconds(7.1f);
  EXPECT_TRUE(NoAdsShown());
  EXPECT_TRUE(window->NoAdsState()->IsNoConnectionState());
}

// The close after a granted video still reports false with a count of 0. A receiver must take that
// second call as nothing further, not as the first grant being withdrawn.
TEST_F(UnlockingWindowTest, AVideoGrantsOneBombOrThreeFindersAndClosingReportsNone) {
  for (const auto& [mode, count] :
       {std::pair{UnlockingWindowMode::BombAuto, 1}, {UnlockingWindowMode::CellFinder, 3}}) {
    grants.clear();
    MakeWindow();
    Offer(mode);
    window->OnRewardedVideoFinished(true);
    StepFrames(3);
    window->CloseButtonClick();
    EXPECT_THAT(grants, ElementsAre(Grant{true, count, "ad"}, Grant{false, 0, "ad"})) << EnumName(mode);
  }
  // Read after the loop, so this is the last window made, the one that offered three finders.
  EXPECT_EQ(Text("box/booster/collect/count"), "x3");
}

// The colouring screens' offer: what a video grants is added and its mode armed, and the offer ends once; an answer
// the screen no longer wants is dropped.
TEST_F(UnlockingWindowTest, AColouringScreensOfferAddsTheGrantArmsItsModeAndEndsOnce) {
  // OfferBoosters opens the window by itself, so a window manager with its two parents has to
  // stand in the scene first; MakeWindow is not used here.
  Build(R"(<Node><Canvas/><Node name="screens" anchor="stretch"/><Node name="popups" anchor="stretch"/>)"
        R"(<WindowManager uiParent="#screens" popupParent="#popups" canvas="#."/></Node>)");
  WorkbookModel::Init();
  AnalyticsManager::Instance().LastInfo.ImageInfo = Picture("coloured");
  // The reference points into the model, so it must not be used after Destroy.
  SpecBoostersModel& boosters = WorkbookModel::Instance()->specBoostersModel;
  for (const bool bomb : {true, false})
    for (const bool wanted : {true, false}) {
      SCOPED_TRACE(fmt::format("{} {}", bomb ? "bomb" : "lasso", wanted ? "wanted" : "dropped"));
      // The round before may have left a mode armed, and the checks on the modes would then read
      // old state.
      boosters.SetBombMode(false);
      boosters.SetLassoMode(false);
      // Grants pile up over the four rounds, so each round compares with its own starting counts.
      const int bombs = boosters.BombCount(), lassos = boosters.LassoCount();
      int ended = 0;
      // Both functions hold references to this round's variables, so the offer must be done with
      // them before the round ends.
      OfferBoosters(bomb, [&wanted] { return wanted; }, [&ended] { ++ended; });
      StepFrames();
      // The window is looked up by type, as the offer was not opened through the fixture. The
      // handle is empty if none opened, hence the ASSERT before its use.
      window = World::FindComponent<UnlockingControllerWindow>();
      ASSERT_TRUE(window);
      window->OnRewardedVideoFinished(true);
      StepFrames(3);
      EXPECT_EQ(ended, wanted ? 1 : 0);
      EXPECT_EQ(boosters.BombCount() - bombs, wanted && bomb ? 1 : 0);
      EXPECT_EQ(boosters.LassoCount() - lassos, wanted && !bomb ? 1 : 0);
      EXPECT_EQ(boosters.BombMode(), wanted && bomb);
      EXPECT_EQ(boosters.LassoMode(), wanted && !bomb);
      window->CloseButtonClick();  // Reports no purchase.
      StepSeconds(1);
      // For a wanted offer the function has now run twice, once for the video and once for the
      // close. For a dropped one neither answer gets through, and the count stays at 0.
      EXPECT_EQ(ended, wanted ? 2 : 0);
    }
  WorkbookModel::Destroy();
}

// With its video, the x3 offer adds twice the single grant, for three times it in all.
TEST_F(UnlockingWindowTest, TheTripleOffersVideoAddsTwiceTheSingleGrant) {
  for (const auto& [mode, count] : {std::pair{UnlockingWindowMode::Bomb, 2}, {UnlockingWindowMode::CellFinder, 6}}) {
    grants.clear();
    MakeWindow();
    Offer(mode);
    window->DebugInitForBooster("triple");
    // Set by hand before the video ends, so that its result counts for the x3 offer. The extra is
    // then 2 bombs (2 x 1) or 6 finders (2 x 3), and with the single grant that makes 3 or 9.
    window->GetNode()->GetComponentInChildren<UnlockingSubWindowBooster>()->IsWatchingForMultiply = true;
    window->OnRewardedVideoFinished(true);
    EXPECT_THAT(grants, ElementsAre(Grant{true, count, "ad"})) << EnumName(mode);
    EXPECT_TRUE(window->GetNode()->Find("box/booster/collect3")->IsActiveSelf());
  }
}

// The offer's buttons are reported by screen and action alone, though a picture is open behind them.
TEST_F(UnlockingWindowTest, CollectingReportsTheScreenAndActionOnly) {
  // Pointers to the two click methods let one body check both buttons, each with the screen name
  // it must report.
  for (const auto& [collect, screen] :
       {std::pair{&UnlockingControllerWindow::BtnGetRewardOne, "boosters_collect_popup"},
        {&UnlockingControllerWindow::BtnGetRewardOneOnTriple, "extra_boosters_popup"}}) {
    MakeWindow();
    Offer(UnlockingWindowMode::Bomb);
    // Emptied after the offer has opened and just before the click, so the exact list below holds
    // only what the click sent.
    sentAnalytics.events.clear();
    ((*window).*collect)();
    ASSERT_THAT(sentAnalytics.Names(), ElementsAre("g_screen_action")) << screen;
    // The doubled braces are fmt's way to write single ones. The whole text is compared, so an
    // added field, such as one for the picture, would fail here.
    EXPECT_EQ(sentAnalytics.events[0].json, fmt::format(R"({{"screen":"{}","action":"collect"}})", screen));
  }
}

// As shipped the price is paid once; a second tap on an unlocked picture opens it without a charge.
TEST_F(UnlockingWindowTest, PayingChargesOnceAndOnlyOnceThePriceIsKnown) {
  // The coin tests give the settings first and start the manager after them, so that it starts
  // with these values in place.
  Remote(R"({"enable_coins":1})");
  CoinsManager::Instance().Initialization();
  MakeWindow();
  const auto picture = Picture("locked");
  window->Init(picture, "library", 0, nullptr);
  const auto coins = CoinsPanel();
  ASSERT_TRUE(coins->GetNode()->IsActiveSelf());

  window->ImageWatchButtonClickByCoin();
  EXPECT_EQ(Balance().Value(), 1000) << "no price before the picture has arrived";

  coins->OnTexture(Texture::Create(60, 60));
  EXPECT_EQ(Text("box/coins/pay1/row/price"), "700");
  EXPECT_EQ(PriceColor(), Color(0, 0, 0, 1)) << "the balance covers the price";
  window->ImageWatchButtonClickByCoin();
  // 1000 - 700 = 300. The second tap below must leave 300 as well, since the picture is in the
  // unlocked set by then.
  EXPECT_EQ(Balance().Value(), 300);
  EXPECT_TRUE(AppData::UnlockedImages.Get().contains("locked"));
  window->ImageWatchButtonClickByCoin();
  EXPECT_EQ(Balance().Value(), 300);
}

TEST_F(UnlockingWindowTest, TooFewCoinsShowTheHintAndAVideoStillUnlocks) {
  Remote(R"({"enable_coins":1})");
  CoinsManager::Instance().Initialization();
  // Leaves a balance of 100, as the check further down shows, well under the 700 that a 60 x 60
  // texture costs in the test above.
  Balance().Synchronize(900, false, true);
  MakeWindow();
  const auto picture = Picture("dear");
  window->Init(picture, "library", 0, nullptr);
  CoinsPanel()->OnTexture(Texture::Create(60, 60));
  EXPECT_EQ(PriceColor(), Color(1, 0, 0, 1)) << "the balance is short of the price";
  window->ImageWatchButtonClickByCoin();
  EXPECT_TRUE(window->GetNode()->Find("box/coins/hint_coins")->IsActiveSelf());
  EXPECT_EQ(Balance().Value(), 100);
  EXPECT_FALSE(AppData::UnlockedImages.Get().contains("dear"));

  // The same window goes on after the refused payment, so a coin tap that fails must leave it able
  // to take a video's result.
  window->OnRewardedVideoFinished(true);
  EXPECT_EQ(Balance().Value(), 100) << "a video costs no coins";
  EXPECT_TRUE(AppData::UnlockedImages.Get().contains("dear"));
}

// A book's picture sells its whole book only where the library shows that book as one: a picture of a book older
// than the books' launch is listed, and unlocked, on its own.
TEST_F(UnlockingWindowTest, OnlyAPictureOfABookShownAsABookUnlocksTheBook) {
  Remote(R"({"enable_coins":1})");
  CoinsManager::Instance().Initialization();
  Answer("com.my.CorvaLuneWrapper", "GetBookLaunchDate", [] { return std::string("1594555639"); });  // 2020-07-12
  // Dates are written as year, month and day in one number. These two lie on either side of the
  // launch date answered above.
  for (const auto& [date, asBook] : {std::pair{20200101, false}, {20210101, true}}) {
    // The sets outlive the window. Without this, "page" from the first round would still be
    // unlocked in the second, where it must be absent.
    AppData::UnlockedImages.Set({});
    AppData::UnlockedBooks.Set({});
    auto picture = std::make_shared<BookImageInfo>();
    picture->Id = "page";
    picture->PublicDate = date;
    picture->BookId = 7;
    picture->SetBookAccessStatus(AccessStatus::Premium);
    Balance().SetValue(10000);  // Enough for a book.
    MakeWindow();
    window->Init(picture, "library", 0, nullptr);
    const auto coins = window->CurrentSubWindow().As<UnlockingSubWindowCoins>();
    ASSERT_TRUE(coins) << date;
    // The book panel is a kind of coin panel, so the cast above succeeds in both rounds and only
    // this one tells them apart.
    EXPECT_EQ(static_cast<bool>(coins.As<UnlockingSubWindowBookCoins>()), asBook) << date;
    coins->OnTexture(Texture::Create(20, 20));
    window->ImageWatchButtonClickByCoin();
    // Just one of the two sets may grow in a round: a picture sold alone leaves its book locked,
    // and a book sold does not list the page by itself.
    EXPECT_EQ(AppData::UnlockedImages.Get().contains("page"), !asBook) << date;
    EXPECT_EQ(AppData::UnlockedBooks.Get().contains("7"), asBook) << date;
  }
}

// The preview must not give a mystery picture away: its cover stands in for it, for coins and for a video.
TEST_F(UnlockingWindowTest, AMysteryPictureShowsItsCoverInPlaceOfThePreview) {
  for (const char* remote : {R"({"enable_coins":1,"mystery_picture_enabled":2})", R"({"mystery_picture_enabled":2})"}) {
    Remote(remote);
    // What the first round set up in the manager is dropped, and it is started again only where
    // the settings just given turn coins on.
    CoinsManager::Instance().ResetForTest();
    if (AbCoins::IsCoins()) CoinsManager::Instance().Initialization();
    MakeWindow();
    auto picture = Picture("secret");
    picture->IsMysteryPicture = true;
    window->Init(picture, "library", 0, nullptr);
    // Looked up by a type that the coin panel and the video panel share, so the same checks serve
    // both settings.
    const auto sub = window->GetNode()->GetComponentInChildren<UnlockingPictureSubWindow>();
    ASSERT_TRUE(sub) << remote;
    // The texture is delivered on purpose: the picture must stay hidden even once there is
    // something to draw.
    sub->OnTexture(Texture::Create(60, 60));
    const Handle<Node> card = sub->GetNode()->Find("preview/card");
    EXPECT_FALSE(card->Find("picture")->GetComponent<RawImage>()->IsEnabled()) << remote;
    EXPECT_TRUE(card->Find("mystery")->GetComponent<MysteryElementView>()->IsShown()) << remote;
  }
}

// With coins off, a glitter picture sparkles in the preview on layers of its own, which go with the window.
TEST_F(UnlockingWindowTest, AGlitterPictureSparklesInTheVideoPreviewUntilTheWindowGoes) {
  // Made outside the window, so it is still there to be asked about its layers after the window
  // has gone.
  const Handle<GlitterUi> glitter = Node::Create("GlitterUi")->AddComponent<GlitterUi>();
  GlitterFacade::Reset();
  GlitterFacade::SetLocalConfig(GlitterConfig(*GlitterData::GetDefault()));
  MakeWindow();
  auto picture = Picture("20231002_sparkly", AccessStatus::Free);
  picture->PublicDate = 20231002;  // After the default test, whose winner makes flagged pictures glitter.
  picture->Glitters = true;
  window->Init(picture, "library", 0, nullptr);
  const auto sub = window->GetNode()->GetComponentInChildren<UnlockingSubWindowImage>();
  ASSERT_TRUE(sub);
  sub->OnTexture(Texture::Create(40, 40));
  const auto material = sub->GetNode()->Find("preview/card/picture")->GetComponent<RawImage>()->GetMaterial();
  ASSERT_TRUE(material);
  EXPECT_TRUE(material->HasKeyword(GlitterFacade::GlitterOnKeyword));
  EXPECT_FALSE(glitter->Layers(GlitterLayerType::UnlockImagePopup).empty());
  window->GetNode()->Destroy();
  StepFrames();
  // GlitterUi outlives the window, so the layers vanish only if the window's end takes them away.
  EXPECT_TRUE(glitter->Layers(GlitterLayerType::UnlockImagePopup).empty());
  GlitterFacade::Reset();
}

// With "coins2_enabled_type" 4 alone: a new premium picture 60 cells high at half price.
TEST_F(UnlockingWindowTest, TheDiscountShowsTheOldPriceAndChargesTheNewOne) {
  Remote(R"({"coins2_enabled_type":4})");
  CoinsManager::Instance().Initialization();
  LocalizationManager::Instance().DebugInit("ja");
  MakeWindow();
  const auto picture = Picture("fresh");
  auto catalogue = std::make_shared<ImagesInfo>();
  catalogue->Add(picture);  // The latest batch is new.
  DataManager::Instance().SetImagesInfo(catalogue);
  window->Init(picture, "library", 0, nullptr);
  CoinsPanel()->OnTexture(Texture::Create(60, 60));
  // Half of 700 is 350. With a discount both amounts stand in the pay2 row, which has a place for
  // the old price.
  EXPECT_EQ(Text("box/coins/pay2/row/price"), "350");
  EXPECT_EQ(Text("box/coins/pay2/row/old_price"), "700");
  EXPECT_EQ(Text("box/coins/preview/card/badge/off"), "-50%");
  EXPECT_EQ(
      window->GetNode()->Find("box/coins/preview/card/badge/new")->GetComponent<dotloom::Text>()->GetFont().Name(),
      "Bold-Japan")
      << "the badge takes the font of the language when it shows";
  LocalizationManager::Instance().DebugInit("");
  window->ImageWatchButtonClickByCoin();
  // 10000 - 350 = 9650; charging the old price would have left 9300.
  EXPECT_EQ(Balance().Value(), 9650);
  DataManager::Instance().SetImagesInfo(nullptr);
}

// The start screen after a long absence waits while this is set, so no way out may leave it set.
TEST_F(UnlockingWindowTest, EveryWayOutWithoutAVideoStopsTheStartScreenWaiting) {
  Remote(R"({"enable_coins":1})");
  CoinsManager::Instance().Initialization();
  Answer("com.halvemoor.ZeraduvMainActivity", "isCanShowStatusBar", [] { return false; });
  Build(R"(<Node><MainManager/></Node>)");
  StepFrames();
  const Handle<MainManager> manager = MainManager::Instance();
  ASSERT_TRUE(manager);
  const auto picture = Picture("locked");

  MakeWindow();
  window->Init(picture, "library", 0, nullptr);
  window->ImageWatchButtonClick();
  // Seen set first, so that the checks for false below prove it was cleared.
  EXPECT_TRUE(manager->IsNeedWaitReward);
  StepSeconds(7.2f);
  EXPECT_FALSE(manager->IsNeedWaitReward) << "no video came";

  window->CancelClick();
  window->ImageWatchButtonClick();
  // One second is well inside the 7 s wait, so the flag can only have been cleared by the close,
  // not by the wait running out.
  StepSeconds(1);
  window->CloseButtonClick();
  EXPECT_FALSE(manager->IsNeedWaitReward) << "closed while waiting";

  MakeWindow();
  window->Init(picture, "library", 0, nullptr);
  // No texture was delivered to this window, so there is no price yet and the tap has nothing to
  // charge; the flag must be down all the same.
  window->ImageWatchButtonClickByCoin();
  EXPECT_FALSE(manager->IsNeedWaitReward) << "paid, or nothing to pay yet";
}

}  // namespace
}  // namespace dotloom
