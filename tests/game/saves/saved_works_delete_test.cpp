#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "game/core/storage/save_failure_notice.h"
#include "game/core/storage/saves_in_order.h"
#include "saves_fixture.h"
#include "support/held_writer.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pointee;
using testing::SizeIs;

class DeleteWorksTest : public SavesTest {
 protected:
  std::shared_ptr<SavedWorkData> SaveNew(const std::string& pictureId) {
    return store->Save(Picture(pictureId), Preview(2), 1, nullptr, false, false, false);
  }
  static bool FilesOnDiskNow(const std::string& id) {
    return Exists(Saves() + id + ".dat") || Exists(Saves() + id + ".dat.his") || Exists(Saves() + id + ".dat.glitter");
  }
  // Once what was queued has been written.
  static bool FilesExist(const std::string& id) {
    SavesInOrder::WaitForAll();
    return FilesOnDiskNow(id);
  }
  std::vector<std::string> DeletedIds(const std::string& pictureId) {
    std::vector<std::string> ids;
    for (const auto& row : store->DeleteDict()[pictureId]) ids.push_back(row ? row->Id : "");
    return ids;
  }

  std::vector<std::string> deletedPictures;
};

TEST_F(DeleteWorksTest, DeletingMovesTheRowAndRemovesTheFiles) {
  store->OnWorkDeleted.Add(Owner::Forever(), [&](const auto& picture) { deletedPictures.push_back(picture->Id); });
  const auto only = SaveNew("20240101_cat");
  const auto first = SaveNew("20240102_dog"), second = SaveNew("20240102_dog");
  WriteFileAtomically(Saves() + only->Id + ".dat.glitter", std::string_view("sparkles"));
  only->History2()->Close();

  store->Delete(only->Id);
  store->Delete(first->Id);
  EXPECT_FALSE(store->SaveOfImageIdExists("20240101_cat"));
  EXPECT_FALSE(store->Dict().contains("20240101_cat"));
  EXPECT_FALSE(FilesExist(only->Id));
  EXPECT_THAT(*store->GetSavedWorkInfoById("20240102_dog"),
              ElementsAre(Pointee(testing::Field(&SavedWorkInfo::Id, second->Id))));
  EXPECT_THAT(deletedPictures, ElementsAre("20240101_cat", "20240102_dog"));

  Restart();
  EXPECT_TRUE(store->DeletedSaveOfImageIdExists("20240101_cat"));
  EXPECT_THAT(DeletedIds("20240102_dog"), ElementsAre(first->Id));
  EXPECT_THAT(store->GetSavedWorkInfos(), SizeIs(1));
}

// Nobody waits for a deletion's lists: they are written in order, and a later load finds them written. The work's
// files go after them, so that a kill in between never leaves the work listed without its files. A write that fails
// is reported, and keeps the last good file, as the autosave's does.
TEST_F(DeleteWorksTest, ADeletionsListsAreWrittenInOrderAndAFailureIsReported) {
  const auto kept = SaveNew("20240101_cat"), gone = SaveNew("20240102_dog");
  gone->History2()->Close();
  SavesInOrder::WaitForAll();  // The start's own lists, written in order too.
  const std::string index = Text(Saves() + "swl.swl"), deleted = Text(Saves() + "delete.swl");
  {
    HeldWriter writer;
    store->Delete(gone->Id);
    EXPECT_TRUE(FilesOnDiskNow(gone->Id)) << "the files went before the lists were written";
    EXPECT_FALSE(store->Dict().contains("20240102_dog"));
    EXPECT_EQ(Text(Saves() + "swl.swl"), index) << "the index was written at once";
    EXPECT_EQ(Text(Saves() + "delete.swl"), deleted) << "the deleted works were written at once";
    const std::jthread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      writer.Release();
    });
    EXPECT_FALSE(store->LoadById(gone->Id)) << "a load of the work waits for its file to go";
    EXPECT_FALSE(Exists(Saves() + gone->Id + ".dat"));
    EXPECT_FALSE(FilesExist(gone->Id)) << "its step log and glitter go after it";
    Restart();
  }
  EXPECT_THAT(DeletedIds("20240102_dog"), ElementsAre(gone->Id));
  EXPECT_FALSE(store->Dict().contains("20240102_dog"));
  EXPECT_TRUE(store->SaveOfImageIdExists("20240101_cat"));

  SavesInOrder::WaitForAll();
  const std::string good = Text(Saves() + "swl.swl");
  {
    const ScopedWriteFault fullDisk("swl.swl");
    store->Delete(kept->Id);
    SavesInOrder::WaitForAll();
  }
  EXPECT_TRUE(Serializer::Errors(Saves() + "swl.swl"));
  EXPECT_TRUE(SaveFailureNotice::Failing());
  EXPECT_EQ(Text(Saves() + "swl.swl"), good);
  store->Save(false);
  EXPECT_FALSE(SaveFailureNotice::Failing()) << "the run of failures ends once the index is written again";
}

