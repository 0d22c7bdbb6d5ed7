// Every window type that has a template opens in the running game, over the library, and closes again, with nothing
// logged as an error on the way.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/files.h"
#include "drive/sight.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "game/core/main_manager.h"
#include "game/ui/windows/base_window.h"
#include "game/ui/windows/ui_element_type.h"
#include "game/ui/windows/ui_manager.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

class EveryWindowTest : public ScenarioTest {
 protected:
  EveryWindowTest() {
    Log::AddHook(&m_hooks, [this](const LogEntry& entry) {
      if (entry.level >= LogLevel::Error) m_errors.push_back(entry.message);
    });
  }

  Object m_hooks;
  std::vector<std::string> m_errors;
};

// The achievement windows keep their numbers and names, but the game has no achievements to show in them.
bool HasNoWindow(UiElementType type) {
  using enum UiElementType;
  return type == AchievementInfo || type == AchievementClaim || type == AchievementHint;
}

// The survey windows say as they open that nothing should open them.
bool ComplainsWhenOpened(UiElementType type) {
  return type == UiElementType::SurveyRequestPopup || type == UiElementType::Survey;
}

TEST_F(EveryWindowTest, EachTypeWithATemplateOpensOverTheLibraryAndCloses) {
  Driver& game = Start();
  game.UntilScene(MainManager::kMenuScene);
  game.UntilShown("tab_library");
  game.Run("dismiss\nwait 1\n");

  for (const auto& [type, path] : UiConstants::UiPrefabNames()) {
    if (HasNoWindow(type)) continue;
    SCOPED_TRACE(fmt::format("{} ({})", EnumName(type), path));
    EXPECT_TRUE(Template::Exists(path));
    m_errors.clear();
    const Handle<BaseWindow> window = UIManager::Instance().CreateNewUIElement<BaseWindow>(type);
    if (!window) {
      ADD_FAILURE() << "not opened";
      continue;
    }
    game.Wait(1);
    EXPECT_TRUE(window->GetNode()->IsActiveInTree());
    window->Close();
    game.Wait(1);
    // Whatever it opened in turn, and itself if its close left it, go too.
    while (!UIManager::Instance().OpenElements().empty()) {
      UIManager::Instance().RemoveElement(UIManager::Instance().OpenElements().back());
    }
    game.Wait(0.5);
    if (!ComplainsWhenOpened(type)) EXPECT_THAT(m_errors, testing::IsEmpty());
  }
}

// A tap on a window's close button closes it, whichever window it is: the command that the base registers for it has
// to survive the window's own set-up.
TEST_F(EveryWindowTest, EachCloseButtonClosesItsWindow) {
  Driver& game = Start();
  game.UntilScene(MainManager::kMenuScene);
  game.UntilShown("tab_library");
  game.Run("dismiss\nwait 1\n");

  for (const auto& [type, path] : UiConstants::UiPrefabNames()) {
    if (HasNoWindow(type)) continue;
    SCOPED_TRACE(fmt::format("{} ({})", EnumName(type), path));
    const Handle<BaseWindow> window = UIManager::Instance().CreateNewUIElement<BaseWindow>(type);
    if (!window) continue;
    game.Wait(1.5);
    const Handle<Button> close = window->BtnClose;
    std::optional<Vec2> point;
    if (close) {
      for (const ShownNode& shown : ShownNodes()) {
        if (shown.node == close->GetNode() && !shown.rect.IsEmpty()) point = shown.rect.Center();
      }
    }
    if (point) {
      game.Tap(game.Geometry().ToWindow(*point));
      game.Wait(1.5);
      EXPECT_FALSE(window && window->GetNode()->IsActiveInTree()) << "still open after a tap on its close button";
    }
    while (!UIManager::Instance().OpenElements().empty()) {
      UIManager::Instance().RemoveElement(UIManager::Instance().OpenElements().back());
    }
    game.Wait(0.5);
  }
}

// The unlocking window's close button runs the window's own close, which reports it, rather than the plain close.
TEST_F(EveryWindowTest, TheUnlockingWindowsCloseButtonReportsTheClose) {
  Driver& game = Start();
  game.UntilScene(MainManager::kMenuScene);
  game.UntilShown("tab_library");
  game.Run("dismiss\nwait 1\n");
  UIManager::Instance().CreateNewUIElement<BaseWindow>(UiElementType::Unlocking);
  game.Wait(1);
  game.Run("tap unlocking_window/box/close\nwait 1\nuntil gone unlocking_window\n");
  const std::string analytics = ReadTextFile(m_options.game.application.dataFolder / "device" / "analytics.jsonl");
  const size_t close = analytics.find(R"("action":"close")");
  ASSERT_NE(close, std::string::npos);
  const size_t line = analytics.rfind('\n', close) == std::string::npos ? 0 : analytics.rfind('\n', close);
  EXPECT_NE(analytics.substr(line, analytics.find('\n', close) - line).find(R"("screen":"unlock_premium_popup")"),
            std::string::npos);
}

}  // namespace
}  // namespace dotloom
