// The advert rules, dialogs and sheets against the real device: what it caches and when, how a shown advert ends,
// and where a dialog's answer goes.
#include <gmock/gmock.h>

#include <functional>

#include "base/files.h"
#include "base/strings.h"
#include "device/device.h"
#include "device/device_files.h"
#include "engine/input/input.h"
#include "engine/native/native_bridge.h"
#include "engine/platform/application.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/sdk/ads_manager.h"
#include "game/sdk/ads_wrapper.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/sdk/tern_crashlytics.h"
#include "game/sdk/tern_utils.h"
#include "game/services/action_sheet_wrapper.h"
#include "game/services/dialog_tool_wrapper.h"
#include "game/services/system_tools_wrapper.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using enum RewardedRequestStatus;

// Runs the game's SDK wrappers against a headless Device. Native calls with no registered method
// are gathered in unknown, so a test can end by expecting it to be empty.
class DeviceAdsTest : public WorldTest {
 protected:
  DeviceAdsTest() {
    Application::Configure({.dataFolder = folder.Path()});
    NativeBridge::Called().Add(Owner(&m_owner),
                               [this](std::string_view className, std::string_view method, const NativeArguments&) {
                                 if (!NativeBridge::HasMethod(className, method))
                                   unknown.push_back(std::string(className) + "." + std::string(method));
                               });
  }
  ~DeviceAdsTest() override {
    // The order matters: the world goes first, while the device its components may call still
    // exists, then the device, and the global configuration is cleared last. The temporary folder
    // is a member, so it outlives all three steps.
    World::Reset();
    device.reset();
    Application::Configure({});
  }

  // Writes the facts, then makes the device before the plugin is initialized, because the
  // wrappers' native calls need something to answer them. The ads module is brought up after the
  // plugin and the ads wrapper last; the reference returned is to that singleton.
  AdsWrapper& Start(const std::string& facts, const std::string& locale = "en-US") {
    WriteFileAtomically(folder.Path() / "facts.json", facts);
    device = std::make_unique<Device>(
        DeviceSettings{.factsFile = folder.Path() / "facts.json", .systemLocale = locale, .headless = true});
    CorvaLunePluginWrapper& facade = CorvaLunePluginWrapper::Instance();
    facade.Initialize();
    facade.InitializeAdsModuleAfterConsent();
    AdsWrapper& ads = AdsWrapper::Instance();
    ads.Init();
    return ads;
  }

  // Looks in the device's own overlay. A path that leads nowhere gives a handle that tests false,
  // which is how a test sees that an advert or dialog has gone.
  Handle<Node> OnDevice(const std::string& path) const { return device->Overlay()->Find(path); }
  void Tap(const std::string& path) const { OnDevice(path)->GetComponent<Button>()->Click(); }
  void RequestVideo(AdsWrapper& ads) {
    ads.TryStartRewardedVideo(
        nullptr, [this](RewardedRequestStatus status) { statuses.push_back(status); }, {}, "image", true);
  }

  TempFolder folder;
  // Null until Start is called, so a test must call Start before it uses OnDevice or Tap.
  std::unique_ptr<Device> device;
  std::vector<std::string> unknown;
  std::vector<RewardedRequestStatus> statuses;

 private:
  Object m_owner;
};

TEST_F(DeviceAdsTest, AVideoIsCachedOnceSwitchedOnAndRewardsOnlyWhenWatchedToItsEnd) {
  AdsWrapper& ads = Start(R"({"ads": {"ready_after_seconds": 0.5, "rewarded": {"refill_seconds": 1.0}}})");
  EXPECT_FALSE(ads.IsVideoAvailable("image")) << "nothing before the module is ready";
  // With readiness at 0.5 s and a refill of 1 s, the first video is due at about 1.5 s: after the
  // check at 1 s and before the one at 2 s.
  StepSeconds(1.0f);
  EXPECT_TRUE(CorvaLunePluginWrapper::Instance().GetAdsManager()->IsRewardedEnable());
  EXPECT_FALSE(ads.IsVideoAvailable("image")) << "switched on a moment ago";
  StepSeconds(1.0f);
  EXPECT_TRUE(ads.IsVideoAvailable("image"));

  RequestVideo(ads);
  StepSeconds(1.0f);
  ASSERT_TRUE(OnDevice("rewarded"));
  Tap("rewarded/skip");
  StepSeconds(0.1f);
  EXPECT_FALSE(OnDevice("rewarded"));
  EXPECT_THAT(statuses, ElementsAre(failed));

  StepSeconds(1.1f);  // The next one comes in.
  RequestVideo(ads);
  StepSeconds(5.2f);
  EXPECT_FALSE(OnDevice("rewarded")) << "a clip ends by itself";
  EXPECT_THAT(statuses, ElementsAre(failed, success));
  EXPECT_FALSE(CorvaLunePluginWrapper::Instance().IsRewardedVisible());
  EXPECT_THAT(unknown, IsEmpty());
}