// A deletion changes its picture's rows in place, and writes the index comparing every picture. An autosave of
// another picture after it copies only what was named: it must not write the deleted row back, wherever the copy of
// the index kept over the frames had reached, and also when a picture went and the walk began again.
TEST_F(DeleteWorksTest, AnAutosaveOfAnotherPictureAfterADeletionKeepsTheDeletedRowOffTheDisk) {
  constexpr int kPictures = 80, kDogsPlace = 50;  // A round of the walk takes two frames, not a whole number.
  for (int i = 0; i < kDogsPlace; ++i) SaveNew(fmt::format("20240103_p{}", i));
  const std::string dog = "20240102_dog";
  SaveNew(dog);
  const auto cat = SaveNew("20240101_cat");
  for (int i = kDogsPlace + 2; i < kPictures; ++i) SaveNew(fmt::format("20240103_p{}", i));
  const auto ids = [](const auto& rows) {
    std::vector<std::string> found;
    for (const auto& row : rows) found.push_back(row ? row->Id : "");
    return found;
  };
  // The frames of the walk before and after the deletion. Part way round, the walk has passed the picture before the
  // deletion, and ends its round after it, starting its next round again from the first picture.
  struct Case {
    const char* walk;
    int framesBefore, framesAfter;
    bool pictureGone;
  };
  for (const auto& [walk, framesBefore, framesAfter, pictureGone] :
       {Case{"not begun", 0, 0, false}, Case{"part way round", 1, 1, false}, Case{"round", 3, 0, false},
        Case{"round", 3, 1, true}}) {
    Restart();
    const auto gone = SaveNew(dog), other = pictureGone ? SaveNew("20240104_fox") : nullptr;
    gone->History2()->Close();
    for (int i = 0; i < framesBefore; ++i) store->RefreshIndexCopy();
    if (other) store->Delete(other->Id);
    store->Delete(gone->Id);
    for (int i = 0; i < framesAfter; ++i) store->RefreshIndexCopy();
    {
      const SavesInOrder::Unwaited unwaited;
      store->Save(Picture("20240101_cat"), Preview(3), 1, cat, false, false, false);
    }
    SavesInOrder::WaitForAll();
    const auto onDisk = Serializer::LoadFromFile<SavedWorksDict>(Saves() + "swl.swl");
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(ids((*onDisk)[dog]), ids(store->Dict().at(dog)))
        << "the walk " << walk << (pictureGone ? ", a picture gone" : "");
    EXPECT_THAT(ids((*onDisk)[dog]), testing::Not(testing::Contains(gone->Id)));
  }
}

