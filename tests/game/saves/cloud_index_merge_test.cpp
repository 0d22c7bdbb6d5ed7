#include "game/saves/cloud_index_merge.h"

#include <gmock/gmock.h>

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::Pair;
using testing::UnorderedElementsAre;

struct Row {
  std::string picture, id;
  int hour;
  bool completed = false;
};

std::shared_ptr<SavedWorkInfo> Make(const Row& row) {
  auto made = std::make_shared<SavedWorkInfo>();
  made->Id = row.id;
  // Rows differ in age by the hour alone. The counts are left unset, which the merge takes as not
  // known.
  made->DateTime = DateTime(2030, 3, 5, row.hour);
  made->Completed = row.completed;
  return made;
}

void Fill(SavedWorksDict& dict, std::initializer_list<Row> rows) {
  // Rows that repeat a picture are appended to its list in the order given, and the tests check
  // that order.
  for (const Row& row : rows) dict[row.picture].push_back(Make(row));
}

void Photos(PhotoInfoList& list, std::initializer_list<const char*> ids) {
  for (const char* id : ids) list.push_back(std::make_shared<PhotoInfo>(id, PhotoSource::Camera));
}

// Picture to "id@hour" of each row, in order.
std::vector<std::pair<std::string, std::vector<std::string>>> Listed(const SavedWorksDict& dict) {
  std::vector<std::pair<std::string, std::vector<std::string>>> listed;
  for (const auto& [picture, rows] : dict) {
    // A picture whose list is empty would still be listed, so an entry that should have gone
    // altogether shows up as a failure.
    auto& ids = listed.emplace_back(picture, std::vector<std::string>()).second;
    for (const auto& row : rows) ids.push_back(row->Id + "@" + std::to_string(row->DateTime.Hour()));
  }
  return listed;
}

std::vector<std::string> Ids(const PhotoInfoList& photos) {
  std::vector<std::string> ids;
  for (const auto& photo : photos) ids.push_back(photo->Id);
  return ids;
}

class CloudIndexMergeTest : public testing::Test {
 protected:
  CloudIndexMergeTest() {
    Fill(*cloud.m_dict,
         {{"p1", "newer-here", 10}, {"p1", "newer-there", 10}, {"p2", "same", 10}, {"p7", "deleted-here", 10}});
    // Both deletions are dated 9, before the rows they remove (12 for this one, 10 for
    // "deleted-here"), so a deletion stands even against a later row.
    Fill(*cloud.m_deleteDict, {{"p3", "deleted-there", 9}});
    Fill(*local.m_dict, {{"p1", "newer-here", 11},
                         {"p1", "newer-there", 9},
                         {"p2", "same", 10},
                         {"p3", "deleted-there", 12},
                         {"p4", "no-file", 8},
                         {"p5", "new", 8},
                         {"p6", "finished", 8, true}});
    Fill(*local.m_deleteDict, {{"p7", "deleted-here", 9}});
    // Each photo is one case: "x" is deleted here, "z" is deleted in the cloud, "y" is on both
    // sides and "w" is only here.
    Photos(*cloud.m_photoList, {"x", "y"});
    Photos(*cloud.m_photoDeleteList, {"z"});
    Photos(*local.m_photoList, {"y", "z", "w"});
    Photos(*local.m_photoDeleteList, {"x"});
  }

  IndexUpload Merge(const BadCloudCopies& bad = {}) {
    // Only "no-file" lacks its file here. The cloud goes in by pointer, as null means that it
    // holds no index.
    return MergeIndexForUpload(&cloud, local, [](const std::string& id) { return id != "no-file"; }, bad);
  }

  CloudInfo cloud, local;
};

