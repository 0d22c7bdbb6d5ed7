#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "base/log.h"
#include "engine/tasks/workers.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/images_info.h"
#include "game/core/app_data/app_data.h"
#include "game/core/storage/saves_in_order.h"
#include "saves_fixture.h"
#include "support/held_writer.h"

namespace dotloom {
namespace {

class MaintenanceTest : public SavesTest {
 protected:
  ~MaintenanceTest() override { DataManager::Instance().SetImagesInfo(nullptr); }

  // A work on disk that the index does not know of.
  static std::shared_ptr<SavedWorkData> WriteUnlisted(const std::string& id, const std::string& pictureId,
                                                      bool completed) {
    auto work = std::make_shared<SavedWorkData>(id);
    work->SetImageInfo(Picture(pictureId));
    work->Completed = completed;
    Serializer::SaveToFile(work->FullFileName(), *work);
    return work;
  }

  // Steps frames until the check after a sync has mended the rows from what its worker read.
  void FinishCheckAfterSync() {
    for (int frame = 0; frame < 5000 && store->IsCheckingAfterSync(); ++frame) {
      StepFrames();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(store->IsCheckingAfterSync()) << "the check after a sync never ended";
  }

  static SavedWorksDict CopyOfRows(const SavedWorksDict& index) {
    SavedWorksDict copy;
    for (const auto& [picture, rows] : index) {
      auto& copied = copy[picture];
      for (const auto& row : rows) copied.push_back(row ? std::make_shared<SavedWorkInfo>(*row) : nullptr);
    }
    return copy;
  }

  static std::filesystem::file_time_type IndexWritten() {
    return std::filesystem::last_write_time(Saves() + "swl.swl");
  }
};

TEST_F(MaintenanceTest, TheValidationAddsLostRowsAndMendsStaleFlags) {
  const auto listed = store->Save(Picture("20240101_cat"), Preview(12), 1, nullptr, true, false, false);
  store->GetSwi("20240101_cat", listed->Id)->Completed = false;
  WriteUnlisted("lost", "20240102_dog", false);
  WriteUnlisted("20240103_owl_0", "20240103_owl", true);  // A second model's file name; its row is found by id.
  using namespace std::chrono;
  const sys_time<nanoseconds> writtenUtc = sys_days{year(2024) / 3 / 8} + hours(21);
  std::filesystem::last_write_time(Saves() + "lost.dat", file_clock::from_sys(writtenUtc));
  // Read side by side, and reported one after another in the files' order.
  std::vector<std::string> broken;
  for (int i = 10; i < 50; ++i) {
    broken.push_back(Saves() + fmt::format("broken{}.dat", i));
    WriteFileAtomically(broken.back(), std::string_view("not a work"));
  }
  const Object listener;
  std::vector<std::string> reported;
  Log::AddHook(&listener, [&](const LogEntry& entry) {
    if (entry.level == LogLevel::Error) reported.push_back(entry.message);
  });

  store->CheckSavedWorks(false);
  ASSERT_EQ(reported.size(), broken.size());
  for (size_t i = 0; i < broken.size(); ++i) EXPECT_THAT(reported[i], testing::HasSubstr(broken[i] + "\""));
  EXPECT_TRUE(store->GetSwi("20240101_cat", listed->Id)->Completed);
  const auto lost = store->GetSwi("20240102_dog", "lost");
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->DateTime, DateTime(2024, 3, 8, 23));  // In local time.
  EXPECT_EQ(lost->PixelCount, 0);
  EXPECT_TRUE(store->GetSwi("20240103_owl", "20240103_owl_0"));

