#include <gmock/gmock.h>

#include "base/clock.h"
#include "engine/native/native_bridge.h"
#include "engine/render/screen.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/data_folder_fixture.h"
#include "game/sdk/ab_switches.h"
#include "game/services/helpers.h"
#include "game/services/screen_tool_wrapper.h"
#include "game/services/share_wrapper.h"
#include "game/services/system_tools_wrapper.h"
#include "game/services/vibro_wrapper.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

// The device's helpers, played by the test, which records what they were asked.
class NativeWrappersTest : public DataFolderTest {
 protected:
  NativeWrappersTest() {
    for (const char* method : {"PlayVibroRight", "PlayVibroWrong"}) {
      // The method name is captured by value because the loop variable is gone when the handler
      // runs. It points at a string literal, which lives as long as the program.
      NativeBridge::Register(Owner(&m_owner), "com.helpers.VibroController", method,
                             [this, method] { calls.push_back(method); });
    }
    for (const char* method : {"setLightStatusBar", "clearLightStatusBar"}) {
      NativeBridge::Register(Owner(&m_owner), "com.halvemoor.ZeraduvMainActivity", method,
                             [this, method] { calls.push_back(method); });
    }
    // The SDK's switches start the facade, which asks the modules' versions.
    for (const char* module : {"com.corvalune.modules.orrin.OrrinPlugin", "com.corvalune.ads.orrin.AdsPlugin"}) {
      NativeBridge::Register(Owner(&m_owner), module, "GetModuleVersion", [] { return std::string("4.17.0"); });
    }
    NativeBridge::Register(Owner(&m_owner), "com.corvalune.rate.orrin.RateDialogPlugin", "RateInit", [] {});
    NativeBridge::Register(Owner(&m_owner), "com.corvalune.modules.orrin.OrrinPlugin", "OrrinInit",
                           [](const std::string&, const std::string&) {});
    // The status bar style is kept in static state, so it is cleared here and again in the
    // destructor to stop one test's style from reaching the next.
    SystemToolsWrapper::ResetForTest();
  }
  ~NativeWrappersTest() override {
    SystemToolsWrapper::ResetForTest();
    // The switcher is a shared instance, and a test turns its haptic flag off.
    AbColorSwitcher::Instance().SetIsEnabledHaptic(true);
  }

  std::vector<std::string> calls;

 protected:
  // Declared after the list of calls, so it is destroyed before the list that the handlers write
  // to.
  Object m_owner;
};

// Three requests in one frame reach the device once. The frame steps between requests keep that
// limit from swallowing the next one, which would hide whether a setting or the haptic switch had
// blocked it.
TEST_F(NativeWrappersTest, OneVibrationAFrameAndEachKindBehindItsSetting) {
  AppData::VibroRightEnabled.Set(true);
  AppData::VibroWrongEnabled.Set(true);
  for (int i = 0; i < 3; ++i) VibroWrapper::PlayVibro(VibroType::Right);
  StepFrames();
  VibroWrapper::PlayVibro(VibroType::Wrong);
  StepFrames();
  EXPECT_THAT(calls, ElementsAre("PlayVibroRight", "PlayVibroWrong"));

  calls.clear();
  AbColorSwitcher::Instance().SetIsEnabledHaptic(false);
  VibroWrapper::PlayVibro(VibroType::Wrong);
  StepFrames();
  AppData::VibroRightEnabled.Set(false);
  VibroWrapper::PlayVibro(VibroType::Right);
  StepFrames();
  AppData::VibroCompleteEnabled.Set(true);
  // The haptic switch and the right tap's setting are both still off, yet this kind plays, as its
  // own setting decides. The list is checked without a frame step because the call goes out at
  // once.
  VibroWrapper::PlayVibro(VibroType::Complete);
  EXPECT_THAT(calls, ElementsAre("PlayVibroRight")) << "a finished colour plays the right tap's vibration";
}

TEST_F(NativeWrappersTest, TheStatusBarFollowsTheLastStyleAndRemembersThePrevious) {
  SystemToolsWrapper::SetStatusBarStyle(SystemToolsWrapper::kLightStatusBarStyle, /*defaultStyle=*/true);
  SystemToolsWrapper::SetStatusBarStyle(SystemToolsWrapper::kLightStatusBarStyle, /*defaultStyle=*/false);
  SystemToolsWrapper::SetStatusBarStyle(SystemToolsWrapper::kLightStatusBarStyle, /*defaultStyle=*/false);
  // Three requests give two calls: the default style clears the light bar, the next sets it, and
  // repeating the same request asks the device nothing.
  EXPECT_THAT(calls, ElementsAre("clearLightStatusBar", "setLightStatusBar"));
  SystemToolsWrapper::SetPrevStatusBarStyle();
  EXPECT_TRUE(SystemToolsWrapper::IsStatusBarView());
}

TEST_F(NativeWrappersTest, ScreensDatesAndEpochs) {
  const ScreenMetrics before = Screen::Metrics();
  Screen::Set({.size = {1200, 1600}});
  // 1200 by 1600 is exactly 3 to 4, while 1080 by 1920 is 9 to 16.
  EXPECT_TRUE(ScreenToolWrapper::Is4x3());
  Screen::Set({.size = {1080, 1920}});
  EXPECT_FALSE(ScreenToolWrapper::Is4x3());
  Screen::Set(before);

  // A date as it reads, whatever the zone.
  clock.Set(DateTime(2025, 1, 1));
  // The local kind is ignored: one o'clock on the first day gives 3600 seconds in any time zone,
  // and 3600 converts back to the same reading.
  EXPECT_EQ(SystemToolsWrapper::GetEpochTime(DateTime(1970, 1, 1, 1).WithKind(DateTimeKind::Local)), 3600);
  EXPECT_EQ(SystemToolsWrapper::GetDateTimeFromEpoch(3600), DateTime(1970, 1, 1, 1));
  EXPECT_EQ(SystemToolsWrapper::GetEpochTimeNow(), 1735689600);
}

TEST_F(NativeWrappersTest, AShareImageAnswerWithoutAPathIsAFailure) {
  NativeBridge::Register(Owner(&m_owner), Helpers::ShareTool, "shareImage",
                         [](const std::string&, const std::string&, const std::string&, const std::string&) {});
  std::vector<std::pair<bool, std::string>> heard;
  const auto share = [&](const std::string& answer) {
    ShareWrapper::ShareImage("", "", "", "work.png", 0, 0, 0,
                             [&](bool shared, std::string channel) { heard.emplace_back(shared, channel); });
    // The registered method does nothing, so the test plays the device's answer itself. The
    // callback gets that answer as its channel, and an empty answer turns the flag to false.
    NativeBridge::SendMessage(ShareWrapper::kListenerObject, "ShareImageCallback", answer);
    StepFrames();
  };
  share("/pictures/work.png");
  share("");
  EXPECT_THAT(heard, ElementsAre(std::pair(true, std::string("/pictures/work.png")), std::pair(false, std::string())));
}

}  // namespace
}  // namespace dotloom
