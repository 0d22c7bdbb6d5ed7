/*
 * Checks the support desk wrapper against a native class played by the fixture. Calls to the
 * native side are recorded as pairs of method and text, while answers come back as messages
 * addressed to the wrapper's node by name. Unread counts reach listeners through the wrapper's
 * event and the badge through the same path. Opening help or a ticket depends on initialisation
 * and the network, so many tests step time between a request and its check.
 */
#include <gmock/gmock.h>

#include "engine/native/native_bridge.h"
#include "engine/net/network.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/data_folder_fixture.h"
#include "game/sdk/ab_tests.h"
#include "game/services/zen_desk_wrapper_android.h"

namespace dotloom {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Pair;

// The native support class records what it is asked, with its one text argument when there is one.
class ZenDeskTest : public DataFolderTest, public Object {
 protected:
  ZenDeskTest() {
    for (const char* method : {"Init", "getUpdatesForDevice", "getAllRequest"}) {
      NativeBridge::Register(this, ZenDeskWrapperAndroid::kJavaClass, method,
                             [this, method] { calls.emplace_back(method, ""); });
    }
    for (const char* method : {"SetSaveCount", "SetZendeskTUIDFields", "setABTestsString", "showHelpCenterActivity",
                               "showRequestListActivity"}) {
      NativeBridge::Register(this, ZenDeskWrapperAndroid::kJavaClass, method,
                             [this, method](const std::string& text) { calls.emplace_back(method, text); });
    }
    NativeBridge::Register(
        this, ZenDeskWrapperAndroid::kJavaClass, "OpenTicket",
        [this](const std::string& activity, const std::string& ticket) { calls.emplace_back("OpenTicket", ticket); });
    NativeBridge::Register(this, ZenDeskWrapperAndroid::kJavaClass, "IsExistTickets", [this] {
      ++ticketQuestions;
      return true;
    });
    desk->OnCountChanged.Add(this, [this](int64_t count) { counts.push_back(count); });
  }
  // A test may end while still offline, and the switch is shared by the whole program.
  ~ZenDeskTest() override { Network::SetOffline(false); }

  int Count(const std::string& method) const {
    return static_cast<int>(std::ranges::count(calls, method, &std::pair<std::string, std::string>::first));
  }

  std::vector<std::pair<std::string, std::string>> calls;
  std::vector<int64_t> counts;
  int ticketQuestions = 0;
  // Created before the constructor body runs, which can therefore subscribe to its event. The
  // node's name has to match the target used in SendMessage, or the answers would not arrive.
  Handle<ZenDeskWrapperAndroid> desk = Node::Create("ZenDeskWrapper")->AddComponent<ZenDeskWrapperAndroid>();
};

// The first press initialises the wrapper by itself. The second comes while it waits for focus and
// is ignored; after 1.1 seconds a press works again.
TEST_F(ZenDeskTest, SupportOpensBeforeTheAbTestsHaveStartedWithAnEmptyGroupsText) {
  ABGroups::SetControllerForTest(nullptr, false);
  desk->HelpButtonClick();
  desk->HelpButtonClick();
  EXPECT_TRUE(desk->IsInit());
  EXPECT_THAT(calls, Contains(Pair("setABTestsString", "")));
  EXPECT_EQ(Count("showHelpCenterActivity"), 1);
  EXPECT_TRUE(ZenDeskWrapperAndroid::WaitFocus());

  StepSeconds(1.1f);
  desk->HelpButtonClick();
  EXPECT_EQ(Count("showHelpCenterActivity"), 2);
}

// A waiting request is dropped after about two seconds, and a new one may then start. In the
// second half the network returns after one second, so the waiting request goes through.
TEST_F(ZenDeskTest, WithoutInternetHelpWaitsOnceThenGivesUp) {
  Network::SetOffline(true);
  desk->OpenHelp();
  desk->OpenHelp();  // Ignored while the first waits.
  StepSeconds(2.1f);
  EXPECT_EQ(Count("showHelpCenterActivity"), 0);

  desk->OpenHelp();
  StepSeconds(1);
  Network::SetOffline(false);
  StepSeconds(1.1f);
  EXPECT_EQ(Count("showHelpCenterActivity"), 1);
}

// Opening the list sends 0 to the listeners without waiting for the native side. An answer that is
// not a number is ignored: the count stays at 3 and no further change is announced.
TEST_F(ZenDeskTest, TheRequestListClearsTheBadgeAtOnceAndAnswersSetIt) {
  AppData::ZenDeskCount.Set(4);
  desk->OpenAnswer();
  EXPECT_THAT(counts, ElementsAre(0));
  EXPECT_EQ(desk->LastMessagesCount(), 0);
  EXPECT_EQ(Count("showRequestListActivity"), 1);

  NativeBridge::SendMessage("ZenDeskWrapper", "getUpdatesForDevice", "3");
  NativeBridge::SendMessage("ZenDeskWrapper", "getUpdatesForDevice", "three");
  StepFrames();
  EXPECT_THAT(counts, ElementsAre(0, 3));
  EXPECT_EQ(desk->LastMessagesCount(), 3);
}

// A ticket may be asked for long before Init and is opened within the frames that follow it. Once
// the wrapper is initialised, being offline stops the ticket from opening.
TEST_F(ZenDeskTest, APushedTicketWaitsForInitialisationAndNeedsTheInternetThen) {
  desk->WaitInitializingAndOpenTicket("42");
  StepSeconds(5);
  EXPECT_EQ(Count("OpenTicket"), 0);
  desk->Init();
  StepFrames();
  EXPECT_THAT(calls, Contains(Pair("OpenTicket", "42")));

  // Cleared so that the count below concerns ticket 43 and not the one opened before.
  calls.clear();
  Network::SetOffline(true);
  desk->WaitInitializingAndOpenTicket("43");
  StepFrames();
  EXPECT_EQ(Count("OpenTicket"), 0);
}

// A positive answer is remembered, so the second question costs no native call.
TEST_F(ZenDeskTest, OnceTicketsExistTheNativeSideIsNotAskedAgain) {
  EXPECT_TRUE(desk->IsExistTickets());
  EXPECT_TRUE(desk->IsExistTickets());
  EXPECT_EQ(ticketQuestions, 1);
}

TEST_F(ZenDeskTest, TheBadgePollsWhileShownAndShowsTheCount) {
  const Handle<Node> badge = Build(R"(
    <Node>
      <ZendeskTabBadge textImage="#count" text="#count/label"/>
      <Node name="count" active="false"><Node name="label"><Text/></Node></Node>
    </Node>)");
  // Seven seconds cover two polls for updates, while the question about existing tickets is asked
  // once.
  StepSeconds(7);
  EXPECT_EQ(Count("getUpdatesForDevice"), 2);
  EXPECT_EQ(ticketQuestions, 1);

  NativeBridge::SendMessage("ZenDeskWrapper", "getUpdatesForDevice", "2");
  StepFrames();
  // The counter starts inactive in the markup, so an answer above zero has to switch it on as well
  // as fill in its label.
  EXPECT_TRUE(badge->Find("count")->IsActiveSelf());
  EXPECT_EQ(badge->Find("count/label")->GetComponent<Text>()->GetText(), "2");
}

}  // namespace
}  // namespace dotloom
