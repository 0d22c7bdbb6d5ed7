/*
 * Checks the booster, brush and colour state held by WorkbookModel against the counts stored in
 * DataManager's record. The fixture installs a default record, calls Init, and then listens to
 * four events of the boosters model, adding each one's name to heard, so that a test can compare
 * the resulting state and the order of the announcements. Those listeners belong to the holder of
 * that moment: a test that calls Destroy and Init again gets a model they are not attached to. The
 * last test needs no holder and checks the record alone under a manual clock.
 */
#include "game/coloring/workbook_model.h"

#include <gmock/gmock.h>

#include "base/files.h"
#include "game/catalogue/data_manager.h"
#include "game/coloring/boosters_data.h"
#include "game/core/app_paths_config.h"
#include "game/core/storage/saves_in_order.h"
#include "game/data_folder_fixture.h"
#include "game/saves/cloud_manager.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

class WorkbookModelTest : public DataFolderTest {
 protected:
  WorkbookModelTest() {
    // Gives each test a default record of its own, with five of each booster; the expected counts
    // below build on that.
    DataManager::Instance().SetBoostersData(BoostersData::GetDefault());
    WorkbookModel::Init();
    SpecBoostersModel& model = Boosters();
    for (auto* event : {&model.OnStateChanged, &model.OnLassoModeChanged, &model.OnBombModeChanged,
                        &model.OnCellsFinderModeChanged}) {
      // The event's address is captured by value, because the loop variable is gone by the time
      // the event is raised.
      event->Add(Owner::Forever(), [this, event](SpecBoostersModel&) { heard.push_back(Name(event)); });
    }
  }
  // The listeners write to heard through this, so the holder goes here, while the fixture's
  // members still exist.
  ~WorkbookModelTest() override { WorkbookModel::Destroy(); }

  static SpecBoostersModel& Boosters() { return WorkbookModel::Instance()->specBoostersModel; }
  static BoostersData& Record() { return *DataManager::Instance().BoostersData(); }
  // The four events share one type, so only their addresses tell them apart. Whatever matches none
  // of the first three counts as the finder, so another event in the constructor's list needs a
  // branch here.
  std::string Name(Event<SpecBoostersModel&>* event) const {
    SpecBoostersModel& model = Boosters();
    return event == &model.OnStateChanged       ? "state"
           : event == &model.OnLassoModeChanged ? "lasso"
           : event == &model.OnBombModeChanged  ? "bomb"
                                                : "finder";
  }
  // One position per mode, lasso, bomb, finder, in the notation of the start and modes columns of
  // the cases: "-B-" means that only the bomb is armed.
  std::string Modes() const {
    const SpecBoostersModel& model = Boosters();
    return fmt::format("{}{}{}", model.LassoMode() ? 'L' : '-', model.BombMode() ? 'B' : '-',
                       model.CellFinderMode() ? 'F' : '-');
  }
  static std::string File() { return AppPathsConfig::SavesPath() + AppPathsConfig::kBoostersDataFile; }

  std::vector<std::string> heard;
};

TEST_F(WorkbookModelTest, ArmingOneModeDisarmsTheOthersInTheirOrderAndDisarmingLeavesThem) {
  struct Case {
    std::string start;
    // A pointer to the member function lets one loop body drive all three modes.
    void (SpecBoostersModel::*change)(bool);
    bool force;
    std::string modes;
    std::vector<std::string> events;
  };
  // With force false the call toggles, with true it arms even an armed mode. From "L--", a forced
  // lasso change stays "L--" and announces all three modes; an unforced one gives "---" and
  // announces the lasso alone.
  const Case cases[] = {
      {"---", &SpecBoostersModel::ChangeLassoMode, false, "L--", {"lasso", "bomb", "finder"}},
      {"L--", &SpecBoostersModel::ChangeLassoMode, true, "L--", {"lasso", "bomb", "finder"}},
      {"L--", &SpecBoostersModel::ChangeLassoMode, false, "---", {"lasso"}},
      {"L--", &SpecBoostersModel::ChangeBombMode, false, "-B-", {"bomb", "lasso", "finder"}},
      {"-B-", &SpecBoostersModel::ChangeBombMode, false, "---", {"bomb"}},
      {"-B-", &SpecBoostersModel::ChangeCellFinderMode, false, "--F", {"finder", "bomb", "lasso"}},
  };
  for (const Case& c : cases) {
    // The plain setters leave the other modes alone, so any start can be made.
    Boosters().SetLassoMode(c.start[0] == 'L');
    Boosters().SetBombMode(c.start[1] == 'B');
    Boosters().SetCellFinderMode(c.start[2] == 'F');
    // Drops whatever the setup announced, leaving only the events of the change under test.
    heard.clear();
    (Boosters().*c.change)(c.force);
    EXPECT_EQ(Modes(), c.modes) << c.start;
    EXPECT_EQ(heard, c.events) << c.start;
  }
}

TEST_F(WorkbookModelTest, CountsAreReadLiveFromTheRecordAndSpendingStopsAtZero) {
  EXPECT_EQ(Boosters().BombCount(), 5);
  // Changes the record behind the model's back; a count cached in the model would still read 5.
  Record().Bombs = 1;
  EXPECT_EQ(Boosters().BombCount(), 1);
  Boosters().SpendBomb();
  EXPECT_EQ(Record().Bombs, 0);
  // The save may still be on its way when SpendBomb returns, so the check for the file has to wait
  // for it.
  SavesInOrder::WaitFor(File());
  ASSERT_TRUE(std::filesystem::exists(File()));

  // With the first save removed, a file found later could only come from the second spend.
  std::filesystem::remove(File());
  heard.clear();
  Boosters().SpendBomb();
  EXPECT_EQ(Record().Bombs, 0);
  // A check that nothing was written means something only once no write is pending.
  SavesInOrder::WaitForAll();
  EXPECT_FALSE(std::filesystem::exists(File())) << "nothing to spend, nothing written";
  // The state event is raised even when there was nothing to spend.
  EXPECT_THAT(heard, ElementsAre("state"));
}

