// A fresh install whose remote configuration the test chooses, with a store of saved works, a catalogue that the
// server has just confirmed, and a content host on loopback that serves the player's list of works and the pictures.
#pragma once

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "engine/assets/embedded_files.h"
#include "engine/assets/preferences.h"
#include "engine/net/network.h"
#include "engine/platform/application.h"
#include "game/analytics_stand_in.h"
#include "game/catalogue/content_server_fixture.h"
#include "game/core/app_data/app_data.h"
#include "game/core/storage/saves_in_order.h"
#include "game/saves/saved_works_list.h"
#include "game/saves/saves_generator.h"
#include "game/saves/saves_recovery_from_server_manager.h"
#include "game/sdk/facade_fixture.h"
#include "support/real_time.h"
#include "support/temp_folder.h"

namespace dotloom {

using Recovery = SavesRecoveryFromServerManager;

class RecoveryTest : public FacadeTest {
 protected:
  static constexpr char kListPath[] = "players/progress_20300301.json";
  static constexpr int kPictureSide = 10;

  RecoveryTest() {
    Application::Configure({.dataFolder = folder.Path()});
    Preferences::Open(folder.Path() / "prefs.json");
    EmbeddedFiles::SetSource(embedded);
    DataManager::Reset();
    Network::SetDefaultContentHost(host.Base());
    ApiUrlInfo hosts;
    hosts.DataUrls = {host.Base()};
    std::filesystem::create_directories(AppPathsConfig::DownloadsPath());
    DataManager::StoreDownloadedFile(AppPathsConfig::kApiUrlInfoFile, hosts);
    SavesInOrder::WaitForAll();
    store->Init();
    SavesGenerator::UseStore(store);
    StartFacade();
  }
  ~RecoveryTest() override {
    SavesInOrder::WaitForAll();  // The store's writes in order land before the data folder goes.
    SavesGenerator::UseStore(nullptr);
    DataManager::Reset();
    EmbeddedFiles::SetSource(nullptr);
    Preferences::Close();
    AppData::Reset();
    Application::Configure({});
  }

  // The remote configuration names the list on the test's host.
  void ConfigureList(const std::string& path = kListPath) {
    SendConfig(ToJsonText(Json{{Recovery::ConfigParamName, host.Base() + path}}));
  }
  // Catalogue ids begin with their day.
  static std::string Id(const std::string& name) { return "20300101_" + name; }

  // A catalogue of plain pictures with these names, each served by the host, confirmed by the server in this run.
  void Publish(const std::vector<std::string>& ids) {
    auto catalogue = std::make_shared<ImagesInfo>(ids.size());
    for (const std::string& name : ids) {
      const std::string id = Id(name);
      catalogue->Add(ImageInfoHelper::CreateImageInfo(Json{{"ID", id}}));
      host.Put("images/" + id + ".png", PngOf(kPictureSide, kPictureSide));
    }
    DataManager::Instance().SetImagesInfo(catalogue);
    DataManager::Instance().ImagesInfoUpdated = true;
  }
  // "started" and "completed" lists of pictures, all dated the same.
  static std::string ListOf(const std::vector<std::string>& started, const std::vector<std::string>& completed = {}) {
    Json list = {{"completed", Json::array()}, {"started", Json::array()}};
    for (const auto& name : started) list["started"].push_back({{"pid", Id(name)}, {"dt", kListDate}});
    for (const auto& name : completed) list["completed"].push_back({{"pid", Id(name)}, {"dt", kListDate}});
    return ToJsonText(list);
  }
  // Saves an untouched work of the picture, as the player would have.
  void Start(const std::string& name, bool completed = false) {
    auto picture = std::make_shared<ImageInfo>();
    picture->Id = Id(name);
    store->Save(picture, EncodePng(Bitmap::Filled(kPictureSide, kPictureSide, {9, 9, 9, 255})), 1, nullptr, completed,
                false, !completed);
  }
  // Runs a recovery to its end, and gives its failure. With a path, whose file the host then holds back, the device
  // goes offline while that file is being downloaded.
  std::exception_ptr Run(const std::string& offlineDuring = {}) {
    bool ended = false;
    std::exception_ptr failure;
    RoutineGroup routines;
    routines.Start([](bool* ended, std::exception_ptr* failure) -> Task<> {
      try {
        co_await Recovery::StartRecovery();
      } catch (...) {
        *failure = std::current_exception();
      }
      *ended = true;
    }(&ended, &failure));
    if (!offlineDuring.empty()) {
      EXPECT_TRUE(StepUntil([&] { return host.Gets(offlineDuring) > 0; })) << "no download of " << offlineDuring;
      Network::SetOffline(true);
    }
    EXPECT_TRUE(StepUntil([&] { return ended; })) << "the recovery did not end";
    if (!offlineDuring.empty()) {
      Network::SetOffline(false);
      host.Release();
    }
    return failure;
  }
  std::vector<Json> Sent(const std::string& name) const {
    std::vector<Json> found;
    for (const auto& event : sentAnalytics.events) {
      if (event.name == name) found.push_back(event.json ? ParseJson(*event.json) : Json());
    }
    return found;
  }

  static constexpr int kListDate = 1898294400;  // 2030-02-26 in UTC.

  TempFolder folder;
  AnalyticsStandIn sentAnalytics;
  std::shared_ptr<MemorySource> embedded = std::make_shared<MemorySource>();
  FakeHost host;
  std::shared_ptr<SavedWorksList> store = std::make_shared<SavedWorksList>();
};

}  // namespace dotloom
