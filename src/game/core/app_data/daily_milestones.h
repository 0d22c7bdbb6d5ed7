// The first completed daily picture, the first week of them in a row, and the first whole month.
#pragma once

#include <vector>

#include "base/date_time.h"

namespace dotloom {

class ImageInfo;

namespace AppData {

struct DailyResult {
  DateTime date;
  bool completed = false;
};

// For a picture that was just completed, of any kind.
void CheckDailyPicEvents(const ImageInfo& picture);

// Marks and reports what the picture of this date has reached. A day without a picture breaks a month but not a week.
void RecordDailyMilestones(DateTime date, std::vector<DailyResult> dailies);

}  // namespace AppData
}  // namespace dotloom
