/*
 * Follows A/B test groups from the native TABTestUpdated message into the controller's events and
 * queries. The first message starts the registered tests, with an empty group where it names none,
 * and raises AllTestsStarted once; later messages fill in groups. Asking for a group before that
 * first message throws.
 */
#include "game/sdk/tern_ab_controller.h"

#include <gmock/gmock.h>

#include "game/sdk/ab_tests.h"
#include "game/sdk/tern_app_controller.h"
#include "sdk_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

class TernAbControllerTest : public SdkTest {
 protected:
  TernAbControllerTest() {
    Answer("com.corvalune.abtest.orrin.AbTestPlugin", "AbTestInit", [] {});
    // As on a run after the first: the SDK may be asked at once.
    Preferences::SetString(TernAppInfo::kPreferenceKey, "");
    TernAppInfo::SetModuleInitialized();
    // The listeners are in place before Initialize, so the lists and counts in the tests miss no
    // update.
    controller.GroupUpdated.Add(Owner::Forever(), [this](const std::string& test, const std::string& group) {
      updates.emplace_back(test, group);
    });
    controller.AllTestsStarted.Add(Owner::Forever(), [this] { ++allStarted; });
    controller.AddTests({"first", "second"});
    controller.Initialize();
  }

  TernAbController controller;
  std::vector<std::pair<std::string, std::string>> updates;
  int allStarted = 0;
};

TEST_F(TernAbControllerTest, GroupsArriveAndTestsWithoutOneStartEmpty) {
  std::string group;
  EXPECT_THROW(controller.GetGroup("first"), TernAbInitializationException);

  // The message does not name second, which therefore starts with an empty group; TryGetGroup
  // reports that as having none.
  Deliver("TABTestUpdated", R"({"first":"A"})");
  EXPECT_THAT(updates, ElementsAre(Pair("first", "A"), Pair("second", "")));
  EXPECT_EQ(allStarted, 1);
  EXPECT_FALSE(controller.TryGetGroup("second", group));

  Deliver("TABTestUpdated", R"({"second":"B"})");
  EXPECT_TRUE(controller.TryGetGroup("second", group));
  EXPECT_EQ(group, "B");
  EXPECT_EQ(allStarted, 1);
  EXPECT_THAT(controller.ActualGroups(), ElementsAre("A", "B"));
}

TEST_F(TernAbControllerTest, AMessageThatDoesNotParseStartsTheTestsWithoutGroups) {
  Deliver("TABTestUpdated", "{not json");

  EXPECT_EQ(allStarted, 1) << "start-up waits for this, and must not wait forever";
  EXPECT_THAT(updates, ElementsAre(Pair("second", ""), Pair("first", "")));
  EXPECT_THAT(controller.ActualGroups(), IsEmpty());
}

TEST_F(TernAbControllerTest, AnUnregisteredTestIsAskedOfTheSdkUntilItHasAGroup) {
  std::string answer;
  // The lambda reads answer by reference at each call. An empty answer is not kept, so the second
  // question asks again; C is kept, so the third costs no call and the count stays at 2.
  Answer("com.corvalune.abtest.orrin.AbTestPlugin", "GetAbTestGroup", [&](const std::string& test) { return answer; });
  Deliver("TABTestUpdated", "{}");

  EXPECT_EQ(controller.GetGroup("other"), "");
  answer = "C";
  EXPECT_EQ(controller.GetGroup("other"), "C");
  EXPECT_EQ(controller.GetGroup("other"), "C");
  EXPECT_EQ(CountCalls("AbTestPlugin.GetAbTestGroup"), 2);
  EXPECT_EQ(controller.GetGroup("first"), "") << "a registered test without a group costs no call";
  EXPECT_EQ(CountCalls("AbTestPlugin.GetAbTestGroup"), 2);
}

}  // namespace
}  // namespace dotloom
