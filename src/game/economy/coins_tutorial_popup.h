// The one-time paged tutorial of the coin economy, and its pages; confirming the last page completes it for good.
#pragma once

#include <memory>
#include <vector>

#include "game/ui/windows/window_popup.h"

namespace dotloom {

class Button;
class Image;
class SkeinScrollRect;
struct Sprite;

// One page. Fields: button, newBalanceLeftPrice, newBalanceRightPrice, leftPrice, rightPrice.
class CoinsTutorialStep : public Component {
 public:
  Event<> ButtonClick;
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  Handle<Button> m_button;
  std::shared_ptr<Sprite> _newBalanceLeftPrice;
  std::shared_ptr<Sprite> _newBalanceRightPrice;
  Handle<Image> _leftPrice;
  Handle<Image> _rightPrice;
};

// Fields as WindowPopup's, and skeinScrollRect, pages (the parent of the pages).
class CoinsTutorialPopup : public WindowPopup {
 public:
  static constexpr char kWindowName[] = "coins_tutorial";
  static constexpr char kType[] = "coins";

  void StepOnButtonClick();
  void OnPageChanged(int index);
  void BackButtonClick() override { StepOnButtonClick(); }
  void DebugInit(int param) override;
  std::string WindowName() const override { return kWindowName; }
  int StepIndex() const { return _stepIndex; }
  int StepCount() const { return static_cast<int>(_steps.size()); }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  bool IsLastPage() const { return _stepIndex >= StepCount() - 1; }
  void ShowCurrentPage();

  Handle<SkeinScrollRect> m_skeinScrollRect;
  Handle<Node> m_pages;
  std::vector<Handle<CoinsTutorialStep>> _steps;
  int _stepIndex = 0;
};

}  // namespace dotloom
