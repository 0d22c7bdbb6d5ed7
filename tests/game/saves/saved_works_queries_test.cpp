/*
 * Checks what the saved works store answers about its rows, first against hand-made rows with
 * known results, then against a recount made after random changes. The hand-made rows go straight
 * into the live and the deleted index, so those queries depend on no saving. The random run draws
 * one change at a time, applies it through the store or through rows it has handed out, and
 * compares the store's newest row and completed count with a fresh walk. It ends by reading the
 * store's own count of walks around a few saves, which must not rise.
 */
#include <fmt/format.h>

#include <map>
#include <random>
#include <utility>

#include "saves_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

// Rows are made by hand, so that each query meets the dates and flags it sorts and counts by.
class QueriesTest : public SavesTest {
 protected:
  // The hour is on 1 March 2024, so rows with the same hour have equal dates and meet the tie
  // rules.
  struct Row {
    std::string pictureId, id;
    int hour;
    bool completed = false;
    bool wasCompleted = false;
  };

  // Rows are appended in the order given, and that order settles ties: cat-11 and dog-11 are both
  // dated 11:00, and cat is filled in first.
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
    // Indexing by a new key leaves a picture with an empty list, a different case from a picture
    // the index does not have.
    store->Dict()["empty"];
    // cat is in both indexes and fox in the deleted one alone, so a query that mixes the two up
    // gives a wrong answer for one of them.
    Fill(store->DeleteDict(), {{"cat", "cat-old", 8, true}, {"fox", "fox-old", 7, true}});
  }
};

TEST_F(QueriesTest, RowsAreListedNewestFirstKeepingTheIndexOrderAmongEqualDates) {
  auto rows = store->GetSavedWorkInfos();
  EXPECT_THAT(Ids(rows), ElementsAre("cat-11", "dog-11", "cat-10", "owl-9"));
  rows.clear();  // A new list, over the same rows.
  EXPECT_THAT(store->GetSavedWorkInfos([](const SavedWorkInfo& row) { return row.Completed; }), testing::SizeIs(2));
  // cat-10 is completed and cat-11 is not: the date decides here, not the completion.
  EXPECT_EQ(store->LastSaveOfImageId("cat"), "cat-11");
  EXPECT_EQ(store->LastSaveOfImageId("empty"), std::nullopt);
  EXPECT_EQ(store->GetLastUncompletedSavedWorkInfo()->Id, "dog-11");  // The last of equal dates.
  EXPECT_EQ(store->GetImageIdBySwdId("owl-9"), "owl");

  // The row loses its picture id while its place under the key dog stays. The call two lines down
  // fills the id in again, and its returned value is not needed.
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
  // empty and fox differ in the all-completed column: a list without rows passes, while a picture
  // with no list in the live index does not.
  for (const auto& test : cases) {
    EXPECT_EQ(store->SaveOfImageIdExists(test.id), test.exists) << test.id;
    EXPECT_EQ(store->CheckSaveOfImageId(test.id), test.allCompleted) << test.id;
    EXPECT_EQ(store->CheckAnySaveCompleted(test.id), test.anyCompleted) << test.id;
    EXPECT_EQ(store->DeletedSaveOfImageIdExists(test.id), test.deleted) << test.id;
  }
  // cat-10 is completed but its IsWasCompleted is false, and the answer follows that flag. dog is
  // the reverse: not completed now, yet true.
  EXPECT_FALSE(store->GetWasImageCompletedBefore("cat"));
  EXPECT_FALSE(store->GetWasImageCompletedBefore("empty"));
  EXPECT_TRUE(store->GetWasImageCompletedBefore("dog"));
}

TEST_F(QueriesTest, Counts) {
  EXPECT_EQ(store->GetSavedImagesCountComplete(), 2);
  // Only cat-10 and owl-9 are completed in the live index, so 3 is out of reach until the second
  // argument is true.
  EXPECT_FALSE(store->GetCompletedImagesCountAtLeast(3, false));
  EXPECT_TRUE(store->GetCompletedImagesCountAtLeast(3, true));
  EXPECT_TRUE(store->GetCompletedImagesCountAtLeast(0, false));
  // A repeated id and an id without rows do not raise the answer above 2.
  EXPECT_EQ(store->GetSavedImagesCountFromList({"cat", "cat", "dog", "nobody"}), 2);
  EXPECT_EQ(store->GetWasSavedImagesCountFromList({"cat", "dog", "owl"}), 3);
  EXPECT_EQ(store->GetSavedImagesCountWithDeleteDistinct(), 4);  // cat, dog, owl, fox.
  // The two open rows are cat-11 and dog-11; the completed rows are left out.
  EXPECT_EQ(store->InProgressSavesCount(), 2);
  EXPECT_EQ(store->GetSavedImagesInfoOld(), 4);

  store->GetSwi("cat", "cat-11")->PixelCount = 100;
  store->GetSwi("cat", "cat-11")->PixelCurrentCount = 60;
  store->GetSwi("dog", "dog-11")->PixelCurrentCount = 5;  // No cell count: it counts.
  // The share must be exceeded, not just reached: cat-11 has 60 of 100 cells, which passes 0.5 but
  // not 0.6, where dog-11 alone is left.
  EXPECT_EQ(store->GetSavedImagesCountByPercent(0.5f), 2);
  EXPECT_EQ(store->GetSavedImagesCountByPercent(0.6f), 1);
}

