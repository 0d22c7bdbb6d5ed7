/*
 * Drives the help-centre component by recording, in handlers registered on the native bridge, what
 * it asks of the Android class, and by playing the device's replies back as messages or raised
 * events. The first two tests check field text and the bookkeeping of unread-count requests. The
 * last runs the mock on a scene node, where the answer depends on stepped frames and a replaced
 * real-time source.
 */
#include "game/sdk/tern_zendesk.h"

#include <gmock/gmock.h>

#include "engine/native/native_bridge.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/sdk/screen_utils.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

class TernZendeskTest : public WorldTest, public Object {
 protected:
  TernZendeskTest() {
    NativeBridge::Register(this, TernZendeskAndroid::_AndroidUtilsClass, "CheckTicketsInZendeskFromOrrin",
                           [this](const std::string& receiver, const std::string& message) { ++countRequests; });
    NativeBridge::Register(this, TernZendeskAndroid::_AndroidUtilsClass, "ShowHelpCenter",
                           [this](const std::optional<std::string>& json) { helpCentre.push_back(json); });
    zendesk.UpdateMessagesCount.Add(this, [this](int32_t count) { raised.push_back(count); });
  }

  int countRequests = 0;
  // An empty entry records a call that carried no JSON, which an empty string could not tell
  // apart.
  std::vector<std::optional<std::string>> helpCentre;
  std::vector<int32_t> raised;
  TernZendesk zendesk;
};

TEST_F(TernZendeskTest, CustomFieldsGoAsJsonOrAsNoneWhenThereAreNone) {
  zendesk.ShowHelpCenter();  // Not initialised: nothing.
  zendesk.Initialize(nullptr);
  zendesk.ShowHelpCenter();
  zendesk.SetAbGroups({});
  zendesk.SetAbGroups({"ab_a_on", "ab_b_off"});
  zendesk.SetCustomParameter("note", "say \"hi\"");
  zendesk.ShowHelpCenter();
  EXPECT_THAT(helpCentre, ElementsAre(std::nullopt, R"({"360012345678":"ab_a_on,ab_b_off","note":"say \"hi\""})"));
  // Channels scale to 255 and round: 0.5 gives 127.5, then 128, written 80; alpha 1 gives FF.
  EXPECT_EQ(TernZendesk::ColorText({0.5f, 0.5f, 0.5f, 1}), "#808080FF");
}

TEST_F(TernZendeskTest, OneCountRequestIsOutstandingAtATimeAndMinusOneKeepsTheCount) {
  zendesk.Initialize(nullptr);
  // Initialize and this call together make one native request, because no answer has arrived in
  // between.
  zendesk.RequestUnreadMessagesCount();
  EXPECT_EQ(countRequests, 1);

  NativeBridge::SendMessage("TernZendesk", "OnUnreadMessagesCount", "3");
  StepFrames();
  auto* android = World::FindComponent<TernZendeskAndroid>().Get();
  android->UpdateMessagesCount.Raise(-1);
  android->OnUnreadMessagesCount("x");
  android->OnUnreadMessagesCount("-1");
  // The first 3 is the device's answer. The three calls after it add a single raise, which carries
  // the kept 3 and not -1.
  EXPECT_THAT(raised, ElementsAre(3, 3));
  EXPECT_EQ(zendesk.MessagesCount, 3);
  zendesk.RequestUnreadMessagesCount();
  EXPECT_EQ(countRequests, 2);
}

TEST_F(TernZendeskTest, TheMockCoversTheScreenWithATitleUntilClosedAndAnswersNoUnreadMessagesASecondLater) {
  NativeBridge::Register(this, SafeAreaDetectorAndroid::kCoreUtilsClass, "GetStatusBarHeight", [] { return 0; });
  const Handle<Node> node = Node::Create("TernZendesk");
  TernZendeskMock* mock = node->AddComponent<TernZendeskMock>().Get();
  mock->UpdateMessagesCount.Add(this, [this](int32_t count) { raised.push_back(count); });
  mock->Initialize();
  const Handle<Node> cover = node->Find("MockZendesk/Zendesk");
  ASSERT_TRUE(cover);
  EXPECT_FALSE(cover->IsActiveSelf());

  mock->ShowHelpCenter(std::nullopt);
  EXPECT_TRUE(cover->IsActiveSelf());
  EXPECT_EQ(cover->Find("title")->GetComponent<Text>()->GetText(), "Zendesk\nHelp Center");
  cover->Find("CloseButton")->GetComponent<Button>()->OnClick.Raise();
  EXPECT_FALSE(cover->IsActiveSelf());

  double realSeconds = 0;
  Time::SetRealSource([&] { return realSeconds; });
  mock->RequestUnreadMessagesCount();
  mock->RequestUnreadMessagesCount();  // One answer for an outstanding request.
  for (int frame = 0; frame < 70; ++frame) {
    // 70 frames cover 70 / kFramesPerSecond seconds, which must exceed the mock's one-second
    // delay; at 60 frames per second that is about 1.17 s.
    realSeconds += 1.0 / Time::kFramesPerSecond;
    StepFrames();
  }
  // The source holds a reference to the local realSeconds, so it must be replaced before the test
  // returns.
  Time::SetRealSource({});
  EXPECT_THAT(raised, ElementsAre(0));
}

}  // namespace
}  // namespace dotloom
