#include "saves_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

// Rows are made by hand, so that each query meets the dates and flags it sorts and counts by.
class QueriesTest : public SavesTest {
 protected:
  struct Row {
    std::string pictureId, id;
    int hour;
    bool completed = false;
    bool wasCompleted = false;
  };

  void Fill(SavedWorksDict& dict, std::initializer_list<Row> rows) {
    for (const auto& row : rows) {
      auto made = std::make_shared<SavedWorkInfo>(row.id, DateTime(2024, 3, 1, row.hour), row.completed, 0,
                                                  *Picture(row.pictureId), false, std::nullopt);
      made->IsWasCompleted = row.wasCompleted;
      dict[row.pictureId].push_back(made);
    }
  }

  static std::vector<std::string> Ids(const SavedWorksList::Rows& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row->Id);
    return ids;
  }

  QueriesTest() {
    Fill(store->Dict(), {{"cat", "cat-10", 10, true},
                         {"cat", "cat-11", 11},
                         {"dog", "dog-11", 11, false, true},
                         {"owl", "owl-9", 9, true}});
    store->Dict()["empty"];
    Fill(store->DeleteDict(), {{"cat", "cat-old", 8, true}, {"fox", "fox-old", 7, true}});
  }
};

TEST_F(QueriesTest, RowsAreListedNewestFirstKeepingTheIndexOrderAmongEqualDates) {
  auto rows = store->GetSavedWorkInfos();
  EXPECT_THAT(Ids(rows), ElementsAre("cat-11", "dog-11", "cat-10", "owl-9"));
  rows.clear();  // A new list, over the same rows.
  EXPECT_THAT(store->GetSavedWorkInfos([](const SavedWorkInfo& row) { return row.Completed; }), testing::SizeIs(2));
  EXPECT_EQ(store->LastSaveOfImageId("cat"), "cat-11");
  EXPECT_EQ(store->LastSaveOfImageId("empty"), std::nullopt);
  EXPECT_EQ(store->GetLastUncompletedSavedWorkInfo()->Id, "dog-11");  // The last of equal dates.
  EXPECT_EQ(store->GetImageIdBySwdId("owl-9"), "owl");

  store->GetSwi("dog", "dog-11")->ImageInfoId.reset();
  EXPECT_EQ(store->GetSavedImagesCount(), 4);
  store->GetSavedWorkInfosWithId();
  EXPECT_EQ(store->GetSwi("dog", "dog-11")->ImageInfoId, "dog");
}

TEST_F(QueriesTest, FlagsOfAPicture) {
  const struct {
    std::string id;
    bool exists, allCompleted, anyCompleted, deleted;
  } cases[] = {
      {"cat", true, false, true, true},
      {"owl", true, true, true, false},
      {"empty", false, true, false, false},  // An empty list counts as all completed.
      {"fox", false, false, false, true},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(store->SaveOfImageIdExists(test.id), test.exists) << test.id;
    EXPECT_EQ(store->CheckSaveOfImageId(test.id), test.allCompleted) << test.id;
    EXPECT_EQ(store->CheckAnySaveCompleted(test.id), test.anyCompleted) << test.id;
    EXPECT_EQ(store->DeletedSaveOfImageIdExists(test.id), test.deleted) << test.id;
  }
  EXPECT_FALSE(store->GetWasImageCompletedBefore("cat"));
  EXPECT_FALSE(store->GetWasImageCompletedBefore("empty"));
  EXPECT_TRUE(store->GetWasImageCompletedBefore("dog"));
}

TEST_F(QueriesTest, Counts) {
  EXPECT_EQ(store->GetSavedImagesCountComplete(), 2);
  EXPECT_FALSE(store->GetCompletedImagesCountAtLeast(3, false));
  EXPECT_TRUE(store->GetCompletedImagesCountAtLeast(3, true));
  EXPECT_TRUE(store->GetCompletedImagesCountAtLeast(0, false));
  EXPECT_EQ(store->GetSavedImagesCountFromList({"cat", "cat", "dog", "nobody"}), 2);
  EXPECT_EQ(store->GetWasSavedImagesCountFromList({"cat", "dog", "owl"}), 3);
  EXPECT_EQ(store->GetSavedImagesCountWithDeleteDistinct(), 4);  // cat, dog, owl, fox.
  EXPECT_EQ(store->InProgressSavesCount(), 2);
  EXPECT_EQ(store->GetSavedImagesInfoOld(), 4);

  store->GetSwi("cat", "cat-11")->PixelCount = 100;
  store->GetSwi("cat", "cat-11")->PixelCurrentCount = 60;
  store->GetSwi("dog", "dog-11")->PixelCurrentCount = 5;  // No cell count: it counts.
  EXPECT_EQ(store->GetSavedImagesCountByPercent(0.5f), 2);
  EXPECT_EQ(store->GetSavedImagesCountByPercent(0.6f), 1);
}

}  // namespace
}  // namespace dotloom
