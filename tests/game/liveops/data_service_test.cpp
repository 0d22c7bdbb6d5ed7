#include "game/liveops/services/data_service.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/files.h"
#include "engine/assets/preferences.h"
#include "game/core/app_data/app_data_keys.h"
#include "liveops_fixture.h"

namespace dotloom {
namespace {

constexpr char kPath[] = "ops_events/config.json";
constexpr char kTwoEvents[] = R"([
  {"EventType": 1, "TimeToStart": "2024-03-01T00:00:00", "TimeToFinish": "2024-03-31T23:59:59", "NameEvent": "pfh_a"},
  {"EventType": 2, "TimeToStart": "2024-03-01T00:00:00", "TimeToFinish": "2024-03-31T23:59:59", "NameEvent": "other"},
  {"EventType": "PFH", "TimeToStart": "2024-03-01T00:00:00", "TimeToFinish": "2024-04-30T00:00:00", "NameEvent": "pfh_b"}
])";

class DataServiceTest : public LiveOpsTest {
 protected:
  std::optional<OpsConfigList> Fetch() { return Run(service.GetEventsConfig()); }
  std::string LocalCopy() const { return Downloads() + kPath; }

  DataService service{server, local};
  const DateTime serverDate{2024, 3, 5, 10};
};

TEST_F(DataServiceTest, AFirstFetchDownloadsStoresAndDatesTheListAndAnUnknownTypeGivesNoConfig) {
  AppData::OpsEventsConfigsDate.Set(DateTime(2020, 1, 1));  // Left from a copy that is gone.
  server->Queue(kPath, {kTwoEvents, serverDate});
  const auto list = Fetch();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0]->NameEvent, "pfh_a");
  EXPECT_EQ((*list)[1]->NameEvent, "pfh_b");
  EXPECT_EQ(server->requests.at(0).date, DateTime::Min());
  // The copy is written while the caller goes on.
  EXPECT_TRUE(StepUntil([&] { return std::filesystem::exists(LocalCopy()); }));
  EXPECT_EQ(AppData::OpsEventsConfigsDate.Get(), serverDate);

  // The server has nothing newer: the copy is read, and nothing is downloaded.
  const auto again = Fetch();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->size(), 2u);
  EXPECT_EQ(server->requests.at(1).date, serverDate);
  EXPECT_EQ(server->requests.size(), 2u);
}

TEST_F(DataServiceTest, ABrokenCopyIsDeletedAndTheListFetchedAgainInTheSameCall) {
  WriteFileAtomically(LocalCopy(), std::string_view("{broken"));
  AppData::OpsEventsConfigsDate.Set(serverDate);
  server->Queue(kPath, {});  // Not newer.
  server->Queue(kPath, {kTwoEvents, serverDate});
  const auto list = Fetch();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 2u);
  ASSERT_EQ(server->requests.size(), 2u);
  EXPECT_EQ(server->requests[1].date, DateTime::Min());
}

TEST_F(DataServiceTest, NoConnectionAndNoCopyGiveNoList) {
  EXPECT_FALSE(Fetch());
  EXPECT_EQ(server->requests.size(), 2u);
  EXPECT_EQ(AppData::OpsEventsConfigsDate.Get(), DateTime::Min());
}

TEST_F(DataServiceTest, AnEmptyListIsAnsweredButNeitherStoredNorDated) {
  server->Queue(kPath, {"[]", serverDate});
  const auto list = Fetch();
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->empty());
  StepFrames(10);
  EXPECT_FALSE(std::filesystem::exists(LocalCopy()));
  EXPECT_EQ(AppData::OpsEventsConfigsDate.Get(), DateTime::Min());
}

// A copy that cannot be written takes the older copy and its date with it, so the next fetch downloads the list again.
TEST_F(DataServiceTest, ACopyThatCannotBeWrittenLeavesNeitherCopyNorDate) {
  server->Queue(kPath, {kTwoEvents, serverDate});
  ASSERT_TRUE(Fetch());
  ASSERT_TRUE(StepUntil([&] { return std::filesystem::exists(LocalCopy()); }));
  {
    const ScopedWriteFault full("config.json");
    server->Queue(kPath, {kTwoEvents, serverDate + TimeSpan::FromDays(1)});
    const auto list = Fetch();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 2u) << "the list is used all the same";
    EXPECT_TRUE(StepUntil([&] { return !std::filesystem::exists(LocalCopy()); }));
  }
  EXPECT_FALSE(Preferences::HasKey(OpsConstants::OpsEventsConfigsDateKey));
  EXPECT_EQ(AppData::OpsEventsConfigsDate.Get(), DateTime::Min());
}

