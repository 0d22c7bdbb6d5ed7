// How the themed event's start and complete popups look, through real drawing. With DOTLOOM_SHOTS set to a folder,
// the shots are written there.
#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/analytics_stand_in.h"
#include "game/liveops/themed_popups.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/ui_manager.h"
#include "support/gl_fixture.h"

namespace dotloom {
namespace {

class ThemedPopupsLookTest : public GlTest {
 protected:
  ThemedPopupsLookTest() : GlTest({540, 960}) {
    Build(R"(
      <Node name="menu">
        <Node name="camera" pos="0 0 -10"><Camera orthographic="true" background="#F7F6FB" main="true"/></Node>
        <Node name="Canvas" anchor="stretch"><Canvas/>
          <Node name="popups" anchor="stretch"/>
          <WindowManager popupParent="#popups" canvas="#."/>
        </Node>
      </Node>)");
    StepFrames();
  }

  static void Save(const Bitmap& shot, const char* name) {
    if (const char* folder = std::getenv("DOTLOOM_SHOTS")) {
      Bytes png = EncodePng(shot);
      std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
  }

  static std::vector<std::string> Texts(const Handle<Node>& root) {
    std::vector<std::string> texts;
    for (const auto& text : root->GetComponentsInChildren<Text>()) texts.push_back(text->GetText());
    return texts;
  }

  AnalyticsStandIn sentAnalytics;
};

TEST_F(ThemedPopupsLookTest, CompletePopupCheersAndClosesOnItsButton) {
  const auto popup = UIManager::Instance().CreateNewUIElement<UIPopupEventComplete>(UiElementType::EventComplete);
  ASSERT_TRUE(popup);
  StepSeconds(0.6f);
  Save(Shoot(), "event_complete.png");
  EXPECT_THAT(Texts(popup->GetNode()), testing::Contains("event_complete_title"));
  EXPECT_THAT(sentAnalytics.Names(), testing::Contains("liveops_finish"));
  popup->GetNode()->Find("box/content/ok")->GetComponent<Button>()->OnClick.Raise();
  StepSeconds(0.6f);
  EXPECT_FALSE(popup->GetNode()->IsActiveInTree());
}

TEST_F(ThemedPopupsLookTest, StartPopupClosesOnItsButton) {
  const auto popup = UIManager::Instance().CreateNewUIElement<UIPopupEventStart>(UiElementType::EventStart);
  ASSERT_TRUE(popup);
  StepSeconds(0.6f);
  Save(Shoot(), "event_start.png");
  EXPECT_THAT(Texts(popup->GetNode()), testing::IsSupersetOf({"event_start_info", "event_btn_start"}));
  popup->GetNode()->Find("box/content/start")->GetComponent<Button>()->OnClick.Raise();
  StepSeconds(0.6f);
  EXPECT_FALSE(popup->GetNode()->IsActiveInTree());
}

}  // namespace
}  // namespace dotloom
