/*
 * Steps the opacity of a full-screen overlay once per frame and writes it to the overlay's
 * material. Both public fades go through Fade, which sets the tint, moves the value in equal steps
 * through SetAlpha and runs the action last. The image is looked up on first use, so the cover can
 * be faded before its own OnCreate has run.
 */
#include "game/core/transition/scene_transition.h"

#include <cmath>

#include "engine/platform/frame_log.h"
#include "engine/render/material.h"
#include "engine/scene/fields.h"
#include "engine/scene/sole.h"
#include "engine/scene/world.h"
#include "engine/ui/raw_image.h"

namespace dotloom {

DOTLOOM_COMPONENT(SceneTransition)

Handle<SceneTransition> SceneTransition::Instance() {
  // Components above the cover are created before it, and may fade it in their own creation.
  if (const Handle<SceneTransition> live = Sole<SceneTransition>::Get()) return live;
  return World::FindComponent<SceneTransition>();
}

void SceneTransition::Describe(Fields& fields) { fields("blockPlane", m_blockPlane)("frameRate", frameRate); }

void SceneTransition::OnCreate() {
  Sole<SceneTransition>::Register(this, IfOneLives::Replace);
  Image();
}

Handle<RawImage> SceneTransition::Image() {
  if (!image) image = GetComponent<RawImage>();
  return image;
}

void SceneTransition::SetBlockPlane(bool isActive) {
  if (m_blockPlane) m_blockPlane->SetActive(isActive);
}

void SceneTransition::SetAlpha(float value) {
  // Kept even when there is no overlay or material, so Alpha() reports the value last asked for.
  _currentAlpha = value;
  const Handle<RawImage> overlay = Image();
  if (!overlay || !overlay->GetMaterial()) return;
  overlay->GetMaterial()->SetFloat(AlphaPropertyId, value);
  World::RequestRedraw();
}

Task<> SceneTransition::FadeOutCoroutine(float time, Action<> action) { return Fade(false, time, std::move(action)); }

Task<> SceneTransition::FadeInCoroutine(float time, Action<> action) { return Fade(true, time, std::move(action)); }

Task<> SceneTransition::Fade(bool toOpaque, float time, Action<> action) {
  if (!inited) co_return;
  if (const Handle<RawImage> overlay = Image()) overlay->SetColor(toOpaque ? zeroAlpha : oneAlpha);
  // In float, so that 60 x 0.2 is 12 frames, not 13.
  const float frames = frameRate * time;
  // At a frameRate of 60 and a time of 0.2 this is 1/12 per frame.
  const float delta = 1 / frames;
  FrameLog::NoteHold(1000 * std::ceil(frames) / frameRate);
  float value = toOpaque ? 0.0f : 1.0f;
  for (float i = 0; i < frames; ++i) {
    value += toOpaque ? delta : -delta;
    SetAlpha(value);
    co_await NextFrame();
  }
  // Adding a rounded 1/12 twelve times need not give exactly 1, so the end value is set outright.
  SetAlpha(toOpaque ? 1.0f : 0.0f);
  if (action) action();
}

}  // namespace dotloom
