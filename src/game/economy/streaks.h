// The daily colouring streak's screens: the day statuses and their colours, the calendar's and the week row's cells,
// the freezes plate, the frame animations and the streak-increased popup's data. Nothing in the game opens these
// screens yet, and no rule decides what makes a day active: this keeps their data, texts and looks consistent.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/color.h"
#include "base/date_time.h"
#include "base/enum_names.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/tween/tween.h"
#include "engine/ui/scroll_rect.h"

namespace dotloom {

class Button;
class Graphic;
class Image;
class Text;
struct Sprite;

enum class StreakDayStatus : int32_t { Empty = 0, Frozen = 1, Active = 2, Missed = 3 };
DOTLOOM_ENUM_NAMES(StreakDayStatus, Empty, Frozen, Active, Missed)

namespace StreakConstants {
inline constexpr Color EmptyStatusColor{0.4824f, 0.498f, 0.5686f, 1};
inline constexpr Color MissedStatusColor{0.4824f, 0.498f, 0.5686f, 0.2f};
inline constexpr Color FrozenStatusColor{0, 0.5804f, 0.8471f, 1};
inline constexpr Color ActiveStatusColor{1, 0.385f, 0.175f, 1};
inline constexpr Color ActiveCalendarColorBg{1, 0.38f, 0.17f, 0.2f};
inline constexpr Color ActiveCalendarColorText{1, 0.38f, 0.17f, 1};
inline constexpr Color DefaultDayNumberColor{0.47f, 0.5f, 0.59f, 1};
inline constexpr Color EmptyOutlineColor{0.44f, 0.44f, 0.44f, 1};
inline constexpr float Delay = 0.2f;  // Seconds after a tutorial page's animation before it may go on.
inline constexpr Color ActiveContinueButtonBgColor{0.18f, 0.53f, 0.93f, 1};
inline constexpr Color DisabledContinueButtonBgColor{0.9216f, 0.9333f, 0.949f, 1};
inline constexpr Color ActiveContinueButtonTextColor{1, 1, 1, 1};
inline constexpr Color DisabledContinueButtonTextColor{0.6824f, 0.702f, 0.7451f, 1};
inline constexpr int MostFreezes = 2;
inline constexpr float OutlineWidth = 0.7f;
inline constexpr float OutlineFaceDilate = 0.5f;
inline constexpr float ActiveDayOutlineWidth = 0.5f;  // Of a full outline: a fire or an empty day's number.
// When each tutorial page plays its day cells, in seconds from its start.
inline const std::vector<std::vector<float>> TutorialDayTimes = {{0.3f, 0.62f, 0.98f}, {0.6f}, {0.45f}};
inline constexpr DayOfWeek TutorialWeekStart = DayOfWeek::Wednesday;
}  // namespace StreakConstants

namespace StreakDayStatusExtensions {
// Throws std::invalid_argument for a value outside the enumeration.
Color GetColor(StreakDayStatus status);
}  // namespace StreakDayStatusExtensions

namespace LocalizationKeys {
inline constexpr char DayShort[] = "day_short_";  // Then the weekday's number, 1 to 7.
inline constexpr char StartStreak[] = "streak_screen_current_streak_description_start";
inline constexpr char IncreaseStreak[] = "streak_screen_current_streak_description_increase";
inline constexpr char MonthDate[] = "month_{0}_year";
inline constexpr char StreakShareDescription[] = "streak_share_description_";
inline constexpr char StreakShareTitle[] = "streak_share_title";  // A format of the day count.
}  // namespace LocalizationKeys

namespace StreakWindows {
inline constexpr char StreakWindow[] = "streak_screen";
inline constexpr char UnlockFreezesPopup[] = "streak_freeze";
inline constexpr char RefillFreezesPopup[] = "streak_freeze_refill";
inline constexpr char StreakTutorialWindow[] = "tutorialWindow";
// Closing the freezes popup reports that its reward was taken.
void OnFreezesPopupClosed();
}  // namespace StreakWindows

struct WeekViewConfig {
  DayOfWeek WeekStartDay = DayOfWeek::Monday;
  std::vector<StreakDayStatus> DayStatuses;
};

// Frames played one after another.
struct FrameAnimation {
  std::vector<std::shared_ptr<Sprite>> Sprites;
  int DelayBetweenFramesMs = 0;

