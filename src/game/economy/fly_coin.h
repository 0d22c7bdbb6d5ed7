// The coins that fly from a reward popup into its coin badge: each landing takes its share off the reward still in
// flight, so that the balance beside the badge counts up to the full amount.
#pragma once

#include <functional>

#include "engine/scene/component.h"

namespace dotloom {

class Animator;
class Text;

// Fields: animator, target.
class FlyCoin : public Component {
 public:
  // Under half a second, or the last coin would still be flying when the sequence ends.
  static constexpr float kFlySeconds = 0.45f;

  // Flies to the target; the action runs on landing, then the coin goes.
  void Init(std::function<void()> onComplete, Handle<Node> target);
  void OnCompleteFly();
  void Describe(Fields& fields) override;

 private:
  Handle<Animator> Animator;
  std::function<void()> _onComplete;
};

// Fields: coinsReward, flyCoinPrefab, flyCoinsPlace, badgeCoin.
class CoinsRewardAnimator : public Component {
 public:
  static constexpr int kTimes = 8;
  static constexpr float kStartDelay = 0.5f;
  static constexpr float kEndDelay = 0.5f;
  static constexpr float kShortestGap = 0.2f;
  static constexpr float kLongestGap = 0.4f;

  // Flies the reward in eight coins; `balance` is not used. The per-coin action runs after each landing.
  void Animate(int balance, int reward, std::function<void()> onComplete, std::function<void()> perCoin = nullptr);
  Handle<Node> Place() const { return m_flyCoinsPlace; }
  void SetRewardText(int value);
  bool IsAnimating() const { return m_animating; }
  int Landed() const { return m_completeCounter; }
  void Describe(Fields& fields) override;

 protected:
  void OnDisable() override;

 private:
  Task<> Sequence(int reward, std::function<void()> onComplete, std::function<void()> perCoin);
  void OnCoinCompleteFly();

  Handle<Text> m_coinsReward;
  Handle<FlyCoin> m_flyCoinPrefab;
  Handle<Node> m_flyCoinsPlace;
  Handle<dotloom::Animator> m_badgeCoin;
  int m_completeCounter = 0;
  int m_rewardPerFlyCoin = 0;
  int m_times = kTimes;
  int _currentReward = 0;
  bool m_animating = false;
};

}  // namespace dotloom
