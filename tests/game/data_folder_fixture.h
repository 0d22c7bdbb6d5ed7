// A world with a fresh install: an empty data folder, no preferences, and a clock that stands still. What the game
// reports to analytics is kept in `sentAnalytics`.
#pragma once

#include "base/clock.h"
#include "engine/platform/application.h"
#include "engine/tasks/in_order.h"
#include "game/analytics_stand_in.h"
#include "game/core/app_data/app_data.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"

namespace dotloom {

class DataFolderTest : public WorldTest {
 protected:
  DataFolderTest() { Application::Configure({.dataFolder = folder.Path()}); }
  ~DataFolderTest() override {
    InOrder::Drain();  // The writes in order land before their folder goes, as they do before the game ends.
    AppData::Reset();
    Application::Configure({});
  }

  TempFolder folder;
  // Already 10 March in local time.
  ManualClock clock{DateTime(2024, 3, 9, 23), TimeSpan::FromHours(2)};
  AnalyticsStandIn sentAnalytics;
};

}  // namespace dotloom
