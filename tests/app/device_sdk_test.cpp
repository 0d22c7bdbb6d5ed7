// The game's SDK bridge against the real device: what start-up waits for, in which order it comes, and that every
// call the bridge makes is one the device answers.
#include <gmock/gmock.h>

#include "base/clock.h"
#include "base/files.h"
#include "device/device.h"
#include "engine/native/native_bridge.h"
#include "engine/net/network.h"
#include "engine/platform/application.h"
#include "game/sdk/ab_switches.h"
#include "game/sdk/ab_tests.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/sdk/tern_app_controller.h"
#include "game/sdk/tern_native_android.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Starts the SDK against a headless Device. heard holds the two start-up messages in order of
// arrival, and unknown the native calls that no registered method answers.
class DeviceSdkTest : public WorldTest {
 protected:
  DeviceSdkTest() {
    Application::Configure({.dataFolder = folder.Path()});
    NativeBridge::Called().Add(
        Owner(&m_owner), [this](std::string_view className, std::string_view method, const NativeArguments& arguments) {
          if (!NativeBridge::HasMethod(className, method))
            unknown.push_back(std::string(className) + "." + std::string(method));
        });
  }
  ~DeviceSdkTest() override {
    // The world goes while the device still exists, then the device, and the global configuration
    // is cleared last.
    World::Reset();
    device.reset();
    Application::Configure({});
  }

  // Starts the device with these facts over the shipped ones, then the SDK as start-up does.
  void Start(const std::string& facts = "{}") {
    WriteFileAtomically(folder.Path() / "facts.json", facts);
    device = std::make_unique<Device>(DeviceSettings{.factsFile = folder.Path() / "facts.json", .headless = true});
    // Registered before Initialize, so that no start-up message can come before there is a
    // listener. Messages other than these two are dropped, which lets a test compare the whole of
    // heard.
    TernDispatcherAndroid::RegisterListener(Owner(&m_owner), "test",
                                            [this](const std::string& message, const std::string&) {
                                              if (message == "TConfigReceived" || message == "TABTestUpdated")
                                                heard.push_back(message);
                                            });
    CorvaLunePluginWrapper::Instance().Initialize();
    ABGroups::InitializeAfterConsentAccepted();
  }

  TempFolder folder;
  std::unique_ptr<Device> device;
  std::vector<std::string> unknown;
  std::vector<std::string> heard;

 private:
  Object m_owner;
};

TEST_F(DeviceSdkTest, StartUpHearsTheConfigurationThenTheGroupsAlsoOffline) {
  Network::SetOffline(true);
  Start();
  EXPECT_FALSE(ABGroups::IsInit()) << "the answers come on later frames";

  StepFrames(3);

  EXPECT_TRUE(ABGroups::IsInit());
  EXPECT_THAT(heard, ElementsAre("TConfigReceived", "TABTestUpdated"));
  EXPECT_THAT(unknown, IsEmpty());
  // The switch is static, so it is set back for the tests that follow; the checks above are
  // EXPECT, so a failed one still leads here.
  Network::SetOffline(false);
}

TEST_F(DeviceSdkTest, WithTheGroupsWithheldStartUpKeepsWaiting) {
  Start(R"({"ab": {"withhold": true}})");
  // Far longer than the three frames that are enough when nothing is withheld: the configuration
  // still arrives, but does not by itself complete the groups.
  StepSeconds(5);
  EXPECT_FALSE(ABGroups::IsInit());
  EXPECT_THAT(heard, ElementsAre("TConfigReceived"));
}

TEST_F(DeviceSdkTest, TheShippedConfigurationTurnsTheFeaturesOn) {
  Start();
  StepFrames(3);

  EXPECT_TRUE(AbCoins::IsCoins());
  EXPECT_EQ(AbCoins::GetUrlLibrary(), "data/testlibrary/lib4.v2.json");
  EXPECT_TRUE(AbAnimatedImages::Instance().IsOn());
  EXPECT_TRUE(AbMysteryPic::Instance().IsNeedToShowMystery());
  EXPECT_TRUE(AbColorSwitcher::Instance().IsEnabled());
  EXPECT_TRUE(CorvaLunePluginWrapper::Instance().EnableEventByServer());
  EXPECT_EQ(CorvaLunePluginWrapper::Instance().GetConfigParamInt("gamescreen_inter_enable", 0), 0)
      << "what the device does not name keeps its built-in default";
  EXPECT_EQ(CorvaLunePluginWrapper::Instance().GetBookLaunchDateInt(), 20200712);
}

TEST_F(DeviceSdkTest, SessionsStartOnceAtLaunchAndMergeOnlyAfterAShortAbsence) {
  // Stands in for real time from before Start, so the absences below have exact lengths.
  ManualClock clock(DateTime(2026, 1, 5, 10));
  std::vector<std::string> states;
  Start();
  // Added after Start yet in time for the first started, which comes on a later frame.
  CorvaLunePluginWrapper::Instance().AppController()->SessionStateChanged.Add(
      Owner::Forever(), [&](TernSessionState state) { states.emplace_back(EnumName(state)); });
  StepFrames(2);
  const int first = CorvaLunePluginWrapper::Instance().AppController()->SessionNumber();

  // Ten seconds away merge into the running session: may_stop, merged. Six hundred end it:
  // may_stop, stopped, started. So the session number goes from 1 to 2.
  for (const int secondsAway : {10, 600}) {
    device->Pause(true);
    // The pause is worked through before the clock moves, so the time away counts from the right
    // moment.
    StepFrames(2);
    clock.Advance(TimeSpan::FromSeconds(secondsAway));
    device->Pause(false);
    StepFrames(2);
  }

  EXPECT_THAT(states, ElementsAre("started", "may_stop", "merged", "may_stop", "stopped", "started"));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(CorvaLunePluginWrapper::Instance().AppController()->SessionNumber(), 2);
  EXPECT_THAT(unknown, IsEmpty());
}

TEST_F(DeviceSdkTest, TheSettingsCallsReachScreensOfTheDevice) {
  Start();
  StepFrames(3);
  TernAppController& controller = *CorvaLunePluginWrapper::Instance().AppController();
  controller.ShowPrivacyRights();
  controller.ShowPrivacyPreferences();
  controller.ShowTerms();
  EXPECT_FALSE(controller.IsEuRegion());
  StepFrames();

  EXPECT_TRUE(device->Overlay()->Find("privacy"));
  EXPECT_THAT(unknown, IsEmpty());
  // Comes after the check of unknown, since this call to a class without methods could add to it.
  EXPECT_THROW(NativeBridge::Invoke("com.corvalune.Nothing", "Anything"), NativeError);
}

}  // namespace
}  // namespace dotloom
