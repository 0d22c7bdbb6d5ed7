// The in-game hints of the colouring screen (the zoom hand, the two booster hands) and of the meta game (the finger on
// the preview), each shown until the player has done what it teaches, and then never again.
#pragma once

#include <vector>

#include "base/enum_names.h"
#include "engine/scene/node.h"
#include "engine/tasks/task.h"

namespace dotloom {

class Animator;
class ColorsPanel;
class Graphic;
class SpecBoostersModel;
class TutorialBooster;
class TutorialZoom;

// The hint that shows. DoubleTap names the double-tap window, which the manager does not show.
enum class TutorType { None = 0, Zoom = 1, Boost = 2, Meta = 3, DoubleTap = 4 };
DOTLOOM_ENUM_NAMES(TutorType, None, Zoom, Boost, Meta, DoubleTap)

class ITutorial {
 public:
  virtual ~ITutorial() = default;
  virtual void StartAnimation() = 0;
  virtual void StopAnimation() = 0;
  virtual void StartFromAlpha() = 0;
  virtual void SetActive(bool isActive) = 0;
};

class TutorialManager final : public Component {
 public:
  // The last manager made; a quiet stand-in while no scene has one, so callers need not ask.
  static TutorialManager& Instance();
  static bool HasInstance();

  void Describe(Fields& fields) override;  // tutorialZoom, tutorialBooster, tutorialBoosterFirst, colorsPanel

  TutorType ActiveTutor() const { return activeTutor; }
  void ShowTutorialBooster();
  void ShowTutorialMeta();
  // The camera calls it on every pinch or wheel zoom of the board.
  void DisableZoomTutorial();
  void HideTutorial(TutorType type, bool saveState, bool changePanel);
  // A double tap switched the colour while the double-tap window is open.
  void OnDoubleTapColorChosen();
  // For tests and scenes without a palette component.
  void SetColorsPanel(Handle<ColorsPanel> panel) { _colorsPanel = std::move(panel); }
  void OnColorPageIndexOpened(int index);

 private:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;
  Task<> StartTutorials();
  void Subscribe(SpecBoostersModel& boosters);
  void OnBombModeChanged(SpecBoostersModel& boosters);
  void OnLassoModeChanged(SpecBoostersModel& boosters);
  void OnBoostersStateChanged(SpecBoostersModel& boosters);
  void HideBoosterHints();

  TutorType activeTutor = TutorType::None;
  Handle<TutorialZoom> _tutorialZoom;
  Handle<TutorialBooster> _tutorialBooster;
  Handle<TutorialBooster> _tutorialBoosterFirst;
  Handle<ColorsPanel> _colorsPanel;
  bool isTutorialZoom = false, isTutorialBooster = false, isTutorialMeta = false;
  bool callbackSubscribed = false;
};

// Fades a hint's images in from their own alpha, then plays its animation.
class TutorialHint : public Component, public ITutorial {
 public:
  void Describe(Fields& fields) override;  // images, animation
  void StartAnimation() override;
  void StopAnimation() override;
  void SetActive(bool isActive) override { GetNode()->SetActive(isActive); }

 protected:
  void OnDisable() override;

  std::vector<Handle<Graphic>> images;
  Handle<Animator> _animation;
};

// A hand that points at a board cell, at the booster page, or at the meta game's preview.
class TutorialBooster : public TutorialHint {
 public:
  static constexpr float kFadeSeconds = 1, kStartDelay = 0.5f;

  void Describe(Fields& fields) override;  // and leftHand, rightHand
  // Moves the camera to an open cell near the middle and points at it.
  void StartFromAlpha() override;
  // With the right hand when isLeft, the left one otherwise.
  void StartFromAlpha(bool isLeft);

 protected:
  void HideHands();

 private:
  void OnDisable() override;
  Task<> FadeTo(float alpha, float seconds);
  Task<> DelayedStart();

  Handle<Node> _leftHand, _rightHand;
  Routine _fadeTo, _startAnimationCorutine;
};

// Two fingers that pinch, shown over the board once the whole picture is in view.
class TutorialZoom : public TutorialHint {
 public:
  void Describe(Fields& fields) override;  // and context
  void StartFromAlpha() override { StartFromAlpha(true); }
  void StartFromAlpha(bool isStart);
  // Zooms the camera out to the whole picture first.
  virtual void ZoomOut(Action<> onComplete);

 private:
  Task<> FadeTo(float alpha, float seconds, bool isStart);

  Handle<Node> _context;
};

}  // namespace dotloom
