/*
 * Covers device classification, native utility calls, typed preferences and the application
 * controller, with the fixture playing the native side. Calls go out to answers registered by
 * class and method, and channel messages come back through Deliver, mostly as JSON text. Answers
 * for the start-up calls are registered before Initialize. Background changes and data removal are
 * heard inside Deliver, while a return to the foreground waits for a frame.
 */
#include "game/sdk/tern_utils.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "base/clock.h"
#include "engine/platform/application.h"

#include "engine/render/screen.h"
#include "game/sdk/screen_utils.h"
#include "game/sdk/sdk_infrastructure.h"
#include "game/sdk/tern_app_controller.h"
#include "sdk_fixture.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

TEST(DeviceTypeDetectorTest, ClassifiesByDiagonalAndProportions) {
  struct Case {
    Vec2i pixels;
    float dpi;
    TypeOfMobileDevice expected;
  };
  // The two 16:9 phones differ in their diagonal, about 5.2 inches for 1080x1920 at 420 dpi and
  // 4.7 for 750x1334 at 326. At about 7.0 inches 1440x3200 is still a phone, its height being over
  // twice its width. A dpi of 0 gives a tablet.
  const Case cases[] = {
      {{1080, 2340}, 400, TypeOfMobileDevice::PhoneX}, {{1080, 1920}, 420, TypeOfMobileDevice::Phone5},
      {{750, 1334}, 326, TypeOfMobileDevice::Phone},   {{1536, 2048}, 264, TypeOfMobileDevice::Tablet},
      {{1600, 2560}, 160, TypeOfMobileDevice::Tablet}, {{1440, 3200}, 500, TypeOfMobileDevice::PhoneX},
      {{1080, 1920}, 0, TypeOfMobileDevice::Tablet},
  };
  for (const Case& each : cases) {
    // Without the casts the division would be whole: 1920 by 1080 would give 1 instead of about
    // 1.78.
    const float aspect = static_cast<float>(each.pixels.y) / static_cast<float>(each.pixels.x);
    EXPECT_EQ(DeviceTypeDetectorCommon::Classify(each.pixels, each.dpi, aspect), each.expected)
        << each.pixels.x << "x" << each.pixels.y << " at " << each.dpi;
  }
}

class TernUtilsTest : public SdkTest {
 protected:
  static constexpr char kUtils[] = "com.corvalune.wrappers.TernUtils";

  TernUtilsTest() {
    Answer("com.corvalune.rate.orrin.RateDialogPlugin", "RateInit", [] {});
    utils.Initialize(false);
  }
  TernUtils utils;
};

TEST_F(TernUtilsTest, SendsWhatTheNativeSideExpects) {
  std::vector<std::string> sent;
  Answer("com.corvalune.rate.orrin.RateDialogPlugin", "RateDialogShow", [&](const std::string& options) {
    sent.push_back(options);
    return true;
  });
  Answer("com.corvalune.ads.orrin.AdsPlugin", "SetAppScreen",
         [&](const std::string& screen) { sent.push_back(screen); });
  Answer(kUtils, "SetStatusBarStyle", [&](bool light) { sent.push_back(light ? "light" : "dark"); });

  EXPECT_TRUE(utils.ShowRateDialog(1500));
  // True lower-cases the screen name, letters outside ASCII included; false sends it as written.
  utils.SetActiveScreenToModule("MainMenu", true);
  utils.SetActiveScreenToModule("MainMenu", false);
  utils.SetActiveScreenToModule("ÉcranÜ", true);
  for (const StatusBarStyle style : {StatusBarStyle::Default, StatusBarStyle::Light, StatusBarStyle::Dark}) {
    utils.SetStatusBar(style);
  }

  EXPECT_THAT(sent, ElementsAre(R"({"show_delay_ms":1500})", "mainmenu", "MainMenu", "écranü", "light", "dark"));
}

TEST_F(TernUtilsTest, ReadsLanguagesAsTheyCome) {
  Answer(kUtils, "GetPreferredLanguagesObsolete", [] { return std::string("en,de,,fr"); });
  Answer(kUtils, "GetPreferredLanguages",
         [] { return std::string(R"({"Languages":[{"Code":"pt","Country":"BR","Variant":"","Script":""}]})"); });

  // The older list splits at each comma, and the empty entry between two commas is kept.
  EXPECT_THAT(utils.GetPreferredLanguages(), ElementsAre("en", "de", "", "fr"));
  // An empty list must end the test here, before the index below reads past its end.
  ASSERT_EQ(utils.GetDevicePreferredLanguages().size(), 1u);
  EXPECT_EQ(utils.GetDevicePreferredLanguages()[0].Country, "BR");
}

