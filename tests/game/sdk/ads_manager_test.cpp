/*
 * Drives the ads module against a native side played by the fixture, checking both the calls that
 * go out and the events that come back. State messages are queued when delivered and become events
 * on the next frame, so the tests deliver first and then call Pass. Showing an advert is the
 * exception, as it raises its event at once.
 */
#include "game/sdk/ads_manager.h"

#include <gmock/gmock.h>

#include "ads_test_fixture.h"
#include "engine/render/screen.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class AdsManagerTest : public AdsTest {
 protected:
  // A module whose native side has reported it ready, with its interstitial states recorded.
  AdsManager& StartModule() {
    // The ready message must be followed by a frame to take effect. The recorder is attached last,
    // so the list holds only states that come after start-up.
    module.Initialize(false);
    Deliver("TASdkInitialized", "");
    Pass(0);
    module.InterstitialStateChanged.Add(Owner::Forever(), [this](AdState state) { states.push_back(state); });
    return module;
  }

  AdsManager module;
  std::vector<AdState> states;
};

TEST_F(AdsManagerTest, TheProviderFollowsThePluginVersion) {
  const std::pair<const char*, std::string_view> cases[] = {
      {"4.12.1", "TernAdsProviderAndroid_v4_12_1"}, {"4.13", "TernAdsProviderAndroid_v4_12_1"},
      {"5.0", "TernAdsProviderAndroid_v4_12_1"},    {"4.12", "TernAdsProviderAndroid_v4_12"},
      {"4.12.0", "TernAdsProviderAndroid_v4_12"},   {"4.5.0", "TernAdsProviderAndroid"},
      {"4.11.9", "TernAdsProviderAndroid"},         {"4.4.9", "TernAdsProviderAndroid_3_16"},
      {"3.16", "TernAdsProviderAndroid_3_16"},      {"", "TernAdsProviderAndroid_3_16"},
  };
  for (const auto& [version, provider] : cases) {
    EXPECT_EQ(AdsManager::CreateProvider(version)->Name(), provider) << version;
  }
  // Only the newer generations ask whether an interstitial is ready rather than cached.
  Answer(kAds, "IsInterstitialCached", [](const std::string&) { return true; });
  // Enabling makes a native call of its own, so the calls are cleared after it. The single call
  // left also shows that TrackUserAction sends nothing in this generation.
  TernAdsProviderAndroid_3_16 old;
  old.SetInterstitialEnable(true);
  calls.clear();
  EXPECT_TRUE(old.IsInterstitialReady("preview"));
  old.TrackUserAction();
  EXPECT_THAT(calls, ElementsAre("AdsPlugin.IsInterstitialCached"));
}

TEST_F(AdsManagerTest, StateMessagesBecomeEventsOnTheFrameAndClosesOnlyForAdvertsSeenOpen) {
  StartModule();
  EXPECT_TRUE(module.IsInitialized());
  Deliver("TAInterstitialStateChanged", R"({"state":"closed"})");
  // Pass(0) still runs one frame, which is what empties the queue.
  Pass(0);
  EXPECT_THAT(states, IsEmpty()) << "closed while nothing was shown";

  EXPECT_TRUE(module.ShowInterstitial("preview"));
  EXPECT_THAT(states, ElementsAre(AdState::showing)) << "at once, before the native side speaks";
  Deliver("TAInterstitialStateChanged", R"({"state":"showing"})");
  Deliver("TAInterstitialStateChanged", R"({"state":"Completed"})");
  Deliver("TAInterstitialStateChanged", "not json");
  Deliver("TAUnknownStateChanged", R"({"state":"closed"})");
  EXPECT_THAT(states, ElementsAre(AdState::showing)) << "queued for the frame";
  Deliver("TAInterstitialStateChanged", R"({"state":"closed"})");
  Pass(0);
  // The first showing comes from the show call and the second from the native message. The
  // completed state, the malformed text and the unknown message raise no interstitial event.
  EXPECT_THAT(states, ElementsAre(AdState::showing, AdState::showing, AdState::closed));
  EXPECT_FALSE(module.IsInterstitialShown());

  interCached = false;
  std::vector<AdState> answers;
  EXPECT_FALSE(module.ShowInterstitial("preview", [&](AdState state) { answers.push_back(state); }));
  EXPECT_THAT(answers, ElementsAre(AdState::noads)) << "a refused show with a callback";
}

// Cross-promotion is initialised once: switching it off and on again makes no further call. The
// repeated banner enable is dropped too.
TEST_F(AdsManagerTest, SwitchesCallTheNativeSideOnlyOnAChange) {
  StartModule();
  calls.clear();
  module.SetBannerEnable(true);
  module.SetBannerEnable(true);
  module.SetCrossPromoEnable(true);
  module.SetCrossPromoEnable(false);
  module.SetCrossPromoEnable(true);
  module.SetBannerEnable(false);
  EXPECT_THAT(calls,
              ElementsAre("AdsPlugin.EnableBanner", "CrossPromoPlugin.CrossPromoInit", "AdsPlugin.DisableBanner"));
}

// Screen metrics are global, so they are saved first and restored at the end.
TEST_F(AdsManagerTest, TheNewestPluginKeepsTheBannerHeightItAnswersForTheRectangle) {
  const ScreenMetrics before = Screen::Metrics();
  Screen::Set({.size = {1080, 2400}});
  std::vector<int> asked;
  int answer = 0;
  // Reads answer by reference, so the test can change the reply later. The answer registered below
  // takes no argument and serves the plain height query.
  Answer(kAds, "GetBannerHeight", [&](int wanted) {
    asked.push_back(wanted);
    return answer;
  });
  Answer(kAds, "GetBannerHeight", [] { return 7; });
  StartModule();
  module.SetBannerNormalizedRect({0, 0.9375f, 1, 0.0625f}, false);
  // The wanted height is the rectangle's share of the screen in pixels: 0.0625 of 2400 is 150.
  EXPECT_THAT(asked, ElementsAre(150));
  EXPECT_EQ(module.GetBannerHeight(), 7) << "an answer of 0 keeps asking";
  answer = 160;
  module.SetBannerNormalizedRect({0, 0.9f, 1, 0.0625f}, false);
  // A reply other than 0 is kept and takes the place of the 7 from the plain query.
  EXPECT_EQ(module.GetBannerHeight(), 160);
  EXPECT_THROW(module.ShowBannerWithPosition({}, BannerAlignment::top, "menuScreen"), std::logic_error);
  Screen::Set(before);
}

}  // namespace
}  // namespace dotloom
