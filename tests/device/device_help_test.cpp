#include <gmock/gmock.h>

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

class DeviceHelpTest : public WorldTest, public Object {
 protected:
  // The device keeps its files in the data folder, so that is set first.
  DeviceHelpTest() {
    Application::Configure({.dataFolder = folder.Path()});
    device.emplace(DeviceSettings{.headless = true});
  }
  void SetLocale(const std::string& locale) {
    device.reset();
    device.emplace(DeviceSettings{.systemLocale = locale, .headless = true});
  }
  std::string TextOf(const std::string& path) { return Screen()->Find(path)->GetComponent<Text>()->GetText(); }
  ~DeviceHelpTest() override {
    device.reset();
    Application::Configure({});
  }

  Handle<Node> Screen() { return device->Overlay()->Find("help"); }

  TempFolder folder;
  std::optional<Device> device;
};

TEST_F(DeviceHelpTest, TheHelpCentreAnswersHowToPlayAndCloses) {
  NativeBridge::Call(kSupportClass, "showHelpCenterActivity", "player");
  StepFrames();
  ASSERT_TRUE(Screen());
  EXPECT_EQ(TextOf("box/title"), "Help center");
  EXPECT_EQ(TextOf("box/content/ok/row/label"), "Got it");
  const Handle<Node> answers = Screen()->Find("box/content/view/answers");
  ASSERT_GE(answers->ChildCount(), 5);
  EXPECT_EQ(answers->Child(0)->Find("question")->GetComponent<Text>()->GetText(), "How do I color a picture?");

  // Opening the requests replaces the screen rather than stacking a second one.
  NativeBridge::Call(kSupportClass, "showRequestListActivity", "player");
  StepFrames();
  EXPECT_EQ(TextOf("box/title"), "My requests");
  Screen()->Find("box/content/ok")->GetComponent<Button>()->OnClick.Raise();
  StepFrames();
  EXPECT_FALSE(Screen());
}

// The help centre is written in the device's language, with British spelling for en-GB, and an Arabic answer is laid
// out from the right.
TEST_F(DeviceHelpTest, TheHelpCentreSpeaksTheDevicesLanguage) {
  const struct {
    std::string locale, title, firstQuestion;
  } kCases[] = {
      {"de_DE.UTF-8", "Hilfe-Center", "Wie male ich ein Bild aus?"},
      {"en-GB", "Help centre", "How do I colour a picture?"},
      {"es-MX", "Centro de ayuda", "¿Cómo coloreo un dibujo?"},
      {"ja-JP", "ヘルプセンター", "絵はどうやって塗るの？"},
  };
  for (const auto& each : kCases) {
    SCOPED_TRACE(each.locale);
    SetLocale(each.locale);
    NativeBridge::Call(kSupportClass, "showHelpCenterActivity", "player");
    StepFrames();
    ASSERT_TRUE(Screen());
    EXPECT_EQ(TextOf("box/title"), each.title);
    EXPECT_EQ(TextOf("box/content/view/answers/answer/question"), each.firstQuestion);
  }

  SetLocale("ar");
  NativeBridge::Call(kSupportClass, "showHelpCenterActivity", "player");
  StepFrames();
  const Handle<Text> answer = Screen()->Find("box/content/view/answers/answer/text")->GetComponent<Text>();
  EXPECT_TRUE(answer->GetText().starts_with("اختر لونًا")) << answer->GetText();
  EXPECT_TRUE(answer->IsShapedRightToLeft());
  EXPECT_EQ(answer->Settings().alignment, TextAlignment::Right);
}

TEST_F(DeviceHelpTest, UnreadCountsComeBackToTheObjectThatAsked) {
  std::vector<std::pair<std::string, std::string>> heard;
  const auto listen = [&](const std::string& receiver) {
    NativeBridge::Messages(receiver).Add(this, [&heard, receiver](const std::string& name, const std::string& data) {
      heard.emplace_back(receiver + "." + name, data);
    });
  };
  listen("ZenDeskWrapper");
  listen("TernZendesk");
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