TEST_F(TernUtilsTest, OnlyTheNotificationPermissionAndKnownRateStatesAreRaised) {
  std::vector<std::string> raised;
  utils.RequestForNotificationsResult.Add(Owner::Forever(),
                                          [&](bool granted) { raised.push_back(granted ? "granted" : "denied"); });
  utils.RateDialogStateChanged.Add(Owner::Forever(),
                                   [&](RateDialogState state) { raised.push_back(std::string(EnumName(state))); });

  // The camera answer is dropped although it is granted, and "Rated" is dropped because states are
  // matched with their case.
  Deliver("TPermissionRequestResult", R"({"permission":"android.permission.CAMERA","result":true})");
  Deliver("TPermissionRequestResult", R"({"permission":"android.permission.POST_NOTIFICATIONS","result":true})");
  Deliver("TRDialogStateChanged", R"({"state":"Rated"})");
  Deliver("TRDialogStateChanged", R"({"state":"rated"})");

  EXPECT_THAT(raised, ElementsAre("granted", "rated"));
  EXPECT_THROW(utils.GetAppSettingsValue("key"), std::logic_error);
}

TEST_F(TernUtilsTest, PreferencesKeepTypedValuesAsInvariantTexts) {
  // The provider stores a type of the caller's own as JSON, through its ToJson and FromJson.
  struct Record {
    int count = 0;
    Json ToJson() const { return Json{{"count", count}}; }
    static Record FromJson(const Json& json) { return {RequireMember<int>(json, "count")}; }
  };
  PlayerPrefsDataProvider provider(std::make_shared<OrrinJsonProvider>());
  provider.SetValue("half", 0.5f);
  provider.SetValue("yes", true);
  provider.SetValue("record", Record{3});
  Preferences::SetString("bad", "x1");

  EXPECT_EQ(Preferences::GetString("half", ""), "0.5");
  EXPECT_EQ(Preferences::GetString("yes", ""), "True");
  EXPECT_TRUE(provider.GetValue("yes", false));
  EXPECT_EQ(provider.GetValue("absent", 7), 7);
  EXPECT_EQ(provider.GetValue("record", Record{}).count, 3);
  // The default covers an absent key only; a stored text that does not read as a number throws.
  EXPECT_THROW(provider.GetValue("bad", 0), std::invalid_argument);
  EXPECT_THROW(PlayerPrefsDataProvider(nullptr), std::invalid_argument);
}

class TernAppControllerTest : public SdkTest {
 protected:
  static constexpr char kConsent[] = "com.corvalune.consent2.orrin.ConsentPlugin";
  TernAppControllerTest() {
    AnswerSilently(kConsent, {"ConsentInit", "SubscribeOnConsentChanges", "SubscribeOnDeleteUserData",
                              "SubscribeOnEPrivacyChange", "DeleteUserDataFinished", "ShowPrivacyPreferences"});
    // Both questions are answered with true, so a false in the version test comes from the version
    // and not from the native side.
    Answer(kConsent, "IsEuRegion", [] { return true; });
    Answer(kConsent, "IsAgeRestrictedUser", [] { return true; });
    AnswerSilently("com.corvalune.lifecycle.orrin.LifecyclePlugin", {"LifecycleInit"});
  }
};

TEST_F(TernAppControllerTest, UserDataIsReportedRemovedOnlyOnceEverySubscriberIsDone) {
  TernAppController controller;
  controller.Initialize();
  std::vector<RemoveUserDataEvent> pending;
  // Each subscriber keeps its done object past the message. Calling the first leaves one
  // outstanding, and the native side hears of the removal when the second is called.
  controller.RemoveUserData.Add(Owner::Forever(), [&](RemoveUserDataEvent done) { pending.push_back(done); });
  controller.RemoveUserData.Add(Owner::Forever(), [&](RemoveUserDataEvent done) { pending.push_back(done); }, "b");

  Deliver("TDeleteUserData", "");
  ASSERT_EQ(pending.size(), 2u);
  pending[0]();
  EXPECT_EQ(CountCalls("ConsentPlugin.DeleteUserDataFinished"), 0);
  pending[1]();
  EXPECT_EQ(CountCalls("ConsentPlugin.DeleteUserDataFinished"), 1);
  // A second controller cannot be made while the first lives, and the failed try leaves the first
  // as the instance.
  EXPECT_THROW(TernAppController(), TernMultipleControllerException);
  EXPECT_EQ(TernAppController::ExistingInstance(), &controller);
}