TEST_F(DeleteWorksTest, AWorkWhoseFileIsLostOrBrokenCanStillBeDeleted) {
  store->OnWorkDeleted.Add(Owner::Forever(), [&](const auto& picture) { deletedPictures.push_back(picture->Id); });
  const auto lost = SaveNew("20240101_cat"), broken = SaveNew("20240102_dog");
  std::filesystem::remove(Saves() + lost->Id + ".dat");
  WriteFileAtomically(Saves() + broken->Id + ".dat", std::string_view("torn"));
  store->Delete(lost->Id);
  store->Delete(broken->Id);
  store->Delete("never-saved");
  EXPECT_THAT(store->GetSavedWorkInfos(), IsEmpty());
  EXPECT_FALSE(FilesExist(broken->Id));
  EXPECT_THAT(deletedPictures, ElementsAre("20240101_cat", "20240102_dog"));

  Restart();
  EXPECT_THAT(store->GetSavedWorkInfos(), IsEmpty());
  EXPECT_THAT(DeletedIds("20240101_cat"), ElementsAre(lost->Id));
}

TEST_F(DeleteWorksTest, AnInvalidSaveLeavesAnEmptyListBehind) {
  const auto work = SaveNew("20240101_cat");
  EXPECT_FALSE(store->DeleteInvalidSave("", work->Id, true));
  EXPECT_FALSE(store->DeleteInvalidSave("20240101_cat", "other", true));
  EXPECT_TRUE(store->DeleteInvalidSave("20249999_none", work->Id, true));  // A logged failure.
  EXPECT_TRUE(store->DeleteInvalidSave("20240101_cat", work->Id, true));
  EXPECT_THAT(*store->GetSavedWorkInfoById("20240101_cat"), IsEmpty());
  EXPECT_FALSE(FilesExist(work->Id));
  EXPECT_THAT(DeletedIds("20240101_cat"), ElementsAre(work->Id));
}

TEST_F(DeleteWorksTest, PhotosAreNewestFirstAndLeaveWithTheirWorks) {
  const std::string photoId = "5c0ffee0-0000-4000-8000-000000000001";
  store->AddPhoto(std::make_shared<PhotoInfo>("5c0ffee0-0000-4000-8000-000000000002", PhotoSource::Camera));
  store->AddPhoto(std::make_shared<PhotoInfo>(photoId, PhotoSource::Album));
  EXPECT_EQ(store->GetPhotos().front()->Id, photoId);
  std::vector<std::string> works;
  for (int i = 0; i < 3; ++i) works.push_back(SaveNew(photoId)->Id);

  store->DeletePhotoSavedWork(photoId);
  EXPECT_THAT(DeletedIds(photoId), ElementsAre(works[0], works[1], works[2]));
  for (const auto& id : works) EXPECT_FALSE(FilesExist(id));
  Restart();  // Cleared on disk too, or the works would come back without their files.
  EXPECT_FALSE(store->Dict().contains(photoId));
  EXPECT_THAT(store->GetPhotos(), SizeIs(2));

  WriteFileAtomically(AppPathsConfig::DownloadsPath() + "nophoto.ast", std::string_view("png"));
  store->DeletePhoto("nophoto");
  store->DeletePhoto(photoId);
  EXPECT_FALSE(Exists(AppPathsConfig::DownloadsPath() + "nophoto.ast"));
  Restart();
  EXPECT_THAT(store->GetPhotos(),
              ElementsAre(Pointee(testing::Field(&PhotoInfo::Id, "5c0ffee0-0000-4000-8000-000000000002"))));
  ASSERT_THAT(store->DeletePhotoList(), SizeIs(2));
  EXPECT_FALSE(store->DeletePhotoList()[0]);  // No record of that id: an empty entry.
  EXPECT_EQ(store->DeletePhotoList()[1]->Id, photoId);
}

