/*
 * Takes saved works through the migration from the old library to the new one, through the remote
 * cleaner's deletions, and through the rebuilding of books from the lists that works keep. The
 * migration tests save works in an older form and then imitate restarts, because the work is
 * spread over starts: one pass sorts the works into lists, and later passes act on them. What
 * carries over between starts is what was stored, so a test must write the index before it starts
 * again.
 */
#include "game/saves/migration_manager.h"

#include "game/core/app_data/app_data.h"
#include "game/saves/migration_translate.h"
#include "game/saves/recovery_fixture.h"

namespace dotloom {
namespace {

// A photo's id, which no catalogue here contains. Its work must survive the migration all the
// same, unlike that of a picture that left the catalogue.
constexpr char kPhoto[] = "5c0ffee0-0000-4000-8000-000000000001";
constexpr int kBook = 8;

class MigrationTest : public RecoveryTest {
 protected:
  // The caches are static and outlive a test, so they are emptied on both sides of it.
  MigrationTest() { MigrationTranslate::ResetCaches(); }
  ~MigrationTest() override { MigrationTranslate::ResetCaches(); }

  // Plain pictures, and pictures of book 8, whose names "b<index>" give their places in it.
  void Catalogue(const std::vector<std::string>& plain, const std::vector<std::string>& book = {}) {
    auto catalogue = std::make_shared<ImagesInfo>();
    for (const auto& name : plain) catalogue->Add(ImageInfoHelper::CreateImageInfo(Json{{"ID", Id(name)}}));
    // A book picture's name must be one character and then digits: "b2" gives index 2, and
    // std::stoi throws if no number follows.
    for (const auto& name : book) {
      catalogue->Add(ImageInfoHelper::CreateImageInfo(
          Json{{"ID", Id(name)}, {"type", "book"}, {"bookid", kBook}, {"bookind", std::stoi(name.substr(1))}}));
    }
    // Replaces the whole catalogue. A second call in a test thus stands for a later library, from
    // which the pictures not named again have gone.
    DataManager::Reset();
    DataManager::Instance().SetImagesInfo(catalogue);
  }
  // A work as an older version saved it: of any picture, and with no book list.
  std::string OldWork(const std::string& pictureId, bool writeIndex = true) {
    auto picture = DataManager::Instance().GetAnyImageInfo(pictureId);
    // A picture that the catalogue lacks gets a bare record with just its id, so that a work of a
    // vanished picture can be saved too.
    if (!picture) {
      picture = std::make_shared<ImageInfo>();
      picture->Id = pictureId;
    }
    const auto work = store->Save(picture, {}, 1, nullptr, false, false, true, std::nullopt, true);
    // The book list is cleared in the row after the save, so the index has to be written again for
    // the next start to read it that way. A caller that passes false must do this itself, once for
    // all its works.
    store->GetSwi(pictureId, work->Id)->BookListID.reset();
    if (writeIndex) store->Save(false);
    return work->Id;
  }
  // The next start: the store is read again, and the migration makes one pass.
  void StartAgain() {
    store = std::make_shared<SavedWorksList>();
    store->Init();
    // SavesGenerator still holds the store of the previous start, so it is given the new one
    // before the migration begins.
    SavesGenerator::UseStore(store);
    MigrationTranslate::ResetCaches();
    MigrationManager::Process();
    // The pass runs over several frames, so they are stepped until it reports its end.
    EXPECT_TRUE(StepUntil([] { return !MigrationManager::IsProcess(); }));
  }
  // Once the writes and removals queued before have landed.
  bool Has(const std::string& saveId) const {
    SavesInOrder::WaitForAll();
    return std::filesystem::exists(SavedWorksList::GetPathToSave(saveId));
  }
};

TEST_F(MigrationTest, AFreshInstallNeverMigrates) {
  AppData::UpdateTo75.Set(false);
  EXPECT_FALSE(MigrationManager::IsNeedMigration());
  EXPECT_STREQ(MigrationManager::GetContentURL(), "data/library_6.json");
}

TEST_F(MigrationTest, OldSavesMigrateOverSeveralStartsAndKeepPhotosAndLivePictures) {
  AppData::UpdateTo75.Set(true);
  Catalogue({"kept"}, {"b0", "b1"});
  store->AddPhoto(std::make_shared<PhotoInfo>(kPhoto, PhotoSource::Camera));
  // One work for each outcome: a picture still in the catalogue, one gone from it, a book's
  // picture whose list must be filled in, and a photo.
  const std::string kept = OldWork(Id("kept")), gone = OldWork(Id("gone")), book = OldWork(Id("b0")),
                    photo = OldWork(kPhoto);
  ASSERT_TRUE(MigrationManager::IsNeedMigration());
  EXPECT_STREQ(MigrationManager::GetContentURL(), "data/library_5.json") << "the old library while migrating";

  StartAgain();
  EXPECT_TRUE(Has(gone)) << "the first start only sorts";
  // The two lists are keyed differently: this one holds ids of works, the books list ids of
  // pictures.
  EXPECT_THAT(MigrationHelper::DeleteList(), testing::ElementsAre(gone));
  EXPECT_THAT(MigrationHelper::BooksList(), testing::ElementsAre(Id("b0")));
  EXPECT_TRUE(MigrationManager::IsNeedMigration());

  StartAgain();
  EXPECT_FALSE(Has(gone));
  EXPECT_TRUE(store->DeletedSaveOfImageIdExists(Id("gone")));
  for (const auto& work : {kept, book, photo}) EXPECT_TRUE(Has(work));
  // The list names the whole book in order, though b0 alone was ever started.
  EXPECT_EQ(store->GetSwi(Id("b0"), book)->BookListID, (std::vector<std::string>{Id("b0"), Id("b1")}));
  EXPECT_FALSE(MigrationManager::IsNeedMigration());
  EXPECT_STREQ(MigrationManager::GetContentURL(), "data/library_6.json");
}

TEST_F(MigrationTest, ManyDeletionsStopAtTheStartsTimeBudgetAndGoOnAtTheNext) {
  AppData::UpdateTo75.Set(true);
  Catalogue({"kept"});
  constexpr int kWorks = 330;  // More than one a frame can delete within the budget.
  // The index is not written after each of these works, but once below.
  for (int i = 0; i < kWorks; ++i) OldWork(Id("gone" + std::to_string(i)), false);
  store->Save(false);
  StartAgain();
  ASSERT_EQ(MigrationHelper::DeleteList().size(), static_cast<size_t>(kWorks));

  StartAgain();
  const size_t left = MigrationHelper::DeleteList().size();
  EXPECT_GT(left, 0u);
  EXPECT_LT(left, static_cast<size_t>(kWorks));
  // The rows left in the store match the list exactly, so a pass that runs out of time leaves no
  // work half handled, and the next start resumes from there.
  EXPECT_EQ(store->GetSavesRaw().size(), left) << "what was deleted is written down";
  EXPECT_TRUE(MigrationManager::IsNeedMigration());

  StartAgain();
  EXPECT_TRUE(store->GetSavesRaw().empty());
  EXPECT_FALSE(MigrationManager::IsNeedMigration());
}

TEST_F(MigrationTest, TheCleanerDeletesTheListedPicturesWorksOnceForEachList) {
  Catalogue({"a", "b"});
  const std::string a = OldWork(Id("a")), b = OldWork(Id("b"));
  const std::string list = R"({"delete": [")" + Id("a") + R"(", "20300101_none"]})";
  // The steps share one cleaner and one store, so their order matters: the third finds nothing to
  // delete because the first already took the work of "a". The listed picture without any work
  // does no harm.
  const struct {
    std::string config;
    bool deletes;
    const char* what;
  } steps[] = {
      {list, true, "a new list"},
      {list, false, "the same text again"},
      {R"({ "delete" : [ ")" + Id("a") + R"(" ] })", false, "another text of the same list, whose works are gone"},
      {"{ not json", false, "a broken text"},
  };
  CleanerManager cleaner;
  for (const auto& [config, deletes, what] : steps) {
    // The list is itself JSON text, carried as a string inside the configuration's JSON.
    SendConfig(ToJsonText(Json{{CleanerHelper::Key_Deleted_Content, config}}));
    EXPECT_EQ(cleaner.ClearSaveData(), deletes) << what;
    EXPECT_EQ(CleanerHelper::DeleteList(), config) << what << ": the text is kept, so it is not parsed again";
  }
  EXPECT_FALSE(Has(a));
  EXPECT_TRUE(Has(b));
}

// Book lists kept by saved works.

TEST_F(MigrationTest, APictureDroppedFromAStartedBookIsStillListedAtItsOldPlace) {
  Catalogue({}, {"b0", "b1", "b2"});
  // Saved while the catalogue still has all three pictures, so the work's book list remembers b1.
  store->Save(DataManager::Instance().GetAnyImageInfo(Id("b2")), {}, 1, nullptr, false, false, true);
  Catalogue({}, {"b0", "b2"});  // A later library took b1 out of the book.
  MigrationTranslate::ResetCaches();
  const auto book = DataManager::Instance().GetBook(kBook);
  ASSERT_TRUE(book);
  std::vector<std::pair<std::string, int>> listed;
  for (const auto& picture : *book) listed.emplace_back(picture->Id, picture->IndexInBook);
  // b2 keeps index 2 from the catalogue, and b1 comes back from the work's list to fill the gap at
  // 1.
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, int>>{{Id("b0"), 0}, {Id("b1"), 1}, {Id("b2"), 2}}));
}

