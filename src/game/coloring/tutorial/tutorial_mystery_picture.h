// The paged window that explains mystery pictures the first time one opens. Each page has a continue button; the one
// on the last page closes the window and records the tutorial as done.
#pragma once

#include <vector>

#include "game/coloring/tutorial/tutorial_window.h"

namespace dotloom {

class Animator;
class Button;
class SkeinScrollRect;

class TutorialMysteryPicturePage final : public TutorialPageBase {
 public:
  Event<> ContinueButtonClicked;

  void Describe(Fields& fields) override;  // and animationTutorial, continueBtn
  void Init() override;
  void OnSelectPage() override;
  void OnDeselectPage() override;

 private:
  void OnCreate() override;
  void OnDestroy() override;
  void DefaultView();

  Handle<Animator> _animationTutorial;
  Handle<Button> _continueBtn;
};

class TutorialMysteryPicture final : public BaseWindow {
 public:
  std::string WindowName() const override { return "tutorialWindow"; }
  void Describe(Fields& fields) override;  // skeinScrollRect, pages, content

  void Init();
  void DebugInit(int page) override;
  int CurrentIndex() const { return _currentIndex; }
  void OnPageChanged(int index);

 private:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;
  void OnContinue(int page);
  void CloseFromLastPage();

  Handle<SkeinScrollRect> _skeinScrollRect;
  std::vector<Handle<TutorialMysteryPicturePage>> _pages;
  Handle<Node> _content;
  int _currentIndex = 0;
};

}  // namespace dotloom
