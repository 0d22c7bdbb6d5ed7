/*
 * Drives the coin windows from template to landed coins and checks the balance they leave behind.
 * For the win screens a test sets the remote configuration, initialises CoinsManager, finishes a
 * picture and then passes it to the popup's Init; by then the reward has already been paid. Value
 * is the balance with that reward in it, and Reward is the part still in flight, so the header
 * shows the difference until the coins land. Video results go straight to OnRequestVideo, so no
 * advertisement has to run.
 */
#include "game/economy/coin_reward_popups.h"

#include <gmock/gmock.h>

#include <set>

#include "base/random.h"
#include "coins_fixture.h"
#include "engine/input/input.h"
#include "engine/net/network.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/economy/coins_tutorial_popup.h"
#include "game/economy/fly_coin.h"
#include "game/economy/helper_coins.h"
#include "game/economy/info_header.h"
#include "game/meta/meta_popups.h"
#include "game/sdk/ads_wrapper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/localization/lockit_info.h"
#include "game/winscreen/win_screen.h"

namespace dotloom {
namespace {

class CoinPopupsTest : public CoinsTest {
 protected:
  template <class T>
  Handle<T> Make(const std::string& name) {
    // The new window gets one frame in the world before the test calls its Init.
    const Handle<Node> node = Template::Load(name).Instantiate();
    StepFrames();
    return node->GetComponent<T>();
  }
  static std::string Label(const Handle<Node>& root, const std::string& path) {
    return root->Find(path)->GetComponent<Text>()->GetText();
  }
  // What the colouring session does when a picture is finished.
  static void Finish(const std::shared_ptr<ImageInfo>& picture, int height) {
    CoinsManager& coins = CoinsManager::Instance();
    // The reward is worked out once and used twice: first it is paid into the balance, then the
    // same number is marked as in flight. If the two differed, the balance shown would not start
    // from what was there before the picture.
    const int reward = coins.GetRewardOfCoins(picture.get(), height);
    coins.SetRewardOfCoins(reward);
    coins.GetCoins().SetReward(reward);
  }
};

TEST_F(CoinPopupsTest, EveryCoinWindowIsBuiltFromItsTemplate) {
  Remote(R"({"enable_coins":1})");
  CoinsManager::Instance().Initialization();
  for (const char* name : {"unlocking_window", "meta_coins_winscreen", "coins_winscreen_auto", "coins_reward_start",
                           "coins_tip_at_start", "coins_tutorial", "unlock_bonus_window", "promo_boost_window"}) {
    EXPECT_TRUE(Template::Load(name).Instantiate()->GetComponent<BaseWindow>()) << name;
  }
  // The windows also have to get through a few frames without having had their Init.
  StepFrames(3);
}

// The header counts up from what was there before as the eight coins land, and the last one leaves nothing in flight.
TEST_F(CoinPopupsTest, ClaimingFliesEightCoinsAndTheHeaderEndsAtTheFullBalance) {
  Remote(R"({"coins2_enabled_type":4})");
  CoinsManager::Instance().Initialization();
  // The price of 350 comes off a balance of 10,000, which leaves the 9,650 that the header shows
  // before the reward of 300 lands.
  CoinsManager::Instance().SetWasteOfCoinsPrice(Picture("new"), 350);
  const auto popup = Make<CoinsWinscreenPopup>("meta_coins_winscreen");
  const auto picture = Picture("new");
  Finish(picture, 60);
  popup->Init(picture, 60, nullptr);
  StepSeconds(0.5f);
  EXPECT_EQ(Label(popup->GetNode(), "header/badge/amount"), "9,650");
  EXPECT_EQ(Label(popup->GetNode(), "box/coins/amount"), "+300");

  popup->Claim();
  const auto animator = popup->GetNode()->GetComponent<CoinsRewardAnimator>();
  StepSeconds(5);
  // 300 does not divide evenly by eight, so equal whole shares would leave a remainder. The checks
  // on Reward and on both labels show that none is left over.
  EXPECT_EQ(animator->Landed(), CoinsRewardAnimator::kTimes);
  EXPECT_EQ(Balance().Reward(), 0);
  EXPECT_EQ(Balance().Value(), 9950);
  EXPECT_EQ(Label(popup->GetNode(), "header/badge/amount"), "9,950");
  EXPECT_EQ(Label(popup->GetNode(), "box/coins/amount"), "+0");
}

// Coins in flight when the popup goes never land, so what they carried must not stay off the balance shown.
TEST_F(CoinPopupsTest, ClosingBeforeTheCoinsLandLeavesNothingInFlight) {
  Remote(R"({"enable_coins":1})");
  CoinsManager::Instance().Initialization();
  const auto popup = Make<CoinsWinscreenPopup>("meta_coins_winscreen");
  const auto picture = Picture("p");
  Finish(picture, 30);
  popup->Init(picture, 30, nullptr);
  popup->Claim();
  StepSeconds(1);
  // Some coins must still be flying here, or the destruction below would prove nothing.
  ASSERT_NE(Balance().Reward(), 0);
  popup->GetNode()->Destroy();
  StepFrames(2);
  EXPECT_EQ(Balance().Reward(), 0);
  // The reward of 300 was paid when the picture finished, so it stays in the balance: 1000 + 300,
  // whether or not the coins landed.
  EXPECT_EQ(InfoHeader::ShownBalance(), 1300);

  // Closed without claiming, as offline with the no-Wi-Fi button.
  const auto declined = Make<CoinsWinscreenPopup>("meta_coins_winscreen");
  Finish(picture, 30);
  declined->Init(picture, 30, nullptr);
  // Closing settles the reward within the call itself; no frame is stepped before the check.
  declined->Close();
  EXPECT_EQ(Balance().Reward(), 0);
  EXPECT_EQ(InfoHeader::ShownBalance(), 1600);
}

TEST_F(CoinPopupsTest, AVideoAfterAFinishedPicturePaysTheRewardAgainAndFliesBoth) {
  Remote(R"({"enable_coins":1})");
  CoinsManager::Instance().Initialization();
  const auto popup = Make<CoinsWinscreenPopup>("meta_coins_winscreen");
  const auto model = Picture("model", AccessStatus::Premium, true);
  Finish(model, 0);
  popup->Init(model, 0, nullptr);
  popup->OnRequestVideo(RewardedRequestStatus::success);
  // The picture pays 500 and the video 500 more, on a balance of 1000. Both parts are in flight
  // together, so Reward is 1000 and the panel announces the sum.
  EXPECT_EQ(Balance().Value(), 2000);
  EXPECT_EQ(Balance().Reward(), 1000);
  EXPECT_TRUE(popup->UsedRewardedBooster());
  EXPECT_EQ(Label(popup->GetNode(), "box/complete/amount"), "+1,000");
  // The complete panel fills itself and holds its claim while the coins fly.
  const Handle<Node> complete = popup->GetNode()->Find("box/complete");
  const auto panel = complete->GetComponent<MetaCoinsPopupStateComplete>();
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->GetText().empty());
  EXPECT_EQ(panel->GetText(), Label(complete, "title"));
  const Handle<Button> claim = complete->Find("claim")->GetComponent<Button>();
  // A second claim during the flight is kept out by disabling the button, and its tint shows that
  // state.
  EXPECT_FALSE(claim->IsInteractable());
  EXPECT_EQ(claim->GetNode()->GetComponent<Graphic>()->GetColor(), CoinsWinscreenPopup::kAnimatingColor);
  StepSeconds(5);
  EXPECT_EQ(Balance().Reward(), 0);
  EXPECT_THAT(sentAnalytics.Names(), testing::Contains("coins_get"));
}

// Under "lockstartx2" a video at the start doubles what the picture pays at its end, once.
TEST_F(CoinPopupsTest, AVideoAtTheStartDoublesTheRewardAtTheEndOnce) {
  Remote(R"({"coins2_enabled_type":1})");
  CoinsManager::Instance().Initialization();
  const auto picture = Picture("p");
  const auto start = Make<CoinsAtStartPopup>("coins_reward_start");
  start->Init(picture, 60, nullptr);
  EXPECT_EQ(start->CurrentReward(), 300);
  start->OnRequestVideo(RewardedRequestStatus::success);
  EXPECT_EQ(start->ButtonState(), CoinsAtStartPopup::AdButtonState::Completed);
  // Asking for the reward does not use up the doubling: Finish asks again below and still pays
  // 600, which makes 10,600.
  EXPECT_EQ(CoinsManager::Instance().GetRewardOfCoins(picture.get(), 60), 600);

  Finish(picture, 60);
  const auto automatic = Make<CoinsWinscreenAutoPopup>("coins_winscreen_auto");
  automatic->Init(picture, 60, {0, 0, 0}, nullptr);
  // This popup flies its coins without a call to Claim; opening it is enough.
  automatic->Open();
  StepSeconds(6);
  EXPECT_EQ(Balance().Value(), 10600);
  EXPECT_EQ(Balance().Reward(), 0);
  EXPECT_EQ(CoinsManager::Instance().GetRewardOfCoins(picture.get(), 60), 300) << "the doubling is used up";
}

// The title is a word of the list other than the complete panel's line, drawn without moving the shared sequence.
TEST_F(CoinPopupsTest, TheTitleIsAnotherWordThanTheLineAndLeavesTheSharedDrawsAlone) {
  Remote(R"({"enable_coins":1})");
  CoinsManager::Instance().Initialization();
  LocalizationManager& texts = LocalizationManager::Instance();
  texts.DebugInit("en-US");
  texts.ApplyLockit(std::make_shared<OneLanguageLockitInfo>(
      "en-US", TextsByName{{"congratz_words", "Wonderful!, Well done!, Beautiful!"}}, "en-US"));
  const auto picture = Picture("p");
  // Seeding comes before the source is replaced. With the source fixed at 0 the line is the same
  // for every popup, so a difference between titles must come from draws made elsewhere.
  Random::Seed(3);  // The popups' own draws are seeded too, and still differ between popups.
  int sharedDraws = 0;
  Random::SetSource([&] {
    ++sharedDraws;
    return uint64_t{0};  // The line is the list's first word.
  });
  const std::string line = WinScreen::GetRandomMessage();
  std::set<std::string> titles;
  for (int i = 0; i < 12; ++i) {
    const auto popup = Make<CoinsWinscreenPopup>("meta_coins_winscreen");
    // The count is taken after the popup is built, so just the draws made by Init are measured.
    const int drawsBefore = sharedDraws;
    popup->Init(picture, 30, nullptr);
    EXPECT_EQ(sharedDraws - drawsBefore, 1) << "only the line's own draw";
    titles.insert(Label(popup->GetNode(), "box/title"));
    popup->GetNode()->Destroy();
    StepFrames();
  }
  // The source and the language outlast the test, so both are restored before the assertion that
  // could end it early.
  Random::SetSource({});
  texts.DebugInit("");
  ASSERT_EQ(line, "Wonderful!");
  EXPECT_FALSE(titles.contains(line)) << line;
  // Two words remain once the line's own is left out. Twelve popups that all showed the same one
  // would point to a fixed choice.
  EXPECT_GT(titles.size(), 1u) << "drawn, not fixed";
}

TEST_F(CoinPopupsTest, TappingTheBadgeExplainsCoinsOfflineToo) {
  Remote(R"({"enable_coins":1})");
  CoinsManager::Instance().Initialization();
  const auto popup = Make<CoinsWinscreenPopup>("meta_coins_winscreen");
  const auto header = popup->GetNode()->Find("header")->GetComponent<InfoHeader>();
  Network::SetOffline(true);
  StepSeconds(0.2f);  // The header has taken its first state.
  header->ShowCoinHint();
  StepSeconds(0.4f);
  EXPECT_TRUE(popup->GetNode()->Find("header/hint")->IsActiveSelf());
  // The expected label is the text's key, as this test applies no lockit.
  EXPECT_EQ(Label(popup->GetNode(), "header/hint/text"), "coins_hint_menu_nointernet");
  EXPECT_THAT(sentAnalytics.Names(), testing::Contains("coins_hint"));
}

// A screen that hides while the hint fades in or out, as the menu does for the settings, ends the fade: when it is
// back the hint is gone, and the badge shows it again in full.
TEST_F(CoinPopupsTest, AHintWhoseFadeTheScreenCutShortIsGoneWhenItIsBack) {
  Remote(R"({"enable_coins":1})");
  CoinsManager::Instance().Initialization();
  const auto popup = Make<CoinsWinscreenPopup>("meta_coins_winscreen");
  const auto header = popup->GetNode()->Find("header")->GetComponent<InfoHeader>();
  const Handle<Node> hint = popup->GetNode()->Find("header/hint");
  StepSeconds(0.2f);
  const auto cutShort = [&](bool fadingOut) {
    header->ShowCoinHint();
    // Five frames stop while the hint is still fading in; thirty let it appear in full, so that
    // the tap that follows can start the fade out.
    StepFrames(fadingOut ? 30 : 5);
    if (fadingOut) {
      // Press and release are pushed on separate frames to make a proper tap, and the four frames
      // after it leave the fade out unfinished.
      Input::Push(RawInput::Finger{.step = RawInput::Step::Down, .position = {10, 10}});
      StepFrames();
      Input::Push(RawInput::Finger{.step = RawInput::Step::Up, .position = {10, 10}});
      StepFrames(4);
    }
    // Deactivating the node ends the routines on it, so the fade cannot finish by itself. The
    // frames after reactivation would reveal a hint left half visible.
    popup->GetNode()->SetActive(false);
    StepFrames(30);
    popup->GetNode()->SetActive(true);
    StepFrames(30);
  };
  for (const bool fadingOut : {false, true}) {
    cutShort(fadingOut);
    EXPECT_FALSE(hint->IsActiveSelf()) << fadingOut;
    header->ShowCoinHint();
    StepFrames(30);
    EXPECT_TRUE(hint->IsActiveSelf()) << fadingOut;
    // Being active is not enough: an alpha left over from the broken fade would show the hint
    // faintly.
    EXPECT_EQ(hint->GetComponent<CanvasGroup>()->Alpha(), 1) << fadingOut;
    // The hint is put away directly so that the second pass starts without it, as the first did.
    hint->SetActive(false);
  }
}

TEST_F(CoinPopupsTest, TheTipClosesByItselfAfterItsTimeButItsPreviewStays) {
  Remote(R"({"coins2_enabled_type":2})");
  CoinsManager::Instance().Initialization();
  const auto tip = Make<CoinsTipAtStartPopup>("coins_tip_at_start");
  const auto preview = Make<CoinsTipAtStartPopup>("coins_tip_at_start");
  tip->Open();
  tip->Init(200);
  preview->Open();
  preview->DebugInit(250);
  // Both windows are opened together and live through the same time. The tip must still be there
  // at 2.2 s and be gone by 2.8 s.
  StepSeconds(2.2f);
  EXPECT_TRUE(tip->GetNode()->IsActiveSelf());
  StepSeconds(0.6f);
  // A closed tip may already be destroyed, so the handle is tested before its node is touched.
  EXPECT_TRUE(!tip || !tip->GetNode()->IsActiveSelf());
  ASSERT_TRUE(preview);
  EXPECT_TRUE(preview->GetNode()->IsActiveSelf()) << "the debug tools' preview closed by itself";
}

TEST_F(CoinPopupsTest, TheTutorialGoesOnWithTheBackKeyAndIsDoneOnItsLastPage) {
  const auto tutorial = Make<CoinsTutorialPopup>("coins_tutorial");
  ASSERT_EQ(tutorial->StepCount(), 3);
  // The back key moves forward here: the page goes from 0 to 1, the button takes it to 2, and one
  // more back press completes the tutorial. The check in between shows that the flag is not set
  // early.
  tutorial->BackButtonClick();
  EXPECT_EQ(tutorial->StepIndex(), 1);
  EXPECT_FALSE(AppData::CoinsTutorialCompleted.Get());
  tutorial->StepOnButtonClick();
  tutorial->BackButtonClick();
  EXPECT_TRUE(AppData::CoinsTutorialCompleted.Get());
}

}  // namespace
}  // namespace dotloom
