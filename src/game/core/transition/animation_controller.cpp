/*
 * Drives the scene cover for the start-up logo. Both fades look the cover up, switch it on with
 * Init and run its routine on this component. FadeOut stores its action first, because
 * SetLogoShown runs it later, once the cover is opaque and the logo's nodes have been switched.
 */
#include "game/core/transition/animation_controller.h"

#include "engine/scene/fields.h"
#include "game/core/transition/scene_transition.h"

namespace dotloom {

DOTLOOM_COMPONENT(AnimationController)

void AnimationController::Describe(Fields& fields) { fields("logo", m_logo)("text", m_text); }

void AnimationController::FadeIn(Action<> action) {
  const Handle<SceneTransition> cover = SceneTransition::Instance();
  if (!cover) return;
  cover->Init();
  StartRoutine(cover->FadeOutCoroutine(SceneTransition::kFadeSeconds, std::move(action)));
}

void AnimationController::FadeOut(Action<> action) {
  _action = std::move(action);
  const Handle<SceneTransition> cover = SceneTransition::Instance();
  if (!cover) return;
  cover->Init();
  StartRoutine(cover->FadeInCoroutine(SceneTransition::kFadeSeconds, [this] { HideObject(); }));
}

void AnimationController::SetLogoShown(bool shown) {
  if (const Handle<SceneTransition> cover = SceneTransition::Instance()) cover->SetAlphaZero();
  if (m_logo) {
    m_logo->SetActive(shown);
    if (m_text) m_text->SetActive(shown);
  }
  // The local copy keeps the running action alive if it calls FadeOut and so replaces _action.
  if (const Action<> action = _action) action();
}

}  // namespace dotloom
