// The window that teaches the colour switch: first a pinch to zoom in, then a double tap on a cell of another colour.
// It lets pointers through, so the player does both on the board beneath it.
#pragma once

#include "engine/tasks/task.h"
#include "game/ui/windows/base_window.h"

namespace dotloom {

class Animator;
class CanvasGroup;

class TutorialDoubleTap final : public BaseWindow {
 public:
  static constexpr float kFadeSeconds = 0.5f, kDoubleTapDelay = 0.5f;

  // The window while it is open, or null.
  static Handle<TutorialDoubleTap> Current();

  std::string WindowName() const override { return "tutorialWindow"; }
  bool EnableBanner() const override { return true; }
  void BackButtonClick() override;
  void Describe(Fields& fields) override;  // zoomAnimation, doubleTapAnimation, context, canvasGroup

  void Init(Action<> onCompleteTutorial, Action<> onCloseButton);
  void OnZoom();
  void OnDoubleTap();

 private:
  void OnDestroy() override;
  Task<> FadeIn();
  Task<> ShowDoubleTap();
  Task<> FadeOutAndClose();

  Handle<Node> _zoomAnimation, _doubleTapAnimation, _context;
  Handle<CanvasGroup> _canvasGroup;
  Action<> _onCompleteTutorial, _onCloseButton;
  bool m_finished = false;
};

}  // namespace dotloom