  float Duration() const;
  // Seconds a frame shows when the frames are spread over `seconds`.
  float FrameSecondsOver(float seconds) const;
};

// A number that slides up from below its place to show, and on out above or back below to hide. Fields: number (a
// Text, whose place it is at start), offset (how far from its place it hides; 100).
class AnimatedCounter : public Component {
 public:
  Tween Show(int value, float seconds);
  Tween Hide(bool upwards, float seconds);
  void Describe(Fields& fields) override;

 private:
  Vec2 Centre();

  Handle<Text> m_number;
  float m_offset = 100;
  std::optional<Vec2> m_centre;
};

// Plays a frame animation on an image with its frames spread evenly over a given time. Fields: image.
class AnimatedImage : public Component {
 public:
  Routine Play(FrameAnimation animation, float seconds);
  void Describe(Fields& fields) override;

 private:
  Task<> Frames(FrameAnimation animation, float seconds);

  Handle<Image> m_image;
};

// A scroll inside another: a drag that starts mostly along the axis this view does not scroll goes, for its whole
// length, to the nearest enclosing vertical view. Drags to the left or to the right can be turned off, and the view is
// then held at its middle on that side. Fields: those of ScrollRect, and toLeft, toRight (true).
class HorizontalScrollInVerticalScroll : public ScrollRect {
 public:
  void SetDragsEnabled(bool toLeft, bool toRight);
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void Describe(Fields& fields) override;

  // At the end of each of its own drags, with the horizontal normalized position.
  Event<float> DragEnded;

 protected:
  void OnLateUpdate() override;

 private:
  void HoldMiddle();

  Handle<ScrollRect> m_parent;  // While a drag goes to it.
  bool m_toLeft = true;
  bool m_toRight = true;
};

class StreakIncreasedPopup {
 public:
  enum class Mode : int32_t { Auto = -1, None = 0, WhatIsStreak = 1, Refill = 2, Full = 3 };

  struct AnimationData {
    int StartCounter = 0;
    StreakDayStatus StartStatus = StreakDayStatus::Empty;
    StreakDayStatus EndStatus = StreakDayStatus::Empty;
    int EndDay = 0;

    static AnimationData Default() { return {}; }
    AnimationData WithStartCounter(int value) const { return With(&AnimationData::StartCounter, value); }
    AnimationData WithStartStatus(StreakDayStatus value) const { return With(&AnimationData::StartStatus, value); }
    AnimationData WithEndStatus(StreakDayStatus value) const { return With(&AnimationData::EndStatus, value); }
    AnimationData WithEndDay(int value) const { return With(&AnimationData::EndDay, value); }
    bool operator==(const AnimationData&) const = default;

   private:
    template <class T>
    AnimationData With(T AnimationData::* member, T value) const {
      AnimationData copy = *this;
      copy.*member = value;
      return copy;
    }
  };
};

// What the streak keeps, and who would keep it: neither has a rule yet.
struct StreakData {};
class StreakManager {};

// The calendar's rules.
namespace StreakCalendar {
// The seven cells of one week row of a month page, starting at `date`: a cell shows its day when its column is the
// date's weekday and the date is still in the page's month, and the date then moves on by one day. Empty cells are
// disabled. Answers the cells and the date the next row starts at.
std::pair<std::vector<std::optional<int>>, DateTime> FillWeek(DateTime date, int pageMonth, DayOfWeek firstDay);
// The label key of a column.
std::string DayShortKey(DayOfWeek firstDay, int column);
// A month counted from year 0, so that months of different years compare.
int MonthIndex(const DateTime& date);
// The month-title arrows: back while after the earliest month, on while before the latest (all month indexes).
std::pair<bool, bool> Arrows(int month, int earliestMonth, int latestMonth);
}  // namespace StreakCalendar

// One week row of a month page. Fields: days (the seven cells, each with a Text).
class Week : public Component {
 public:
  // Fills the row from `date`; answers where the next row starts.
  DateTime Fill(DateTime date, int pageMonth, DayOfWeek firstDay);
  void Describe(Fields& fields) override;

