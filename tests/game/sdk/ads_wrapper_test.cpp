#include "game/sdk/ads_wrapper.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "ads_test_fixture.h"
#include "engine/net/network.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/session/new_workbook.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/sdk/rate_us/rate_us_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/services/screen_tool_wrapper.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum RewardedRequestStatus;
using enum InterstitialPlacementType;

class AdsWrapperTest : public AdsTest {
 protected:
  // Asks for a video for a place and records what its requester hears.
  void RequestVideo(AdsWrapper& ads, std::string place = "image") {
    ads.TryStartRewardedVideo(
        nullptr, [this](RewardedRequestStatus status) { statuses.push_back(status); }, {}, std::move(place), true);
  }
  // The native side plays the cached video, to its end or not.
  void PlayVideo(bool toTheEnd) {
    SendRewardedState("showing");
    Pass(1);
    if (toTheEnd) SendRewardedState("completed");
    SendRewardedState("closed");
    Pass(2.0f / Time::kFramesPerSecond);
  }

  std::vector<RewardedRequestStatus> statuses;
};

TEST_F(AdsWrapperTest, AVideoWatchedToItsEndRewardsAndThenHoldsPlainInterstitialsBackForAMinute) {
  AdsWrapper& ads = StartAds();
  videoCached = true;

  RequestVideo(ads);
  PlayVideo(false);
  RequestVideo(ads);
  PlayVideo(true);
  EXPECT_THAT(statuses, ElementsAre(failed, success));
  EXPECT_THAT(videos, ElementsAre("rewarded_image", "rewarded_image"));

  for (const InterstitialPlacementType type : {Preview, GameScreenExit, TabChange}) {
    EXPECT_FALSE(ads.ShowInter(type, true)) << static_cast<int>(type);
  }
  std::vector<ResponseResult> results;
  ads.ShowInterOrRate(EndLevel, RateUsAnalytics::Placement::core, false,
                      [&](ResponseResult result) { results.push_back(result); });
  EXPECT_THAT(results, ElementsAre(ResponseResult::Inter));
  EXPECT_THAT(interstitials, ElementsAre("end_level"));

  Pass(58);
  EXPECT_FALSE(ads.ShowInter(Preview, true)) << "within the minute";
  Pass(1);
  EXPECT_TRUE(ads.ShowInter(Preview, true));
  EXPECT_THAT(interstitials, ElementsAre("end_level", "preview"));
}

TEST_F(AdsWrapperTest, OnlyVideosForPicturesHoldInterstitialsBack) {
  AdsWrapper& ads = StartAds(R"({"intertimeout_reward":10})");
  videoCached = true;
  RequestVideo(ads, "meta_coins");
  PlayVideo(true);
  EXPECT_TRUE(ads.ShowInter(TabChange, true));

  RequestVideo(ads, "photo");
  PlayVideo(true);
  EXPECT_FALSE(ads.ShowInter(TabChange, true));
  Pass(10);
  EXPECT_TRUE(ads.ShowInter(TabChange, true)) << "the remote pause is 10 s";
}

TEST_F(AdsWrapperTest, ARequestWaitsUpToSevenSecondsForAVideoAndPlaysItAtTheCheckAfterItCame) {
  AdsWrapper& ads = StartAds();
  RequestVideo(ads);
  EXPECT_THAT(statuses, ElementsAre(waiting));
  Pass(6.9f);
  EXPECT_THAT(statuses, ElementsAre(waiting));
  Pass(0.2f);
  EXPECT_THAT(statuses, ElementsAre(waiting, rewardedNotLoaded));
  EXPECT_THAT(videos, IsEmpty());

  statuses.clear();
  RequestVideo(ads);
  Pass(1.5f);
  videoCached = true;
  Pass(0.55f);
  EXPECT_THAT(videos, IsEmpty()) << "the second check came at 1.4 s";
  Pass(0.1f);
  EXPECT_THAT(videos, ElementsAre("rewarded_image")) << "the third, at 2.1 s";
  EXPECT_THAT(statuses, ElementsAre(waiting));
}

