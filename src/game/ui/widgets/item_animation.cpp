/*
 * Plays the pulse as a routine that writes the node's scale frame by frame. The resting scale is
 * kept in m_oldScale from the first resize to the end, and each way of stopping goes through
 * StopPulse, which puts it back.
 */
#include "game/ui/widgets/item_animation.h"

#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"

namespace dotloom {

DOTLOOM_COMPONENT(ItemAnimation)

namespace {

constexpr float kGrowSeconds = 0.065f;
constexpr float kShrinkSeconds = 0.2f;
constexpr float kGrowth = 1.13f;

}  // namespace

void ItemAnimation::Describe(Fields& fields) { fields("button", m_button); }

void ItemAnimation::OnCreate() {
  if (m_button) m_button->OnClick.Add(this, &ItemAnimation::StartAnimation);
}

void ItemAnimation::StartAnimation() {
  StopPulse();
  StartRoutine(Pulse());
}

void ItemAnimation::StopPulse() {
  StopAllRoutines();
  // Emptying the field makes a second stop harmless, as does a stop before the pulse has stored a
  // scale.
  if (const auto rest = std::exchange(m_oldScale, std::nullopt)) GetNode()->SetLocalScale(*rest);
}

Task<> ItemAnimation::Pulse() {
  co_await NextFrame();
  const Vec3 rest = m_oldScale.emplace(GetNode()->LocalScale());
  co_await Resize(rest, rest * kGrowth, kGrowSeconds);
  co_await Resize(rest * kGrowth, rest, kShrinkSeconds);
  // Resize leaves its loop without writing the end value, so the exact resting scale is set here.
  StopPulse();
}

Task<> ItemAnimation::Resize(Vec3 from, Vec3 to, float seconds) {
  for (float elapsed = 0; elapsed < seconds; elapsed += Time::Delta()) {
    GetNode()->SetLocalScale(Lerp(from, to, elapsed / seconds));
    co_await NextFrame();
  }
}

}  // namespace dotloom
