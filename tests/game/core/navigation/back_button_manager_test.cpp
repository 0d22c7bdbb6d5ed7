// The back key goes to the popup on top, and only without one to the scene's handlers.
#include "game/core/navigation/back_button_manager.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/ui/windows/windows_fixture.h"

namespace dotloom {
namespace {

using BackButtonManagerTest = WindowsTest;

TEST_F(BackButtonManagerTest, APopupTakesTheKeyAndTheHandlersGetItOnlyWithoutOne) {
  int handled = 0;
  BackButtonManager::Instance()->BackButtonAction.Add(Owner::Forever(), [&handled] { ++handled; });
  const Handle<ProbeWindow> recovery = Create(UiElementType::RecoveryPopup);
  Settle();
  const auto pressBack = [] {
    Input::Push(Keystroke{.key = Key::Back});
    StepFrames();
    Settle();
  };
  pressBack();
  EXPECT_FALSE(recovery->GetNode()->IsActiveSelf());
  EXPECT_EQ(handled, 0);
  pressBack();
  EXPECT_EQ(handled, 1);
}

}  // namespace
}  // namespace dotloom
