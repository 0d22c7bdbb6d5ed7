#include "game/menu/banners/banner_snow.h"

#include <algorithm>

#include "base/random.h"
#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/ui/animator.h"
#include "engine/ui/graphic.h"

namespace dotloom {

DOTLOOM_COMPONENT(BannerSnow)

namespace {

float AlphaOf(const Node& flake) {
  const Handle<Graphic> graphic = flake.GetComponent<Graphic>();
  return graphic ? graphic->GetColor().a : 1;
}

void SetAlpha(const Node& flake, float alpha) {
  if (const Handle<Graphic> graphic = flake.GetComponent<Graphic>()) graphic->SetAlpha(alpha);
}

}  // namespace

void BannerSnow::Describe(Fields& fields) { fields("randomSpeedDelta", m_randomSpeedDelta)("clip", m_clip); }

float BannerSnow::Opacity(float y, float centre, float height) {
  return height > 0 ? std::clamp((y - centre) / height * 2 + 1, 0.0f, 1.0f) : 1;
}

const Curve* BannerSnow::CurveY(const std::string& flake) const {
  const auto found = m_curvesY.find(flake);
  return found == m_curvesY.end() ? nullptr : &found->second;
}

void BannerSnow::RandomSettingChildren() {
  for (const Handle<Node>& flake : GetNode()->Children()) PlaceAtRandom(*flake);
}

void BannerSnow::PlaceAtRandom(Node& flake) const {
  const Rect area = GetNode()->GetRect();
  const float across = Random::Range(0.0f, 1.0f);
  const float down = Random::Range(0.0f, 1.0f);
  flake.SetAnchoredPosition({area.x + area.width * across, area.Max().y - area.height * down});
}

void BannerSnow::AddKeys(const Node& flake, float time, float alpha) {
  const Vec2 at = flake.AnchoredPosition();
  m_curvesX[flake.Name()].AddKey({.time = time, .value = at.x});
  m_curvesY[flake.Name()].AddKey({.time = time, .value = at.y});
  m_curvesA[flake.Name()].AddKey({.time = time, .value = alpha});
}

void BannerSnow::OnCreate() {
  m_speed = {0, -kFallDistance / m_time};
  m_rectTransform = GetNode();
  const Rect area = m_rectTransform->GetRect();
  // Each flake draws its place and then its speed, one flake after the other.
  for (const Handle<Node>& flake : GetNode()->Children()) {
    PlaceAtRandom(*flake);
    SnowflakeParams params;
    params.SetSpeed(m_speed + m_randomSpeedDelta * Random::Range(-0.5f, 0.5f));
    m_snowflakes.emplace_back(flake, params);
    const float alpha = Opacity(flake->AnchoredPosition().y, area.Center().y, area.height);
    // The keys at the end of the period equal those at its start, so the motion loops.
    AddKeys(*flake, 0, alpha);
    AddKeys(*flake, m_time, alpha);
  }
}

void BannerSnow::OnUpdate() {
  const float t = Time::Delta();
  m_timer += t;
  const Rect area = m_rectTransform->GetRect();
  for (auto& [flake, params] : m_snowflakes) {
    if (!flake) continue;
    Vec2 at = flake->AnchoredPosition() + params.Speed * t;
    flake->SetAnchoredPosition(at);
    if (at.y < area.y) {
      if (!m_created) AddKeys(*flake, m_timer - kWrapGap, AlphaOf(*flake));
      at = {at.x - m_time * params.Speed.x, area.Max().y};
      flake->SetAnchoredPosition(at);
      SetAlpha(*flake, 1);
      // In the frame that closes the period the key at its end, where the flake started, stands for the top.
      if (!m_created && m_timer < m_time) AddKeys(*flake, m_timer, 1);
    }
    const float alpha = Opacity(at.y, area.Center().y, area.height);
    // The frame in which it crosses the centre starts its fade.
    if (!m_created && at.y < area.Center().y && AlphaOf(*flake) == 1)
      m_curvesA[flake->Name()].AddKey({.time = m_timer, .value = alpha});
    SetAlpha(*flake, alpha);
  }
  if (!m_created && m_timer >= m_time) WriteClip();
}

// The recording goes into the animator's first clip, which its template plays; an animator without clips gets one.
void BannerSnow::WriteClip() {
  m_created = true;
  const Handle<Animator> animator = GetNode()->GetComponent<Animator>();
  if (!animator) return;
  AnimationClip clip = animator->Clips().empty() ? AnimationClip{.name = m_clip} : animator->Clips().front();
  clip.loop = true;
  clip.length = m_time;
  clip.tracks.clear();
  for (const auto& [flake, params] : m_snowflakes) {
    if (!flake) continue;
    const std::string& name = flake->Name();
    clip.tracks.push_back({flake, AnimatedProperty::X, m_curvesX[name]});
    clip.tracks.push_back({flake, AnimatedProperty::Y, m_curvesY[name]});
    clip.tracks.push_back({flake, AnimatedProperty::Alpha, m_curvesA[name]});
  }
  animator->SetClip(std::move(clip));
}

}  // namespace dotloom
