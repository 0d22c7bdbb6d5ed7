#include "game/ui/windows/toasts.h"

#include <gtest/gtest.h>

#include "windows_fixture.h"

namespace dotloom {
namespace {

// The scene's toast, resting low, and a list whose foot is set by each case.
class HintToastTest : public WindowsTest {
 protected:
  HintToastTest() {
    list = Build(R"(<Node name="list" anchor="stretch-top" size="0 400"/>)", popups);
    Build(R"(<Include template="ui/hint_toast"/>)", popups);
    toast = popups->Find("hint_toast")->GetComponent<HintToast>();
    box = popups->Find("hint_toast/pill");
    StepFrames();
    rest = box->WorldRect();
  }

  void SetListFoot(float worldY) {
    const Vec3 place = list->Position();
    list->SetPosition({place.x, place.y + worldY - list->WorldRect().y, place.z});
  }

  Handle<Node> list;
  Handle<HintToast> toast;
  Handle<Node> box;
  Rect rest;
};

TEST_F(HintToastTest, RisesUnderAShortListAndStaysBelowALongOne) {
  // Well above its rest: the box's top comes to the list's foot once the toast shows.
  const float high = rest.Max().y + 500;
  SetListFoot(high);
  manager->ShowToastBelow("hold", list);
  StepSeconds(1.2f);
  EXPECT_NEAR(box->WorldRect().Max().y, high, 0.5f);
  EXPECT_NEAR(box->WorldRect().height, rest.height, 0.5f);

  // A later message without a list is back in its own place.
  manager->ShowToast("plain");
  StepSeconds(1.2f);
  EXPECT_NEAR(box->WorldRect().y, rest.y, 0.5f);

  // A list that reaches below the rest leaves the toast there.
  SetListFoot(rest.y - 300);
  manager->ShowToastBelow("hold", list);
  StepSeconds(1.2f);
  EXPECT_NEAR(box->WorldRect().y, rest.y, 0.5f);
}

}  // namespace
}  // namespace dotloom
