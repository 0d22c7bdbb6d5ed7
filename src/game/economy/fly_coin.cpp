/*
 * Plays the reward as a timed sequence of coins cloned from a prefab, each moving to the badge and
 * destroying itself on landing. Sequence lowers _currentReward at each launch, and landings copy
 * that figure into the shared Coins model as the reward still in flight. The last landing sets it
 * to zero, and OnDisable does the same if the animation is cut short.
 */
#include "game/economy/fly_coin.h"

#include "base/random.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tween.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"
#include "game/economy/coins_manager.h"
#include "game/ui/settings/audio_manager.h"

namespace dotloom {

void FlyCoin::Init(std::function<void()> onComplete, Handle<Node> target) {
  _onComplete = std::move(onComplete);
  if (Animator) Animator->SetTrigger("Fly");
  if (!target) {
    // Without a target the coin stays in place but lands after the same 0.45 seconds, so the
    // landing count still adds up.
    Tweens::Call(Owner(this), kFlySeconds, [this] { OnCompleteFly(); });
    return;
  }
  Tweens::Move(GetNode(), target->Position(), kFlySeconds).SetEase(Ease::InQuad).OnComplete([this] {
    OnCompleteFly();
  });
}

void FlyCoin::OnCompleteFly() {
  // The action is taken out of the member before it runs, so a second call cannot run it again.
  if (_onComplete) std::exchange(_onComplete, nullptr)();
  GetNode()->SetActive(false);
  GetNode()->Destroy();
}

void FlyCoin::Describe(Fields& fields) { fields("animator", Animator); }

void CoinsRewardAnimator::Animate(int, int reward, std::function<void()> onComplete, std::function<void()> perCoin) {
  // Two sequences would share the counters and _currentReward, so a running one is stopped first.
  StopAllRoutines();
  StartRoutine(Sequence(reward, std::move(onComplete), std::move(perCoin)));
}

Task<> CoinsRewardAnimator::Sequence(int reward, std::function<void()> onComplete, std::function<void()> perCoin) {
  m_animating = true;
  m_completeCounter = 0;
  m_times = kTimes;
  Coins& coins = CoinsManager::Instance().GetCoins();
  _currentReward = coins.Reward();
  co_await WaitSeconds(kStartDelay);
  if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->CoinCollect();
  // Whole-number division: a reward of 300 gives 37 per coin, and eight coins take off 296. The
  // remaining 4 go when the last landing sets the reward to 0.
  m_rewardPerFlyCoin = m_times == 0 ? 0 : reward / m_times;
  const Handle<Node> target = m_badgeCoin ? m_badgeCoin->GetNode() : nullptr;
  for (int i = 0; i < m_times; ++i) {
    co_await WaitSeconds(Random::Range(kShortestGap, kLongestGap));
    if (m_flyCoinPrefab) {
      const Handle<Node> coin = m_flyCoinPrefab->GetNode()->Clone(m_flyCoinsPlace ? m_flyCoinsPlace : GetNode());
      coin->SetActive(true);
      coin->GetComponent<FlyCoin>()->Init(
          [this, perCoin] {
            OnCoinCompleteFly();
            if (perCoin) perCoin();
          },
          target);
    }
    _currentReward -= m_rewardPerFlyCoin;
    if (m_coinsReward) m_coinsReward->SetText("+" + std::to_string(_currentReward));
  }
  coins.SetValueSync(0);
  // The half second outlasts the 0.45-second flight, so the last coin can land before m_animating
  // is cleared.
  co_await WaitSeconds(kEndDelay);
  m_animating = false;
  if (onComplete) onComplete();
}

void CoinsRewardAnimator::OnCoinCompleteFly() {
  Coins& coins = CoinsManager::Instance().GetCoins();
  coins.SetReward(_currentReward);
  // The counter is raised below, so it reads 7 at the eighth landing.
  if (m_completeCounter == m_times - 1) {
    coins.SetReward(0);
    if (m_coinsReward) m_coinsReward->SetText("+0");
  }
  ++m_completeCounter;
  if (m_badgeCoin) m_badgeCoin->SetTrigger("Pulse");
}

void CoinsRewardAnimator::SetRewardText(int value) {
  if (m_coinsReward) m_coinsReward->SetText("+" + std::to_string(value));
}

// Coins that have not landed never will: what they carried is no longer in flight, so the header shows it.
void CoinsRewardAnimator::OnDisable() {
  if (!m_animating) return;
  m_animating = false;
  // GetCoins throws before Initialization, hence the check.
  if (CoinsManager::Instance().IsInit()) CoinsManager::Instance().GetCoins().SetReward(0);
}

void CoinsRewardAnimator::Describe(Fields& fields) {
  fields("coinsReward", m_coinsReward)("flyCoinPrefab", m_flyCoinPrefab)("flyCoinsPlace", m_flyCoinsPlace)("badgeCoin",
                                                                                                           m_badgeCoin);
}

DOTLOOM_COMPONENT(FlyCoin)
DOTLOOM_COMPONENT(CoinsRewardAnimator)

}  // namespace dotloom
