#include "game/economy/streaks.h"

#include <algorithm>
#include <stdexcept>

#include "base/format.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/localization_manager.h"

namespace dotloom {
namespace {

constexpr int kDaysPerWeek = 7;
constexpr char kCountFormat[] = "{0}/2";

}  // namespace

Color StreakDayStatusExtensions::GetColor(StreakDayStatus status) {
  switch (status) {
    case StreakDayStatus::Empty: return StreakConstants::EmptyStatusColor;
    case StreakDayStatus::Frozen: return StreakConstants::FrozenStatusColor;
    case StreakDayStatus::Active: return StreakConstants::ActiveStatusColor;
    case StreakDayStatus::Missed: return StreakConstants::MissedStatusColor;
  }
  throw std::invalid_argument("status");
}

void StreakWindows::OnFreezesPopupClosed() {
  AnalyticsManager::Instance().ScreenAction(UnlockFreezesPopup, "get_rewarded", false);
}

float FrameAnimation::Duration() const {
  return Sprites.empty() ? 0 : DelayBetweenFramesMs * (static_cast<float>(Sprites.size()) - 1) / 1000;
}

float FrameAnimation::FrameSecondsOver(float seconds) const {
  return Sprites.size() > 1 ? seconds / (static_cast<float>(Sprites.size()) - 1) : seconds;
}

std::pair<std::vector<std::optional<int>>, DateTime> StreakCalendar::FillWeek(DateTime date, int pageMonth,
                                                                              DayOfWeek firstDay) {
  std::vector<std::optional<int>> cells;
  for (int column = 0; column < kDaysPerWeek; ++column) {
    const int weekday = (static_cast<int>(firstDay) + column) % kDaysPerWeek;
    if (weekday == static_cast<int>(date.Weekday()) && date.Month() == pageMonth) {
      cells.emplace_back(date.Day());
      date = date.AddDays(1);
    } else {
      cells.emplace_back();
    }
  }
  return {cells, date};
}

std::string StreakCalendar::DayShortKey(DayOfWeek firstDay, int column) {
  return LocalizationKeys::DayShort + std::to_string((static_cast<int>(firstDay) + column) % kDaysPerWeek + 1);
}

std::pair<bool, bool> StreakCalendar::Arrows(int month, int earliestMonth, int latestMonth) {
  return {month > earliestMonth, month < latestMonth};
}

std::string FreezePlate::CountText(const std::string& format, int freezes) {
  const std::string count = Format(kCountFormat, std::clamp(freezes, 0, StreakConstants::MostFreezes));
  return format.empty() ? count : Format(format, count);
}

void FreezePlate::SetCount(int freezes) {
  const int shown = std::clamp(freezes, 0, StreakConstants::MostFreezes);
  for (int icon = 0; icon < static_cast<int>(m_icons.size()); ++icon) {
    if (m_icons[icon]) m_icons[icon]->SetActive(icon < shown);
    if (icon < static_cast<int>(m_inactiveIcons.size()) && m_inactiveIcons[icon]) {
      m_inactiveIcons[icon]->SetActive(icon >= shown);
    }
  }
  if (m_refillButton) m_refillButton->SetInteractable(shown < StreakConstants::MostFreezes);
  if (m_countText) {
    m_countText->SetText(
        CountText(m_countKey.empty() ? "" : LocalizationManager::Instance().GetString(m_countKey), freezes));
  }
}

void FreezePlate::Describe(Fields& fields) {
  fields("icons", m_icons)("inactiveIcons", m_inactiveIcons)("refillButton", m_refillButton)("countText", m_countText);
  fields("countKey", m_countKey);
}

DOTLOOM_COMPONENT(FreezePlate)

}  // namespace dotloom
