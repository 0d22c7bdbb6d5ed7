// A world with a fresh install: an empty data folder, no preferences, and a clock that stands still. The app's
// analytics class is stood in for, so that events go into `analyticsEvents` rather than to a device.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "engine/native/native_bridge.h"
#include "engine/platform/application.h"
#include "game/core/app_data/app_data.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"

namespace dotloom {

class DataFolderTest : public WorldTest {
 protected:
  struct SentEvent {
    std::string name;
    std::optional<std::string> json;  // None for an event without parameters.
  };

  DataFolderTest() {
    Application::Configure({.dataFolder = folder.Path()});
    NativeBridge::Register(&m_analyticsOwner, "com.my.CorvaLuneWrapper", "SendAnalyticEvent",
                           [this](const std::string& name, const std::optional<std::string>& json) {
                             analyticsEvents.push_back({name, json});
                           });
  }
  ~DataFolderTest() override {
    AppData::Reset();
    Application::Configure({});
  }

  std::vector<std::string> AnalyticsEventNames() const {
    std::vector<std::string> names;
    for (const SentEvent& event : analyticsEvents) names.push_back(event.name);
    return names;
  }

  TempFolder folder;
  // Already 10 March in local time.
  ManualClock clock{DateTime(2024, 3, 9, 23), TimeSpan::FromHours(2)};
  std::vector<SentEvent> analyticsEvents;

 private:
  Object m_analyticsOwner;
};

}  // namespace dotloom
