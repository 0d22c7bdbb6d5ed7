#include "game/ui/windows/toasts.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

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

TEST_F(HintToastTest, WaitsBeforeItFadesInAndIsGoneOnceHidden) {
  const Handle<CanvasGroup> group = toast->GetNode()->GetComponent<CanvasGroup>();
  const Handle<Node> node = toast->GetNode();
  manager->ShowAnchoredToast("level", list, 0);
  EXPECT_FLOAT_EQ(node->Position().y, list->Position().y) << "at the anchor's height";
  const float level = node->AnchoredPosition().y;
  manager->ShowAnchoredToast("up", list, 40);
  EXPECT_FLOAT_EQ(node->AnchoredPosition().y, level + 40);
  StepSeconds(0.68f);
  EXPECT_EQ(group->Alpha(), 0) << "nothing shows for 0.7 s";
  StepSeconds(0.02f + 13.0f / Time::kFramesPerSecond);
  EXPECT_EQ(group->Alpha(), 1);
  toast->GetNode()->SetActive(false);
  EXPECT_EQ(group->Alpha(), 0);
}

TEST_F(HintToastTest, APolyToastRemovesItselfOnceFadedOut) {
  manager->ShowPolyToast("once");
  const Handle<Node> poly = popups->Find("poly_toast");
  ASSERT_TRUE(poly);
  EXPECT_EQ(poly->Find("pill/text")->GetComponent<Text>()->GetText(), "once");
  StepFrames(7);
  EXPECT_EQ(poly->GetComponent<CanvasGroup>()->Alpha(), 1);
  StepSeconds(2.3f);
  EXPECT_FALSE(poly) << "the toast's object is destroyed after its fade-out";
}

}  // namespace
}  // namespace dotloom
