// The system's dialogs as an Arabic-speaking player meets them: their words come in reading order and must be joined
// and turned right to left by the dialog itself.
#include "drive/sight.h"
#include "engine/ui/text.h"
#include "game/core/main_manager.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

class DeviceDialogsScenario : public ScenarioTest {};

TEST_F(DeviceDialogsScenario, TheQuitQuestionIsLaidOutRightToLeftInArabic) {
  m_options.game.application.locale = "ar";
  Driver& game = Start();
  game.UntilScene(MainManager::kMenuScene);
  game.UntilShown("tab_library");
  game.Wait(1);
  game.Back();
  game.UntilShown("dialog/message");
  for (const char* path : {"dialog/message", "dialog/first/label", "dialog/second/label"}) {
    const std::vector<ShownNode> shown = FindShown(path);
    ASSERT_EQ(shown.size(), 1u) << path;
    EXPECT_TRUE(shown.front().node->GetComponent<Text>()->IsShapedRightToLeft()) << path;
  }
}

}  // namespace
}  // namespace dotloom
