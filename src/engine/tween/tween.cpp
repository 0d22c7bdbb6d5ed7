/*
 * Keeps the list of running timelines and offers the handles and ready-made tweens that fill it.
 * Constructing a Tween enters its timeline in the list, and StepAll advances those that no
 * sequence has taken over and that are not paused. A tween put into a sequence drops out of the
 * list, and from then on the sequence drives it. A starter runs when the delay is over, so what it
 * reads is the value at that time.
 */
#include "engine/tween/tween.h"

#include "engine/scene/world.h"

namespace dotloom {
namespace {

using Timelines = std::vector<std::shared_ptr<Timeline>>;

void StepAll();
void KillEverything();

Timelines& Running() {
  static Timelines& running = *[] {
    World::Phase(FramePhase::Tweens).Add(Owner::Forever(), StepAll);
    World::WasReset().Add(Owner::Forever(), KillEverything);
    return new Timelines;  // Never freed: what the tweens hold must not be torn down during exit.
  }();
  return running;
}

// Walks a copy, so a tween that a callback starts gets no share of the frame that has already passed.
void StepAll() {
  for (const auto& timeline : Timelines(Running())) {
    if (timeline->IsNested()) continue;
    if (!timeline->IsActive()) {
      timeline->Kill();
    } else if (!timeline->settings.paused) {
      timeline->Advance(timeline->settings.unscaledTime ? Time::UnscaledDelta() : Time::Delta());
    }
  }
  // A tween orphaned a moment ago stays for one more frame, to be killed above.
  std::erase_if(Running(), [](const auto& timeline) { return timeline->IsNested() || timeline->Ended().IsDone(); });
}

void KillEverything() {
  // The list is emptied first, so a tween started while these end goes into the new one and stays.
  for (const auto& timeline : std::exchange(Running(), {})) timeline->Kill();
}

void ForEachOf(const Owner& owner, void (Timeline::*end)()) {
  // A copy, since ending a tween can run callbacks that start others. Parts are left to their
  // sequence, whose own end reaches them.
  for (const auto& timeline : Timelines(Running())) {
    if (timeline->BelongsTo(owner) && !timeline->IsNested()) std::invoke(end, timeline);
  }
}

// Parameters are taken by value, as the coroutine outlives the call that made it. Cancelling kills
// the tween and passes the exception on; a tween that ends in time is left alone.
Task<> AwaitOrKill(Tween tween, Completion<> ended, CancellationToken token) {
  try {
    co_await ended.UnlessCanceled(std::move(token));
  } catch (const OperationCanceled&) {
    tween.Kill();
    throw;
  }
}

Completion<> EndOf(const std::shared_ptr<Timeline>& timeline) {
  if (timeline) return timeline->Ended();
  // A handle without a timeline counts as ended, so awaiting it does not hang.
  const Completion<> ended;
  ended.Set();
  return ended;
}

template <class Vector>
Tween Along(Handle<Node> node, Vector (Node::*get)() const, void (Node::*set)(Vector), int axis, float to,
            float seconds) {
  const auto setAxis = [=](float value) {
    // Read anew at each step, so that tweens of x and y can run side by side without undoing each
    // other.
    Vector vector = std::invoke(get, *node);
    vector[axis] = value;
    std::invoke(set, *node, vector);
  };
  return Tweens::To(node, [=] { return std::invoke(get, *node)[axis]; }, setAxis, to, seconds);
}

}  // namespace

Tween::Tween(std::shared_ptr<Timeline> timeline) : m_timeline(std::move(timeline)) { Running().push_back(m_timeline); }

Tween Tween::SetEase(Ease ease) const {
  return With(&Timeline::Settings::ease, [ease](float t) { return Evaluate(ease, t); });
}

Tween Tween::SetEase(Curve curve) const {
  return With(&Timeline::Settings::ease, std::bind_front(&Curve::Evaluate, std::move(curve)));
}

Tween Tween::SetDelay(float seconds) const { return With(&Timeline::Settings::delay, std::max(0.0f, seconds)); }

Tween Tween::SetLoops(int count, LoopType type) const {
  // No loops means one; a negative count runs for ever.
  return With(&Timeline::Settings::loops, count == 0 ? 1 : count).With(&Timeline::Settings::loopType, type);
}

Tween Tween::UseUnscaledTime() const { return With(&Timeline::Settings::unscaledTime, true); }
Tween Tween::OnUpdate(Action<> callback) const { return With(&Timeline::Settings::onUpdate, std::move(callback)); }
Tween Tween::OnComplete(Action<> callback) const { return With(&Timeline::Settings::onComplete, std::move(callback)); }

float Tween::Duration() const { return m_timeline ? static_cast<float>(m_timeline->TotalDuration()) : 0; }

void Tween::Pause() const { With(&Timeline::Settings::paused, true); }
void Tween::Play() const { With(&Timeline::Settings::paused, false); }

// These two hold the timeline, since a callback may assign to this very object.
void Tween::Kill() const {
  if (const auto timeline = m_timeline) timeline->Kill();
}

void Tween::Complete() const {
  if (const auto timeline = m_timeline) timeline->Complete();
}

Completion<>::Awaiter Tween::operator co_await() const { return EndOf(m_timeline).operator co_await(); }

Task<> Tween::UnlessCanceled(CancellationToken token) const {
  // A copy of the handle goes along, so this object may be gone before the wait ends.
  return AwaitOrKill(*this, EndOf(m_timeline), std::move(token));
}

Sequence::Sequence(Owner owner) : Tween(std::make_shared<SequenceTimeline>(std::move(owner))) {}

Sequence Sequence::Append(const Tween& tween) const {
  // The part is still in the running list, but now marked as nested, so StepAll passes over it and
  // removes it.
  Parts().Append(tween.m_timeline);
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  Parts().AppendInterval(seconds);
  return *this;
}

Sequence Sequence::AppendCallback(Action<> callback) const {
  // Not wrapped in a Tween, so it never enters the running list.
  Parts().Append(Parts().MakeCallback(std::move(callback)));
  return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
  Parts().Join(tween.m_timeline);
  return *this;
}

Sequence Sequence::Insert(float time, const Tween& tween) const {
  Parts().Insert(time, tween.m_timeline);
  return *this;
}

namespace Tweens {

Tween Start(Owner owner, float seconds, ValueTimeline::Starter starter) {
  // A later SetEase replaces this default. The starter may be null, for a tween that only waits.
  return Tween(std::make_shared<ValueTimeline>(std::move(owner), seconds, std::move(starter))).SetEase(kDefaultEase);
}

Tween Call(Owner owner, float delay, Action<> callback) {
  // The delay is the length of a tween that shows nothing, so the callback comes at its end.
  return Start(std::move(owner), delay, nullptr).OnComplete(std::move(callback));
}

Tween Move(Handle<Node> node, Vec3 worldPosition, float seconds) {
  return Property(node, &Node::Position, &Node::SetPosition, worldPosition, seconds);
}

Tween MoveLocal(Handle<Node> node, Vec3 position, float seconds) {
  return Property(node, &Node::LocalPosition, &Node::SetLocalPosition, position, seconds);
}

Tween MoveLocalAlong(Handle<Node> node, int axis, float position, float seconds) {
  return Along(node, &Node::LocalPosition, &Node::SetLocalPosition, axis, position, seconds);
}

Tween MoveAnchored(Handle<Node> node, Vec2 position, float seconds) {
  return Property(node, &Node::AnchoredPosition, &Node::SetAnchoredPosition, position, seconds);
}

Tween MoveAnchoredAlong(Handle<Node> node, int axis, float position, float seconds) {
  return Along(node, &Node::AnchoredPosition, &Node::SetAnchoredPosition, axis, position, seconds);
}

Tween Resize(Handle<Node> node, Vec2 sizeDelta, float seconds) {
  return Property(node, &Node::SizeDelta, &Node::SetSizeDelta, sizeDelta, seconds);
}

Tween Scale(Handle<Node> node, Vec3 scale, float seconds) {
  return Property(node, &Node::LocalScale, &Node::SetLocalScale, scale, seconds);
}

Tween Scale(Handle<Node> node, float scale, float seconds) { return Scale(node, Vec3(scale), seconds); }

Tween ScaleAlong(Handle<Node> node, int axis, float scale, float seconds) {
  return Along(node, &Node::LocalScale, &Node::SetLocalScale, axis, scale, seconds);
}

Tween Rotate(Handle<Node> node, Vec3 degrees, float seconds) {
  return Start(node, seconds, [=]() -> Action<float> {
    constexpr float kTurn = 360;
    const Vec3 from = node->LocalEulerAngles();
    // Takes whole turns off, leaving at most half a turn on each axis: from 350 to 10 the
    // difference is -340, which rounds to -1 turn, so the change is +20.
    const Vec3 change = degrees - from - kTurn * glm::roundEven((degrees - from) / kTurn);
    return [=](float progress) { node->SetLocalEulerAngles(from + change * progress); };
  });
}

Tween RotateBy(Handle<Node> node, Vec3 degrees, float seconds) {
  return Start(node, seconds, [=]() -> Action<float> {
    const Quat from = node->LocalRotation();
    // The angles are scaled before they become a rotation, so 720 degrees makes two full turns.
    // Multiplied on the right, they turn the node about its own axes.
    return [=](float progress) { node->SetLocalRotation(from * FromEuler(degrees * progress)); };
  });
}

Tween PunchScale(Handle<Node> node, float amount, float seconds) {
  constexpr float kPeakTime = 1.0f / 3;
  // Serves as the ease: up to the full amount in a third of the time, then back to 0, so the node
  // ends at its resting scale.
  const CurveKey outAndBack[] = {
      {0, 0}, {.time = kPeakTime, .value = 1, .ease = Ease::OutQuad}, {.time = 1, .value = 0, .ease = Ease::OutQuad}};
  const auto swell = [=]() -> Action<float> {
    return [=, rest = node->LocalScale()](float share) { node->SetLocalScale(rest + amount * share); };
  };
  return Start(node, seconds, swell).SetEase(Curve(outAndBack));
}

// Nothing jumps to its end: values stay where they are, and onComplete is not called.
void KillAll(const Owner& owner) { ForEachOf(owner, &Timeline::Kill); }

}  // namespace Tweens
}  // namespace dotloom
