// Animations made in code. A tween starts by itself, and ends early when its owner or its target is destroyed.
//
//   m_opening = Sequence(this).Append(Tweens::Scale(box, 1, 0.3f).SetEase(Ease::OutBack))
//                             .Join(Tweens::Fade(group, 1, 0.2f))
//                             .OnComplete([this] { m_opened.Raise(); });
//   co_await m_opening;
#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "engine/tween/curve.h"
#include "engine/tween/timeline.h"

namespace dotloom {

// Refers to a running animation; copies refer to the same one, and dropping them all does not stop it. On an empty or
// ended tween every call is harmless. Set a tween up before its first frame, and before it joins a sequence.
class Tween {
 public:
  Tween() = default;
  // Hands the timeline to the frame loop.
  explicit Tween(std::shared_ptr<Timeline> timeline);

  Tween SetEase(Ease ease) const;
  Tween SetEase(Curve curve) const;  // Over 0..1.
  // Waited once, ahead of all the loops.
  Tween SetDelay(float seconds) const;
  // The number of passes in all, or kLoopForever.
  Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
  Tween UseUnscaledTime() const;

  // Each replaces the callback set before. They run only while the owner lives.
  Tween OnUpdate(Action<> callback) const;
  Tween OnComplete(Action<> callback) const;

  bool IsActive() const { return m_timeline && m_timeline->IsActive(); }
  bool IsPlaying() const { return IsActive() && !m_timeline->settings.paused; }
  bool IsComplete() const { return m_timeline && m_timeline->IsComplete(); }
  float Duration() const;  // With the delay and the loops.

  void Pause() const;
  void Play() const;
  // Stops where it is, without OnComplete.
  void Kill() const;
  // Jumps to the end, with every callback that is still due. An endless tween is just killed.
  void Complete() const;

  // Resumes at any end.
  Completion<>::Awaiter operator co_await() const;
  // The same, but canceling kills the tween and throws.
  Task<> UnlessCanceled(CancellationToken token) const;

 protected:
  template <class T>
  Tween With(T Timeline::Settings::* setting, std::type_identity_t<T> value) const {
    if (IsActive()) m_timeline->settings.*setting = std::move(value);
    return *this;
  }

 private:
  friend class Sequence;
  std::shared_ptr<Timeline> m_timeline;
};

// Tweens on one timeline. Each reads its start value when its turn first comes. A sequence's own ease is linear.
class Sequence : public Tween {
 public:
  explicit Sequence(Owner owner);

  // After everything so far.
  Sequence Append(const Tween& tween) const;
  Sequence AppendInterval(float seconds) const;
  Sequence AppendCallback(Action<> callback) const;
  // Together with what was appended last.
  Sequence Join(const Tween& tween) const;
  Sequence Insert(float time, const Tween& tween) const;

 private:
  SequenceTimeline& Parts() const { return static_cast<SequenceTimeline&>(*m_timeline); }
};

// These start with kDefaultEase.
namespace Tweens {

Tween Start(Owner owner, float seconds, ValueTimeline::Starter starter);

// From the value that `get` answers when the tween begins.
template <class T, class Get, class Set>
Tween To(Owner owner, Get get, Set set, T to, float seconds) {
  return Start(std::move(owner), seconds, [get, set, to]() -> Action<float> {
    return [from = T(get()), set, to](float progress) { set(progress == 1 ? to : LerpUnclamped(from, to, progress)); };
  });
}

template <class T>
Tween Value(Owner owner, T from, std::type_identity_t<T> to, float seconds, Action<std::type_identity_t<T>> set) {
  return To(std::move(owner), [from] { return from; }, std::move(set), to, seconds);
}

// Tweens::Property(image, &Image::FillAmount, &Image::SetFillAmount, 1.0f, 0.5f)
template <class Target, class Get, class Set, class T>
Tween Property(Handle<Target> target, Get get, Set set, T to, float seconds) {
  return To(
      target, [target, get] { return std::invoke(get, *target); },
      [target, set](T value) { std::invoke(set, *target, value); }, to, seconds);
}

Tween Call(Owner owner, float delay, Action<> callback);

// An axis is 0 for x, 1 for y, 2 for z; the others stay free for other tweens.
Tween Move(Handle<Node> node, Vec3 worldPosition, float seconds);
Tween MoveLocal(Handle<Node> node, Vec3 position, float seconds);
Tween MoveLocalAlong(Handle<Node> node, int axis, float position, float seconds);
Tween MoveAnchored(Handle<Node> node, Vec2 position, float seconds);
Tween MoveAnchoredAlong(Handle<Node> node, int axis, float position, float seconds);
Tween Resize(Handle<Node> node, Vec2 sizeDelta, float seconds);
Tween Scale(Handle<Node> node, Vec3 scale, float seconds);
Tween Scale(Handle<Node> node, float scale, float seconds);
Tween ScaleAlong(Handle<Node> node, int axis, float scale, float seconds);
// To local angles, the short way round.
Tween Rotate(Handle<Node> node, Vec3 degrees, float seconds);
// By local angles, whole turns included.
Tween RotateBy(Handle<Node> node, Vec3 degrees, float seconds);
// Swells by an amount and returns to the scale it started from.
Tween PunchScale(Handle<Node> node, float amount, float seconds);

// For anything with GetColor and SetColor.
template <class Target>
Tween Tint(Handle<Target> target, Color color, float seconds) {
  return Property(target, &Target::GetColor, &Target::SetColor, color, seconds);
}

// For anything with Alpha and SetAlpha, or else with a colour.
template <class Target>
Tween Fade(Handle<Target> target, float alpha, float seconds) {
  if constexpr (requires { target->SetAlpha(target->Alpha()); }) {
    return Property(target, &Target::Alpha, &Target::SetAlpha, alpha, seconds);
  } else {
    return To(
        target, [target] { return target->GetColor().a; },
        [target](float value) { target->SetColor(target->GetColor().WithAlpha(value)); }, alpha, seconds);
  }
}

// Every tween of that owner or target, but for those inside another owner's sequence.
void KillAll(const Owner& owner);

}  // namespace Tweens
}  // namespace dotloom
