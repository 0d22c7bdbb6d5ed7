/*
 * Covers the Android side of the native bridge: version comparison, the choice of native class and
 * registration call by module version, delivery of messages to listeners, and the queue that
 * carries work to the main thread. Listeners run inside the Deliver call, while queued actions
 * wait for a frame. The version and the registration are static state, so a test that goes through
 * several versions resets them before it initializes the dispatcher again.
 */
#include "game/sdk/tern_native_android.h"

#include <gmock/gmock.h>

#include "game/sdk/tern_app_controller.h"
#include "sdk_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

TEST(CompareVersionsTest, OrdersDottedVersionsPartByPart) {
  struct Case {
    const char* first;
    const char* second;
    int expected;
  };
  // The result is 1 when the second version is newer and -1 when the first is. Parts compare as
  // numbers, so 3.16 is newer than 3.9; missing and unreadable parts count as 0, which makes 4.12
  // equal to 4.12.0 and 4.x older than 4.1.
  const Case cases[] = {
      {"3.9", "3.16", 1}, {"4.12.1", "4.12", -1}, {"4.12", "4.12.0", 0}, {"", "1", 1},         {"1", "", -1},
      {"", "", 0},        {"4.x", "4.1", 1},      {"a", "b", 0},         {" 4 .+2", "4.2", 0},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(ApplicationUtils::CompareVersions(each.first, each.second), each.expected)
        << each.first << " against " << each.second;
  }
}

class NativeBridgeTest : public SdkTest {};

TEST_F(NativeBridgeTest, ModuleVersionIsTheFirstVersionInTheAnswer) {
  // A version has up to three parts here, with at most two digits in the first, so 123.45.6
  // matches from its second digit. An answer with no version in it comes back whole.
  const std::pair<const char*, const char*> cases[] = {
      {"4.12.1-rc2", "4.12.1"}, {"10.2.3.4", "10.2.3"}, {"123.45.6", "23.45.6"}, {"none", "none"}};
  for (const auto& [answer, version] : cases) {
    SetModuleVersion(answer);
    EXPECT_EQ(TernNativeAndroid::GetModuleVersion(AndroidModule::OrrinPlugin), version) << answer;
  }
}

TEST_F(NativeBridgeTest, AMissingPluginCoreTakesTheVersionFromTheAdsModuleAndTheOlderClassFromThenOn) {
  const Object owner;  // Until the test ends: a missing plugin core must not outlive it.
  NativeBridge::RegisterHandler(Owner(&owner), kPluginCore, "GetModuleVersion",
                                [](const NativeArguments&) -> NativeValue { throw NativeError("no such class"); });
  Answer("com.corvalune.ads.orrin.AdsPlugin", "GetModuleVersion", [] { return std::string("3.14.2"); });
  Answer(TernDispatcherAndroid::kOldPluginClass, "RegisterMessageHandler", [](const std::string&) {});

  TernDispatcherAndroid::Initialize();

  EXPECT_EQ(TernDispatcherAndroid::ModuleVersion(), "3.14.2");
  // 3.12 up to 3.16 registers the handler by name, on the older class.
  EXPECT_EQ(CountCalls("OrrinPlugin.RegisterMessageHandler"), 1);
  // Recorded calls keep only the short class name, which is OrrinPlugin for both classes, so the
  // full name is checked here.
  EXPECT_EQ(TernNativeAndroid::GetClass(AndroidModule::OrrinPlugin), TernDispatcherAndroid::kOldPluginClass);
}

TEST_F(NativeBridgeTest, RegistrationFollowsTheModuleVersion) {
  const std::pair<const char*, const char*> cases[] = {{"4.17.0", "OrrinPlugin.OrrinInit"},
                                                       {"3.12", "OrrinPlugin.RegisterMessageHandler"},
                                                       {"3.11", "AltOrrinMessage.registerMessageHandler"}};
  for (const auto& [version, registration] : cases) {
    // The version and the registration outlast a round; without the resets the second round would
    // still work with 4.17.0 and register nothing.
    TernNativeAndroid::ResetForTests();
    TernDispatcherAndroid::ResetForTests();
    SetModuleVersion(version);
    Answer(kPluginCore, "RegisterMessageHandler", [](const std::string&) {});
    Answer(TernDispatcherAndroid::kAltRegistrationClass, "registerMessageHandler", [](const std::string&) {});
    calls.clear();
    TernDispatcherAndroid::Initialize();
    // Initializing again must neither ask for the version nor register a second time.
    TernDispatcherAndroid::Initialize();
    EXPECT_THAT(calls, ElementsAre("OrrinPlugin.GetModuleVersion", registration)) << version;
  }
}

