// The real game on a data folder of its own, at a fixed time and with a fixed seed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/files.h"
#include "drive/driver.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "engine/tasks/in_order.h"
#include "game/catalogue/data_manager.h"
#include "game/core/app_data/app_data.h"
#include "game/core/main_manager.h"
#include "game/core/storage/save_failure_notice.h"
#include "game/core/storage/saves_in_order.h"
#include "game/saves/saved_works_list.h"
#include "support/held_writer.h"
#include "support/temp_folder.h"

namespace dotloom {

// A count that an environment variable sets, for the long forms of the long stories; the fallback is the short form's.
inline int CountFromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// Links and mail that the stories tap go to programs that do nothing, not to the desktop's browser and mailer; the
// games the stories start as processes of their own find the same ones first on their PATH.
inline void KeepLinksInTheTests() {
  static const TempFolder bin;
  static const bool done = [] {
    for (const char* program : {"xdg-open", "xdg-email"}) {
      const std::filesystem::path script = bin.Path() / program;
      WriteFileAtomically(script, "#!/bin/sh\nexit 0\n");
      std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    const char* path = std::getenv("PATH");
    setenv("PATH", (bin.Path().string() + (path ? ":" + std::string(path) : std::string())).c_str(), true);
    return true;
  }();
  (void)done;
}

// While it lives, counts in `atOnce` every write begun off the thread of in-order writes of a file whose name starts
// with one of `names`.
inline ScopedWriteFault CountWritesAtOnce(std::atomic<int>& atOnce, std::vector<std::string> names) {
  return ScopedWriteFault([&atOnce, names = std::move(names)](const std::filesystem::path& target, WriteStep step) {
    const std::string written = target.filename().string();
    const bool ours = std::ranges::any_of(names, [&](const std::string& name) { return written.starts_with(name); });
    if (step == WriteStep::Open && ours && !InOrder::OnItsThread()) ++atOnce;
    return 0;
  });
}

class ScenarioTest : public testing::Test {
 protected:
  // Each test starts as a new process would, without what the last one's game kept in memory.
  ScenarioTest() {
    KeepLinksInTheTests();
    AppData::Reset();
    DataManager::Reset();
    m_options.game.application.dataFolder = m_folder.Path() / "data";
    m_options.game.application.cloudFolder = m_folder.Path() / "cloud";
    m_options.SetNow("2030-03-05T12:00:00Z");
    m_options.seed = 1;
  }
  ~ScenarioTest() override {
    Close();
    EXPECT_EQ(Log::ExceptionCount(), m_expectedExceptions) << "unhandled exceptions";
  }

  // Change m_options first. Without a scene, the game begins as it does for a player.
  Driver& Start(std::optional<std::string> scene = std::nullopt) {
    m_options.scene = std::move(scene);
    return m_driver.emplace(m_options);
  }
  Driver& Game() { return m_driver.value(); }
  // Starts the game as a player does and waits until its menu shows the library's tab.
  Driver& OpenMenu() {
    Driver& game = Start();
    game.UntilScene(MainManager::kMenuScene);
    game.UntilShown("tab_library");
    game.Wait(1);
    return game;
  }
  void Close() { m_driver.reset(); }
  // Colours on in the open work, lets its next autosave fail to write the work's file and everything after it, as a
  // kill would leave the disk, checks that the failure is heard, and closes the game.
  void FailTheNextAutosaveAndClose() {
    const ScopedWriteFault fullDisk(".dat");
    Game().Run("paint 60\n");
    ASSERT_FALSE(SaveFailureNotice::Failing());
    Game().Run("wait 31\n");
    SavesInOrder::WaitForAll();
    EXPECT_TRUE(SaveFailureNotice::Failing()) << "the autosave's failure is heard";
    Close();
  }
  // With the writer held, the restart's first coloured cell saves the work that `saved` gives: its file is not written
  // at once and the save it replaces, `replaced`, stays; once the writer goes on, the file lands, the old save goes and
  // the new one is the picture's last.
  void ExpectARestartsFirstSaveInOrder(SavedWorksList& store, const std::string& picture, const std::string& replaced,
                                       const std::function<std::shared_ptr<ISavedWorkData>()>& saved) {
    std::string file;
    {
      const HeldWriter writer;
      Game().Run("paint 5\n");
      ASSERT_TRUE(saved());
      file = saved()->FullFileName();
      EXPECT_FALSE(std::filesystem::exists(file)) << "the restart's first save was written at once";
      EXPECT_TRUE(store.CheckById(replaced)) << "the old save went before its replacement was written";
    }
    Game().Run("wait 1\n");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(store.CheckById(replaced));
    EXPECT_EQ(store.LastSaveOfImageId(picture), saved()->Id);
  }
  void ExpectExceptions(int count) { m_expectedExceptions += count; }

  TempFolder m_folder;
  DriveOptions m_options;

 private:
  int m_expectedExceptions = Log::ExceptionCount();
  std::optional<Driver> m_driver;
};

}  // namespace dotloom
