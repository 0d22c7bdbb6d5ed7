/*
 * Draws the streak screens: sliding counters, frame animations, calendar months, day cells, the
 * freeze plate and the tutorial pages. For the calendar, CalendarPagesScroll gives each page a
 * month and hands a running date from one Week to the next, while StreakCalendar holds the date
 * arithmetic without touching any node. The tutorial page runs as one routine that lights days
 * through CalendarNumberDay and raises an AnimatedCounter in step with them. Node and component
 * handles are tested before use, so a layout may leave parts out.
 */
#include "game/economy/streaks.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/format.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/scroll/skein_scroll_rect.h"

namespace dotloom {
namespace {

constexpr int kDaysPerWeek = 7;
constexpr char kCountFormat[] = "{0}/2";
// A full outline of our texts, in pixels; the day numbers' outlines are a share of it.
constexpr float kOutlineWidthPx = 3;

}  // namespace

Color StreakDayStatusExtensions::GetColor(StreakDayStatus status) {
  switch (status) {
    case StreakDayStatus::Empty: return StreakConstants::EmptyStatusColor;
    case StreakDayStatus::Frozen: return StreakConstants::FrozenStatusColor;
    case StreakDayStatus::Active: return StreakConstants::ActiveStatusColor;
    case StreakDayStatus::Missed: return StreakConstants::MissedStatusColor;
  }
  // Reached only by a number cast to the enum that matches none of its values.
  throw std::invalid_argument("status");
}

void StreakWindows::OnFreezesPopupClosed() {
  AnalyticsManager::Instance().ScreenAction(UnlockFreezesPopup, "get_rewarded", false);
}

// Frames are counted by the gaps between them: 11 frames at 50 ms last 0.5 s, not 0.55 s. An empty
// animation gives 0, where the formula would give a negative time.
float FrameAnimation::Duration() const {
  return Sprites.empty() ? 0 : DelayBetweenFramesMs * (static_cast<float>(Sprites.size()) - 1) / 1000;
}

// The reverse of Duration: 11 frames spread over 0.5 s change every 0.05 s. With fewer than two
// frames there is no gap to divide by, so the whole time is returned.
float FrameAnimation::FrameSecondsOver(float seconds) const {
  return Sprites.size() > 1 ? seconds / (static_cast<float>(Sprites.size()) - 1) : seconds;
}

// Read once, on first use, and kept. A later reading could catch the number in the middle of a
// slide, and its resting place would drift.
Vec2 AnimatedCounter::Centre() {
  if (!m_centre) m_centre = m_number ? m_number->GetNode()->AnchoredPosition() : Vec2();
  return *m_centre;
}

// The new number starts one offset below the centre and slides up to it. Running tweens are killed
// first, or they would go on pulling the node elsewhere.
Tween AnimatedCounter::Show(int value, float seconds) {
  if (!m_number) return {};
  const Vec2 centre = Centre();
  Tweens::KillAll(m_number->GetNode());
  m_number->SetText(std::to_string(value));
  m_number->GetNode()->SetAnchoredPosition(centre - Vec2(0, m_offset));
  return Tweens::MoveAnchored(m_number->GetNode(), centre, seconds);
}

Tween AnimatedCounter::Hide(bool upwards, float seconds) {
  if (!m_number) return {};
  const Vec2 centre = Centre();
  Tweens::KillAll(m_number->GetNode());
  return Tweens::MoveAnchored(m_number->GetNode(), centre + Vec2(0, upwards ? m_offset : -m_offset), seconds);
}

void AnimatedCounter::Describe(Fields& fields) { fields("number", m_number)("offset", m_offset); }

DOTLOOM_COMPONENT(AnimatedCounter)

Routine AnimatedImage::Play(FrameAnimation animation, float seconds) {
  return StartRoutine(Frames(std::move(animation), seconds));
}

Task<> AnimatedImage::Frames(FrameAnimation animation, float seconds) {
  const float each = animation.FrameSecondsOver(seconds);
  for (size_t frame = 0; frame < animation.Sprites.size(); ++frame) {
    if (m_image) m_image->SetSprite(animation.Sprites[frame]);
    // No wait follows the last frame, which stays on the image. This is why the time is divided by
    // the gaps and not by the frames.
    if (frame + 1 < animation.Sprites.size()) co_await WaitSeconds(each);
  }
}

void AnimatedImage::Describe(Fields& fields) { fields("image", m_image); }

DOTLOOM_COMPONENT(AnimatedImage)

void HorizontalScrollInVerticalScroll::SetDragsEnabled(bool toLeft, bool toRight) {
  m_toLeft = toLeft;
  m_toRight = toRight;
  HoldMiddle();
}

void HorizontalScrollInVerticalScroll::OnBeginDrag(PointerEvent& event) {
  // The travel since the press shows the direction best; when it is zero, the last movement stands
  // in for it.
  const Vec2 moved =
      event.position - event.pressPosition == Vec2() ? event.delta : event.position - event.pressPosition;
  // True when the drag's main axis is one this view does not scroll, whichever axis that is. In a
  // view that scrolls only sideways, a move of (3, -10) is mainly vertical and goes to the
  // enclosing view; (10, 3) stays here. A tie counts as vertical.
  const bool mostlyAcross =
      std::abs(moved.x) > std::abs(moved.y) ? !Scrolls(Axis::Horizontal) : !Scrolls(Axis::Vertical);
  // Decided once per drag and remembered, so that the following drag events and the end reach the
  // same view as the beginning.
  m_parent = mostlyAcross ? EnclosingVerticalView() : nullptr;
  if (m_parent) return m_parent->OnBeginDrag(event);
  ScrollRect::OnBeginDrag(event);
}

void HorizontalScrollInVerticalScroll::OnDrag(PointerEvent& event) {
  if (m_parent) return m_parent->OnDrag(event);
  ScrollRect::OnDrag(event);
  HoldMiddle();
}

void HorizontalScrollInVerticalScroll::OnEndDrag(PointerEvent& event) {
  // Taking the parent out also clears it for the next drag. A drag that was passed on ends there
  // and doesn't raise DragEnded.
  if (const Handle<ScrollRect> parent = std::exchange(m_parent, nullptr)) return parent->OnEndDrag(event);
  ScrollRect::OnEndDrag(event);
  DragEnded.Raise(NormalizedPosition(Axis::Horizontal));
}

void HorizontalScrollInVerticalScroll::OnLateUpdate() {
  ScrollRect::OnLateUpdate();
  // Repeated after the base's late update, so that movement without a finger is held to the same
  // limit as a drag.
  HoldMiddle();
}

void HorizontalScrollInVerticalScroll::HoldMiddle() {
  if ((m_toLeft && m_toRight) || !Content()) return;
  // A finger moving left brings in what lies to the right, so the position grows.
  const float position = NormalizedPosition(Axis::Horizontal);
  // 0.5 is the middle. With drags to the left off, a position of 0.6 returns to 0.5 while 0.4 is
  // left alone; with both directions off, any other position returns to the middle.
  if ((!m_toLeft && position > 0.5f) || (!m_toRight && position < 0.5f)) {
    SetNormalizedPosition(Axis::Horizontal, 0.5f);
  }
}

void HorizontalScrollInVerticalScroll::Describe(Fields& fields) {
  ScrollRect::Describe(fields);
  fields("toLeft", m_toLeft)("toRight", m_toRight);
}

DOTLOOM_COMPONENT(HorizontalScrollInVerticalScroll)

std::pair<std::vector<std::optional<int>>, DateTime> StreakCalendar::FillWeek(DateTime date, int pageMonth,
                                                                              DayOfWeek firstDay) {
  // Fills one row and returns the first date not yet placed. If the 1st is a Wednesday and weeks
  // start on Monday, two cells stay empty, five take 1 to 5, and the 6th is returned for the next
  // row.
  std::vector<std::optional<int>> cells;
  for (int column = 0; column < kDaysPerWeek; ++column) {
    const int weekday = (static_cast<int>(firstDay) + column) % kDaysPerWeek;
    // The date advances only when it is placed. Once it has passed into the next month nothing
    // matches, so the remaining cells, and any further rows, stay empty.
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
  // Keys are numbered from 1 to 7. A first day of value 1 gives key number 2 in column 0 and wraps
  // round to 1 in column 6.
  return LocalizationKeys::DayShort + std::to_string((static_cast<int>(firstDay) + column) % kDaysPerWeek + 1);
}

// Numbers months without a break across years, so they can be subtracted and compared: December
// 2023 is 24287 and January 2024 is 24288.
int StreakCalendar::MonthIndex(const DateTime& date) { return date.Year() * 12 + date.Month() - 1; }

std::pair<bool, bool> StreakCalendar::Arrows(int month, int earliestMonth, int latestMonth) {
  return {month > earliestMonth, month < latestMonth};
}

DateTime Week::Fill(DateTime date, int pageMonth, DayOfWeek firstDay) {
  const auto [cells, next] = StreakCalendar::FillWeek(date, pageMonth, firstDay);
  for (size_t cell = 0; cell < m_days.size() && cell < cells.size(); ++cell) {
    // A missing label still uses up its day, so the other columns keep their right dates.
    if (!m_days[cell]) continue;
    m_days[cell]->SetText(cells[cell] ? std::to_string(*cells[cell]) : std::string());
    m_days[cell]->GetNode()->SetActive(cells[cell].has_value());
  }
  return next;
}

void Week::Describe(Fields& fields) { fields("days", m_days); }

DOTLOOM_COMPONENT(Week)

void CalendarWeekDays::Init(DayOfWeek firstDay) {
  for (size_t column = 0; column < m_labels.size(); ++column) {
    const std::string key = StreakCalendar::DayShortKey(firstDay, static_cast<int>(column));
    if (m_labels[column]) m_labels[column]->SetText(LocalizationManager::Instance().GetString(key));
  }
}

void CalendarWeekDays::Describe(Fields& fields) { fields("labels", m_labels); }

DOTLOOM_COMPONENT(CalendarWeekDays)

void CalendarTitlePanel::SetMonth(const DateTime& shown, const DateTime& earliest, const DateTime& latest) {
  const auto [back, on] = StreakCalendar::Arrows(
      StreakCalendar::MonthIndex(shown), StreakCalendar::MonthIndex(earliest), StreakCalendar::MonthIndex(latest));
  if (m_left) m_left->SetActive(back);
  if (m_right) m_right->SetActive(on);
  if (m_title) {
    // Formatting happens twice: the month number completes the localization key, and the year then
    // goes into the translated text.
    const std::string key = Format(LocalizationKeys::MonthDate, shown.Month());
    m_title->SetText(Format(LocalizationManager::Instance().GetString(key), shown.Year()));
  }
}

void CalendarTitlePanel::Describe(Fields& fields) { fields("title", m_title)("left", m_left)("right", m_right); }

DOTLOOM_COMPONENT(CalendarTitlePanel)

void CalendarNumberDay::SetDay(std::optional<int> day, StreakDayStatus status, bool streakBefore, bool streakAfter) {
  // At most one of these three is true. A missed day, or a cell without a day, has none and shows
  // no icon.
  const bool fire = day && status == StreakDayStatus::Active;
  const bool emptyFire = day && status == StreakDayStatus::Empty;
  const bool ice = day && status == StreakDayStatus::Frozen;
  if (m_number) {
    m_number->SetText(day ? std::to_string(*day) : std::string());
    if (fire || emptyFire || ice) {
      // The number stands white on its icon.
      m_number->SetColor(Color::White());
    } else {
      // A day without an icon still takes the streak's colour when a band reaches it from either
      // side.
      const bool inStreak = day && (streakBefore || streakAfter);
      m_number->SetColor(inStreak ? StreakConstants::ActiveCalendarColorText : StreakConstants::DefaultDayNumberColor);
    }
    const float width = StreakConstants::ActiveDayOutlineWidth * kOutlineWidthPx;
    if (fire) {
      m_number->SetOutline(StreakConstants::ActiveCalendarColorText, width);
    } else if (emptyFire) {
      m_number->SetOutline(StreakConstants::EmptyOutlineColor, width);
    } else {
      // The cell is redrawn as its status changes, so a clear outline is set to replace the one
      // from an earlier status.
      m_number->SetOutline(Color::Clear(), width);
    }
  }
  if (m_fire) m_fire->SetActive(fire);
  if (m_emptyFire) m_emptyFire->SetActive(emptyFire);
  if (m_ice) m_ice->SetActive(ice);
  const auto band = [&](const Handle<Graphic>& half, bool on) {
    if (!half) return;
    half->GetNode()->SetActive(day && on);
    half->SetColor(StreakConstants::ActiveCalendarColorBg);
  };
  band(m_bandLeft, streakBefore);
  band(m_bandRight, streakAfter);
}

void CalendarNumberDay::Describe(Fields& fields) {
  fields("number", m_number)("fire", m_fire)("emptyFire", m_emptyFire)("ice", m_ice)("bandLeft", m_bandLeft)(
      "bandRight", m_bandRight);
}

DOTLOOM_COMPONENT(CalendarNumberDay)

std::string FreezePlate::CountText(const std::string& format, int freezes) {
  // Counts outside the range are shown at its nearest end: -3 reads "0/2". An empty format returns
  // the bare count, and otherwise the count is put into the format.
  const std::string count = Format(kCountFormat, std::clamp(freezes, 0, StreakConstants::MostFreezes));
  return format.empty() ? count : Format(format, count);
}

void FreezePlate::SetCount(int freezes) {
  const int shown = std::clamp(freezes, 0, StreakConstants::MostFreezes);
  for (int icon = 0; icon < static_cast<int>(m_icons.size()); ++icon) {
    // An icon and its inactive twin share an index and show in turn: with one freeze, icon 0 is
    // lit and, from index 1 on, the twins are visible.
    if (m_icons[icon]) m_icons[icon]->SetActive(icon < shown);
    if (icon < static_cast<int>(m_inactiveIcons.size()) && m_inactiveIcons[icon]) {
      m_inactiveIcons[icon]->SetActive(icon >= shown);
    }
  }
  // The refill button is disabled once the plate is full.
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

Routine StreakTutorialPage::Play(int counter, std::vector<StreakDayStatus> start, FrameAnimation fire) {
  return StartRoutine(Run(counter, std::move(start), std::move(fire)));
}

// Plays the page from start to end with the continue button disabled throughout. The statuses are
// the routine's own copy, so lighting days here changes only what is shown.
Task<> StreakTutorialPage::Run(int counter, std::vector<StreakDayStatus> statuses, FrameAnimation fire) {
  SetContinueEnabled(false);
  if (m_labels) m_labels->Init(StreakConstants::TutorialWeekStart);
  ShowDays(statuses);
  if (m_counter) m_counter->Show(counter, 0);
  // Measured before the animation is moved into Play, which may leave it without its sprites.
  const float fireSeconds = fire.Duration();
  if (m_fire) m_fire->Play(std::move(fire), fireSeconds);
  // Pages are numbered from 1 to 3 in the layout; the clamp keeps any other number inside the
  // table.
  const size_t page = static_cast<size_t>(std::clamp(m_page, 1, 3)) - 1;
  float elapsed = 0;
  for (const float time : StreakConstants::TutorialDayTimes[page]) {
    // The table's times count from the start of the page, so only the difference is waited: times
    // of 0.5 and 1.2 would give waits of 0.5 and 0.7.
    co_await WaitSeconds(time - elapsed);
    elapsed = time;
    const auto next = std::ranges::find(statuses, StreakDayStatus::Empty);
    // With no empty day left, the counter stays as it is, but the remaining times are still waited
    // out.
    if (next == statuses.end()) continue;
    *next = StreakDayStatus::Active;
    ShowDays(statuses);
    if (m_counter) m_counter->Show(++counter, StreakConstants::Delay);
  }
  // Waits for whatever is left of the fire, then one more delay. A 2 s fire with the last day at
  // 1.5 s leaves 0.5 s; a fire that is already over adds nothing.
  co_await WaitSeconds(std::max(fireSeconds - elapsed, 0.0f) + StreakConstants::Delay);
  SetContinueEnabled(true);
}

void StreakTutorialPage::ShowDays(const std::vector<StreakDayStatus>& statuses) {
  for (size_t cell = 0; cell < m_days.size(); ++cell) {
    if (!m_days[cell]) continue;
    // Positions past the end count as not active, so the last day can ask about its right
    // neighbour.
    const auto active = [&](size_t at) { return at < statuses.size() && statuses[at] == StreakDayStatus::Active; };
    const int day = static_cast<int>(cell) + 1;
    const StreakDayStatus status = cell < statuses.size() ? statuses[cell] : StreakDayStatus::Missed;
    // A band joins two neighbouring active days only. For active, active, empty, the first cell
    // gets its right half, the second its left half and the third none.
    m_days[cell]->SetDay(day, status, cell > 0 && active(cell) && active(cell - 1), active(cell) && active(cell + 1));
  }
}

void StreakTutorialPage::SetContinueEnabled(bool enabled) {
  if (m_continueButton) m_continueButton->SetInteractable(enabled);
  if (m_continueBackground) {
    m_continueBackground->SetColor(enabled ? StreakConstants::ActiveContinueButtonBgColor
                                           : StreakConstants::DisabledContinueButtonBgColor);
  }
  if (m_continueText) {
    m_continueText->SetColor(enabled ? StreakConstants::ActiveContinueButtonTextColor
                                     : StreakConstants::DisabledContinueButtonTextColor);
  }
}

void StreakTutorialPage::Describe(Fields& fields) {
  fields("page", m_page)("counter", m_counter)("labels", m_labels)("days", m_days)("fire", m_fire);
  fields("continueButton", m_continueButton)("continueBackground", m_continueBackground)("continueText",
                                                                                         m_continueText);
}

DOTLOOM_COMPONENT(StreakTutorialPage)

void CalendarPagesScroll::OnCreate() {
  if (m_strip) m_strip->OnChangedIndex.Add(this, &CalendarPagesScroll::ShowPage);
}

void CalendarPagesScroll::Init(const DateTime& earliest, const DateTime& latest, DayOfWeek firstDay) {
  const int first = StreakCalendar::MonthIndex(earliest);
  const int last = StreakCalendar::MonthIndex(latest);
  // At least one page is shown, and at most as many as the layout has. When the range is longer,
  // the earliest months drop out: October to February on three pages shows December, January and
  // February.
  const int count = std::clamp(last - first + 1, 1, std::max(static_cast<int>(m_pages.size()), 1));
  // Starting from the 1st lets AddMonths step back without meeting a day that a shorter month
  // lacks, and gives the first week its starting date.
  const DateTime latestMonth(latest.Year(), latest.Month(), 1);
  m_months.clear();
  for (int page = 0; page < count; ++page) m_months.push_back(latestMonth.AddMonths(page - count + 1));
  for (size_t page = 0; page < m_pages.size(); ++page) {
    if (!m_pages[page]) continue;
    m_pages[page]->SetActive(page < m_months.size());
    if (page >= m_months.size()) continue;
    DateTime date = m_months[page];
    // The weeks must come in calendar order, because each one continues from the date the one
    // before it returned.
    for (const Handle<Week>& week : m_pages[page]->GetComponentsInChildren<Week>(true)) {
      date = week->Fill(date, m_months[page].Month(), firstDay);
    }
  }
  if (m_strip) {
    m_strip->Reinit();
    m_strip->SetIndex(count - 1);
  }
  // Called directly as well, so that the title is set even without a strip.
  ShowPage(count - 1);
}

void CalendarPagesScroll::ShowPage(int index) {
  if (m_months.empty() || !m_title) return;
  const size_t page = static_cast<size_t>(std::clamp(index, 0, PageCount() - 1));
  // The arrows are limited by the months that have pages, which may be fewer than the range given
  // to Init.
  m_title->SetMonth(m_months[page], m_months.front(), m_months.back());
}

void CalendarPagesScroll::Describe(Fields& fields) { fields("strip", m_strip)("title", m_title)("pages", m_pages); }

DOTLOOM_COMPONENT(CalendarPagesScroll)

}  // namespace dotloom
