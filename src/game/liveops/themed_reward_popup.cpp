#include "game/liveops/themed_reward_popup.h"

#include "base/format.h"
#include "engine/scene/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/liveops/event_manager.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {

void UIPopupEventRewards::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("title", m_title)("rewardText", m_rewardText)("getButton", m_getButton);
}

void UIPopupEventRewards::OnCreate() {
  WindowPopup::OnCreate();
  if (m_getButton) m_getButton->OnClick.Add(this, &UIPopupEventRewards::CloseButtonClick);
}

std::string UIPopupEventRewards::RewardText(const EventReward& reward) {
  const LocalizationManager& texts = LocalizationManager::Instance();
  const std::pair<const char*, int> lines[] = {
      {"event_reward_pictures", static_cast<int>(reward.RewardBonusPack.size())},
      {"event_reward_bombs", reward.Bombs()},
      {"event_reward_wands", reward.Wands()},
      {"event_reward_finders", reward.CellsFinders()}};
  std::string text;
  for (const auto& [key, count] : lines) {
    if (count <= 0) continue;
    if (!text.empty()) text += "\n";
    text += Format(texts.GetString(key), count);
  }
  return text.empty() ? texts.GetString("event_reward_empty") : text;
}

void UIPopupEventRewards::Init(const EventReward& reward) {
  if (m_rewardText) m_rewardText->SetText(RewardText(reward));
  const EventManager& event = EventManager::Instance();
  const auto info = event.GetEventInfo();
  if (!m_title || !info) return;
  const LocalizationManager& texts = LocalizationManager::Instance();
  const int stage = event.CurrentStage();
  const int target = event.CurrentTargetInStage();
  // The third target closes its stage, so its title counts stages rather than targets.
  m_title->SetText(event.IsLastTargetInStagesComplete()
                       ? Format(texts.GetString("event_reward_title_2"), stage + 1, info->Stages.size())
                       : Format(texts.GetString("event_reward_title_1"), target + 1, info->GetTargets(stage).size()));
}

void UIPopupEventRewards::CloseButtonClick() {
  if (std::exchange(m_closed, true)) return;
  PopupHide.Raise();
  EventManager::Instance().ResetRewardPopupStatus();
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMe(Handle<BaseWindow>(this));
  } else {
    Close();
  }
}

DOTLOOM_COMPONENT(UIPopupEventRewards)

}  // namespace dotloom