// The countdown, filled in as the clip plays, speaks the system's language and is shaped right to left.
TEST_F(DeviceAdsTest, TheVideosWordsAreInTheSystemsLanguage) {
  AdsWrapper& ads = Start(R"({"ads": {"ready_after_seconds": 0.1, "rewarded": {"refill_seconds": 0.1}}})", "ar");
  StepSeconds(0.5f);
  RequestVideo(ads);
  StepSeconds(1.0f);
  ASSERT_TRUE(OnDevice("rewarded"));
  const Handle<Text> count = OnDevice("rewarded/count")->GetComponent<Text>();
  EXPECT_NE(count->GetText().find("المكافأة"), std::string::npos) << count->GetText();
  EXPECT_TRUE(count->IsShapedRightToLeft());
  EXPECT_EQ(OnDevice("rewarded/skip/row/label")->GetComponent<Text>()->GetText(), "تخطي");
}

// The first advert is left to run out, the second request falls within the gap and is refused, and
// the next advert is closed by its cross.
TEST_F(DeviceAdsTest, InterstitialsAlwaysCloseAndKeepTheDevicesOwnGap) {
  AdsWrapper& ads = Start(R"({"ads": {"interstitial": {"fill": true, "min_gap_seconds": 30, "seconds": 2.0}}})");
  std::vector<AdState> states;
  StepSeconds(2.1f);
  CorvaLunePluginWrapper::Instance().GetAdsManager()->InterstitialStateChanged.Add(
      Owner(device.get()), [&](AdState state) { states.push_back(state); });
  ASSERT_TRUE(ads.IsInterstitialReady(InterstitialPlacementType::Preview));
  EXPECT_TRUE(ads.ShowInter(InterstitialPlacementType::Preview, true));
  StepSeconds(2.5f);
  // The whole sequence is pinned: showing is heard twice before shown, and closed once.
  EXPECT_THAT(states, ElementsAre(AdState::showing, AdState::showing, AdState::shown, AdState::closed));
  EXPECT_FALSE(ads.InterVisible());

  // About 4.5 s have passed since the advert was shown, far short of 30. The 30 s stepped below
  // clear the gap whether it counts from the showing or from the closing.
  StepSeconds(2);  // Cached again, but within the gap.
  EXPECT_FALSE(ads.IsInterstitialReady(InterstitialPlacementType::Preview));
  EXPECT_FALSE(ads.ShowInter(InterstitialPlacementType::Preview, true));
  StepSeconds(30);
  EXPECT_TRUE(ads.ShowInter(InterstitialPlacementType::Preview, true));
  StepSeconds(0.5f);
  EXPECT_FALSE(OnDevice("interstitial/close")->IsActiveSelf()) << "the cross comes after a second";
  // This brings the advert to 1.2 s: past the second after which the cross appears, but short of
  // the 2 s at which it would close by itself, so the tap is what closes it.
  StepSeconds(0.7f);
  Tap("interstitial/close");
  StepSeconds(0.1f);
  EXPECT_EQ(states.back(), AdState::closed);
  EXPECT_THAT(unknown, IsEmpty());
}

// Frames are stepped between showing, tapping and checking, so nothing here relies on an answer
// within the same call.
TEST_F(DeviceAdsTest, EachDialogsAnswerGoesToItsOwnHandlerAndTheSecondButtonIsYes) {
  Start("{}");
  std::vector<std::string> answers;
  DialogToolWrapper::ShowDeleteDialog([&](bool yes) { answers.push_back(yes ? "delete" : "keep"); });
  StepFrames();
  Tap("dialog/box/content/buttons/second");
  StepFrames(2);
  EXPECT_THAT(answers, ElementsAre("delete"));

  // A backup question shown over an unanswered deletion: its yes reaches only itself.
  DialogToolWrapper::ShowDeleteDialog([&](bool yes) { answers.push_back(yes ? "delete" : "keep"); });
  DialogToolWrapper::ShowGPServiceSharingDialog([&](bool yes) { answers.push_back(yes ? "backup" : "no backup"); });
  StepFrames();
  Tap("dialog/box/content/buttons/second");
  StepFrames(2);
  EXPECT_THAT(answers, ElementsAre("delete", "backup"));

  DialogToolWrapper::ShowGPCloseApp([&](bool stay) { answers.push_back(stay ? "stay" : "leave"); });
  StepFrames();
  // The first button answers false, which this handler, asked whether to stay, records as leave.
  Tap("dialog/box/content/buttons/first");
  StepFrames(2);
  EXPECT_THAT(answers, ElementsAre("delete", "backup", "leave"));
  // False even though the second deletion question never had an answer of its own.
  EXPECT_FALSE(DialogToolWrapper::IsDialogVisible());

  std::vector<ActionSheetResult> results;
  ActionSheetWrapper::ShowPhotoActionSheet([&](ActionSheetResult result) { results.push_back(result); });
  StepFrames();
  device->Overlay()->Find("sheet/box/choices")->Children()[1]->GetComponent<Button>()->Click();
  StepFrames(2);
  // Closing by force after an answer must not add a Close to the results.
  ActionSheetWrapper::ForceClose();
  EXPECT_THAT(results, ElementsAre(ActionSheetResult::Delete)) << "a sheet answers once";
  EXPECT_THAT(unknown, IsEmpty());
}