// A second request leaves the first wait running. A request that never waited hears nothing when the video cannot
// be shown, as the ads module sends no state then; one told to wait always hears how the wait ended.
TEST_F(AdsWrapperTest, EveryWaitEndsWithAnAnswerAndADirectShowAnswersOnlyThroughTheVideo) {
  AdsWrapper& ads = StartAds();
  std::vector<RewardedRequestStatus> first;
  ads.TryStartRewardedVideo(nullptr, [&](RewardedRequestStatus status) { first.push_back(status); }, {}, "image", true);
  Pass(1);
  RequestVideo(ads);
  Pass(8);
  EXPECT_THAT(first, ElementsAre(waiting, rewardedNotLoaded)) << "the first wait ran on";
  EXPECT_THAT(statuses, ElementsAre(waiting, rewardedNotLoaded));

  // A video the module reported cached but will not show: at once, and after a wait.
  statuses.clear();
  videoCached = true;
  acceptsVideo = false;
  RequestVideo(ads);
  EXPECT_THAT(statuses, IsEmpty());
  videoCached = false;
  RequestVideo(ads);
  Pass(1);
  videoCached = true;
  Pass(0.5f);
  EXPECT_THAT(statuses, ElementsAre(waiting, failed));

  // Offline with a video cached, at once and after a wait; and offline after a wait that found nothing.
  statuses.clear();
  Network::SetOffline(true);
  acceptsVideo = true;
  RequestVideo(ads);
  EXPECT_THAT(statuses, IsEmpty());
  videoCached = false;
  RequestVideo(ads);
  Pass(1);
  videoCached = true;
  Pass(0.5f);
  videoCached = false;
  RequestVideo(ads);
  Pass(7.1f);
  Network::SetOffline(false);
  EXPECT_THAT(statuses, ElementsAre(waiting, failedNoConnection, waiting, failedNoConnection));
  EXPECT_EQ(dialogs.size(), 3u);
}

// A 2D game screen whose banner the rules decide on, on a screen of density 2.625 with the safe zone on.
TEST_F(AdsWrapperTest, TheBannerFollowsTheSceneTheTutorialAndTheAdvertsOnScreen) {
  const ScreenMetrics before = Screen::Metrics();
  Screen::Set({.size = {1080, 2400}, .dpi = 2.625f * 160});
  ScreenToolWrapper::ResetForTest();
  std::vector<std::string> places;
  Answer(kAds, "ShowBanner", [&](const std::string& place, const std::string& position, int offset) {
    places.push_back(place);
    banners.push_back(offset);
  });
  AdsWrapper& ads = StartAds();
  CorvaLunePluginWrapper& facade = CorvaLunePluginWrapper::Instance();
  const auto enterScene = [](const char* name) { World::SetActiveScene(World::CreateScene(name)); };
  enterScene("WorkbookScene");
  const Handle<WindowManager> windows =
      Build(
          R"(<Node><Canvas/><Node name="screens" anchor="stretch"><Node name="workbook"><NewWorkbook/></Node></Node>)"
          R"(<Node name="popups" anchor="stretch"/><WindowManager uiParent="#screens" popupParent="#popups" canvas="#."/>)"
          R"(</Node>)")
          ->GetComponent<WindowManager>();
  AnalyticsManager::Instance().LastInfo.ImageInfo = std::make_shared<ImageInfo>();  // The game screen reports one.
  windows->OpenWorkbook();

  ads.UpdateBannerState();
  EXPECT_THAT(banners, IsEmpty()) << "the 2D tutorial is not done";
  AppData::TutorialCompleted.Set(true);
  ads.UpdateBannerState();
  EXPECT_THAT(banners, ElementsAre(42));
  EXPECT_THAT(places, ElementsAre("gameScreen"));

  // An interstitial takes the banner away while it shows.
  EXPECT_TRUE(ads.ShowInter(Preview, true));
  EXPECT_FALSE(facade.IsBannerVisible());
  Deliver("TAInterstitialStateChanged", R"({"state":"closed"})");
  Pass(0);
  EXPECT_TRUE(facade.IsBannerVisible());

  // Only the last of two delayed requests counts, 0.15 s after it.
  AppData::TutorialCompleted.Set(false);
  ads.UpdateBannerStateDelay();
  Pass(0.1f);
  ads.UpdateBannerStateDelay();
  Pass(0.1f);
  EXPECT_TRUE(facade.IsBannerVisible());
  Pass(0.1f);
  EXPECT_FALSE(facade.IsBannerVisible());

  AppData::TutorialCompleted.Set(true);
  enterScene("StartScene");
  ads.UpdateBannerState();
  EXPECT_FALSE(facade.IsBannerVisible()) << "the start scene changes nothing";
  enterScene("MetaGame");
  ads.UpdateBannerState();
  EXPECT_FALSE(facade.IsBannerVisible());
  enterScene("WorkbookScene");
  ads.UpdateBannerState();
  enterScene("MetaGame");
  ads.UpdateBannerState();
  EXPECT_FALSE(facade.IsBannerVisible()) << "the meta game hides a shown banner";
  Screen::Set(before);
  ScreenToolWrapper::ResetForTest();
}