// The newest row and the completed count are kept between changes of the rows. A seeded run of every kind of change,
// over a few pictures and three dates, so that most dates are shared: after each step the kept answers are those of a
// plain walk of the rows.
class KeptAnswersTest : public SavesTest {
 protected:
  struct Walked {
    std::shared_ptr<SavedWorkInfo> newest;
    int completed = 0;
  };

  // Goes through the const index, since the last assertions call this and still expect no new walk
  // by the store. Null rows are skipped, and the >= lets the later of two equal dates win, the
  // same tie rule the store is held to.
  Walked Walk() const {
    Walked walked;
    for (const auto& [picture, rows] : std::as_const(store->Dict())) {
      for (const auto& row : rows) {
        if (!row) continue;
        walked.completed += row->Completed ? 1 : 0;
        if (!walked.newest || row->DateTime >= walked.newest->DateTime) walked.newest = row;
      }
    }
    return walked;
  }

  static std::string Describe(const std::shared_ptr<SavedWorkInfo>& row) {
    return row ? fmt::format("{} at {}", row->Id, row->DateTime.ToString()) : "none";
  }
};

TEST_F(KeptAnswersTest, EveryKindOfRowChangeKeepsTheNewestRowAndTheCompletedCountAsAWalkGivesThem) {
  // The fixed seed makes a failing step repeatable with the same standard library; another library
  // may draw other numbers from the same seed, as the distributions are not specified exactly.
  std::mt19937 random(23);
  // Gives 0 to count - 1. The count must not be 0, because the subtraction would wrap round, so
  // steps test for emptiness before they pick.
  const auto pick = [&](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
  const std::vector<DateTime> dates = {DateTime(2024, 3, 10, 0), DateTime(2024, 3, 10, 1), DateTime(2024, 3, 10, 2)};
  const auto date = [&]() -> std::optional<DateTime> {
    // One draw in four gives no date. A save then takes the clock's time, while a step that
    // redates a row leaves its date alone.
    const size_t at = pick(dates.size() + 1);
    return at < dates.size() ? std::optional(dates[at]) : std::nullopt;  // Or now.
  };
  const std::vector<std::string> pictures = {"20240101_a", "20240101_b", "20240101_c"};
  const std::string model = "20240101_m";
  std::vector<std::shared_ptr<SavedWorkData>> works;
  std::vector<std::shared_ptr<SavedWorkData3D>> models;
  SavedWorksList::Rows held;  // Rows handed out earlier, as a screen keeps them.
  // A listed row: its picture and place.
  const auto listed = [&]() -> std::optional<std::pair<std::string, size_t>> {
    // Every row is equally likely, whatever its picture. The place is an index into a list, so it
    // holds only until that list changes.
    std::vector<std::pair<std::string, size_t>> places;
    for (const auto& [picture, rows] : std::as_const(store->Dict())) {
      for (size_t at = 0; at < rows.size(); ++at) places.emplace_back(picture, at);
    }
    return places.empty() ? std::nullopt : std::optional(places[pick(places.size())]);
  };
  // The rows found from the files are dated by them: all alike and older than the dates above, so that they share
  // their date and the others still meet.
  const auto ageFiles = [&] {
    // A write still queued would land after the loop and give its file a fresh date, so the queue
    // is emptied first.
    SavesInOrder::WaitForAll();
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 5);
    for (const auto& file : std::filesystem::directory_iterator(Saves())) {
      if (file.path().extension() == ".dat") std::filesystem::last_write_time(file.path(), old);
    }
  };
  // The copy is a new object, so an answer that still points at the replaced row is caught even
  // when id and date are the same.
  const auto copyOf = [&](const SavedWorkInfo& row) {
    auto copy = std::make_shared<SavedWorkInfo>(row);
    if (const auto when = date()) copy->DateTime = *when;
    return copy;
  };

  using Step = std::function<bool()>;  // False where it found nothing to change.
  const std::vector<std::pair<std::string, Step>> steps = {
      {"a new work saved",
       [&] {
         // Has to be a named local: it must last through the save below. Half of the draws take
         // each way of writing.
         const SavesInOrder::Unwaited inOrder(pick(2) == 0);
         works.push_back(store->Save(Picture(pictures[pick(pictures.size())]), Preview(1), 1, nullptr, pick(4) == 0,
                                     false, false, date()));
         return true;
       }},
      {"a work saved again, completed or not",
       [&] {
         if (works.empty()) return false;
         const SavesInOrder::Unwaited inOrder(pick(2) == 0);
         // A reference, so the saved result replaces the entry and the next save goes on from it.
         // Entries stay here after their rows are deleted, so a deleted work can be saved again
         // too.
         auto& work = works[pick(works.size())];
         work = store->Save(work->ImageInfo(), Preview(2), 1, work, pick(3) == 0, pick(4) == 0, false, date());
         return true;
       }},
      {"a model saved",
       [&] {
         const SavesInOrder::Unwaited inOrder(pick(2) == 0);
         const bool again = !models.empty() && pick(2) == 0;
         auto work = again ? models[pick(models.size())] : nullptr;
         work = store->Save3D(Picture(model, true), ShotPreview(Preview(1)), 1, work, pick(3) == 0, nullptr,
                              {true, false}, false, date());
         if (!again) models.push_back(work);
         return true;
       }},
      {"a work deleted",
       [&] {
         const auto place = listed();
         if (!place) return false;
         store->Delete(store->Dict().at(place->first)[place->second]->Id);
         return true;
       }},
      {"an invalid save deleted",
       [&] {
         const auto place = listed();
         if (!place) return false;
         store->DeleteInvalidSave(place->first, store->Dict().at(place->first)[place->second]->Id, pick(2) == 0);
         return true;
       }},
      {"a deleted row put back, as a merge puts back the row it replaced",
       [&] {
         std::vector<std::pair<std::string, std::shared_ptr<SavedWorkInfo>>> deleted;
         for (const auto& [picture, rows] : std::as_const(store->DeleteDict())) {
           for (const auto& row : rows) deleted.emplace_back(picture, row);
         }
         if (deleted.empty()) return false;
         const auto& [picture, row] = deleted[pick(deleted.size())];
         // The row is not taken out of the deleted index here, so a later step may put the same
         // object back again. The live index then lists it twice, and the walk counts it twice.
         store->Dict()[picture].push_back(row);
         return true;
       }},
      {"the cloud's row taking the place of one here",
       [&] {
         const auto place = listed();
         if (!place) return false;
         for (auto& [picture, rows] : store->Dict()) {
           if (picture == place->first) rows[place->second] = copyOf(*rows[place->second]);
         }
         return true;
       }},
      {"a row adopted for a file the cloud brought",
       [&] {
         const auto place = listed();
         if (!place) return false;
         auto& rows = store->Dict()[place->first];
         // The copy is made before the push, which may move the list's storage.
         auto adopted = copyOf(*rows[place->second]);
         adopted->Id += "_adopted";
         rows.push_back(adopted);
         return true;
       }},
      {"a picture's works gone with the cloud's photo",
       [&] {
         const auto place = listed();
         if (!place) return false;
         store->Dict().erase(place->first);
         return true;
       }},
      {"a row taken out of a list handed out",
       [&] {
         const auto place = listed();
         if (!place) return false;
         // Draws between two ways of getting a list that can be changed. Erasing its last row
         // leaves the picture with an empty list.
         SavedWorksList::Rows* rows =
             pick(2) == 0 ? store->GetSavedWorkInfoById(place->first) : &store->Dict().find(place->first)->second;
         rows->erase(rows->begin() + static_cast<std::ptrdiff_t>(place->second));
         return true;
       }},
      {"a row handed out earlier dated anew in place",
       [&] {
         if (held.empty()) return false;
         // The held row may have left the index since; changing it must then leave the answers as
         // they are.
         if (const auto when = date()) held[pick(held.size())]->DateTime = *when;
         return true;
       }},
      {"a row handed out earlier completed or reopened in place",
       [&] {
         if (held.empty()) return false;
         auto& row = *held[pick(held.size())];
         row.Completed = !row.Completed;
         return true;
       }},
      {"a row dated by the cloud through a copy of the index",
       [&] {
         const auto place = listed();
         if (!place) return false;
         const SavedWorksDict copy(store->Dict());
         // The copied index has lists of its own but shares the row objects, so this dates the row
         // in the store without touching the store's index.
         copy.at(place->first)[place->second]->DateTime = dates[pick(dates.size())];
         return true;
       }},
      {"the index rebuilt and assigned",
       [&] {
         SavedWorksDict rebuilt;
         std::vector<std::string> order;
         // Inserting at the front reverses the pictures, so a tie between two of them can fall to
         // another row than before. Pictures with empty lists drop out, as the loop below adds a
         // key only along with a row.
         for (const auto& [picture, rows] : std::as_const(store->Dict())) order.insert(order.begin(), picture);
         for (const auto& picture : order) {
           for (const auto& row : std::as_const(store->Dict()).at(picture)) {
             rebuilt[picture].push_back(std::make_shared<SavedWorkInfo>(*row));
           }
         }
         store->SetDict(std::move(rebuilt));
         return true;
       }},
      {"rows lost and found again from the files",
       [&] {
         const auto place = listed();
         if (!place) return false;
         store->Dict().erase(place->first);
         // Comes before the check, because a row found again is dated by its file.
         ageFiles();
         store->CheckSavedWorks(false);
         return true;
       }},
      {"the index read again by a new start",
       [&] {
         ageFiles();
         Restart();
         return true;
       }},
      {"the clock set to another of the dates",
       [&] {
         // Local time in these tests is two hours ahead: for 10 March 01:00 the clock is set to 9
         // March 23:00, and a save without a date then ties with the rows dated 01:00.
         clock.Set(dates[pick(dates.size())] - TimeSpan::FromHours(2));
         return true;
       }},
  };

  std::map<std::string, int> made;
  for (int step = 0; step < 400; ++step) {
    const auto& [name, change] = steps[pick(steps.size())];
    // A step that found nothing to change is neither counted nor checked.
    if (!change()) continue;
    ++made[name];
    const Walked walked = Walk();
    const std::string what = fmt::format("step {}: {}", step, name);
    // The text comes first so that a failure names both rows. The next line then asks for the very
    // same object, since a copy with equal id and date would pass as text.
    ASSERT_EQ(Describe(store->GetLastUncompletedSavedWorkInfo()), Describe(walked.newest)) << what;
    ASSERT_EQ(store->GetLastUncompletedSavedWorkInfo(), walked.newest) << what;
    ASSERT_EQ(store->GetSavedImagesCountComplete(), walked.completed) << what;
    // One more than the true count must be refused, so a kept count that is too high fails here as
    // well.
    ASSERT_EQ(store->GetCompletedImagesCountAtLeast(walked.completed + 1, false), false) << what;
    if (pick(2) == 0) {
      const auto rows = store->GetSavedWorkInfos();
      if (!rows.empty()) held.push_back(rows[pick(rows.size())]);
    }
  }
  // With 17 kinds over 400 draws each kind is tried about 23 times, so 5 leaves room for the draws
  // that found nothing to change.
  for (const auto& [name, change] : steps) EXPECT_GE(made[name], 5) << name;

  // A save that moves the newest row on, or that leaves it, costs no walk of the rows, at once or in order.
  clock.Set(DateTime(2031, 1, 1));
  // Brings the kept answers up to date before the walks are read, so that a walk owed to the
  // random run is not charged to the saves below.
  store->GetLastUncompletedSavedWorkInfo();
  const uint64_t walks = store->KeptAnswersWalks();
  for (const bool inOrder : {false, true}) {
    const SavesInOrder::Unwaited scope(inOrder);
    // Each round's new work is strictly newer than the last, so no tie is involved.
    clock.Advance(TimeSpan::FromHours(1));
    auto fresh = store->Save(Picture("20240101_z"), Preview(1), 1, nullptr, false, false, false);
    EXPECT_EQ(store->GetLastUncompletedSavedWorkInfo()->Id, fresh->Id);
    fresh = store->Save(fresh->ImageInfo(), Preview(2), 1, fresh, true, false, false);
    EXPECT_EQ(store->GetLastUncompletedSavedWorkInfo()->Id, fresh->Id);
    // Dated 10 March 2024, far behind the clock, this save must leave the newest row where it is.
    store->Save(works.front()->ImageInfo(), Preview(2), 1, works.front(), false, false, false, dates.front());
    EXPECT_EQ(store->GetLastUncompletedSavedWorkInfo()->Id, fresh->Id);
    EXPECT_EQ(store->GetSavedImagesCountComplete(), Walk().completed);
  }
  EXPECT_EQ(store->KeptAnswersWalks(), walks);
  // Nor does a list looked up for reading, as an open, a book's page and the meta game look them up.
  ASSERT_NE(store->FindSavedWorkInfos(works.front()->ImageInfo()->Id), nullptr);
  EXPECT_EQ(store->GetSavedImagesCountComplete(), Walk().completed);
  EXPECT_EQ(store->KeptAnswersWalks(), walks);
}

}  // namespace
}  // namespace dotloom
