/*
 * Drives the facade through the messages the native side sends and the calls it receives. Tests
 * register any extra native answers, start the facade, deliver messages or call its methods, step
 * frames where an answer is due on the frame, then compare returned values, recorded calls and
 * collected callbacks. Configuration values are readable as soon as their message is delivered,
 * whereas session starts, support requests and rewarded answers wait for a frame. Adverts have a
 * further step: the ads module must be initialised after the facade starts, or requests are
 * refused.
 */
#include "game/sdk/corva_lune_plugin_wrapper.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "engine/scene/world.h"
#include "facade_fixture.h"
#include "game/sdk/ads_manager.h"
#include "game/sdk/consent_manager.h"
#include "game/sdk/tern_app_controller.h"
#include "game/sdk/tern_config.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

class CorvaLunePluginWrapperTest : public FacadeTest {};

TEST_F(CorvaLunePluginWrapperTest, RemoteValuesConvertOrFallBackToTheCallersDefault) {
  CorvaLunePluginWrapper& facade = StartFacade();
  EXPECT_EQ(facade.GetConfigParamInt("n", 5), 5) << "before any configuration";

  // Each key stands for one kind of value. "N" is there beside the lookup of "n" to show that keys
  // are case sensitive, and 1e12 does not fit an int, so the default of 5 comes back.
  SendConfig(R"({"text12":"12","half":2.5,"flag":true,"abc":"abc","two":2,"one":1,"N":9,"object":{"a":1},)"
             R"("null":null,"big":1e12})");

  const std::pair<const char*, int> ints[] = {{"text12", 12}, {"half", 2},   {"flag", 1}, {"abc", 5},
                                              {"n", 5},       {"object", 5}, {"null", 5}, {"big", 5}};
  for (const auto& [key, expected] : ints) EXPECT_EQ(facade.GetConfigParamInt(key, 5), expected) << key;
  EXPECT_TRUE(facade.GetConfigParamBool("one", false));
  EXPECT_TRUE(facade.GetConfigParamBool("flag", false));
  // A number other than 1 is false, not unconvertible: the default of true is not used here,
  // unlike for the missing key below.
  EXPECT_FALSE(facade.GetConfigParamBool("two", true));
  EXPECT_FALSE(facade.GetConfigParamBool("abc", false));
  EXPECT_TRUE(facade.GetConfigParamBool("missing", true));
  EXPECT_EQ(facade.GetConfigParamString("two", "d"), "2");
  // Booleans turn into text with a capital letter, not as JSON spells them.
  EXPECT_EQ(facade.GetConfigParamString("flag", "d"), "True");
  EXPECT_EQ(facade.GetConfigParamString("object", "d"), "d");
  // A key that is present but null gives no string at all, while an object gives the caller's
  // default.
  EXPECT_EQ(facade.GetConfigParamString("null", "d"), std::nullopt);
}

TEST_F(CorvaLunePluginWrapperTest, EachConfigurationReplacesTheLastAndANullOneKeepsIt) {
  CorvaLunePluginWrapper& facade = StartFacade();
  int updates = 0;
  facade.GetTernConfig()->ConfigUpdated.Add(Owner::Forever(), [&] { ++updates; });

  SendConfig(R"({"a":5,"b":"x"})");
  EXPECT_EQ(facade.GetParamDictionaryJson(), R"({"a":5,"b":"x"})");
  // Here the whole message is null, not the text inside it, and the earlier values stay.
  Deliver("TConfigReceived", "null");
  EXPECT_EQ(facade.GetConfigParamInt("a", 0), 5);
  // An array is valid JSON but not an object, so it empties the parameters instead of leaving the
  // old ones.
  SendConfig("[5]");
  EXPECT_EQ(facade.GetParamDictionaryJson(), "") << "a configuration is an object";
  // Puts a value back first, so that the 0 read below proves the broken text cleared it.
  SendConfig(R"({"a":5})");
  SendConfig("not json");
  EXPECT_EQ(facade.GetConfigParamInt("a", 0), 0);
  EXPECT_EQ(facade.GetParamDictionaryJson(), "");
  // Loaded means that a configuration has arrived; it stays true after one that could not be read.
  EXPECT_TRUE(facade.GetTernConfig()->IsConfigLoaded());
  Deliver("TConfigUpdated", "");

  // Six messages arrive while the handler listens and five updates are expected, so one of them
  // must not raise the event.
  EXPECT_EQ(updates, 5);
}