// The native side is asked as soon as the ads module exists, whether or not it has reported ready yet.
TEST_F(AdsWrapperTest, AVideoIsAskedForOnceTheAdsModuleExists) {
  CorvaLunePluginWrapper& facade = StartFacade();
  videoCached = true;
  EXPECT_FALSE(AdsWrapper::Instance().IsVideoAvailable("image")) << "no ads module";
  facade.InitializeAdsModuleAfterConsent();
  EXPECT_TRUE(AdsWrapper::Instance().IsVideoAvailable("image"));
  videoCached = false;
  EXPECT_FALSE(AdsWrapper::Instance().IsVideoAvailable("image"));
}

TEST_F(AdsWrapperTest, InGameInterstitialsKeepTheirSpacingByDifficulty) {
  struct Case {
    const char* delays;  // The remote spacing table; empty for none.
    const char* group;
    float waitSeconds;
    bool shown;
  };
  const Case cases[] = {
      {"", "medium", 200, false},
      {"", "medium", 201, true},
      {"", "super-easy", 71999, false},
      {"", "3D", 72001, true},
      {R"({\"easy\":30})", "easy", 31, true},
      {R"({\"easy\":30})", "hard", 0.1f, true},
      {"not json", "easy", 170, false},
  };
  StartAds();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.delays) + " " + c.group);
    // The table is read once for the life of the rules, so each case has rules of its own.
    AdsWrapper::Instance().GetNode()->Destroy();
    Pass(0);
    SendConfig(fmt::format(R"({{"gamescreen_inter_enable":1,"gamescreen_inter_delay":"{}"}})", c.delays));
    AdsWrapper& ads = AdsWrapper::Instance();
    ads.Init();
    interstitials.clear();
    ads.SetLastInterDelay();
    clock.Advance(TimeSpan::FromSeconds(c.waitSeconds));
    EXPECT_EQ(ads.IsReadyToShowInterOnProgress(c.group), c.shown);
    EXPECT_EQ(ads.ShowInterOnProgress(c.group, GameScreenColor), c.shown);
    EXPECT_EQ(interstitials.size(), c.shown ? 1u : 0u);
  }
}

// Before the game screen prepares an in-game interstitial: the player must have finished enough pictures and be online.
TEST_F(AdsWrapperTest, AnInGameInterstitialIsNotPreparedForTooFewFinishedPicturesOrOffline) {
  AdsWrapper& ads = StartAds(R"({"gamescreen_inter_enable":1,"gamescreen_inter_delay":"{}","gsinter_min_solved":1})");
  clock.Advance(TimeSpan::FromSeconds(1));
  EXPECT_FALSE(ads.IsReadyToShowInterOnProgress("easy")) << "no picture finished yet";
  SendConfig(R"({"gamescreen_inter_enable":1,"gamescreen_inter_delay":"{}"})");
  EXPECT_TRUE(ads.IsReadyToShowInterOnProgress("easy"));
  Network::SetOffline(true);
  EXPECT_FALSE(ads.IsReadyToShowInterOnProgress("easy"));
  Network::SetOffline(false);
}

