/*
 * Shows the two steps of the colour-switch lesson one after the other and closes the window after
 * the second. Init stores the callbacks and starts the fade-in, which ends by playing the zoom
 * clip; OnZoom swaps that clip for the double-tap one, and OnDoubleTap ends the lesson. Init has
 * to come first, since it also registers the window that Current() hands to TutorialManager.
 */
#include "game/coloring/tutorial/tutorial_double_tap.h"

#include "engine/scene/sole.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tween.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas_group.h"
#include "game/services/analytics_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {

namespace {

constexpr char kOpenType[] = "color_switch_double", kType[] = "color_switch";
constexpr char kPlayClip[] = "play";
constexpr int kZoomScreen = 1, kDoubleTapScreen = 2;

void Play(const Handle<Node>& animation) {
  if (!animation) return;
  animation->SetActive(true);
  if (const Handle<Animator> animator = animation->GetComponent<Animator>()) animator->Play(kPlayClip);
}

}  // namespace

Handle<TutorialDoubleTap> TutorialDoubleTap::Current() { return Sole<TutorialDoubleTap>::Get(); }

void TutorialDoubleTap::Describe(Fields& fields) {
  BaseWindow::Describe(fields);
  fields("zoomAnimation", _zoomAnimation)("doubleTapAnimation", _doubleTapAnimation)("context", _context)("canvasGroup",
                                                                                                          _canvasGroup);
}

void TutorialDoubleTap::Init(Action<> onCompleteTutorial, Action<> onCloseButton) {
  // Current() finds the window only from here on, and a newer window takes the place of one still
  // registered.
  Sole<TutorialDoubleTap>::Register(this, IfOneLives::Replace);
  _onCompleteTutorial = std::move(onCompleteTutorial);
  _onCloseButton = std::move(onCloseButton);
  if (_doubleTapAnimation) _doubleTapAnimation->SetActive(false);
  if (_zoomAnimation) _zoomAnimation->SetActive(false);
  Component::StartRoutine(FadeIn());
  AnalyticsManager::Instance().TutorOpened(kOpenType, 0);
}

Task<> TutorialDoubleTap::FadeIn() {
  if (_canvasGroup) {
    _canvasGroup->SetAlpha(0);
    co_await Tweens::Fade(_canvasGroup, 1.0f, kFadeSeconds);
  }
  Play(_zoomAnimation);
}

void TutorialDoubleTap::OnZoom() {
  if (_zoomAnimation) {
    if (const Handle<Animator> animator = _zoomAnimation->GetComponent<Animator>()) animator->Stop();
    _zoomAnimation->SetActive(false);
  }
  Component::StartRoutine(ShowDoubleTap());
  AnalyticsManager::Instance().TutorAction("zoom", kType, kZoomScreen);
}

Task<> TutorialDoubleTap::ShowDoubleTap() {
  co_await WaitSeconds(kDoubleTapDelay);
  Play(_doubleTapAnimation);
}

void TutorialDoubleTap::OnDoubleTap() {
  // Further double taps during the 0.5 s fade-out stop here, so the closing report and
  // onCompleteTutorial come once.
  if (m_finished) return;
  m_finished = true;
  AnalyticsManager::Instance().TutorClosed(kType, kDoubleTapScreen);
  Routine::Start(GetNode(), FadeOutAndClose());
  // Does not wait for the fade to end, so the window can still be on screen when the callback
  // runs.
  if (_onCompleteTutorial) _onCompleteTutorial();
}

Task<> TutorialDoubleTap::FadeOutAndClose() {
  if (_canvasGroup) co_await Tweens::Fade(_canvasGroup, 0.0f, kFadeSeconds);
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMe(this);
  } else {
    Close();
  }
}

void TutorialDoubleTap::BackButtonClick() {
  // Closing is left to the callback: this neither closes the window nor sets m_finished.
  if (_onCloseButton) _onCloseButton();
}

void TutorialDoubleTap::OnDestroy() {
  Sole<TutorialDoubleTap>::Forget(this);
  BaseWindow::OnDestroy();
}

DOTLOOM_COMPONENT(TutorialDoubleTap)

}  // namespace dotloom
