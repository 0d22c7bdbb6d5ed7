/*
 * Tests the manager's popup queue, its win and unlocking windows, and its answers about the
 * current scene. Queued popups wait while another popup is shown and then open one by one, each
 * adding its name to a list through its callback. Closing goes through a simulated back key, which
 * a small component hands to the top popup during the frame's update, so a press takes effect only
 * when a frame is stepped.
 */
#include <gmock/gmock.h>

#include "engine/input/input.h"
#include "windows_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

// Hands the back key to the top popup, as the scenes' back-key handling does.
class BackKeyProbe final : public Component {
  void OnUpdate() override {
    if (!Input::BackPressed()) return;
    // The stack may be empty, in which case the press is dropped.
    if (const Handle<BaseWindow> top = UIManager::Instance().GetTopPopup()) top->BackButtonClick();
  }
};

class QueueTest : public WindowsTest {
 protected:
  // Sits on the manager's own node, so it is updated with the scene for as long as the manager
  // lives.
  QueueTest() { manager->GetNode()->AddComponent<BackKeyProbe>(); }

  void Enqueue(UiElementType type) {
    // The callback runs when the popup really opens and not when it is queued, so the list gives
    // the order of opening.
    manager->EnqueuePopup<ProbeWindow>(type, [this](Handle<ProbeWindow> popup) { opened.push_back(popup->name); });
  }
  static void PressBack() {
    Input::Push(Keystroke{.key = Key::Back});
    StepFrames();
  }
  static std::string Top() {
    const Handle<ProbeWindow> top = UIManager::Instance().GetTopPopup().As<ProbeWindow>();
    return top ? top->name : "";
  }

  std::vector<std::string> opened;
};

TEST_F(QueueTest, PopupsQueuedBehindSettingsOpenOneAtATimeInOrder) {
  Create(UiElementType::SettingsWindow);
  Settle();
  Enqueue(UiElementType::RecoveryPopup);
  Enqueue(UiElementType::RecoveryInterruptedPopup);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(manager->AnyPopupShownOrQueued());

  PressBack();
  // The press has started the close, but settings is still on screen, and the queue moves only
  // once it has gone.
  EXPECT_TRUE(opened.empty()) << "nothing opens while settings is still closing";
  Settle();
  // Only the first of the two has opened, because recovery is now itself a shown popup that holds
  // back the next.
  EXPECT_THAT(opened, ElementsAre("recovery_popup"));
  EXPECT_EQ(Top(), "recovery_popup");

  PressBack();
  Settle();
  EXPECT_THAT(opened, ElementsAre("recovery_popup", "recovery_interrupted_popup"));
  EXPECT_EQ(Top(), "recovery_interrupted_popup");
  EXPECT_FALSE(manager->HasQueuedPopups());

  PressBack();
  Settle();
  EXPECT_EQ(Top(), "");
  EXPECT_FALSE(manager->AnyPopupShownOrQueued());
  EXPECT_EQ(UIManager::Instance().GetCountPopup(), 0);
}

TEST_F(QueueTest, TheBackKeyClosesOnlyTheTopPopup) {
  const Handle<ProbeWindow> settings = Create(UiElementType::SettingsWindow);
  const Handle<ProbeWindow> recovery = Create(UiElementType::RecoveryPopup);
  Settle();
  PressBack();
  Settle();
  EXPECT_FALSE(recovery->GetNode()->IsActiveSelf());
  EXPECT_TRUE(settings->GetNode()->IsActiveSelf());
  EXPECT_EQ(Top(), "settings_window");
}

TEST_F(QueueTest, ThePopupsOpenOverTheWinWindowAtOnce) {
  manager->OpenWinWindow(nullptr);
  Settle();
  EXPECT_TRUE(manager->IsOpenWinWindow());
  // The win window does not count as a shown popup, so the queue has nothing to wait for and the
  // request below opens within the call, without a frame.
  EXPECT_FALSE(manager->AnyPopupShownOrQueued());
  Enqueue(UiElementType::RecoveryPopup);
  EXPECT_THAT(opened, ElementsAre("recovery_popup"));
  EXPECT_TRUE(manager->AnyPopupShownOrQueued());
}

TEST_F(QueueTest, TheWinWindowCountsAsOpenWhileItIsMade) {
  bool duringOpen = false;
  // Reads the state from inside the opening event, where a listener would ask for it. The manager
  // must therefore count the window as open before the event is raised.
  UIManager::Instance().PopupOpened.Add(manager, [&](UiElementType) { duringOpen = manager->IsOpenWinWindow(); });
  manager->OpenWinWindow(nullptr);
  EXPECT_TRUE(duringOpen);
}

TEST_F(QueueTest, AFreshWindowReplacesTheOldOne) {
  const Handle<ProbeWindow> first = manager->OpenUnlockingWindow<ProbeWindow>();
  // A second request destroys the first window instead of reusing it, as an ordinary request
  // through the stack would. The count stays at 1 and the getter returns the new one.
  const Handle<ProbeWindow> second = manager->OpenUnlockingWindow<ProbeWindow>();
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  EXPECT_EQ(UIManager::Instance().GetCountPopup(), 1);
  EXPECT_EQ(manager->GetUnlockingPopup<ProbeWindow>(), second);
}

TEST_F(QueueTest, ClosingReportsTheWindowBelowWhileTheTopStillShows) {
  const Handle<ProbeWindow> below = Create(UiElementType::SettingsWindow);
  const Handle<ProbeWindow> top = Create(UiElementType::RecoveryPopup);
  Settle();
  // The window below has already reported its screen on opening, so only the difference counts.
  const int before = below->screenEvents;
  manager->CloseMe(top);
  EXPECT_TRUE(top->GetNode()->IsActiveSelf());
  EXPECT_EQ(below->screenEvents, before + 1);
}

TEST_F(QueueTest, SceneTypesByName) {
  using enum WindowManager::SceneType;
  // MetaGame has to stay last: its scene is still the active one after the loop, and the two
  // checks below rely on that.
  const std::pair<const char*, WindowManager::SceneType> cases[] = {
      {"StartScene", Splash}, {"MenuScene", Menu},     {"WorkbookScene", Game},
      {"GameScene", Game3D},  {"MetaGame", Undefined},
  };
  for (const auto& [name, type] : cases) {
    World::SetActiveScene(World::CreateScene(name));
    EXPECT_EQ(WindowManager::GetCurrentSceneType(), type) << name;
  }
  // This scene is recognised by its own test even though its type is Undefined.
  EXPECT_TRUE(WindowManager::IsMetaGame());
  EXPECT_FALSE(WindowManager::IsMenuScene());
}

TEST_F(QueueTest, OpeningTheMainMenuNeedsItsParent) {
  // The fixture gives the manager parents for windows and popups but none for the main menu, so
  // the call throws, and the banner stays off.
  EXPECT_THROW(manager->OpenMainMenu(), std::runtime_error);
  EXPECT_FALSE(manager->BannerEnabled());
}

}  // namespace
}  // namespace dotloom
