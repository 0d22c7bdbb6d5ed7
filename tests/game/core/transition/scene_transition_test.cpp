// The cover's fades count frames, the logo's fades go through the cover, and the timed wait gives up once.
#include "game/core/transition/scene_transition.h"

#include <gmock/gmock.h>

#include "game/core/transition/animation_controller.h"
#include "game/core/transition/wait_while_or_timeout.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using testing::FloatNear;

// The AnimationController sits on the overlay node and names its logo and caption by selector,
// while the cover is a child of its own. One tree therefore serves both the cover's own fades and
// the logo's fade through it.
class SceneTransitionTest : public WorldTest {
 protected:
  SceneTransitionTest() {
    m_root = Build(R"(<Node name="overlay"><AnimationController logo="#logo" text="#caption"/>
                        <Node name="logo"/><Node name="caption"/>
                        <Node name="cover"><RawImage/><SceneTransition/></Node></Node>)");
    m_cover = m_root->GetComponentInChildren<SceneTransition>();
  }

  // What the fade writes on each frame until its action runs; the action's frame is the last entry.
  std::vector<float> RecordFade(bool toOpaque, float time) {
    bool done = false;
    std::vector<float> written;
    const auto action = [&done] { done = true; };
    // StartRoutine runs the fade up to its first wait at once, so the value pushed next is already
    // the first step. The cap of 100 frames turns a fade that never runs its action into a failure
    // instead of an endless loop.
    m_cover->StartRoutine(toOpaque ? m_cover->FadeInCoroutine(time, action) : m_cover->FadeOutCoroutine(time, action));
    written.push_back(m_cover->Alpha());
    for (int frame = 0; !done && frame < 100; ++frame) {
      StepFrames();
      written.push_back(m_cover->Alpha());
    }
    EXPECT_TRUE(done);
    return written;
  }

  Handle<Node> m_root;
  Handle<SceneTransition> m_cover;
};

TEST_F(SceneTransitionTest, AFifthOfASecondIsTwelveFramesAndTheActionComesOnTheThirteenth) {
  m_cover->Init();
  const std::vector<float> out = RecordFade(false, SceneTransition::kFadeSeconds);
  ASSERT_EQ(out.size(), 13u);
  // Entry 0 is 11/12 and entry 11 is already 0; entry 12 repeats that 0 on the frame where the
  // action runs.
  for (int frame = 0; frame < 12; ++frame) EXPECT_THAT(out[frame], FloatNear(1 - (frame + 1) / 12.0f, 1e-5f));
  EXPECT_EQ(out.back(), 0);

  const std::vector<float> in = RecordFade(true, SceneTransition::kFadeSeconds);
  EXPECT_EQ(in.size(), 13u);
  EXPECT_EQ(in.back(), 1);
}

TEST_F(SceneTransitionTest, AFadeOfNoTimeEndsAtOnceAndOneBeforeInitDoesNothing) {
  bool ran = false;
  m_cover->StartRoutine(m_cover->FadeInCoroutine(0.2f, [&ran] { ran = true; }));
  // Twenty frames are more than a fade of 0.2 s takes, so an action that merely came late would be
  // noticed.
  StepFrames(20);
  EXPECT_FALSE(ran);
  EXPECT_EQ(m_cover->Alpha(), 0);

  m_cover->Init();
  m_cover->StartRoutine(m_cover->FadeInCoroutine(0, [&ran] { ran = true; }));
  EXPECT_TRUE(ran);
  EXPECT_EQ(m_cover->Alpha(), 1);
}

TEST_F(SceneTransitionTest, TheLogoFadesOutBehindTheCoverAndIsUncoveredHidden) {
  const Handle<AnimationController> logo = m_root->GetComponent<AnimationController>();
  bool faded = false;
  logo->FadeOut([&faded] { faded = true; });
  // The fade's action is due on the twelfth stepped frame, so after eleven the logo must still be
  // there.
  StepFrames(11);
  EXPECT_FALSE(faded);
  EXPECT_TRUE(m_root->Find("logo")->IsActiveSelf());
  StepFrames(2);
  EXPECT_TRUE(faded);
  EXPECT_FALSE(m_root->Find("logo")->IsActiveSelf());
  EXPECT_FALSE(m_root->Find("caption")->IsActiveSelf());
  EXPECT_EQ(m_cover->Alpha(), 0);
}

TEST_F(SceneTransitionTest, TheTimedWaitEndsWithItsConditionOrGivesUpOnce) {
  struct Case {
    bool turnsFalse;
    int timeouts;
  };
  Time::SetRealSource([] { return Time::UnscaledNow(); });  // Real time as the frames count it.
  for (const Case& c : {Case{true, 0}, Case{false, 1}}) {
    bool holds = true;
    int timeouts = 0;
    bool ended = false;
    // The lambda captures nothing and takes the wait and the flag as parameters. A coroutine keeps
    // its parameters in its own frame, whereas captures would be gone with the temporary closure
    // at the end of this statement.
    m_cover->StartRoutine([](WaitWhileOrTimeout wait, bool* ended) -> Task<> {
      co_await wait;
      *ended = true;
    }(WaitWhileOrTimeout(0.5f, [&holds] { return holds; }, [&timeouts] { ++timeouts; }), &ended));
    StepSeconds(0.25f);
    EXPECT_FALSE(ended);
    // At 0.25 s the first case releases the wait before its 0.5 s limit; the second holds on and
    // passes the limit, at 0.75 s in all.
    if (c.turnsFalse) holds = false;
    StepSeconds(0.5f);
    EXPECT_TRUE(ended);
    EXPECT_EQ(timeouts, c.timeouts) << c.turnsFalse;
  }
  // The source is static, so it would stay in force for later tests.
  Time::SetRealSource({});
}

}  // namespace
}  // namespace dotloom