TEST_F(TernAppControllerTest, BackgroundIsHeardAtOnceAndForegroundOnTheFrame) {
  TernAppController controller;
  controller.Initialize();
  // The second call changes nothing: each state is still heard once, and a single controller
  // object stands among the roots.
  controller.Initialize();
  std::vector<std::string> heard;
  controller.AppStateChanged.Add(Owner::Forever(),
                                 [&](TernAppState state) { heard.push_back(std::string(EnumName(state))); });

  // The foreground message is delivered first but heard last, because it waits for the frame.
  // "Background" with a capital matches no state and is dropped.
  Deliver("TLApplicationStateChanged", R"({"state":"foreground"})");
  Deliver("TLApplicationStateChanged", R"({"state":"background"})");
  Deliver("TLApplicationStateChanged", R"({"state":"Background"})");
  EXPECT_THAT(heard, ElementsAre("background"));
  StepFrames();
  EXPECT_THAT(heard, ElementsAre("background", "foreground"));
  EXPECT_EQ(std::ranges::count(World::Roots(), std::string(TernAppController::kObjectName), &Node::Name), 1);
}

TEST_F(TernAppControllerTest, ModuleVersionsGateThePrivacyCalls) {
  struct Case {
    const char* version;
    bool euRegion, ageRestricted;
  };
  // Parts compare as numbers, so 4.2.2 lies below 4.17 and gets no EU answer. The age question
  // passes at 4.2.2 but not at 4.3, 4.16 or 4.17.
  const Case cases[] = {{"4.16", false, false}, {"4.17", true, false}, {"4.2.2", false, true}, {"4.3", false, false}};
  for (const Case& each : cases) {
    TernNativeAndroid::ResetForTests();
    SetModuleVersion(each.version);
    TernAppControllerAndroid native;
    EXPECT_EQ(native.IsEuRegion(), each.euRegion) << each.version;
    EXPECT_EQ(native.IsAgeRestrictedUser(), each.ageRestricted) << each.version;
  }
  // A closed gate returns false without a native call, so each question goes out for just one of
  // the four versions.
  EXPECT_EQ(CountCalls("ConsentPlugin.IsEuRegion"), 1);
  EXPECT_EQ(CountCalls("ConsentPlugin.IsAgeRestrictedUser"), 1);
}

TEST_F(TernAppControllerTest, TheInstallDateIsTheNativeAnswerOrElseWhenTheDataFolderWasMade) {
  int64_t answer = 0;
  Answer("com.corvalune.wrappers.TernUtils", "GetInstallDate", [&answer] { return answer; });
  TernAppControllerAndroid native;
  // Zero is taken as a real date and gives the epoch; the -1 used below makes the data folder
  // decide.
  EXPECT_EQ(native.InstallDate(), DateTime::UnixEpoch().WithKind(DateTimeKind::Utc));

  TempFolder data;
  struct statx status{};
  // statx can succeed without supplying a birth time, so the mask is checked as well as the
  // result.
  if (statx(AT_FDCWD, data.Path().c_str(), 0, STATX_BTIME, &status) != 0 || !(status.stx_mask & STATX_BTIME)) {
    GTEST_SKIP() << "this file system keeps no birth time";
  }
  Application::Configure({.dataFolder = data.Path()});
  // Writing into the folder later, as every save does, must not move the install date.
  const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 5);
  // This is five years back, so a date taken from the last write would fail the one-minute limit
  // at the end.
  std::filesystem::last_write_time(data.Path(), longAgo);
  answer = -1;
  const DateTime installed = native.InstallDate();
  Application::Configure({});
  EXPECT_EQ(installed.Kind(), DateTimeKind::Local);
  EXPECT_LT(std::abs((installed - Clock::Now()).TotalSeconds()), 60);
}

TEST_F(TernAppControllerTest, AnUnchangedAppVersionAllowsRequestsFromTheStart) {
  EXPECT_FALSE(TernAppInfo::AllowRequests()) << "a first run waits for the controller";
  // The reset stands for a restart: it drops what is held in memory but leaves Preferences alone,
  // so the next question is answered as on a second run with the same version.
  TernAppInfo::ResetForTests();
  EXPECT_TRUE(TernAppInfo::AllowRequests());
  EXPECT_FALSE(TernAppInfo::IsAppVersionChanged());
}

}  // namespace
}  // namespace dotloom
