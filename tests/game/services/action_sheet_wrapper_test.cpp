#include "game/services/action_sheet_wrapper.h"

#include <gmock/gmock.h>

#include "../ui/windows/windows_fixture.h"
#include "engine/ui/button.h"
#include "game/services/system_tools_wrapper.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

class ActionSheetWrapperTest : public WindowsTest {
 protected:
  void Click(std::string_view path) { World::Find(path)->GetComponent<Button>()->OnClick.Raise(); }
  std::vector<ActionSheetResult> results;
};

TEST_F(ActionSheetWrapperTest, ASheetAnswersOnceAndForgetsItsHandlerWhenItCloses) {
  ActionSheetWrapper::ShowSavedWorkActionSheet({}, [this](ActionSheetResult result) { results.push_back(result); });
  Settle();
  EXPECT_TRUE(ActionSheetWrapper::HasOpenSheet());
  Click("sheet/continue/button");
  Settle();
  EXPECT_FALSE(ActionSheetWrapper::HasOpenSheet());
  ActionSheetWrapper::ForceClose();  // As when every alert is hidden later: the closed sheet hears nothing.
  EXPECT_THAT(results, ElementsAre(ActionSheetResult::Continue));
  EXPECT_THAT(sentAnalytics.Names(), testing::Contains("game_menu_display"));

  // A book's sheet is told to close by the device.
  ActionSheetWrapper::ShowBookActionSheet({}, [this](ActionSheetResult result) { results.push_back(result); });
  Settle();
  ActionSheetWrapper::ForceClose();
  ActionSheetWrapper::ForceClose();
  EXPECT_THAT(results, ElementsAre(ActionSheetResult::Continue, ActionSheetResult::Close));
}

// Going to the background hides every alert, which tells the sheet's handler Close; the in-game sheet stays on screen,
// and its buttons must still do what they say on the way back.
TEST_F(ActionSheetWrapperTest, ASheetLeftOnScreenWhenEveryAlertIsHiddenStillAnswersItsButtons) {
  ActionSheetWrapper::ShowSavedWorkActionSheet({}, [this](ActionSheetResult result) { results.push_back(result); });
  Settle();
  SystemToolsWrapper::HideAllAlert();
  ASSERT_TRUE(World::Find("sheet/continue/button"));
  Click("sheet/continue/button");
  Settle();
  ActionSheetWrapper::ForceClose();  // Closed since: nothing more.
  EXPECT_THAT(results, ElementsAre(ActionSheetResult::Close, ActionSheetResult::Continue));
  EXPECT_FALSE(ActionSheetWrapper::HasOpenSheet());
}

}  // namespace
}  // namespace dotloom