TEST_F(WorkbookModelTest, CreditsGoToTheirOwnKindAreWrittenAndAnnounced) {
  Boosters().AddLasso(1, "promotion");
  Boosters().AddCellsFinder(3, "promotion");
  Boosters().AddBomb(0, "promotion");
  // From five each: 5 + 1 lassos, stored as Wands, 5 + 3 finders and 5 + 0 bombs.
  EXPECT_EQ(Record().Wands, 6);
  EXPECT_EQ(Record().CellsFinders, 8);
  EXPECT_EQ(Record().Bombs, 5);
  EXPECT_THAT(heard, ElementsAre("state", "state", "state"));
  EXPECT_EQ(sentAnalytics.events.size(), 2u) << "a credit of none is written but not reported";
  std::exception_ptr error;
  std::shared_ptr<BoostersData> read;
  ASSERT_TRUE(BoostersData::TryLoad(File(), read, error));
  EXPECT_EQ(std::tie(read->Bombs, read->Wands, read->CellsFinders), std::make_tuple(5, 6, 8));
}

TEST_F(WorkbookModelTest, BrushAndColourAnnounceEveryChange) {
  ColorizationModeModel& brush = WorkbookModel::Instance()->colorizationModeModel;
  int brushChanges = 0;
  brush.OnSpaceTypeChanged.Add(Owner::Forever(), [&](ColorizationModeModel&) { ++brushChanges; });
  brush.SetCurrentSpaceType(ColorizationModeModel::BrushType::Singular);
  // Flips Singular to Plural, which makes the second announcement after the explicit set.
  brush.ChangeBrushType();
  EXPECT_EQ(brushChanges, 2);
  EXPECT_EQ(brush.CurrentSpaceType(), ColorizationModeModel::BrushType::Plural);

  CurrentColorModel& colour = WorkbookModel::Instance()->currentColorModel;
  EXPECT_EQ(colour.color, Color(0, 0, 0, 0));
  std::vector<bool> flags;
  colour.OnStateChanged.Add(Owner::Forever(), [&](CurrentColorModel&, bool flag) { flags.push_back(flag); });
  colour.UpdateColor({1, 0, 0, 1});
  colour.color = {0, 1, 0, 1};  // Set without announcing.
  EXPECT_THAT(flags, ElementsAre(true));
}

TEST_F(WorkbookModelTest, ANewHolderStartsFromTheInitialState) {
  Boosters().ChangeBombMode(true);
  WorkbookModel::Instance()->currentColorModel.UpdateColor({1, 0, 0, 1});
  // Instance() is null from here until Init, and Boosters() dereferences it, so no helper may be
  // used in between.
  WorkbookModel::Destroy();
  EXPECT_EQ(WorkbookModel::Instance(), nullptr);
  WorkbookModel::Init();
  EXPECT_EQ(Modes(), "---");
  EXPECT_EQ(WorkbookModel::Instance()->currentColorModel.color, Color(0, 0, 0, 0));
}

TEST_F(WorkbookModelTest, ACloudMergeOfTheCountsIsHeardByTheLiveHolderOnly) {
  // The holder subscribes when it is made, so the cloud manager must be there first, as it is in the game.
  WorkbookModel::Destroy();
  Build("<Node><CloudManager/></Node>");
  StepFrames();
  WorkbookModel::Init();
  int heardByLive = 0;
  // Added after Init, since the fixture's own listeners went with the first holder.
  Boosters().OnStateChanged.Add(Owner::Forever(), [&](SpecBoostersModel&) { ++heardByLive; });
  CloudManager::Instance()->BoostersDataUpdated.Raise();
  EXPECT_EQ(heardByLive, 1);

  WorkbookModel::Destroy();
  CloudManager::Instance()->BoostersDataUpdated.Raise();  // Reaches nothing of the dropped holder.
  EXPECT_EQ(heardByLive, 1);
  // Leaves a holder for the fixture's destructor to destroy, as in the other tests.
  WorkbookModel::Init();
}

TEST(BoostersDataTest, AddingTakesLassosFirstAndAlwaysRenewsTheStamp) {
  // A clock that stands still lets the stamp be compared exactly.
  const ManualClock clock{DateTime(2026, 12, 28, 20), TimeSpan()};
  BoostersData data;
  EXPECT_EQ(data.Timestamp, 0);
  data.AddBoosters(1, 0, 0);
  EXPECT_EQ(std::tie(data.Wands, data.Bombs, data.CellsFinders), std::make_tuple(6, 5, 5));
  EXPECT_EQ(data.Timestamp, DateTime(2026, 12, 28, 20).ToUnixSeconds());
  // Zeroed by hand because the clock has not moved: a renewed stamp would otherwise look the same
  // as the old one.
  data.Timestamp = 0;
  data.AddBoosters(0, 0, 0);
  EXPECT_NE(data.Timestamp, 0);
  // The constructor's first argument is the bombs, whereas AddBoosters takes the lassos first.
  const BoostersData partial(2);
  EXPECT_EQ(std::tie(partial.Bombs, partial.Wands, partial.CellsFinders), std::make_tuple(2, 5, 5));
}

}  // namespace
}  // namespace dotloom