TEST_F(MigrationTest, ABookTheCatalogueNoLongerHasIsRebuiltFromItsNewestWork) {
  Catalogue({"plain"}, {"b0", "b1"});
  const auto work = store->Save(DataManager::Instance().GetAnyImageInfo(Id("b1")), {}, 1, nullptr, false, false, true);
  Catalogue({"plain"});
  MigrationTranslate::ResetCaches();
  const auto book = MigrationTranslate::MTGetBookWithSave(std::nullopt, kBook);
  ASSERT_TRUE(book);
  // Both pictures come back, b0 too, though the single work is of b1: the book comes from the list
  // in the work, not from the pictures that were started.
  ASSERT_EQ(book->size(), 2u);
  EXPECT_EQ(book->at(1)->Id, Id("b1"));
  EXPECT_FALSE(MigrationTranslate::MTGetBookWithSave(std::nullopt, 0)) << "no book has number 0";
  EXPECT_FALSE(MigrationTranslate::MTGetBookWithSave(std::nullopt, 3)) << "no work names book 3";

  const auto picture = MigrationTranslate::MTGetBookImagesInfo(work->Id);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Id, Id("b1"));
  EXPECT_EQ(picture->BookId, kBook);
  EXPECT_EQ(picture->IndexInBook, 1);
  EXPECT_FALSE(MigrationTranslate::MTGetBookImagesInfo("no such work"));
}

}  // namespace
}  // namespace dotloom
