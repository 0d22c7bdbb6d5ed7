// A popup that flies a rewarded pack of bombs or lassos onto its button on the game screen. Nothing opens it.
#pragma once

#include "game/ui/windows/base_window.h"

namespace dotloom {

class Text;

// Fields as BaseWindow's, and lassoActivePointer, bombActivePointer, targetForMoveBomb, targetForMoveLasso,
// rootForMove, content, backGround, rewardCountBomb, rewardCountLasso, bombButton, lassoButton, collectButton.
class PromoBoostWindow : public BaseWindow {
 public:
  static constexpr char kWindowName[] = "PromoBoostWindow";
  // Within this distance of its button the pack has arrived.
  static constexpr float kArrivalDistance = 100;

  void Init(int rewardedCount);
  void BombOnClick();
  void LassoOnClick();
  void Collect();
  void BackButtonClick() override {}
  std::string WindowName() const override { return kWindowName; }
  bool IsAnimated() const { return isAnimated; }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void Select(bool bomb);
  void Arrive();

  bool isBoomb = true;
  bool isLasso = false;
  bool isAnimated = false;
  float smoothTime = 0.1f;
  float smoothTimeScale = 2;
  Vec3 velocity{0};
  Handle<Node> targetForMove;
  Vec3 targetPosition{0};
  int _rewardedCount = 0;
  Handle<Node> _lassoActivePointer;
  Handle<Node> _bombActivePointer;
  Handle<Node> targetForMoveBomb;
  Handle<Node> targetForMoveLasso;
  Handle<Node> _rootForMove;
  Handle<Node> _content;
  Handle<Node> _backGround;
  Handle<Text> rewardCountBomb;
  Handle<Text> rewardCountLasso;
  Handle<Button> m_bombButton;
  Handle<Button> m_lassoButton;
  Handle<Button> m_collectButton;
};

}  // namespace dotloom