TEST(OpsServerConfigTest, NamesThatCouldLeaveTheirFolderGiveNoConfig) {
  const auto read = [](const std::string& name) {
    return OpsServerConfigConverter::Read(Json{{"EventType", 1},
                                               {"TimeToStart", "2024-03-01T00:00:00"},
                                               {"TimeToFinish", "2024-03-02T00:00:00"},
                                               {"NameEvent", name}});
  };
  for (const char* name : {"..", ".", "../saves", "a/b", "pfh\\x", ".._x", "", "pfh\n"}) {
    EXPECT_FALSE(read(name)) << name;
  }
  for (const char* name : {"pfh", "pfh_2023", "winter", "a_b_c"}) EXPECT_TRUE(read(name)) << name;
}

TEST(OpsServerConfigTest, DatesAreReadAsPlainValuesAndTheCopyKeepsThemWhole) {
  const auto list = [](const std::string& start) {
    return R"([{"EventType": 1, "TimeToStart": ")" + start +
           R"(", "TimeToFinish": "2024-03-31T23:59:59", "NameEvent": "pfh_a"}])";
  };
  // A time marked as UTC is taken as it stands, as the device's clock is: no zone is converted.
  const ManualClock clock(DateTime(2024, 3, 1), TimeSpan::FromHours(3));
  const std::pair<const char*, DateTime> cases[] = {
      {"2024-03-01T10:00:00", DateTime(2024, 3, 1, 10)},
      {"2024-03-01T10:00:00Z", DateTime(2024, 3, 1, 10)},
      {"2024-03-01T10:00:00.25", DateTime(2024, 3, 1, 10) + TimeSpan::FromMilliseconds(250)},
  };
  for (const auto& [text, start] : cases) {
    const auto read = OpsServerConfigConverter::DeserializeEventsConfig(list(text));
    ASSERT_TRUE(read && read->size() == 1) << text;
    EXPECT_EQ((*read)[0]->TimeToStart, start) << text;
    // The copy on the device reads back as the same config.
    const auto copy =
        OpsServerConfigConverter::DeserializeEventsConfig(OpsServerConfigConverter::WriteList(*read).dump());
    ASSERT_TRUE(copy && copy->size() == 1) << text;
    EXPECT_TRUE((*copy)[0]->Equals((*read)[0].get())) << text;
  }
  // An element that cannot be read spoils the list; an event of a type that does not exist does not.
  for (const std::string& bad : {list("soon"), "[5, " + list("2024-03-01T10:00:00").substr(1)}) {
    EXPECT_FALSE(OpsServerConfigConverter::DeserializeEventsConfig(bad)) << bad;
  }
}

// Each event type reads into a record class of its own.
static_assert(std::is_abstract_v<OpsServerConfig> && !std::is_abstract_v<PfhServerConfig>);

TEST(OpsServerConfigTest, EqualsComparesTypeWindowAndName) {
  PfhServerConfig first;
  first.TimeToStart = DateTime(2024, 3, 1);
  first.TimeToFinish = DateTime(2024, 3, 2);
  first.NameEvent = "pfh_a";
  PfhServerConfig second = first;
  EXPECT_TRUE(first.Equals(&second));
  second.TimeToFinish = DateTime(2024, 3, 3);
  EXPECT_FALSE(first.Equals(&second));
  EXPECT_FALSE(first.Equals(nullptr));
  // Both ends of the window are inside it.
  EXPECT_TRUE(first.Contains(first.TimeToStart));
  EXPECT_TRUE(first.Contains(first.TimeToFinish));
  EXPECT_FALSE(first.Contains(first.TimeToFinish + TimeSpan::FromSeconds(1)));
}

}  // namespace
}  // namespace dotloom
