/*
 * Plays tweens and sequences on one node and reads back its position, its scale and a string of
 * notes written by callbacks. After steps the clock and returns the rounded x, so a test reads as
 * a timeline whose times add up from call to call. Slide is linear, which makes the expected
 * values simple fractions of the distance.
 */
#include "engine/tween/tween.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

class TweenTest : public WorldTest {
 protected:
  Tween Slide(float x, float seconds) { return Tweens::MoveAnchoredAlong(m_node, 0, x, seconds).SetEase(Ease::Linear); }
  Action<> Note(char letter) {
    return [this, letter] { m_notes += letter; };
  }
  // Where the node is after some more time.
  int After(float seconds) {
    StepSeconds(seconds);
    return RoundToInt(m_node->AnchoredPosition().x);
  }

  Handle<Node> m_node = Node::Create("node");
  std::string m_notes;
};

TEST_F(TweenTest, CompletedFromItsFirstUpdateItStillReachesItsTarget) {
  const Tween tween = Slide(100, 1);
  tween.OnUpdate([tween] { tween.Complete(); });
  EXPECT_EQ(After(0.1f), 100);
}

TEST_F(TweenTest, APartGivenToAnEndedSequenceDoesNotPlayAlone) {
  const Sequence sequence(m_node);
  sequence.Kill();
  sequence.Append(Slide(100, 1).OnComplete(Note('c')));
  EXPECT_EQ(After(1), 0);
  EXPECT_EQ(m_notes, "");
}

TEST_F(TweenTest, ReadsItsStartAfterTheDelayAndEndsOnTime) {
  const Tween tween = Tweens::MoveAnchored(m_node, {120, 0}, 0.4f).SetDelay(0.2f);
  tween.OnComplete(Note('c'));
  EXPECT_EQ(After(0.1f), 0);
  // Moved during the delay, so the tween must start from 20, not 0: with half its time gone it is
  // at 20 + 0.75 * 100 = 95.
  m_node->SetAnchoredPosition({20, 0});
  EXPECT_EQ(After(0.3f), 95);  // Three quarters of the way, by the default ease.
  EXPECT_EQ(m_notes, "");
  EXPECT_EQ(After(0.2f), 120);
  EXPECT_EQ(m_notes, "c");
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, SequencePlacesItsParts) {
  const Tween sequence = Sequence(m_node)
                             .Append(Slide(100, 1))
                             .Join(Tweens::Scale(m_node, 3, 2).SetEase(Ease::Linear))
                             .AppendInterval(1)
                             .AppendCallback(Note('b'))
                             .Append(Slide(0, 1))
                             .Insert(0.5f, Tweens::Call(m_node, 0, Note('a')));
  // The slide and the joined scale start together and the longer one counts: 2 s, then 1 s of
  // pause, then 1 s of sliding back. "b" falls at 3 s, and at 3.25 s the node is at 75.
  EXPECT_EQ(sequence.Duration(), 4);
  EXPECT_EQ(After(1), 100);
  EXPECT_NEAR(m_node->LocalScale().y, 2, 1e-4);
  EXPECT_EQ(After(1.9f), 100);
  EXPECT_EQ(m_notes, "a");
  EXPECT_EQ(After(0.35f), 75);
  EXPECT_EQ(m_notes, "ab");
  EXPECT_THROW(Sequence(m_node).Append(Slide(1, 1).SetLoops(kLoopForever)), std::logic_error);
}

TEST_F(TweenTest, EndlessSequenceRepeatsItsDelayAndItsSwings) {
  Sequence(m_node)
      .Append(Slide(100, 0.5f).SetDelay(1).SetLoops(2, LoopType::Yoyo))
      .AppendCallback(Note('e'))
      .SetLoops(kLoopForever);
  // A cycle lasts 2 s: 1 s of delay and two swings of 0.5 s. At 1.4 s the swing out is four fifths
  // done, 80; at 1.9 s the swing back is as far along, 20.
  for (int cycle = 0; cycle < 3; ++cycle) {
    EXPECT_EQ(After(0.9f), 0);
    EXPECT_EQ(After(0.5f), 80);
    EXPECT_EQ(After(0.5f), 20);
    EXPECT_EQ(After(0.1f), 0);
  }
  EXPECT_EQ(m_notes, "eee");
}

TEST_F(TweenTest, YoyoSequenceRetracesItsSteps) {
  Sequence(m_node).Append(Slide(100, 1)).Append(Slide(300, 1)).SetLoops(2, LoopType::Yoyo);
  // Two seconds out, then the same way back: after 2.5 s halfway from 300 to 100, after 3.5 s
  // halfway from 100 to 0.
  EXPECT_EQ(After(2.5f), 200);
  EXPECT_EQ(After(1), 50);
  EXPECT_EQ(After(1), 0);
}

