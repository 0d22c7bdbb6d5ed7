// The game's store of works in a data folder, opened before the game starts there: for laying works down as an
// earlier sitting left them.
#pragma once

#include <filesystem>

#include "engine/platform/application.h"
#include "game/analytics_stand_in.h"
#include "game/saves/saved_works_list.h"

namespace dotloom {

class StoreBeforeStart {
 public:
  explicit StoreBeforeStart(const std::filesystem::path& dataFolder) : m_folder(dataFolder) { store.Init(); }
  StoreBeforeStart(const StoreBeforeStart&) = delete;
  StoreBeforeStart& operator=(const StoreBeforeStart&) = delete;

 private:
  // The folder is the application's while the store lives, and no longer once it is gone.
  struct InFolder {
    explicit InFolder(const std::filesystem::path& folder) { Application::Configure({.dataFolder = folder}); }
    ~InFolder() { Application::Configure({}); }
  } m_folder;
  const AnalyticsStandIn m_analytics;  // The store reports its saves.

 public:
  SavedWorksList store;
};

}  // namespace dotloom