TEST_F(NativeBridgeTest, UnknownModulesAndMethodsAreErrors) {
  EXPECT_THROW(TernNativeAndroid::GetClass(static_cast<AndroidModule>(14)), std::invalid_argument);
  EXPECT_THROW(TernNativeAndroid::GetModuleType(static_cast<AndroidModule>(-1)), std::out_of_range);
  EXPECT_THROW(TernNativeAndroid::CallStatic(AndroidModule::Config, "NoSuchMethod", false), NativeError);
  // A method named by a value, with one argument and no result, makes its handle from the class name for the call.
  EXPECT_THROW(TernNativeAndroid::CallStatic(static_cast<AndroidModule>(14),
                                             TernAppControllerAndroid::IdMethods::SetTuid, false, std::string("tuid")),
               std::out_of_range);
}

TEST_F(NativeBridgeTest, ListenersHearEachMessageOnceInOrderAndMayAddListenersWhileHearing) {
  std::vector<std::string> heard;
  Object owner;
  TernDispatcherAndroid::RegisterListener(Owner(&owner), "first", [&](const std::string& message, const std::string&) {
    heard.push_back("first " + message);
    TernDispatcherAndroid::RegisterListener(
        Owner(&owner), "late", [&](const std::string& late, const std::string&) { heard.push_back("late " + late); });
  });
  // A name already taken under the same owner is ignored, so this function is never called. For
  // the same reason "late", registered again during B, hears B once.
  TernDispatcherAndroid::RegisterListener(Owner(&owner), "first",
                                          [&](const std::string&, const std::string&) { heard.push_back("a copy"); });

  Deliver("A", "{}");
  Deliver("B", "{}");

  // The late listener is added while A is being delivered and still hears A.
  EXPECT_THAT(heard, ElementsAre("first A", "late A", "first B", "late B"));
}

TEST_F(NativeBridgeTest, AThrowingListenerEndsThatMessageOnly) {
  std::vector<std::string> heard;
  Object owner;
  TernDispatcherAndroid::RegisterListener(Owner(&owner), "throws", [](const std::string& message, const std::string&) {
    if (message == "bad") throw std::runtime_error("bad data");
  });
  TernDispatcherAndroid::RegisterListener(
      Owner(&owner), "after", [&](const std::string& message, const std::string&) { heard.push_back(message); });

  // The exception passes through to the caller, and the listener behind the throwing one does not
  // hear "bad". The next message starts again from the first listener.
  EXPECT_THROW(Deliver("bad", ""), std::runtime_error);
  Deliver("good", "");

  EXPECT_THAT(heard, ElementsAre("good"));
}

TEST_F(NativeBridgeTest, QueuedActionsRunOnTheFrameInTheOrderTheyCameFromAnyThread) {
  std::vector<int> ran;
  OrrinMainThreadDispatcher::Initialize();
  std::thread other([&] { OrrinMainThreadDispatcher::EnqueueStatic([&] { ran.push_back(1); }); });
  // Joining before the next action is queued fixes 1 ahead of 2.
  other.join();
  OrrinMainThreadDispatcher::EnqueueStatic([&] {
    ran.push_back(2);
    OrrinMainThreadDispatcher::EnqueueStatic([&] { ran.push_back(3); });  // Runs in the same frame.
  });
  EXPECT_TRUE(ran.empty());

  StepFrames();

  EXPECT_THAT(ran, ElementsAre(1, 2, 3));
}

TEST_F(NativeBridgeTest, AnotherThreadFindingNoDispatcherLeavesItsMakingToTheMainThread) {
  std::vector<int> ran;
  std::thread other([&] { OrrinMainThreadDispatcher::EnqueueStatic([&] { ran.push_back(1); }); });
  other.join();
  EXPECT_FALSE(OrrinMainThreadDispatcher::IsInitialized());
  EXPECT_FALSE(World::FindComponent<OrrinMainThreadDispatcher>());

  // The action from the other thread has been kept; this step makes the dispatcher on the main
  // thread and runs it.
  StepFrames();

  EXPECT_TRUE(OrrinMainThreadDispatcher::IsInitialized());
  EXPECT_THAT(ran, ElementsAre(1));
}

}  // namespace
}  // namespace dotloom

namespace dotloom {
namespace {

TEST_F(NativeBridgeTest, AThrowingActionEndsThatFramesDrainAndTheRestRunInTheNext) {
  std::vector<int> ran;
  OrrinMainThreadDispatcher::Initialize();
  // The throwing action is gone from the queue after its failure. If it stayed, the second frame
  // would throw again, beyond the one exception expected, and 1 would not get its turn.
  OrrinMainThreadDispatcher::EnqueueStatic([] { throw std::runtime_error("broken"); });
  OrrinMainThreadDispatcher::EnqueueStatic([&] { ran.push_back(1); });
  ExpectExceptions(1);

  StepFrames();
  EXPECT_TRUE(ran.empty());
  StepFrames();
  EXPECT_THAT(ran, ElementsAre(1));
}

}  // namespace
}  // namespace dotloom
