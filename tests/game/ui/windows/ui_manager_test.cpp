/*
 * Checks how the popup stack reuses, orders, hides, counts and removes windows. Two records are
 * involved: the stack's list, which gains an entry with each successful request and may name one
 * window twice, and the nodes under the popups' parent, whose order and active state decide which
 * window is on top. They can differ for a while, because a closing window leaves the list at once
 * but stays active until its animation ends.
 */
#include <gmock/gmock.h>

#include "windows_fixture.h"

namespace dotloom {
namespace {

TEST_F(WindowsTest, AClosedWindowIsReusedAtTheFront) {
  const Handle<ProbeWindow> settings = Create(UiElementType::SettingsWindow);
  const Handle<ProbeWindow> recovery = Create(UiElementType::RecoveryPopup);
  Settle();
  EXPECT_EQ(Stack().GetTopPopup(), recovery);

  manager->CloseMe(settings);
  // The entry goes as soon as the close is asked for, while the node is still sliding out.
  EXPECT_EQ(Stack().GetCountPopup(), 1);
  Settle();
  // Closing only deactivates the window. The object lives on, which is what lets the next request
  // return the same handle.
  EXPECT_TRUE(settings);
  EXPECT_FALSE(settings->GetNode()->IsActiveSelf());

  EXPECT_EQ(Create(UiElementType::SettingsWindow), settings);
  EXPECT_TRUE(settings->GetNode()->IsActiveSelf());
  EXPECT_EQ(Stack().GetTopPopup(), settings) << "a reopened window is the last child";

  // Requested again while open: the same object stands twice in the list.
  EXPECT_EQ(Create(UiElementType::SettingsWindow), settings);
  // One entry for recovery and two for settings.
  EXPECT_EQ(Stack().GetCountPopup(), 3);
}

TEST_F(WindowsTest, TheTopIsTheLastActiveWindowAmongThePopups) {
  const Handle<ProbeWindow> settings = Create(UiElementType::SettingsWindow);
  const Handle<ProbeWindow> recovery = Create(UiElementType::RecoveryPopup);
  Build(R"(<Node name="toast"><Image/></Node>)", popups);  // Not a window: passed over.
  Settle();
  EXPECT_EQ(Stack().GetTopPopup(), recovery);
  // Looks for the top window while leaving out the one passed in, so it finds settings beneath
  // recovery.
  EXPECT_EQ(Stack().GetTopLastPopup(recovery), settings);

  manager->CloseMe(recovery);
  EXPECT_EQ(Stack().GetTopPopup(), recovery) << "still closing";
  Settle();
  EXPECT_EQ(Stack().GetTopPopup(), settings);
}

TEST_F(WindowsTest, ActivePopupsAreCountedOverTheWholeList) {
  const Handle<ProbeWindow> settings = Create(UiElementType::SettingsWindow);
  // With the first request this makes five entries for one window. Recovery is the sixth, so 5
  // still finds it and 6 answers null.
  for (int i = 0; i < 4; ++i) Create(UiElementType::SettingsWindow);
  const Handle<ProbeWindow> recovery = Create(UiElementType::RecoveryPopup, UIConfig{.HidePrevious = true});
  EXPECT_FALSE(settings->GetNode()->IsActiveSelf()) << "hidden behind the new one";
  EXPECT_EQ(Stack().GetCountActivePopup(), 1);
  EXPECT_EQ(Stack().GetActivePopup(5), recovery) << "the first active one, whatever its place";
  EXPECT_FALSE(Stack().GetActivePopup(6));

  // No frame is stepped before the check: the hidden window returns within the call.
  manager->CloseMe(recovery);
  EXPECT_TRUE(settings->GetNode()->IsActiveSelf()) << "shown again when the one above leaves";
  EXPECT_TRUE(Stack().IsPopupShown<ProbeWindow>());
}

TEST_F(WindowsTest, RemovingForgetsAWindow) {
  const Handle<ProbeWindow> first = Create(UiElementType::Unlocking);
  int closedEvents = 0;
  Stack().PopupClosed.Add(manager, [&](UiElementType type) { closedEvents += type == UiElementType::Unlocking; });
  // Unlike CloseMe, this destroys the window, so the handle turns null and the next request makes
  // a new object. A second removal finds no entry and raises no event.
  Stack().RemoveElement(UiElementType::Unlocking);
  EXPECT_FALSE(first);
  EXPECT_EQ(closedEvents, 1);
  Stack().RemoveElement(UiElementType::Unlocking);  // Nothing left to remove.
  EXPECT_EQ(closedEvents, 1);

  const Handle<ProbeWindow> second = Create(UiElementType::Unlocking);
  EXPECT_TRUE(second);
  EXPECT_EQ(Stack().GetCountPopup(), 1);
  EXPECT_EQ(popups->ChildCount(), 1);
}

// A request that makes nothing (a type without a template, a template that is missing, a node that is no window)
// answers null and leaves the window on top alone.
TEST_F(WindowsTest, ARequestThatCreatesNothingOpensNothing) {
  const Handle<ProbeWindow> settings = Create(UiElementType::SettingsWindow);
  Settle();
  int opens = 0;
  // Counts further openings of the window already on top, which a failed request must not open
  // again.
  settings->OnStartOpen.Add(Owner::Forever(), [&] { ++opens; });

  EXPECT_FALSE(Create(UiElementType::None));
  EXPECT_FALSE(Create(UiElementType::AchievementInfo));
  const Handle<Node> plain = Build(R"(<Node name="plain"><Image/></Node>)");
  EXPECT_FALSE(Stack().AddNewUIElement<ProbeWindow>(UiElementType::Book, plain));
  EXPECT_EQ(opens, 0);
  EXPECT_EQ(Stack().GetCountPopup(), 1);
  // Here a null window is an error and throws, whereas the requests above answer null.
  EXPECT_THROW(Stack().OpenWindowInternal(nullptr, false, true), std::invalid_argument);
}

TEST_F(WindowsTest, NothingIsMadeBeforeAWindowManagerPreparesTheStack) {
  // The fixture has already prepared the stack, so its manager and world are torn down first. The
  // new scene has no window manager, and the stack must report itself unprepared and answer null.
  manager->GetNode()->Destroy();
  World::Reset();
  World::CreateScene("Test");
  EXPECT_FALSE(Stack().CheckInitilized());
  EXPECT_FALSE(Create(UiElementType::SettingsWindow));
  EXPECT_FALSE(WindowManager::Instance());
}

}  // namespace
}  // namespace dotloom
