/*
 * Brings tutorial hints into view and plays their clips, after a camera move when the hint belongs
 * to the board. The camera reports back through a callback, which starts the routines that lead to
 * StartAnimation. Disabling a hint stops its clip and sets its images' alpha to 0, so the next
 * showing starts from transparent.
 */
#include <algorithm>

#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "engine/ui/animator.h"
#include "engine/ui/graphic.h"
#include "game/coloring/camera_manager.h"
#include "game/coloring/palette/colors_panel.h"
#include "game/coloring/tutorial/tutorial_manager.h"

namespace dotloom {

namespace {

constexpr char kPlayClip[] = "play";
constexpr float kZoomFadeDelay = 0.01f;

}  // namespace

// ---- TutorialHint

void TutorialHint::Describe(Fields& fields) { fields("images", images)("animation", _animation); }

void TutorialHint::StartAnimation() {
  for (const Handle<Graphic>& image : images)
    if (image) image->SetAlpha(1);
  if (_animation) _animation->Play(kPlayClip);
}

void TutorialHint::StopAnimation() {
  if (_animation) _animation->Stop();
  for (const Handle<Graphic>& image : images)
    if (image) image->SetAlpha(0);
}

void TutorialHint::OnDisable() { StopAnimation(); }

// ---- TutorialBooster

void TutorialBooster::Describe(Fields& fields) {
  TutorialHint::Describe(fields);
  fields("leftHand", _leftHand)("rightHand", _rightHand);
}

void TutorialBooster::StartFromAlpha() {
  const Handle<CameraManager> camera = CameraManager::Instance();
  if (!camera) return StartFromAlpha(false);
  // The callback holds a handle, not a bare this, so a hint destroyed while the camera moves is
  // seen as null.
  camera->MoveToPosition([hint = Handle<TutorialBooster>(this)](Vec2 position, bool isLeft) {
    if (!hint) return;
    hint->StartFromAlpha(isLeft);
    hint->GetNode()->SetLocalPosition(Vec3(position, 0));
  });
}

void TutorialBooster::StartFromAlpha(bool isLeft) {
  if (_rightHand) _rightHand->SetActive(isLeft);
  if (_leftHand) _leftHand->SetActive(!isLeft);
  if (!GetNode()->IsActiveInTree()) return;
  _fadeTo = Component::StartRoutine(FadeTo(1, kFadeSeconds));
  // The clip starts after 0.5 s, while the nominal 1 s fade still runs; StartAnimation then sets
  // full alpha, and the fade's later steps towards 1 leave it there.
  _startAnimationCorutine = Component::StartRoutine(DelayedStart());
}

void TutorialBooster::HideHands() {
  if (_rightHand) _rightHand->SetActive(false);
  if (_leftHand) _leftHand->SetActive(false);
}

// The images are visited one a frame, so with several images the fade takes several times as long.
Task<> TutorialBooster::FadeTo(float alpha, float seconds) {
  // Each step covers the fraction t of what is left, not of the whole way: with one image going
  // from 0 to 1 and t at 0, 0.1, 0.2, alpha is 0, 0.1, then 0.1 + 0.9 * 0.2 = 0.28.
  float t = 0;
  while (t < 1) {
    for (const Handle<Graphic>& image : images) {
      if (image) {
        const float current = image->GetColor().a;
        image->SetAlpha(current + (alpha - current) * std::clamp(t, 0.0f, 1.0f));
      }
      co_await WaitFrames(1);
    }
    if (images.empty()) co_await WaitFrames(1);
    t += Time::Delta() / seconds;
  }
}

Task<> TutorialBooster::DelayedStart() {
  co_await WaitSeconds(kStartDelay);
  StartAnimation();
}

void TutorialBooster::OnDisable() {
  TutorialHint::OnDisable();
  // Stopped so that a pending DelayedStart cannot bring back the clip and full alpha after
  // StopAnimation.
  _fadeTo.Stop();
  _startAnimationCorutine.Stop();
  _fadeTo = {};
  _startAnimationCorutine = {};
}

// ---- TutorialZoom

void TutorialZoom::Describe(Fields& fields) {
  TutorialHint::Describe(fields);
  fields("context", _context);
}

void TutorialZoom::StartFromAlpha(bool isStart) {
  ZoomOut([hint = Handle<TutorialZoom>(this), isStart] {
    // The hint may have been hidden or destroyed during the camera move, hence the check. A
    // duration of 0 gives the loop in FadeTo no step, since 0 < 0 fails, so the images appear in
    // full with StartAnimation.
    if (hint && hint->GetNode()->IsActiveInTree()) hint->Component::StartRoutine(hint->FadeTo(1, 0, isStart));
  });
}

void TutorialZoom::ZoomOut(Action<> onComplete) {
  if (const Handle<CameraManager> camera = CameraManager::Instance()) return camera->MoveToPositionBack(onComplete);
  if (onComplete) onComplete();
}

Task<> TutorialZoom::FadeTo(float alpha, float seconds, bool isStart) {
  co_await WaitSeconds(kZoomFadeDelay);
  if (isStart && _context) {
    // Half of the panel's value, so 200 raises the context by 100; without a panel it stays where
    // it is.
    const float lift = ColorsPanel::Instance() ? ColorsPanel::Instance()->GetPanelPtioPositionX() / 2 : 0;
    _context->SetPosition(_context->Position() + Vec3(0, lift, 0));
  }
  for (const Handle<Graphic>& image : images) {
    if (!image) continue;
    const float from = image->GetColor().a;
    for (float t = 0; t < seconds; t += Time::Delta() / seconds) {
      image->SetAlpha(from + (alpha - from) * t);
      co_await WaitFrames(1);
    }
  }
  StartAnimation();
}

DOTLOOM_COMPONENT(TutorialBooster)
DOTLOOM_COMPONENT(TutorialZoom)

}  // namespace dotloom
