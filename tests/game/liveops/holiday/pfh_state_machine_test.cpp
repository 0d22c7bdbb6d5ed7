#include "game/liveops/holiday/pfh_state_machine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/clock.h"
#include "game/catalogue/records/images_info.h"
#include "game/core/app_data/app_data.h"
#include "game/liveops/holiday/event_progress_manager.h"
#include "game/liveops/holiday/pfh_event_progress.h"
#include "game/liveops/holiday/pfh_states.h"
#include "game/liveops/liveops_fixture.h"
#include "game/liveops/services/library_provider.h"
#include "support/real_time.h"

namespace dotloom {
namespace {

namespace fs = std::filesystem;

// The fixture's clock stands at 10 March 2024, local time, three days after the finish.
const DateTime kFinish(2024, 3, 7, 12);

class PfhStateMachineTest : public LiveOpsTest {
 protected:
  PfhStateMachineTest() {
    ServicesContainer::Container().RegisterSingle<ILocalDataProvider>(local);
    ServicesContainer::Container().RegisterSingle<ILibraryProvider>(std::make_shared<LibraryProvider>(server));
  }

  std::shared_ptr<PfhStateMachine> Machine(const PfhEventProgress& progress) {
    auto config = std::make_shared<PfhServerConfig>();
    config->TimeToStart = kFinish.AddDays(-30);
    config->TimeToFinish = kFinish;
    config->NameEvent = "pfh_test";
    const std::string folder = Downloads() + "ops_events/pfh/pfh_test";
    fs::create_directories(folder);
    local->SaveFile(folder + "/progress.bin", progress);
    return std::make_shared<PfhStateMachine>(ServicesContainer::Container(), config);
  }

  static PfhEventProgress Played(int levels, int pendingReward = -1, bool completed = false, bool shown = false) {
    PfhEventProgress progress;
    progress.ThroughLevelIdx = levels;
    progress.PendingMilestoneReward = pendingReward;
    progress.IsCompleted = completed;
    progress.ResultPopupShown = shown;
    return progress;
  }

  template <class T>
  static bool Is(const PfhStateMachine& machine) {
    return dynamic_cast<T*>(machine.ActiveState()) != nullptr;
  }
};

TEST_F(PfhStateMachineTest, StartsWhereTheProgressLeavesIt) {
  const auto fresh = Machine(Played(0));
  fresh->Start();
  EXPECT_TRUE(Is<PendingToStartState>(*fresh));
  EXPECT_FALSE(fresh->TryOpenOpsWindow());  // Pending to start, a tap is not taken.

  // Completed with its popup owed, weeks after the finish: the popup has no time limit.
  const auto owed = Machine(Played(12, 3, true));
  owed->OnTimedOut();
  owed->Start();
  EXPECT_TRUE(Is<PendingToStartState>(*owed));

  // Timed out three days after the finish, never completed, nothing pending: nothing left to show.
  const auto over = Machine(Played(3));
  over->OnTimedOut();
  over->Start();
  EXPECT_TRUE(Is<PfhClearResourcesState>(*over));
}

TEST_F(PfhStateMachineTest, ClearingWaitsForTheEndThenDeletesTheFolderButNotUnlockedPictures) {
  const std::string folder = Downloads() + "ops_events/pfh/pfh_test";
  const auto machine = Machine(Played(12, 3, true, true));
  ImagesInfo library;
  auto level = std::make_shared<ImageInfo>();
  level->Id = "20240301_level";
  library.Add(level);
  for (const char* id : {"20240301_gift", "20240301_kept"}) {
    auto bonus = std::make_shared<BonusImageInfo>();
    bonus->Id = id;
    bonus->Pack = SharedText("pack_x");
    library.Add(bonus);
  }
  ASSERT_TRUE(local->SaveFile(folder + "/images.json", library));
  for (const char* id : {"20240301_level", "20240301_gift", "20240301_kept"}) {
    std::ofstream(Downloads() + id + ".ast") << "picture";
  }
  AppData::OpenedBonusPictures.Set({"20240301_kept"});
  int finished = 0;
  machine->Finished().Add(Owner::Forever(), [&finished] { ++finished; });

  machine->Start();  // Completed and shown, but still running: it keeps its files.
  ASSERT_TRUE(Is<PfhClearResourcesState>(*machine));
  StepFrames(30);
  EXPECT_TRUE(fs::exists(folder));

  machine->OnTimedOut();
  ASSERT_TRUE(StepUntil([&finished] { return finished != 0; }));  // The files go on a worker.
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_FALSE(fs::exists(Downloads() + "20240301_level.ast"));
  EXPECT_FALSE(fs::exists(Downloads() + "20240301_gift.ast"));
  EXPECT_TRUE(fs::exists(Downloads() + "20240301_kept.ast"));
  EXPECT_TRUE(fs::exists(Downloads() + "ops_events"));
  EXPECT_EQ(machine->ActiveState(), nullptr);
}

// The stored level list names the files that clearing deletes; one id that climbs out of the downloads spoils it.
TEST_F(PfhStateMachineTest, ClearingDeletesNoPictureOfAStoredListWithAnIdThatLeavesItsFolder) {
  const std::string folder = Downloads() + "ops_events/pfh/pfh_test";
  const auto machine = Machine(Played(3));
  ImagesInfo library;
  for (const char* id : {"20240301_level", "../outside"}) {
    auto level = std::make_shared<ImageInfo>();
    level->Id = id;
    library.Add(level);
  }
  ASSERT_TRUE(local->SaveFile(folder + "/images.json", library));
  std::ofstream(Downloads() + "20240301_level.ast") << "picture";
  std::ofstream(Downloads() + "../outside.ast") << "the player's";
  int finished = 0;
  machine->Finished().Add(Owner::Forever(), [&finished] { ++finished; });
  machine->OnTimedOut();
  machine->Start();
  ASSERT_TRUE(StepUntil([&finished] { return finished != 0; }));  // The files go on a worker.
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(fs::exists(Downloads() + "../outside.ast"));
}

// A name that climbs out of its folder would have clearing delete the player's saves; such a machine does nothing.
TEST_F(PfhStateMachineTest, AnEventWhoseNameLeavesItsFolderNeitherStartsNorDeletes) {
  std::ofstream(Downloads() + "keep.ast") << "a saved picture";
  for (const char* name : {"..", "pfh_../..", "pfh/x"}) {
    auto config = std::make_shared<PfhServerConfig>();
    config->TimeToStart = kFinish.AddDays(-30);
    config->TimeToFinish = kFinish;
    config->NameEvent = name;
    PfhStateMachine machine(ServicesContainer::Container(), config);
    machine.OnTimedOut();
    machine.Unpublish();
    machine.Start();
    EXPECT_EQ(machine.ActiveState(), nullptr) << name;
    StepFrames(60);
  }
  EXPECT_TRUE(fs::exists(Downloads() + "keep.ast"));
  EXPECT_TRUE(fs::exists(Downloads() + "ops_events"));
}

TEST_F(PfhStateMachineTest, RemindersNeedTheLibraryAndTextsAndGoOnlyToAPlayerWhoStarted) {
  const auto machine = Machine(Played(0));
  EXPECT_TRUE(machine->PlanReminders().empty());
  EXPECT_EQ(machine->GetLocalizedString("um_holiday_title", false), "um_holiday_title");
  EXPECT_FALSE(machine->HasLevel("20240301_level"));
}

}  // namespace
}  // namespace dotloom
