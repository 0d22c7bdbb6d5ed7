/*
 * Keeps one current clip by index and, on each update, advances its time, writes the tracks'
 * values to their nodes and then raises the events that came due. Triggers, flags and direct plays
 * all end in Start, which rewinds and bumps m_run. Setting a property or raising an event can run
 * outside code that starts or stops a clip, so Show and RaiseDueEvents compare that counter, and
 * the update gives up once it has moved.
 */
#include "engine/ui/animator.h"

#include <fmt/format.h>

#include "engine/scene/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace dotloom {

DOTLOOM_COMPONENT(Animator)

namespace {

void SetNodeAlpha(Node& node, float alpha) {
  if (const auto group = node.GetComponent<CanvasGroup>()) return group->SetAlpha(alpha);
  if (const auto graphic = node.GetComponent<Graphic>()) graphic->SetAlpha(Clamp01(alpha));
}

// Properties that share a vector read the rest back, so X and Y tracks don't undo each other.
// Rotation resets the x and y angles to 0.
void SetProperty(Node& node, AnimatedProperty property, float value) {
  const Vec3 scale = node.LocalScale();
  switch (property) {
    case AnimatedProperty::X: return node.SetAnchoredPosition({value, node.AnchoredPosition().y});
    case AnimatedProperty::Y: return node.SetAnchoredPosition({node.AnchoredPosition().x, value});
    case AnimatedProperty::Width: return node.SetSizeDelta({value, node.SizeDelta().y});
    case AnimatedProperty::Height: return node.SetSizeDelta({node.SizeDelta().x, value});
    case AnimatedProperty::Scale: return node.SetLocalScale(Vec3(value));
    case AnimatedProperty::ScaleX: return node.SetLocalScale({value, scale.y, scale.z});
    case AnimatedProperty::ScaleY: return node.SetLocalScale({scale.x, value, scale.z});
    case AnimatedProperty::Rotation: return node.SetLocalEulerAngles({0, 0, value});
    case AnimatedProperty::Alpha: return SetNodeAlpha(node, value);
    case AnimatedProperty::Active: return node.SetActive(value >= 0.5f);
    case AnimatedProperty::Fill:
      if (const auto image = node.GetComponent<Image>()) image->SetFillAmount(value);
      return;
  }
}

}  // namespace

float AnimationClip::Duration() const {
  float duration = length;
  for (const AnimationTrack& track : tracks) duration = std::max(duration, track.keys.EndTime());
  for (const AnimationEvent& event : events) duration = std::max(duration, event.time);
  return duration;
}

void AnimationClip::Describe(Fields& fields) {
  fields("name", name)("trigger", trigger)("whenTrue", whenTrue)("whenFalse", whenFalse)("next", next);
  fields("loop", loop)("length", length)("tracks", tracks)("events", events);
}

void Animator::Describe(Fields& fields) { fields("clips", m_clips)("initial", m_initial); }

void Animator::Play(std::string_view clip) {
  if (!Start(&AnimationClip::name, clip)) Log::Warning(fmt::format("{} has no clip '{}'", GetNode()->Path(), clip));
}

void Animator::SetTrigger(std::string_view trigger) {
  if (Start(&AnimationClip::trigger, trigger)) return;
  Log::Warning(fmt::format("{} has no trigger '{}'", GetNode()->Path(), trigger));
}

void Animator::SetBool(const std::string& flag, bool value) {
  const auto [entry, added] = m_flags.emplace(flag, value);
  // The first value given to a flag counts as a change, even false.
  if (added || std::exchange(entry->second, value) != value) StartForFlag(flag, value);
}

void Animator::Stop() {
  m_current.reset();
  ++m_run;
}

// Clips are replaced in place or appended, so m_current keeps its meaning, and a playing clip goes
// on from the same time with its new contents.
void Animator::SetClip(AnimationClip clip) {
  const auto existing = std::ranges::find(m_clips, clip.name, &AnimationClip::name);
  if (existing == m_clips.end()) {
    m_clips.push_back(std::move(clip));
  } else {
    *existing = std::move(clip);
  }
}

bool Animator::Start(std::string AnimationClip::* key, std::string_view value) {
  const auto clip = std::ranges::find(m_clips, value, key);
  // Unused keys are empty strings, so an empty value would match the first clip without one.
  if (value.empty() || clip == m_clips.end()) return false;
  m_current = clip - m_clips.begin();
  m_time = 0;
  m_nextEvent = 0;
  // Lets a clip chosen while inactive survive OnEnable, which would otherwise pick one from the
  // flags or m_initial.
  m_fresh = false;
  ++m_run;
  if (IsActiveAndEnabled()) Show();
  return true;
}

bool Animator::StartForFlag(const std::string& flag, bool value) {
  return Start(value ? &AnimationClip::whenTrue : &AnimationClip::whenFalse, flag);
}

// The lists are indexed afresh at each step, since a listener may replace the clip.
bool Animator::Show() {
  const int run = m_run;
  // The run is compared first: after a Stop, m_current is empty and must not be read.
  for (size_t index = 0; run == m_run && index < m_clips[*m_current].tracks.size(); ++index) {
    const AnimationTrack& track = m_clips[*m_current].tracks[index];
    if (track.node) SetProperty(*track.node, track.property, track.keys.Evaluate(m_time));
  }
  return run == m_run;
}

bool Animator::RaiseDueEvents() {
  const int run = m_run;
  while (run == m_run && m_nextEvent < m_clips[*m_current].events.size()) {
    // Copied, and counted before it is raised, since a listener may replace the list or restart
    // the clip, whose m_nextEvent of 0 must then stand.
    const AnimationEvent event = m_clips[*m_current].events[m_nextEvent];
    if (event.time > m_time) break;
    ++m_nextEvent;
    OnClipEvent.Raise(event.name);
  }
  return run == m_run;
}

void Animator::OnEnable() {
  if (!m_fresh) {
    if (m_current) Show();
    return;
  }
  // Flags are tried in name order, and the first with a clip for its value wins over m_initial.
  for (const auto& [flag, value] : m_flags) {
    if (StartForFlag(flag, value)) return;
  }
  if (!m_initial.empty()) Play(m_initial);
}

void Animator::OnUpdate() {
  if (!m_current) return;
  m_time += Time::Delta();
  if (!Show() || !RaiseDueEvents()) return;

  const AnimationClip& clip = m_clips[*m_current];
  const float duration = clip.Duration();
  if (m_time < duration) return;
  if (clip.loop && duration > 0) {
    // Keeps the overshoot: 2.1 in a clip of 2 goes on at 0.1.
    m_time = std::fmod(m_time, duration);
    m_nextEvent = 0;
    Show();
    return;
  }
  const std::string next = clip.next;
  // Stopped first, so an unknown next leaves nothing playing.
  Stop();
  if (!next.empty()) Play(next);
}

void Animator::OnDisable() {
  // With the node still active, only the component was switched off, so the clip and its time are
  // kept for OnEnable.
  if (GetNode()->IsActiveInTree()) return;
  Stop();
  m_fresh = true;
}

}  // namespace dotloom