TEST_F(TweenTest, KillStopsAndCompleteRunsWhatIsDue) {
  const auto make = [&] {
    return Sequence(m_node).Append(Slide(100, 1)).AppendCallback(Note('a')).SetLoops(2).OnComplete(Note('c'));
  };
  const Tween killed = make();
  StepSeconds(0.5f);
  Tweens::KillAll(m_node);
  EXPECT_FALSE(killed.IsActive());
  EXPECT_EQ(After(3), 50);
  EXPECT_EQ(m_notes, "");

  const Tween tween = make();
  // Completing again from within the update callback must not repeat any work: two loops give "a"
  // twice and "c" once, and the later Complete finds nothing left to do.
  tween.OnUpdate([tween] { tween.Complete(); }).Complete();
  tween.Complete();
  EXPECT_EQ(After(0), 100);
  EXPECT_EQ(m_notes, "aac");
}

TEST_F(TweenTest, OutlivesNeitherItsOwnerNorAFailure) {
  const Handle<Node> doomed = Node::Create("doomed");
  Tweens::Scale(doomed, 2, 1).OnComplete(Note('x'));
  Sequence(doomed).AppendInterval(0.5f).AppendCallback([doomed] { doomed->DestroyNow(); }).AppendCallback(Note('x'));
  // The part belongs to the node that gets destroyed, but the sequence does not, so it goes on to
  // its own callback. None of the "x" notes may be written.
  Sequence(m_node).Append(Tweens::Scale(doomed, 2, 1)).AppendCallback(Note('a'));
  Tweens::Value(m_node, 0.0f, 1, 1, [](float) { throw std::runtime_error("setter"); }).OnComplete(Note('x'));
  ExpectExceptions(1);
  StepSeconds(2);
  EXPECT_EQ(m_notes, "a");
}

TEST_F(TweenTest, FollowsTheClockItWasGivenAndPauses) {
  Time::SetScale(0);
  Tweens::Call(m_node, 0.1f, Note('x'));
  const Tween tween = Slide(100, 1).UseUnscaledTime();
  EXPECT_EQ(After(0.5f), 50);
  tween.Pause();
  EXPECT_EQ(After(1), 50);
  tween.Play();
  EXPECT_EQ(After(0.1f), 60);
  EXPECT_EQ(m_notes, "");
}

TEST_F(TweenTest, RotatesTheShortWayAndPunchesBack) {
  m_node->SetLocalEulerAngles({0, 0, 350});
  Tweens::Rotate(m_node, {0, 0, 30}, 0.6f).SetEase(Ease::Linear);
  Tweens::PunchScale(m_node, 0.1f, 0.9f);
  StepSeconds(0.3f);
  // From 350 to 30 is 40 degrees by way of 0, so halfway is 370, which is 10.
  EXPECT_NEAR(m_node->LocalEulerAngles().z, 10, 0.01);
  EXPECT_NEAR(m_node->LocalScale().x, 1.1, 1e-3);
  StepSeconds(0.6f);
  EXPECT_EQ(m_node->LocalScale(), Vec3(1));
}

TEST_F(TweenTest, AFadeLeavesTheColourToOthers) {
  const auto group = m_node->AddComponent<CanvasGroup>();
  const auto image = m_node->AddComponent<Image>();
  Tweens::Fade(group, 0.5f, 0.1f);
  Tweens::Tint(image, Color(1, 0, 0), 0.1f);
  // Overlaps with the tint on the same image. Each must write only its own channels, or the last
  // one to run would undo the other.
  Tweens::Fade(image, 0.25f, 0.2f);
  StepSeconds(0.2f);
  EXPECT_EQ(group->Alpha(), 0.5f);
  EXPECT_EQ(image->GetColor(), Color(1, 0, 0, 0.25f));
}

Task<> AwaitBoth(Tween first, Tween second, CancellationToken token, std::string* notes) {
  co_await Tween();
  co_await first;
  *notes += 'a';
  try {
    co_await second.UnlessCanceled(token);
  } catch (const OperationCanceled&) {
    *notes += 'c';
  }
}

TEST_F(TweenTest, CanBeAwaitedAndCanceled) {
  CancellationSource source;
  const auto host = m_node->AddComponent<Component>();
  host->StartRoutine(AwaitBoth(Tweens::Scale(m_node, 2, 0.5f), Slide(100, 1), source.Token(), &m_notes));
  StepFrames(29);
  EXPECT_EQ(m_notes, "");
  StepFrames(1);
  EXPECT_EQ(m_notes, "a");
  source.Cancel();
  // Both tweens started together, so the slide has run for 0.5 s. Canceling the await stops the
  // tween as well, and it stays at 50.
  EXPECT_EQ(After(1), 50);
  EXPECT_EQ(m_notes, "ac");
}

}  // namespace
}  // namespace dotloom
