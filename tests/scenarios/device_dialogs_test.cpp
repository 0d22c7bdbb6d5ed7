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

// Only its "Yes" quits: its "No", its cross and the back key leave the game running.
TEST_F(DeviceDialogsScenario, TheQuitQuestionQuitsOnlyOnYes) {
  const std::pair<const char*, bool> kAnswers[] = {
      {"back", false}, {"dialog/close", false}, {"dialog/second", false}, {"dialog/first", true}};
  Driver& game = Start();
  game.UntilScene(MainManager::kMenuScene);
  game.UntilShown("tab_library");
  game.Wait(1);
  for (const auto& [answer, quits] : kAnswers) {
    SCOPED_TRACE(answer);
    game.Back();
    game.UntilShown("dialog/message");
    if (std::string_view(answer) == "back") {
      game.Back();
    } else {
      game.Tap(answer);
    }
    game.Wait(1);
    ASSERT_EQ(game.HasQuit(), quits);
    if (!quits) EXPECT_FALSE(game.IsShown("dialog/message"));
  }
}

}  // namespace
}  // namespace dotloom