// The back key and a tap on the dimmed background close a sheet with no choice, which the game hears as closed.
TEST_F(DeviceAdsTest, ASheetLeftWithoutAChoiceAnswersClose) {
  Start("{}");
  const std::pair<const char*, std::function<void()>> kWaysOut[] = {
      {"back key", [] { Input::Push(Keystroke{.key = Key::Back}); }},
      {"background", [this] { Tap("sheet/scrim"); }},
  };
  for (const auto& [wayOut, leave] : kWaysOut) {
    SCOPED_TRACE(wayOut);
    std::vector<ActionSheetResult> results;
    ActionSheetWrapper::ShowPhotoActionSheet([&](ActionSheetResult result) { results.push_back(result); });
    StepFrames();
    // Asserted, since leave may tap the scrim, and without a sheet there is no button to click.
    ASSERT_TRUE(OnDevice("sheet"));
    leave();
    StepFrames(2);
    EXPECT_FALSE(OnDevice("sheet"));
    EXPECT_THAT(results, ElementsAre(ActionSheetResult::Close));
    EXPECT_FALSE(ActionSheetWrapper::HasOpenSheet());
  }
  EXPECT_THAT(unknown, IsEmpty());
}

TEST_F(DeviceAdsTest, TheRateDialogComesAfterItsDelayAndReportsTheAnswerAndToastsGoByThemselves) {
  Start("{}");
  std::vector<RateDialogState> states;
  CorvaLunePluginWrapper::Instance().GetTernUtils()->RateDialogStateChanged.Add(
      Owner(device.get()), [&](RateDialogState state) { states.push_back(state); });
  EXPECT_TRUE(CorvaLunePluginWrapper::Instance().ShowRate(100));
  StepFrames(3);
  EXPECT_FALSE(OnDevice("rate")) << "it waits its delay";
  // Three frames fall short of the delay of 100, while the 0.2 s stepped here is enough.
  StepSeconds(0.2f);
  ASSERT_TRUE(OnDevice("rate"));
  Tap("rate/box/content/later");
  StepFrames(2);
  EXPECT_FALSE(OnDevice("rate"));
  EXPECT_THAT(states, ElementsAre(RateDialogState::shown, RateDialogState::canceled, RateDialogState::closed));

  SystemToolsWrapper::ShowToast("Saved to your pictures");
  StepFrames();
  EXPECT_TRUE(OnDevice("toast"));
  StepSeconds(3);
  EXPECT_FALSE(OnDevice("toast"));
  EXPECT_THAT(unknown, IsEmpty());
}

TEST_F(DeviceAdsTest, FiveIdenticalExceptionsLeaveTwoCrashReportsOnTheDevice) {
  Start("{}");
  // The crash reporter keeps static state, so it is cleared here and again at the end, which keeps
  // these five exceptions out of other tests.
  TernCrashlytics::ResetForTests();
  Build("<Node><TernCrashlytics/></Node>");
  StepFrames();
  for (int i = 0; i < 5; ++i) {
    Log::Exception(std::make_exception_ptr(std::runtime_error("the board is empty")), "NumberColoring.Fill (cell 3)");
  }
  ExpectExceptions(5);
  StepFrames();
  const std::string log(AsText(ReadFile(DeviceFiles::Folder() / DeviceFiles::kCrashLog)));
  const std::vector<std::string> lines = Split(std::string(Trim(log)), '\n');
  ASSERT_EQ(lines.size(), 2u) << log;
  // The raw string needs its x delimiter because the text holds a bracket followed by a quote,
  // which would end a plain one.
  EXPECT_THAT(lines[0],
              HasSubstr(R"x("non_fatal":"std::runtime_error : the board is empty. NumberColoring.Fill (cell 3)")x"));
  // The repeats share one line marked [spam]: five exceptions give one full report, this one, and
  // nothing more.
  EXPECT_THAT(lines[1], HasSubstr(R"("non_fatal":"[spam] std::runtime_error)"));
  // The frame is made from the logged context: "NumberColoring.Fill (cell 3)" loses its bracketed
  // part, and the class name with a 0 takes its place.
  EXPECT_THAT(lines[0], HasSubstr(R"x("frames":["NumberColoring.Fill(NumberColoring:0)"])x"));
  EXPECT_THAT(unknown, IsEmpty());
  TernCrashlytics::ResetForTests();
}

}  // namespace
}  // namespace dotloom
