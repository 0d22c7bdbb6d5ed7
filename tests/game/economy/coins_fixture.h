// A fresh install whose remote configuration the test chooses, with the coin manager forgotten before and after.
#pragma once

#include "engine/assets/preferences.h"
#include "engine/platform/application.h"
#include "game/analytics_stand_in.h"
#include "game/catalogue/records/image_info.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/core/app_data/app_data.h"
#include "game/economy/coins_manager.h"
#include "game/sdk/facade_fixture.h"
#include "support/temp_folder.h"

namespace dotloom {

class CoinsTest : public FacadeTest {
 protected:
  CoinsTest() {
    Application::Configure({.dataFolder = folder.Path()});
    Preferences::Open(folder.Path() / "prefs.json");
    AbCoins::ResetForTest();
    CoinsManager::Instance().ResetForTest();
    StartFacade();
  }
  ~CoinsTest() override {
    CoinsManager::Instance().ResetForTest();
    AbCoins::ResetForTest();
    Preferences::Close();  // Before the folder goes.
    AppData::Reset();
    Application::Configure({});
  }

  // The remote configuration, as the device's "remote" section would give it.
  static void Remote(const std::string& json) { SendConfig(json); }
  // Stores everything and starts the economy again, as the next run of the game would.
  void Restart() {
    Preferences::Close();
    Preferences::Open(folder.Path() / "prefs.json");
    AbCoins::ResetForTest();
    CoinsManager::Instance().ResetForTest();
    CoinsManager::Instance().Initialization();
  }
  static std::shared_ptr<ImageInfo> Picture(std::string id, AccessStatus access = AccessStatus::Premium,
                                            bool is3D = false) {
    auto picture = std::make_shared<ImageInfo>();
    picture->Id = std::move(id);
    picture->AccessStatus = access;
    picture->Is3D = is3D;
    return picture;
  }
  static Coins& Balance() { return CoinsManager::Instance().GetCoins(); }

  TempFolder folder;
  AnalyticsStandIn sentAnalytics;
};

}  // namespace dotloom
