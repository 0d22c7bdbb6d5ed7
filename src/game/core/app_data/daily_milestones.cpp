/*
 * Checks a just completed daily picture against the whole daily catalogue and reports the first
 * day, week and month reached. CheckDailyPicEvents gathers the results once the catalogue arrives
 * and passes them to RecordDailyMilestones, which works from the month down to the day. Stored
 * flags keep a milestone from being reported twice.
 */
#include "game/core/app_data/daily_milestones.h"

#include <algorithm>

#include "game/catalogue/data_manager.h"
#include "game/core/app_data/app_data.h"
#include "game/core/extensions/date_time_extensions.h"
#include "game/core/main_manager.h"
#include "game/saves/saved_works_list.h"
#include "game/services/analytics_manager.h"

namespace dotloom::AppData {
namespace {

constexpr int kPicturesPerWeek = 7;

bool CompletesMonth(DateTime date, const std::vector<DailyResult>& dailies) {
  using DateTimeExtensions::ToYM;
  const auto counts = [&](const DailyResult& daily) { return daily.completed && ToYM(daily.date) == ToYM(date); };
  // Needs one completed picture for each calendar day: 29 in a month of 30 days is not enough.
  return std::ranges::count_if(dailies, counts) == DateTime::DaysInMonth(date.Year(), date.Month());
}

bool CompletesWeek(DateTime date, const std::vector<DailyResult>& byDate) {
  int run = 0;
  for (const DailyResult& daily : byDate) {
    // Leaves the 13 days around the date, so a run of 7 found among them lies within reach of this
    // picture.
    if (std::abs((daily.date - date).TotalDays()) > kPicturesPerWeek - 1) continue;
    // An uncompleted picture restarts the run; a day that has no picture is not in the list and
    // does not.
    run = daily.completed ? run + 1 : 0;
    if (run == kPicturesPerWeek) return true;
  }
  return false;
}

std::vector<DailyResult> ResultsOf(ImagesInfo& catalogue, const SavedWorksList& works) {
  std::vector<DailyResult> results;
  for (const auto& daily : catalogue.DailyImages()) {
    results.push_back({daily->DateTime, works.GetSavedImagesCountFromList({daily->Id}) > 0});
  }
  return results;
}

}  // namespace

void CheckDailyPicEvents(const ImageInfo& picture) {
  const auto* daily = dynamic_cast<const DailyImageInfo*>(&picture);
  if (!daily || DailyMonthCompleted.Get()) return;
  // The date is copied into the callback, which may run after the picture is gone.
  DataManager::Instance().GetImages(false, [date = daily->DateTime](std::shared_ptr<ImagesInfo> catalogue) {
    const Handle<MainManager> manager = MainManager::Instance();
    const auto works = manager ? manager->GetSavedWorksList() : nullptr;
    if (catalogue && works) RecordDailyMilestones(date, ResultsOf(*catalogue, *works));
  });
}

void RecordDailyMilestones(DateTime date, std::vector<DailyResult> dailies) {
  AnalyticsManager& analytics = AnalyticsManager::Instance();
  if (CompletesMonth(date, dailies)) {
    DailyMonthCompleted.Set(true);
    analytics.CompleteDailyMonth();
  }
  if (DailyWeekCompleted.Get()) return;
  // The run is counted in list order, so the days must be in sequence.
  std::ranges::stable_sort(dailies, {}, &DailyResult::date);
  if (CompletesWeek(date, dailies)) {
    DailyWeekCompleted.Set(true);
    analytics.CompleteDailyWeek();
  }
  if (DailyImageCompleted.Get()) return;
  DailyImageCompleted.Set(true);
  analytics.CompleteDailyDay();
}

}  // namespace dotloom::AppData