TEST_F(CloudIndexMergeTest, TheLaterRowOfEachWorkWinsWithItsFileAndDeletionsOfBothSidesStand) {
  const IndexUpload upload = Merge();
  EXPECT_THAT(
      Listed(*upload.index.m_dict),
      ElementsAre(Pair("p1", ElementsAre("newer-here@11", "newer-there@10")), Pair("p2", ElementsAre("same@10")),
                  Pair("p5", ElementsAre("new@8")), Pair("p6", ElementsAre("finished@8"))))
      << "a work without its file here, like a deleted one, does not go up";
  // "newer-there" and "same" keep the cloud's rows, whose files are there already, so they are not
  // sent.
  EXPECT_THAT(upload.workIds, ElementsAre("newer-here", "new")) << "a finished picture goes as its row alone";
  EXPECT_THAT(Listed(*upload.index.m_deleteDict), UnorderedElementsAre(Pair("p3", ElementsAre("deleted-there@9")),
                                                                       Pair("p7", ElementsAre("deleted-here@9"))));
  // Both rows read the same, so the pointers are compared to tell whose was kept.
  EXPECT_EQ(upload.index.m_dict->at("p2").front(), cloud.m_dict->at("p2").front()) << "a tie keeps the cloud's row";
  EXPECT_THAT(Ids(*upload.index.m_photoList), ElementsAre("y", "w"));
  // The cloud's deletions come first, then those made here.
  EXPECT_THAT(Ids(*upload.index.m_photoDeleteList), ElementsAre("z", "x"));

  const IndexUpload noCloud = MergeIndexForUpload(nullptr, local, [](const std::string&) { return true; }, {});
  // Seven rows are held here and the finished one sends no file, which leaves six. The file check
  // now passes "no-file", and without the cloud's deletions "deleted-there" counts too.
  EXPECT_EQ(noCloud.workIds.size(), 6u) << "everything unfinished here goes up when the cloud holds no index";
}

TEST_F(CloudIndexMergeTest, ABadCloudCopyIsReplacedOnlyWhileTheSameRowNamesIt) {
  // Both dates match the cloud's rows, so those rows lose their claim: "same" no longer wins its
  // tie, and "newer-there" goes up from here although its row is dated 9 against the cloud's 10.
  const IndexUpload repaired = Merge({{"same", DateTime(2030, 3, 5, 10)}, {"newer-there", DateTime(2030, 3, 5, 10)}});
  EXPECT_THAT(repaired.workIds, ElementsAre("newer-here", "newer-there", "same", "new"));
  EXPECT_EQ(repaired.index.m_dict->at("p2").front(), local.m_dict->at("p2").front());
  EXPECT_EQ(repaired.index.m_dict->at("p1").back(), local.m_dict->at("p1").back())
      << "the cloud's newer row names a copy that is not there";

  // The bad copy was noted at 9 but the cloud's row now says 10, so the note no longer applies and
  // the usual rules decide.
  const IndexUpload overtaken = Merge({{"same", DateTime(2030, 3, 5, 9)}});
  EXPECT_THAT(overtaken.workIds, ElementsAre("newer-here", "new")) << "another save took the bad copy's place";
}

// A row that the start-up check rebuilt from its file is dated by the file, after the cloud's row of the same save, and
// knows no counts: it wins, but the work keeps the share the cloud's row gives it.
TEST_F(CloudIndexMergeTest, ARowThatWinsWithoutCountsKeepsTheCloudsCounts) {
  cloud.m_dict->at("p1").front()->PixelCount = 200;  // The cloud's row of "newer-here".
  cloud.m_dict->at("p1").front()->PixelCurrentCount = 60;
  local.m_dict->at("p5")[0]->PixelCount = 80;  // Counted here, and nothing in the cloud to take.
  local.m_dict->at("p5")[0]->PixelCurrentCount = 8;

  const IndexUpload upload = Merge();
  const auto& rebuilt = upload.index.m_dict->at("p1").front();
  EXPECT_EQ(rebuilt->Id, "newer-here");
  EXPECT_EQ(rebuilt->DateTime.Hour(), 11) << "the row here still wins, and its file goes up";
  EXPECT_THAT(upload.workIds, ElementsAre("newer-here", "new"));
  // The row here wins by its hour, 11 against 10, but its PixelCount is 0, so both counts come
  // from the cloud's row: 60 of 200.
  EXPECT_EQ(rebuilt->PixelCurrentCount, 60);
  EXPECT_EQ(rebuilt->PixelCount, 200);
  // The counts therefore go into a copy of the row, not into the shared one.
  EXPECT_EQ(local.m_dict->at("p1").front()->PixelCount, 0) << "the rows here are not the upload's to change";
  EXPECT_EQ(upload.index.m_dict->at("p5").front()->PixelCurrentCount, 8);

  local.m_dict->at("p1").front()->PixelCount = 300;  // A later save here that has counts of its own keeps them.
  local.m_dict->at("p1").front()->PixelCurrentCount = 150;
  // The pointer is copied out because the merge result is gone at the end of this statement; a
  // reference into it would dangle.
  const auto counted = Merge().index.m_dict->at("p1").front();
  // With counts of its own the row needs no filling in, so the very same object is passed on.
  EXPECT_EQ(counted, local.m_dict->at("p1").front());
  EXPECT_EQ(counted->PixelCurrentCount, 150);
}

}  // namespace
}  // namespace dotloom