TEST_F(CorvaLunePluginWrapperTest, ConfigurationIsAskedOnlyOnceTheControllerStartedOnAFirstRun) {
  StartFacade();
  // Calls are recorded in order, so positions in the list tell which module was started first.
  const auto init = std::ranges::find(calls, "ConfigPlugin.ConfigInit");
  const auto consent = std::ranges::find(calls, "ConsentPlugin.ConsentInit");
  ASSERT_NE(init, calls.end());
  EXPECT_TRUE(TernAppInfo::IsAppVersionChanged());
  // The controller marks the module initialised first, and the configuration starts right then.
  EXPECT_LT(init - calls.begin(), consent - calls.begin());
}

TEST_F(CorvaLunePluginWrapperTest, AStartedSessionCountsOnceUntilThePlayerLeaves) {
  CorvaLunePluginWrapper& facade = StartFacade();
  const auto session = [](const char* state) {
    Deliver("TLSessionStateChanged", ToJsonText(Json{{"state", state}, {"id", 7}}));
  };
  int started = 0;
  // The comparison adds 1 for a started state and 0 for any other, so other states can pass
  // through without changing the count.
  facade.AppController()->SessionStateChanged.Add(
      Owner::Forever(), [&](TernSessionState state) { started += state == TernSessionState::started; });

  session("started");
  EXPECT_EQ(started, 0) << "started reaches the game on the frame";
  StepFrames();
  // Two messages in different spelling arrive before the next frame and together add one, taking
  // the count from 1 to 2.
  session("STARTED");
  session("started");
  StepFrames();
  EXPECT_EQ(started, 2);
  session("stopped");
  EXPECT_EQ(started, 2);
}

TEST_F(CorvaLunePluginWrapperTest, ScreensReachTheSdkOnlyAfterConsentAndAgainOnResume) {
  CorvaLunePluginWrapper& facade = StartFacade();
  // The flag is static and may carry over from an earlier test, so it is set explicitly.
  ConsentManager::IsConcentFinished = false;
  facade.SetActiveScreen("Early");
  // A screen set before consent is dropped, not kept for later: "Early" does not appear in the
  // list at the end either.
  EXPECT_EQ(facade.LastScreen(), "");

  Node::Create("consent")->AddComponent<ConsentManager>();
  StepFrames();
  facade.SetActiveScreen("MainMenu");
  // Coming back from a pause sends the current screen a second time, which is the second entry
  // below. Names reach the SDK in lower case.
  World::SetPaused(true);
  World::SetPaused(false);
  StepFrames();

  EXPECT_THAT(screens, ElementsAre("mainmenu", "mainmenu"));
}

TEST_F(CorvaLunePluginWrapperTest, ContactSupportFromTheSdksThreadOpensHelpOnTheFrame) {
  constexpr char kSupport[] = "com.helpers.ZendeskWrapper";
  AnswerSilently(kSupport, {"Init", "getUpdatesForDevice"});
  Answer("com.corvalune.identification.orrin.IdentificationPlugin", "GetTuid", [] { return std::string("tuid"); });
  for (const char* method : {"SetZendeskTUIDFields", "setABTestsString", "showHelpCenterActivity"}) {
    Answer(kSupport, method, [](const std::string&) {});
  }
  StartFacade();
  std::thread native([] { Deliver("TContactSupport", ""); });
  // Joining first makes sure the message has been delivered, so the count of 0 shows that it waits
  // for the frame and not that the thread was late.
  native.join();
  EXPECT_EQ(CountCalls("ZendeskWrapper.showHelpCenterActivity"), 0);
  StepFrames();
  EXPECT_EQ(CountCalls("ZendeskWrapper.showHelpCenterActivity"), 1);
}

TEST_F(CorvaLunePluginWrapperTest, TheSoundSettingReachesTheAdvertsAtStart) {
  bool muted = false;
  Answer("com.my.CorvaLuneWrapper", "Init", [](const std::string&, bool) {});
  Answer("com.my.CorvaLuneWrapper", "ClAdsSetSoundMuted", [&](bool value) { muted = value; });
  // Starting the facade and its Init are separate steps; the answers above must be in place before
  // either runs.
  StartFacade().Init();
  EXPECT_EQ(CountCalls("CorvaLuneWrapper.ClAdsSetSoundMuted"), 1);
}

}  // namespace
}  // namespace dotloom