 private:
  std::vector<Handle<Text>> m_days;
};

// The weekday labels over the calendar's columns. Fields: labels (seven).
class CalendarWeekDays : public Component {
 public:
  void Init(DayOfWeek firstDay);
  void Describe(Fields& fields) override;

 private:
  std::vector<Handle<Text>> m_labels;
};

// The month's title and the arrows to the months before and after. Fields: title, left, right.
class CalendarTitlePanel : public Component {
 public:
  // The month of `shown`, between the months of `earliest` and `latest`.
  void SetMonth(const DateTime& shown, const DateTime& earliest, const DateTime& latest);
  void Describe(Fields& fields) override;

 private:
  Handle<Text> m_title;
  Handle<Node> m_left;
  Handle<Node> m_right;
};

// A day of the calendar: fire when active, an empty fire, ice when frozen (each under a white number), and the streak's
// band on the sides where it goes on. Fields: number, fire, emptyFire, ice, bandLeft, bandRight (images).
class CalendarNumberDay : public Component {
 public:
  // Without a day the cell is disabled.
  void SetDay(std::optional<int> day, StreakDayStatus status, bool streakBefore, bool streakAfter);
  void Describe(Fields& fields) override;

 private:
  Handle<Text> m_number;
  Handle<Node> m_fire;
  Handle<Node> m_emptyFire;
  Handle<Node> m_ice;
  Handle<Graphic> m_bandLeft;
  Handle<Graphic> m_bandRight;
};

// The freezes that protect a streak, at most two, and the way to refill them. Fields: icons (two), inactiveIcons (two),
// refillButton, countText, countKey (a text whose {0} takes the count, "1/2").
class FreezePlate : public Component {
 public:
  void SetCount(int freezes);
  // "1/2", never beyond "2/2".
  static std::string CountText(const std::string& format, int freezes);
  void Describe(Fields& fields) override;

 private:
  std::vector<Handle<Node>> m_icons;
  std::vector<Handle<Node>> m_inactiveIcons;
  Handle<Button> m_refillButton;
  Handle<Text> m_countText;
  std::string m_countKey;
};

// A page of the streak tutorial (1 to 3): its counter and week row, which starts on Wednesday, show the start view;
// then its fire plays, and at the page's times the next day that is still empty catches fire and the counter counts it.
// Once the fire has ended and a short delay passed, the continue button is enabled. Fields: page, counter, labels (a
// CalendarWeekDays), days (seven CalendarNumberDay cells), fire (an AnimatedImage), continueButton, continueBackground,
// continueText.
class StreakTutorialPage : public Component {
 public:
  // The counter starts at `counter` over the row's `start` statuses.
  Routine Play(int counter, std::vector<StreakDayStatus> start, FrameAnimation fire);
  void Describe(Fields& fields) override;

 private:
  Task<> Run(int counter, std::vector<StreakDayStatus> start, FrameAnimation fire);
  void ShowDays(const std::vector<StreakDayStatus>& statuses);
  void SetContinueEnabled(bool enabled);

  int m_page = 1;
  Handle<AnimatedCounter> m_counter;
  Handle<CalendarWeekDays> m_labels;
  std::vector<Handle<CalendarNumberDay>> m_days;
  Handle<AnimatedImage> m_fire;
  Handle<Button> m_continueButton;
  Handle<Graphic> m_continueBackground;
  Handle<Text> m_continueText;
};

class SkeinScrollRect;

// The calendar's months as the pages of a paged strip, from the earliest month to the latest, which shows first; the
// title follows the page in view. Fields: strip, title, pages (one node a month, its Week rows in order).
class CalendarPagesScroll : public Component {
 public:
  // Pages beyond those in the template are left out, the earliest first.
  void Init(const DateTime& earliest, const DateTime& latest, DayOfWeek firstDay);
  void ShowPage(int index);
  int PageCount() const { return static_cast<int>(m_months.size()); }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  Handle<SkeinScrollRect> m_strip;
  Handle<CalendarTitlePanel> m_title;
  std::vector<Handle<Node>> m_pages;
  std::vector<DateTime> m_months;  // The first day of each page's month.
};

}  // namespace dotloom
