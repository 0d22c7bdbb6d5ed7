/*
 * Plays clips on a cloned node and reads the child's x through After, with keys chosen so that
 * each clip covers its own range of values: idle 0 to 10, fly 100 to 200, away -5 to -15.
 */
#include "engine/ui/animator.h"

#include "support/world_fixture.h"

namespace dotloom {
namespace {

class AnimatorTest : public WorldTest {
 protected:
  int After(float seconds) {
    StepSeconds(seconds);
    return RoundToInt(m_node->Child(0)->AnchoredPosition().x);
  }

  // A copy, whose tracks must point at its own child.
  Handle<Node> m_node = Build(R"(<Node><Animator initial="idle"><clips>
      <Clip name="idle" loop="true"><tracks><Track node="#dot" property="X" keys="0 0; 1 10 Linear"/></tracks></Clip>
      <Clip name="fly" trigger="Fly" next="idle">
        <tracks><Track node="#dot" property="X" keys="0 100; 1 200 Linear"/></tracks>
        <events><Event time="0.5" name="half"/><Event time="0.5" name="also"/></events>
      </Clip>
      <Clip name="away" whenFalse="Shown"><tracks><Track node="#dot" property="X" keys="0 -5; 1 -15"/></tracks></Clip>
    </clips></Animator><Node name="dot"/></Node>)")
                            ->Clone(nullptr);
  Handle<Animator> m_animator = m_node->GetComponent<Animator>();
};

TEST_F(AnimatorTest, LoopsAndFollowsTriggersAndFlags) {
  std::string heard;
  m_animator->OnClipEvent.Add(m_node, [&](const std::string& name) { heard += name; });
  EXPECT_EQ(After(2.3f), 3);
  m_animator->SetTrigger("Fly");
  EXPECT_EQ(After(0.4f), 140);
  EXPECT_EQ(heard, "");
  // 1.3 s after the trigger: fly ended at 1 s and the other 0.3 s went into idle, so x is 3 again.
  EXPECT_EQ(After(0.9f), 3);
  EXPECT_EQ(heard, "halfalso");

  m_animator->SetBool("Shown", false);
  EXPECT_EQ(After(2), -15);
  // The flag already has this value, so the finished clip is not started again.
  m_animator->SetBool("Shown", false);
  EXPECT_FALSE(m_animator->IsPlaying());
}

TEST_F(AnimatorTest, PausesWhenDisabledAndRestartsWhenDeactivated) {
  m_animator->SetEnabled(false);
  m_animator->Play("fly");
  EXPECT_EQ(After(1), 0);
  m_animator->SetEnabled(true);
  EXPECT_EQ(After(0.2f), 120);

  // Both events fall at 0.5 s. The first deactivates the node, so the second is not delivered, and
  // activating the node again starts from the initial clip.
  int events = 0;
  m_animator->OnClipEvent.Add(m_node, [&](const std::string&) {
    ++events;
    m_node->SetActive(false);
  });
  StepSeconds(1);
  EXPECT_EQ(events, 1);
  m_node->SetActive(true);
  EXPECT_EQ(m_animator->CurrentClip(), "idle");
}

}  // namespace
}  // namespace dotloom