namespace dotloom {
namespace {

TEST_F(CorvaLunePluginWrapperTest, TheSettingsAndAboutConsentForwardsDoNothing) {
  // Drops what was recorded while the fixture was set up, so that an empty list speaks for the two
  // calls below.
  calls.clear();
  ConsentManager::ExecuteSettingsClick();
  ConsentManager::ExecuteAboutClick();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(ConsentManager::CallNativeMethod(ConsentManager::Methods::TernGDPR_GetVendorsCount), std::nullopt);
}

}  // namespace
}  // namespace dotloom

namespace dotloom {
namespace {

TEST_F(CorvaLunePluginWrapperTest, BeforeTheAdsModuleExistsAdvertsAreRefusedWithoutHarm) {
  CorvaLunePluginWrapper& facade = StartFacade();
  // An optional tells a refusal from silence: it stays empty if the callback does not run. No
  // frame is stepped, so the refusal has to come within the call.
  std::optional<bool> result;
  facade.ShowRewardedVideo("unlock", [&](bool rewarded) { result = rewarded; });
  facade.ShowBanner("menu", 40);
  CorvaLunePluginWrapper::SetLevelAttempt(3);

  EXPECT_EQ(result, false);
  EXPECT_FALSE(facade.IsBannerVisible());
  EXPECT_FALSE(facade.IsAdShown());
  EXPECT_FALSE(facade.IsRewardedAvailable("unlock"));
}

TEST_F(CorvaLunePluginWrapperTest, ARewardedVideoRewardsOnlyWhenCompletedAndAnswersTheLastRequester) {
  CorvaLunePluginWrapper& facade = StartFacade();
  // Without this the requests would be refused at once, as in the test before.
  facade.InitializeAdsModuleAfterConsent();
  std::vector<std::string> answers;
  const auto play = [&](const std::string& name, std::initializer_list<int> states) {
    // The requester hears the answer while the video still counts as on screen; the flags go after it.
    facade.ShowRewardedVideo(name, [&answers, &facade, name](bool rewarded) {
      // The suffix would show up in the expected answers if the visible flag were cleared before
      // the requester is told.
      answers.push_back(name + (rewarded ? " yes" : " no") + (facade.IsRewardedVisible() ? "" : " (gone)"));
    });
    // The native side is played by hand: each number is handed over as the state the ads module
    // would report.
    for (const int state : states) facade.OnRewardedStateChanged(static_cast<AdState>(state));
  };
  constexpr int kShowing = 1, kCompleted = 5, kClosed = 6;

  play("first", {kShowing, kCompleted, kClosed});
  EXPECT_TRUE(answers.empty()) << "the answer comes a frame after the close";
  StepFrames(2);
  play("skipped", {kShowing, kClosed});
  StepFrames(2);
  // This request gets no states, and the next one takes its place. Its callback must not run, so
  // "replaced" is missing from the answers.
  play("replaced", {});
  play("last", {kShowing, kCompleted, kClosed});
  StepFrames(2);

  EXPECT_THAT(answers, ElementsAre("first yes", "skipped no", "last yes"));
  EXPECT_FALSE(facade.IsRewardedVisible());
}

}  // namespace
}  // namespace dotloom

namespace dotloom {
namespace {

TEST_F(CorvaLunePluginWrapperTest, ABookLaunchDateThatDoesNotComeIsAskedForAgain) {
  std::string answer;
  Answer("com.my.CorvaLuneWrapper", "GetBookLaunchDate", [&] { return answer; });
  CorvaLunePluginWrapper& facade = StartFacade();

  EXPECT_EQ(facade.GetBookLaunchDateInt(), 0);
  // Until a date is known, the number is 0 and the date the minimum, and each of these two reads
  // asks the native side again.
  EXPECT_EQ(facade.GetBookLaunchDate(), DateTime::Min());
  answer = "1594555639";
  // Unix seconds become year x 10000 + month x 100 + day.
  EXPECT_EQ(facade.GetBookLaunchDateInt(), 20200712);
  answer = "0";
  EXPECT_EQ(facade.GetBookLaunchDateInt(), 20200712) << "kept once known";
  EXPECT_EQ(facade.GetBookLaunchDate(), DateTime::UnixEpoch() + TimeSpan::FromSeconds(1594555639));
  // Two reads without a date and the one that got it make three; the later reads use the kept
  // value.
  EXPECT_EQ(CountCalls("CorvaLuneWrapper.GetBookLaunchDate"), 3);
}

}  // namespace
}  // namespace dotloom