// An added photo is listed on the disk at once; the cloud's record, which holds the whole index, is written in order,
// has the photo once it lands, and is the same bytes as the record written at once.
TEST_F(DeleteWorksTest, AnAddedPhotoIsListedAtOnceAndTheCloudsRecordFollowsInOrder) {
  SaveNew("20240101_cat");
  const std::string photoId = "5c0ffee0-0000-4000-8000-000000000003";
  const std::string list = AppPathsConfig::PhotosPath() + AppPathsConfig::kPhotoFileList;
  const std::string cloudInfo = Saves() + SavedWorksList::kCloudInfoFile;
  SavesInOrder::WaitForAll();
  {
    HeldWriter writer;
    const std::string before = Exists(cloudInfo) ? Text(cloudInfo) : "";
    store->AddPhoto(std::make_shared<PhotoInfo>(photoId, PhotoSource::Camera));
    EXPECT_NE(Text(list).find(photoId), std::string::npos) << "the photo was not listed at once";
    EXPECT_EQ(Exists(cloudInfo) ? Text(cloudInfo) : "", before) << "the cloud's record was written at once";
  }
  SavesInOrder::WaitForAll();
  const std::string queued = Text(cloudInfo);
  EXPECT_NE(queued.find(photoId), std::string::npos);
  store->SaveCloudInfo();
  EXPECT_EQ(Text(cloudInfo), queued);
  Restart();
  EXPECT_THAT(store->GetPhotos(), ElementsAre(Pointee(testing::Field(&PhotoInfo::Id, photoId))));
}

// In the menu its frames keep the index's copy up to date, and a deletion or an added photo then copies only what
// changed: a picture's last work (the picture goes), one of a picture's two works, a photo. The index and the cloud's
// record they queue are the bytes that the live ones give written at once, also with a change that nothing named,
// found by the frames before.
TEST_F(DeleteWorksTest, InTheMenuADeletionOrAPhotoWritesTheLiveIndexFromTheCopyKeptUpToDate) {
  constexpr int kPictures = 80;  // More than a frame's share of the walk.
  std::vector<std::shared_ptr<SavedWorkData>> works;
  for (int i = 0; i < kPictures; ++i) works.push_back(SaveNew(fmt::format("20240103_p{}", i)));
  const auto second = SaveNew("20240103_p20");
  const auto frames = [&] {
    for (int i = 0; i < 4; ++i) store->RefreshIndexCopy();
  };
  const auto expectQueuedIsLive = [&](const std::string& what) {
    SavesInOrder::WaitForAll();
    const std::string index = Text(Saves() + "swl.swl"), cloud = Text(Saves() + SavedWorksList::kCloudInfoFile);
    store->Save(false);
    store->SaveCloudInfo();
    EXPECT_EQ(Text(Saves() + "swl.swl"), index) << what;
    EXPECT_EQ(Text(Saves() + SavedWorksList::kCloudInfoFile), cloud) << what;
  };
  frames();
  store->GetSwi("20240103_p70", works[70]->Id)->PixelCount = 70;  // Nothing named.
  frames();
  store->Delete(works[10]->Id);
  expectQueuedIsLive("a picture's last work deleted");
  store->Delete(second->Id);
  expectQueuedIsLive("one of a picture's two works deleted");
  store->AddPhoto(std::make_shared<PhotoInfo>("5c0ffee0-0000-4000-8000-000000000004", PhotoSource::Camera));
  expectQueuedIsLive("a photo added");
  for (const int i : {0, 79, 40}) store->Delete(works[i]->Id);
  store->Delete(works[20]->Id);
  expectQueuedIsLive("the first, the last and more deleted");
  EXPECT_FALSE(store->Dict().contains("20240103_p20"));
}

TEST_F(DeleteWorksTest, AnIdThatIsNoFileNameDeletesNothingOutsideTheFolder) {
  WriteFileAtomically(folder.Path() / "precious.dat", std::string_view("keep"));
  auto& rows = store->Dict()["20240101_cat"];
  rows.push_back(std::make_shared<SavedWorkInfo>());
  rows.back()->Id = "../precious";
  store->DeleteInvalidSave("20240101_cat", "../precious", true);
  SavesInOrder::WaitForAll();
  EXPECT_TRUE(Exists(folder.Path() / "precious.dat"));
}

}  // namespace
}  // namespace dotloom
