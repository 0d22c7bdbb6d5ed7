/*
 * Opens the help screens through native calls and reads them back as nodes of the device's
 * overlay, then checks that unread counts reach the right listener. Each native call is followed
 * by StepFrames before its effect is looked for. The system's language is given when a device is
 * built, so the language test replaces the device for each locale.
 */
#include <gmock/gmock.h>

#include <tuple>

#include "device/device.h"
#include "engine/native/native_bridge.h"
#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::Pair;

constexpr char kSupportClass[] = "com.helpers.ZendeskWrapper";

// Being an Object itself, the fixture can stand as the owner of the listeners that the last test
// adds.
class DeviceHelpTest : public WorldTest, public Object {
 protected:
  // The device keeps its files in the data folder, so that is set first.
  DeviceHelpTest() {
    Application::Configure({.dataFolder = folder.Path()});
    device.emplace(DeviceSettings{.headless = true});
  }
  ~DeviceHelpTest() override {
    device.reset();
    Application::Configure({});
  }

  // Searches the overlay anew on each call, so it follows a replaced screen and turns false once
  // the screen has closed. Don't keep its result across a step that swaps screens.
  Handle<Node> Screen() { return device->Overlay()->Find("help"); }

  TempFolder folder;
  std::optional<Device> device;
};

TEST_F(DeviceHelpTest, TheHelpCentreAnswersHowToPlayAndCloses) {
  NativeBridge::Call(kSupportClass, "showHelpCenterActivity", "player");
  StepFrames();
  ASSERT_TRUE(Screen());
  EXPECT_EQ(Screen()->Find("box/title")->GetComponent<Text>()->GetText(), "Help center");
  const Handle<Node> answers = Screen()->Find("box/content/view/answers");
  // Asserted rather than expected, since Child(0) below needs an answer to be there.
  ASSERT_GE(answers->ChildCount(), 5);
  EXPECT_EQ(answers->Child(0)->Find("question")->GetComponent<Text>()->GetText(), "How do I color a picture?");

  // Opening the requests replaces the screen rather than stacking a second one.
  NativeBridge::Call(kSupportClass, "showRequestListActivity", "player");
  StepFrames();
  EXPECT_EQ(Screen()->Find("box/title")->GetComponent<Text>()->GetText(), "My requests");
  // Raises the click event directly, so no pointer position or layout is involved.
  Screen()->Find("box/content/ok")->GetComponent<Button>()->OnClick.Raise();
  StepFrames();
  EXPECT_FALSE(Screen());
}

// The help centre speaks the system's language, its template's button too, and Arabic wraps and aligns from the
// right.
TEST_F(DeviceHelpTest, TheHelpCentreSpeaksTheSystemsLanguage) {
  // The two locales are spelled differently on purpose: "de-DE" has a hyphen, "ja_JP.UTF-8" an
  // underscore and an encoding. Both must lead to their language.
  for (const auto& [locale, title, button] :
       {std::tuple{"de-DE", "Hilfe-Center", "Verstanden"}, std::tuple{"ja_JP.UTF-8", "ヘルプセンター", "わかった"}}) {
    device.reset();
    device.emplace(DeviceSettings{.systemLocale = locale, .headless = true});
    NativeBridge::Call(kSupportClass, "showHelpCenterActivity", "player");
    StepFrames();
    ASSERT_TRUE(Screen()) << locale;
    EXPECT_EQ(Screen()->Find("box/title")->GetComponent<Text>()->GetText(), title);
    EXPECT_EQ(Screen()->Find("box/content/ok/row/label")->GetComponent<Text>()->GetText(), button);
  }
  device.reset();
  device.emplace(DeviceSettings{.systemLocale = "ar", .headless = true});
  NativeBridge::Call(kSupportClass, "showHelpCenterActivity", "player");
  StepFrames();
  const Handle<Text> answer = Screen()->Find("box/content/view/answers")->Child(0)->Find("text")->GetComponent<Text>();
  EXPECT_NE(answer->GetText().find("اختر"), std::string::npos);
  EXPECT_TRUE(answer->IsShapedRightToLeft());
  EXPECT_EQ(answer->Settings().alignment, TextAlignment::Right) << "a paragraph starts from the right";
  // Only the paragraphs move to the right; the title stays centred in Arabic as well.
  EXPECT_EQ(Screen()->Find("box/title")->GetComponent<Text>()->Settings().alignment, TextAlignment::Center);
}

TEST_F(DeviceHelpTest, UnreadCountsComeBackToTheObjectThatAsked) {
  std::vector<std::pair<std::string, std::string>> heard;
  const auto listen = [&](const std::string& receiver) {
    // The receiver is copied into the handler because listen has returned by the time a message
    // arrives. Joined to the message's name, it shows which object was addressed.
    NativeBridge::Messages(receiver).Add(this, [&heard, receiver](const std::string& name, const std::string& data) {
      heard.emplace_back(receiver + "." + name, data);
    });
  };
  listen("ZenDeskWrapper");
  listen("TernZendesk");
  // This call names no receiver, and its answer goes to ZenDeskWrapper under the method's own
  // name. The next call passes both the object and the method to answer, giving
  // "TernZendesk.OnUnreadMessagesCount".
  NativeBridge::Call(kSupportClass, "getUpdatesForDevice");
  NativeBridge::Call("com.corvalune.orrin.OrrinUtils", "CheckTicketsInZendeskFromOrrin", "TernZendesk",
                     "OnUnreadMessagesCount");
  EXPECT_FALSE(NativeBridge::Call<bool>(kSupportClass, "IsExistTickets"));
  StepFrames();
  EXPECT_THAT(heard, ElementsAre(Pair("ZenDeskWrapper.getUpdatesForDevice", "0"),
                                 Pair("TernZendesk.OnUnreadMessagesCount", "0")));
}

}  // namespace
}  // namespace dotloom