TEST_F(AdsWrapperTest, AnInGameRequestWithNothingCachedAsksUnderItsNotReadyNameAndStillRestartsTheSpacing) {
  AdsWrapper& ads = StartAds(R"({"gamescreen_inter_enable":1,"gamescreen_inter_delay":"{\"easy\":5}"})");
  interCached = false;
  clock.Advance(TimeSpan::FromSeconds(6));
  EXPECT_FALSE(ads.ShowInterOnProgress("easy", GameScreenCell));
  EXPECT_FALSE(ads.IsInterCorrectTiming("easy"));
  clock.Advance(TimeSpan::FromSeconds(6));
  EXPECT_FALSE(ads.ShowInterOnProgress("easy", GameScreenProgress));
  EXPECT_THAT(interstitials, ElementsAre("gamescreen_cell_is_ready_false", "gamescreen_progress_is_ready_false"));
  EXPECT_THROW(ads.IsInterCorrectTiming("normal"), std::out_of_range);
  EXPECT_THROW(InterstitialPlacementData::GetPlacementNameByType(static_cast<InterstitialPlacementType>(9)),
               std::out_of_range);
}

TEST_F(AdsWrapperTest, TheRatePromptComesAtItsImpressionsInPlaceOfTheInterstitialUntilItIsAccepted) {
  AdsWrapper& ads = StartAds(
      R"({"rate_us_impression":"10,3","rate_us_interval":5,"rate_us_days_after_rate":0,"rate_us_days_after_crash":0,)"
      R"("rate_us_days_after_anr":0})");
  const Handle<RateUsWrapper> rateUs = RateUsWrapper::Instance();
  const auto finishPicture = [&] {
    rateUs->Success();
    std::optional<ResponseResult> result;
    ads.ShowInterOrRate(EndLevel, RateUsAnalytics::Placement::core, false, [&](ResponseResult r) { result = r; });
    return result;
  };
  std::vector<int> promptedAt;
  for (int picture = 1; picture <= 20; ++picture) {
    const size_t before = interstitials.size();
    const std::optional<ResponseResult> result = finishPicture();
    if (result == ResponseResult::CustomRate) {
      promptedAt.push_back(picture);
      EXPECT_EQ(interstitials.size(), before) << "no interstitial with the prompt";
    } else {
      EXPECT_EQ(result, ResponseResult::Inter);
      EXPECT_EQ(interstitials.size(), before + 1);
    }
  }
  EXPECT_THAT(promptedAt, ElementsAre(3, 10, 15, 20));

  rateUs->OkClickEvent();
  for (int picture = 21; picture <= 40; ++picture) EXPECT_EQ(finishPicture(), ResponseResult::Inter) << picture;
}

// A finished picture reopened on its win window asks for the end of a picture without taking the answer: it gets the
// interstitial, and the prompt that was due still comes at the next picture finished.
TEST_F(AdsWrapperTest, ACallerThatTakesNoAnswerLeavesTheDuePromptForTheNextPicture) {
  AdsWrapper& ads = StartAds(R"({"rate_us_impression":"1","rate_us_interval":5})");
  const Handle<RateUsWrapper> rateUs = RateUsWrapper::Instance();
  rateUs->Success();
  ads.ShowInterOrRate(EndLevel, RateUsAnalytics::Placement::core, true, {});
  EXPECT_THAT(interstitials, ElementsAre("end_level"));
  std::optional<ResponseResult> result;
  ads.ShowInterOrRate(EndLevel, RateUsAnalytics::Placement::core, true, [&](ResponseResult r) { result = r; });
  EXPECT_EQ(result, ResponseResult::CustomRate);
}

}  // namespace
}  // namespace dotloom