  SavesInOrder::WaitForAll();  // The fixed index is written in order.
  const auto before = IndexWritten();
  std::filesystem::last_write_time(Saves() + "swl.swl", before - std::chrono::hours(1));
  store->CheckSavedWorks(false);  // Nothing left to fix: the index is not written.
  EXPECT_EQ(IndexWritten(), before - std::chrono::hours(1));
}

// The check after a cloud sync writes the index and the cloud's record it fixed in order, from copies: the disk holds
// the old ones until the writer gets to them, and then the rows as fixed.
TEST_F(MaintenanceTest, TheCheckAfterASyncWritesWhatItFixedInOrder) {
  store->Save(Picture("20240101_cat"), Preview(12), 1, nullptr, false, false, false);
  store->SaveCloudInfo();
  SavesInOrder::WaitForAll();
  WriteUnlisted("lost", "20240102_dog", false);
  const Bytes index = ReadFile(Saves() + "swl.swl"), cloudInfo = ReadFile(Saves() + SavedWorksList::kCloudInfoFile);
  {
    HeldWriter writer;
    EXPECT_EQ(store->CheckSavedWorks(true), 1);
    EXPECT_TRUE(store->GetSwi("20240102_dog", "lost"));
    EXPECT_TRUE(ReadFile(Saves() + "swl.swl") == index) << "the index was written at once";
    EXPECT_TRUE(ReadFile(Saves() + SavedWorksList::kCloudInfoFile) == cloudInfo)
        << "the cloud's record was written at once";
  }
  SavesInOrder::WaitForAll();
  EXPECT_FALSE(ReadFile(Saves() + SavedWorksList::kCloudInfoFile) == cloudInfo);
  const auto written = Serializer::LoadFromFile<SavedWorksDict>(Saves() + "swl.swl");
  ASSERT_TRUE(written);
  EXPECT_TRUE(written->contains("20240102_dog"));
}

// The check after a sync reads the files on a worker and mends the rows on a later frame, to the same index, byte for
// byte, as the check made at once: a stale completion either way, lost rows of a picture, of a second work of one
// and of a model, counted from their files. Until that frame the rows are as they were.
TEST_F(MaintenanceTest, TheCheckAfterASyncMendsTheRowsAsTheCheckAtOnceDoes) {
  const auto finished = store->Save(Picture("20240101_cat"), Preview(12), 1, nullptr, true, false, false);
  const auto started = store->Save(Picture("20240102_dog"), Preview(3), 1, nullptr, false, false, false);
  store->GetSwi("20240101_cat", finished->Id)->Completed = false;
  store->GetSwi("20240102_dog", started->Id)->Completed = true;
  auto lost = WriteUnlisted("lost", "20240103_owl", false);
  lost->Preview = Preview(5);
  Serializer::SaveToFile(lost->FullFileName(), *lost);
  WriteUnlisted("20240102_dog_1", "20240102_dog", true);
  auto model = std::make_shared<SavedWorkData3D>("model");
  model->SetImageInfo(Picture("20240104_cube", true));
  model->Completed = true;
  model->Progress = {true, true, false};
  Serializer::SaveToFile(model->FullFileName(), *model);
  SavesInOrder::WaitForAll();
  const SavedWorksDict stale = CopyOfRows(store->Dict());
  const Bytes before = ReadFile(Saves() + "swl.swl");

  ASSERT_EQ(store->CheckSavedWorks(true), 5);
  SavesInOrder::WaitForAll();
  const Bytes atOnce = ReadFile(Saves() + "swl.swl"), cloudAtOnce = ReadFile(Saves() + SavedWorksList::kCloudInfoFile);
  ASSERT_FALSE(atOnce == before);

  store->SetDict(CopyOfRows(stale));
  store->Save(false);
  store->CheckSavedWorksAfterSync();
  EXPECT_TRUE(store->IsCheckingAfterSync());
  EXPECT_TRUE(store->GetSwi("20240102_dog", started->Id)->Completed) << "mended in the call";
  EXPECT_FALSE(store->GetSwi("20240103_owl", "lost"));
  FinishCheckAfterSync();
  SavesInOrder::WaitForAll();
  EXPECT_TRUE(ReadFile(Saves() + "swl.swl") == atOnce);
  EXPECT_TRUE(ReadFile(Saves() + SavedWorksList::kCloudInfoFile) == cloudAtOnce);
  EXPECT_EQ(store->GetSwi("20240103_owl", "lost")->PixelCurrentCount, 5);
}

// A work that the player saves or deletes between the worker's read of its file and the frame that mends the rows
// keeps its row as that save or deletion left it: the file as read is older. The read has ended before either (the
// worker has drained) and the rows are mended only on the next frame.
TEST_F(MaintenanceTest, ASaveOrADeletionBetweenTheCheckAfterASyncsReadAndItsMendWins) {
  const auto saved = store->Save(Picture("20240101_cat"), Preview(3), 1, nullptr, false, false, false);
  const auto deleted = store->Save(Picture("20240102_dog"), Preview(3), 1, nullptr, false, false, false);
  // Rows that the files as read would mend.
  store->GetSwi("20240101_cat", saved->Id)->Completed = true;
  store->GetSwi("20240102_dog", deleted->Id)->Completed = true;
  WriteUnlisted("lost", "20240103_owl", false);
  SavesInOrder::WaitForAll();

  store->CheckSavedWorksAfterSync();
  Workers::Drain();
  store->Save(Picture("20240101_cat"), Preview(12), 1, saved, true, false, false);
  store->Delete(deleted->Id);
  FinishCheckAfterSync();
  EXPECT_TRUE(store->GetSwi("20240101_cat", saved->Id)->Completed) << "the older file as read won over the save";
  EXPECT_FALSE(store->GetSwi("20240102_dog", deleted->Id)) << "the deleted work came back";
  EXPECT_TRUE(store->GetSwi("20240103_owl", "lost")) << "the check mended nothing";
  SavesInOrder::WaitForAll();
  Restart();
  EXPECT_TRUE(store->GetSwi("20240101_cat", saved->Id)->Completed);
  EXPECT_FALSE(store->GetSwi("20240102_dog", deleted->Id));
}

// A lost index is rebuilt from the work files with what they say: the cells coloured, and whether the picture was
// ever completed, so that a coloured work is not listed as untouched and a restarted one earns no second first win.
TEST_F(MaintenanceTest, ARowRebuiltFromItsFileTakesItsCountsAndItsWasCompletedFlag) {
  Bitmap cells = Bitmap::Filled(4, 3, kClear);
  for (const int i : {0, 1, 2, 3, 4}) cells.pixels[i] = kInk;
  cells.pixels[11] = kWhite;  // A blank cell of the picture counts for nothing.
  const auto started = store->Save(Picture("20240101_cat"), EncodePng(cells), 1, nullptr, false, false, false);
  auto restarted = std::make_shared<SavedWorkData>("restarted");
  restarted->SetImageInfo(Picture("20240102_dog"));
  restarted->Preview = Preview(0);
  restarted->WasCompleted = true;  // Completed once, then started again.
  Serializer::SaveToFile(restarted->FullFileName(), *restarted);
  const auto done = store->Save(Picture("20240103_owl"), Preview(12), 1, nullptr, true, false, false);
  auto model = std::make_shared<SavedWorkData3D>("model");
  model->SetImageInfo(Picture("20240104_cube", true));
  model->Completed = model->WasCompleted = true;
  model->Progress = {true, false, true, true};
  Serializer::SaveToFile(model->FullFileName(), *model);

  std::filesystem::remove(Saves() + "swl.swl");
  Restart();
  struct Expected {
    std::string picture, work;
    int32_t cells, coloured;
    bool wasCompleted;
  };
  for (const auto& [picture, work, cells, coloured, wasCompleted] :
       {Expected{"20240101_cat", started->Id, 11, 5, false}, Expected{"20240102_dog", "restarted", 12, 0, true},
        Expected{"20240103_owl", done->Id, 12, 12, true}, Expected{"20240104_cube", "model", 3, 3, true}}) {
    const auto row = store->GetSwi(picture, work);
    ASSERT_TRUE(row) << work;
    EXPECT_EQ(row->PixelCount, cells) << work;
    EXPECT_EQ(row->PixelCurrentCount, coloured) << work;
    EXPECT_EQ(row->IsWasCompleted, wasCompleted) << work;
  }
}

TEST_F(MaintenanceTest, ARowRebuiltForABookPictureStillNamesItsBookList) {
  auto catalogue = std::make_shared<ImagesInfo>();
  std::shared_ptr<BookImageInfo> page;
  for (const int index : {0, 1}) {
    page = std::make_shared<BookImageInfo>();
    page->Id = index == 0 ? "20240101_cover" : "20240101_page";
    page->BookId = 7;
    page->IndexInBook = index;
    catalogue->Add(page);
  }
  DataManager::Instance().SetImagesInfo(catalogue);
  const auto work = store->Save(page, Preview(2), 1, nullptr, false, false, false);
  const auto listed = store->GetSwi("20240101_page", work->Id)->BookListID;
  ASSERT_EQ(listed, std::vector<std::string>({"20240101_cover", "20240101_page"}));

  std::filesystem::remove(Saves() + "swl.swl");
  Restart();
  const auto rebuilt = store->GetSwi("20240101_page", work->Id);
  ASSERT_TRUE(rebuilt);
  EXPECT_TRUE(rebuilt->IsBook);
  EXPECT_EQ(rebuilt->BookListID, listed);
}

TEST_F(MaintenanceTest, TheCountsTextSumsTheRowsByKind) {
  EXPECT_EQ(store->m_savedWorksByType, "All=0 completed=0 3d=0 book=0 photo=0 event=0");
  store->Save(Picture("20240101_cat"), Preview(12), 1, nullptr, true, false, false);
  store->Save3D(Picture("20240102_cube", true), Preview(1), 1, nullptr, false, nullptr, {}, false);
  store->Save(Picture("5c0ffee0-0000-4000-8000-000000000001"), Preview(1), 1, nullptr, false, false, false);
  store->CountSavesByType();
  EXPECT_EQ(store->GetSavedWorksCountMessage(), "All=3 completed=1 3d=1 book=0 photo=1 event=0");
}

TEST_F(MaintenanceTest, TheBookRewriteSetsBookFieldsAndKeepsTheDates) {
  const auto work = store->Save(Picture("20240101_page"), Preview(2), 1, nullptr, false, false, false);
  const DateTime saved = store->GetSwi("20240101_page", work->Id)->DateTime;
  clock.Advance(TimeSpan::FromDays(3));

  store->RewriteBooksSaves(false);
  StepSeconds(6);  // No books arrive: nothing changes, and it may run again.
  EXPECT_FALSE(store->GetSwi("20240101_page", work->Id)->IsBook);
  EXPECT_FALSE(AppData::BookSavesRewrited.Get());

  // The page is in two books; it takes the fields of the last in the catalogue's order of books, which is by id.
  auto catalogue = std::make_shared<ImagesInfo>();
  for (const auto& [id, book, index] :
       {std::tuple{"20240101_page", 7, 1}, std::tuple{"20240101_cover", 7, 0}, std::tuple{"20240101_page", 3, 4}}) {
    auto page = std::make_shared<BookImageInfo>();
    page->Id = id;
    page->BookId = book;
    page->IndexInBook = index;
    catalogue->Add(page);
  }
  DataManager::Instance().SetImagesInfo(catalogue);
  store->RewriteBooksSaves(false);
  StepSeconds(1);
  const auto& row = *store->GetSwi("20240101_page", work->Id);
  EXPECT_TRUE(row.IsBook);
  EXPECT_EQ(row.BookId, 7);
  EXPECT_EQ(row.IndexInBook, 1);
  EXPECT_EQ(row.DateTime, saved);
  EXPECT_EQ(row.LastGameQuit, saved);
  EXPECT_TRUE(AppData::BookSavesRewrited.Get());
  Restart();
  EXPECT_TRUE(store->GetSwi("20240101_page", work->Id)->IsBook);
}

}  // namespace
}  // namespace dotloom
