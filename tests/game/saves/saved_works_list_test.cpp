#include "game/saves/saved_works_list.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "base/clock.h"
#include "base/log.h"
#include "engine/scene/world.h"
#include "engine/tasks/in_order.h"
#include "engine/tasks/workers.h"
#include "game/core/app_data/app_data.h"
#include "game/core/storage/saves_in_order.h"
#include "game/saves/index_copies.h"
#include "saves_fixture.h"
#include "support/held_writer.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

using SavedWorksListTest = SavesTest;

std::vector<HistoryStep> Steps(std::initializer_list<std::string_view> lines) {
  std::vector<HistoryStep> steps;
  for (const auto line : lines) steps.push_back(History::ParseLine(line));
  return steps;
}

TEST_F(SavedWorksListTest, TheFirstSaveMakesTheFilesAndOneRowDatedNow) {
  const auto picture = Picture("20240101_cat");
  const auto work = store->Save(picture, Preview(3), 8.5f, nullptr, false, false, false);
  EXPECT_EQ(work->FileName, "20240101_cat");
  EXPECT_TRUE(Exists(Saves() + work->Id + ".dat"));
  EXPECT_TRUE(Exists(Saves() + work->Id + ".dat.his"));
  EXPECT_EQ(work->TimeToWork, 8);

  const auto* rows = store->GetSavedWorkInfoById("20240101_cat");
  ASSERT_TRUE(rows);
  ASSERT_THAT(*rows, SizeIs(1));
  const auto& row = *rows->front();
  EXPECT_EQ(row.Id, work->Id);
  EXPECT_EQ(row.DateTime, Clock::Now());
  EXPECT_EQ(row.LastGameQuit, row.DateTime);
  EXPECT_FALSE(row.Completed);
  EXPECT_EQ(store->InProgressSavesCount(), 1);
}

TEST_F(SavedWorksListTest, ARowOfABookPictureNamesItsBook) {
  auto page = std::make_shared<BookImageInfo>();
  page->Id = "20240101_page";
  page->BookId = 4;
  page->IndexInBook = 2;
  store->Save(page, Preview(1), 1, nullptr, false, false, false);
  const auto& row = *store->GetSavedWorkInfoById("20240101_page")->front();
  EXPECT_TRUE(row.IsBook);
  EXPECT_EQ(row.BookId, 4);
  EXPECT_EQ(row.IndexInBook, 2);
  const auto plain = store->Save(Picture("20240101_cat"), Preview(1), 1, nullptr, false, false, false);
  const auto& plainRow = *store->GetSwi("20240101_cat", plain->Id);
  EXPECT_FALSE(plainRow.IsBook);
  EXPECT_FALSE(plainRow.BookListID);
}

TEST_F(SavedWorksListTest, ColourCloseAndStartAgainGivesTheSameCells) {
  const auto picture = Picture("20240101_cat");
  auto work = store->Save(picture, Preview(2), 1, nullptr, false, false, false);
  work->History2()->AddSteps(Steps({"0:0;", "1:0;"}));
  work = store->Save(picture, Preview(5), 1, work, false, true, false);
  work->History2()->AddSteps(Steps({"2:0;3:0;0:1;"}));
  work->History2()->Close();

  Restart();
  const auto id = store->LastSaveOfImageId("20240101_cat");
  ASSERT_EQ(id, work->Id);
  const auto reopened = std::dynamic_pointer_cast<SavedWorkData>(store->LoadById(*id));
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->Preview, Preview(5));
  reopened->PrepareHistory();
  EXPECT_EQ(reopened->History2()->Steps, Steps({"0:0;", "1:0;", "2:0;3:0;0:1;"}));
}

// The game is killed, with no chance to close or flush anything, right after a periodic save.
TEST_F(SavedWorksListTest, AKilledGameKeepsItsLastSave) {
  // The child has only this thread: a lock that the writer held at the fork would be held there for ever.
  SavesInOrder::WaitForAll();
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    const auto picture = Picture("20240101_cat");
    auto work = store->Save(picture, Preview(2), 1, nullptr, false, false, false);
    work->History2()->AddSteps(Steps({"0:0;", "1:0;"}));
    store->Save(picture, Preview(2), 30, work, false, false, false);
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  Restart();
  const auto rows = store->GetSavedWorkInfos();
  ASSERT_THAT(rows, SizeIs(1));
  const auto work = std::dynamic_pointer_cast<SavedWorkData>(store->LoadById(rows[0]->Id));
  ASSERT_TRUE(work);
  EXPECT_EQ(work->Preview, Preview(2));
  EXPECT_EQ(work->TimeToWork, 31);
  work->PrepareHistory();
  EXPECT_EQ(work->History2()->Steps, Steps({"0:0;", "1:0;"}));
}

TEST_F(SavedWorksListTest, AnAutosaveWritesTheWorkAndItsRowAsTheyWereWhenItWasMade) {
  const auto picture = Picture("20240101_cat");
  auto work = store->Save(picture, Preview(2), 1, nullptr, false, false, false);
  {
    HeldWriter writer;
    {
      const SavesInOrder::Unwaited unwaited;
      work = store->Save(picture, Preview(5), 30, work, false, false, false);
    }
    // The game goes on before the writer has encoded anything.
    work->Preview = Preview(9);
    store->GetSwi("20240101_cat", work->Id)->PixelCount = 77;
  }
  SavesInOrder::WaitForAll();

  Restart();
  const auto saved = std::dynamic_pointer_cast<SavedWorkData>(store->LoadById(work->Id));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Preview, Preview(5));
  EXPECT_EQ(saved->TimeToWork, 31);
  EXPECT_EQ(store->GetSwi("20240101_cat", work->Id)->PixelCount, 0);
}

// A model's autosave is written from copies too, its shot encoded by the writer, and the record takes the shot's
// bytes only from the writer.
TEST_F(SavedWorksListTest, AModelsAutosaveWritesTheWorkAsItWasWhenItWasMade) {
  const auto model = Picture("20240101_cube", true);
  auto work = store->Save3D(model, Preview(1), 1, nullptr, false, nullptr, {true, false}, false);
  {
    HeldWriter writer;
    {
      const SavesInOrder::Unwaited unwaited;
      work = store->Save3D(model, std::function<Bytes()>([] { return Preview(5); }), 30, work, false, nullptr,
                           {true, true}, false);
    }
    EXPECT_EQ(work->Preview, Preview(1)) << "the shot was encoded at once";
    work->Progress = {false, false};
    store->GetSwi("20240101_cube", work->Id)->PixelCount = 77;
  }
  SavesInOrder::WaitForAll();

  Restart();
  const auto saved = std::dynamic_pointer_cast<SavedWorkData3D>(store->LoadById(work->Id));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Preview, Preview(5));
  EXPECT_EQ(saved->TimeToWork, 31);
  EXPECT_EQ(saved->Progress, (std::vector<bool>{true, true}));
  EXPECT_NE(store->GetSwi("20240101_cube", work->Id)->PixelCount, 77);
}

// A large model's shot is drawn over the frames after its autosave: its preview then goes to the work's file alone,
// on the writer, with the colours, time and row that save wrote; the index is not written again. A write of it that
// fails leaves the last good file.
TEST_F(SavedWorksListTest, AModelsLaterPreviewWritesOnlyItsWorkAndAFailureKeepsTheLastGoodFile) {
  const auto model = Picture("20240101_cube", true);
  const auto work = store->Save3D(model, Preview(1), 30, nullptr, false, nullptr, {true, false}, false);
  SavesInOrder::WaitForAll();
  const std::string file = work->FullFileName();
  const Bytes index = ReadFile(Saves() + "swl.swl");
  int told = 0;
  const Object listener;
  store->OnWorksSaved.Add(&listener, [&] { ++told; });
  std::vector<std::filesystem::path> written;
  std::vector<std::thread::id> writers;
  {
    const ScopedWriteFault watch([&](const std::filesystem::path& target, WriteStep step) {
      if (step == WriteStep::Write) written.push_back(target), writers.push_back(std::this_thread::get_id());
      return 0;
    });
    store->SavePreview3D(model, work, [] { return Preview(5); });
    SavesInOrder::WaitForAll();
    MainThread::RunPosted();
  }
  EXPECT_THAT(written, ElementsAre(std::filesystem::path(file)));
  EXPECT_THAT(writers, testing::Not(testing::Contains(std::this_thread::get_id())));
  EXPECT_EQ(ReadFile(Saves() + "swl.swl"), index);
  EXPECT_EQ(work->Preview, Preview(5));
  EXPECT_EQ(told, 1);
  {
    const ScopedWriteFault fullDisk(std::filesystem::path(file).filename().string());
    store->SavePreview3D(model, work, [] { return Preview(7); });
    SavesInOrder::WaitForAll();
    EXPECT_TRUE(Serializer::Errors(file));
  }
  MainThread::RunPosted();

  Restart();
  const auto saved = std::dynamic_pointer_cast<SavedWorkData3D>(store->LoadById(work->Id));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Preview, Preview(5));
  EXPECT_EQ(saved->TimeToWork, work->TimeToWork);
  EXPECT_EQ(saved->Progress, (std::vector<bool>{true, false}));
}

// An autosave's copy of the index shares the rows that have not changed since the last one: every change since then,
// wherever it was made, still reaches the file.
TEST_F(SavedWorksListTest, EachAutosaveWritesTheIndexWithEveryChangeSinceTheLast) {
  const auto autosave = [&](const std::shared_ptr<SavedWorkData>& work) {
    const SavesInOrder::Unwaited unwaited;
    store->Save(work->ImageInfo(), Preview(4), 1, work, false, false, false);
  };
  const auto cat = store->Save(Picture("20240101_cat"), Preview(2), 1, nullptr, false, false, false);
  const auto dog = store->Save(Picture("20240102_dog"), Preview(2), 1, nullptr, false, false, false);
  const auto fox = store->Save(Picture("20240103_fox"), Preview(2), 1, nullptr, false, false, false);
  autosave(cat);
  store->GetSwi("20240102_dog", dog->Id)->PixelCount = 5;  // Changed in place, with no save of its own.
  store->Delete(fox->Id);
  store->Save(Picture("20240104_owl"), Preview(2), 1, nullptr, false, false, false);
  autosave(cat);
  SavesInOrder::WaitForAll();

  Restart();
  EXPECT_EQ(store->GetSwi("20240102_dog", dog->Id)->PixelCount, 5);
  EXPECT_FALSE(store->LastSaveOfImageId("20240103_fox"));
  EXPECT_TRUE(store->LastSaveOfImageId("20240104_owl"));
  EXPECT_THAT(store->GetSavedWorkInfos(), SizeIs(3));
}

// Once the autosave's copy of the index has been kept up to date over a round of frames, an autosave copies only the
// pictures named as changed; a change that nothing named, to any field of any row, is found by the next round, and
// a picture that comes or goes makes the next copy compare everything. Each time the written index is the live one.
TEST_F(SavedWorksListTest, WithTheIndexCopyKeptUpToDateEveryChangeReachesTheWrittenIndex) {
  constexpr int kPictures = 80;  // More than a frame's share of the walk.
  std::vector<std::shared_ptr<SavedWorkData>> works;
  for (int i = 0; i < kPictures; ++i) {
    works.push_back(store->Save(Picture(fmt::format("20240101_p{}", i)), Preview(1), 1, nullptr, false, false, false));
  }
  const auto cat = works[7];
  const auto round = [&] {
    for (int i = 0; i <= kPictures / static_cast<int>(IndexCopier::kPicturesPerRefresh) + 1; ++i) {
      store->RefreshIndexCopy();
    }
  };
  const auto autosave = [&] {
    const SavesInOrder::Unwaited unwaited;
    store->Save(cat->ImageInfo(), Preview(4), 1, cat, false, false, false);
    SavesInOrder::WaitForAll();
  };
  const auto expectWrittenIsLive = [&](const std::string& change) {
    Serializer::SaveToFile(Saves() + "live.swl", store->Dict());
    EXPECT_EQ(ReadFile(Saves() + "swl.swl"), ReadFile(Saves() + "live.swl")) << change;
  };
  const auto row = [&](int i) {
    return store->GetSavedWorkInfos([&](const SavedWorkInfo& r) { return r.Id == works[i]->Id; }).front();
  };
  round();
  autosave();
  expectWrittenIsLive("the autosave's own row");

  using Change = std::function<void(SavedWorkInfo&)>;
  const std::vector<std::pair<std::string, Change>> fields = {
      {"Id", [](SavedWorkInfo& r) { r.Id += "x"; }},
      {"ImageInfoId", [](SavedWorkInfo& r) { r.ImageInfoId = "elsewhere"; }},
      {"DateTime", [](SavedWorkInfo& r) { r.DateTime = r.DateTime + TimeSpan::FromMilliseconds(1); }},
      {"Completed", [](SavedWorkInfo& r) { r.Completed = !r.Completed; }},
      {"IsPhoto", [](SavedWorkInfo& r) { r.IsPhoto = !r.IsPhoto; }},
      {"Is3D", [](SavedWorkInfo& r) { r.Is3D = !r.Is3D; }},
      {"FilterId", [](SavedWorkInfo& r) { ++r.FilterId; }},
      {"IsCloudUpdated", [](SavedWorkInfo& r) { r.IsCloudUpdated = !r.IsCloudUpdated; }},
      {"IsBook", [](SavedWorkInfo& r) { r.IsBook = !r.IsBook; }},
      {"IndexInBook", [](SavedWorkInfo& r) { ++r.IndexInBook; }},
      {"BookId", [](SavedWorkInfo& r) { ++r.BookId; }},
      {"IsEmptyProgress", [](SavedWorkInfo& r) { r.IsEmptyProgress = !r.IsEmptyProgress; }},
      {"PixelCount", [](SavedWorkInfo& r) { ++r.PixelCount; }},
      {"PixelCurrentCount", [](SavedWorkInfo& r) { ++r.PixelCurrentCount; }},
      {"IsEventImage", [](SavedWorkInfo& r) { r.IsEventImage = !r.IsEventImage; }},
      {"IsWasCompleted", [](SavedWorkInfo& r) { r.IsWasCompleted = !r.IsWasCompleted; }},
      {"IsMeta", [](SavedWorkInfo& r) { r.IsMeta = !r.IsMeta; }},
      {"LastGameQuit", [](SavedWorkInfo& r) { r.LastGameQuit = r.LastGameQuit + TimeSpan::FromMilliseconds(1); }},
      {"BookListID", [](SavedWorkInfo& r) { r.BookListID = std::vector<std::string>{"list"}; }},
  };
  for (size_t i = 0; i < fields.size(); ++i) {
    // Changed in place through a row handed out earlier, with nothing told: a row far from the autosave's own.
    fields[i].second(*row(static_cast<int>(kPictures - 1 - i)));
    round();
    autosave();
    expectWrittenIsLive("a row's " + fields[i].first + " changed in place");
  }

  // Named: a picture's list handed out for changing reaches the very next autosave.
  store->GetSavedWorkInfoById("20240101_p3")->front()->PixelCount = 99;
  autosave();
  expectWrittenIsLive("a row of a list handed out");

  // Pictures that come and go through the dictionary itself, with no round between.
  store->Dict().erase("20240101_p5");
  autosave();
  expectWrittenIsLive("a picture gone");
  store->Dict()["20240101_new"].push_back(std::make_shared<SavedWorkInfo>(*row(9)));
  autosave();
  expectWrittenIsLive("a picture come");
  round();
  store->Dict().at("20240101_new").front()->PixelCount = 3;
  round();
  autosave();
  expectWrittenIsLive("a change to the new picture");
}

// The autosave's preview is encoded on the thread that writes, and reaches the work on a later frame, unless a later
// save has given the work another meanwhile.
TEST_F(SavedWorksListTest, AnAutosavesPreviewIsEncodedByTheWriterAndReachesTheWorkAfter) {
  const auto picture = Picture("20240101_cat");
  auto work = store->Save(picture, Preview(2), 1, nullptr, false, false, false);
  Bitmap pixels = Bitmap::Filled(4, 3, kClear);
  pixels.pixels[0] = pixels.pixels[1] = pixels.pixels[2] = kInk;
  {
    const SavesInOrder::Unwaited unwaited;
    work = store->Save(picture, pixels, 1, work, false, false, false);
  }
  EXPECT_EQ(work->Preview, Preview(2));  // Not yet encoded here.
  SavesInOrder::WaitForAll();
  MainThread::RunPosted();
  EXPECT_EQ(work->Preview, Preview(3));
  const auto saved = std::dynamic_pointer_cast<SavedWorkData>(store->LoadById(work->Id));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Preview, Preview(3));

  pixels.pixels[3] = kInk;
  {
    HeldWriter writer;
    {
      const SavesInOrder::Unwaited unwaited;
      work = store->Save(picture, pixels, 1, work, false, false, false);
    }
    writer.Release();
    store->Save(picture, Preview(6), 1, work, false, true, false);  // Leaving the picture.
  }
  SavesInOrder::WaitForAll();
  MainThread::RunPosted();
  EXPECT_EQ(work->Preview, Preview(6));
  EXPECT_EQ(std::dynamic_pointer_cast<SavedWorkData>(store->LoadById(work->Id))->Preview, Preview(6));
}

// The writer encodes a copy of the picture's record, of its own kind: the game may change the record, as a book's
// record is resolved when the book list comes, while the autosave is still to be written.
TEST_F(SavedWorksListTest, AnAutosaveWritesThePicturesRecordAsItWasWhenItWasMade) {
  auto book = std::make_shared<BookImageInfo>();
  book->Id = "20240101_book_cat";
  book->BookId = 4;
  book->SetPack("Cats");
  auto work = store->Save(book, Preview(2), 1, nullptr, false, false, false);
  {
    HeldWriter writer;
    {
      const SavesInOrder::Unwaited unwaited;
      work = store->Save(book, Preview(3), 1, work, false, false, false);
    }
    book->SetPack("Dogs");
    book->Likes = 12;
  }
  SavesInOrder::WaitForAll();
  const auto saved = store->LoadById(work->Id);
  ASSERT_TRUE(saved);
  const auto savedBook = std::dynamic_pointer_cast<BookImageInfo>(saved->ImageInfo());
  ASSERT_TRUE(savedBook);
  EXPECT_EQ(savedBook->Pack.Text(), "Cats");
  EXPECT_EQ(savedBook->Likes, 0);
  EXPECT_EQ(savedBook->BookId, 4);
  EXPECT_EQ(work->ImageInfo(), book);  // The game's work keeps the game's record.
}

// A save or load of a file that an autosave has still to write waits for it, and so never meets an older file nor
// is overwritten by one.
TEST_F(SavedWorksListTest, ASaveOrLoadAfterAnAutosaveOfTheSameFilesFindsTheLaterState) {
  const auto picture = Picture("20240101_cat");
  auto work = store->Save(picture, Preview(2), 1, nullptr, false, false, false);
  HeldWriter writer;
  {
    const SavesInOrder::Unwaited unwaited;
    work = store->Save(picture, Preview(5), 1, work, false, false, false);
  }
  const std::jthread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    writer.Release();
  });
  const auto loaded = std::dynamic_pointer_cast<SavedWorkData>(store->LoadById(work->Id));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Preview, Preview(5));

  {
    HeldWriter again;
    {
      const SavesInOrder::Unwaited unwaited;
      work = store->Save(picture, Preview(7), 1, work, false, false, false);
    }
    const std::jthread releaseAgain([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      again.Release();
    });
    store->Save(picture, Preview(11), 1, work, true, true, false);  // Leaving the picture, finished.
  }
  SavesInOrder::WaitForAll();
  Restart();
  const auto last = std::dynamic_pointer_cast<SavedWorkData>(store->LoadById(work->Id));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->Preview, Preview(11));
  EXPECT_TRUE(store->CheckAnySaveCompleted("20240101_cat"));
}

// A check for a work, as the menu makes on a tap, waits for the work's first file as a load does.
TEST_F(SavedWorksListTest, ACheckForAWorkWhoseFirstFileIsStillQueuedFindsIt) {
  HeldWriter writer;
  std::shared_ptr<SavedWorkData> work;
  {
    const SavesInOrder::Unwaited unwaited;
    work = store->Save(Picture("20240101_cat"), Preview(2), 1, nullptr, false, true, false);  // Leaving a new work.
  }
  ASSERT_FALSE(Exists(work->FullFileName()));
  const std::jthread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    writer.Release();
  });
  EXPECT_TRUE(store->CheckById(work->Id));
  EXPECT_FALSE(store->CheckById("never-saved"));
}

// The writer may run a store's queued saves after the store is gone (a new one taking its place): they land, and what
// they would have handed back to the store is dropped.
TEST_F(SavedWorksListTest, SavesQueuedByAStoreThatIsGoneLandAndHandNothingBack) {
  auto work = store->Save(Picture("20240101_cat"), Preview(2), 1, nullptr, false, false, false);
  const auto model = Picture("20240101_cube", true);
  auto shape = store->Save3D(model, Preview(1), 1, nullptr, false, nullptr, {true, false}, false);
  Bitmap pixels = Bitmap::Filled(4, 3, kClear);
  pixels.pixels[0] = pixels.pixels[1] = pixels.pixels[2] = kInk;
  {
    HeldWriter writer;
    {
      const SavesInOrder::Unwaited unwaited;
      work = store->Save(work->ImageInfo(), pixels, 1, work, false, false, false);
      shape = store->Save3D(model, std::function<Bytes()>([] { return Preview(5); }), 30, shape, false, nullptr,
                            {true, true}, false);
    }
    const std::jthread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      writer.Release();
    });
    Restart();  // The new store's start waits for the index, after the old store is gone.
  }
  SavesInOrder::WaitForAll();
  MainThread::RunPosted();
  EXPECT_EQ(work->Preview, Preview(2));
  EXPECT_EQ(shape->Preview, Preview(1));
  EXPECT_EQ(std::dynamic_pointer_cast<SavedWorkData>(store->LoadById(work->Id))->Preview, Preview(3));
  EXPECT_EQ(std::dynamic_pointer_cast<SavedWorkData3D>(store->LoadById(shape->Id))->Preview, Preview(5));
}

// An autosave whose write fails keeps the last good files and says why, as a save made at once does.
TEST_F(SavedWorksListTest, AnAutosaveThatCannotWriteKeepsTheLastGoodIndex) {
  const auto picture = Picture("20240101_cat");
  auto work = store->Save(picture, Preview(2), 1, nullptr, false, false, false);
  const std::string index = Text(Saves() + "swl.swl");
  {
    const ScopedWriteFault fullDisk("swl.swl");
    const SavesInOrder::Unwaited unwaited;
    store->Save(Picture("20240102_dog"), Preview(3), 1, nullptr, false, false, false);
    SavesInOrder::WaitForAll();
  }
  EXPECT_TRUE(Serializer::Errors(Saves() + "swl.swl"));
  EXPECT_EQ(Text(Saves() + "swl.swl"), index);
}

TEST_F(SavedWorksListTest, ACorruptedIndexStillListsEveryWork) {
  const auto cat = store->Save(Picture("20240101_cat"), Preview(2), 1, nullptr, false, false, false);
  const auto dog = store->Save(Picture("20240102_dog"), Preview(12), 1, nullptr, true, false, false);
  WriteFileAtomically(Saves() + "swl.swl", std::string_view("\x00\x01 not an index", 15));
  clock.Advance(TimeSpan::FromHours(1));

  Restart();
  EXPECT_EQ(store->LastSaveOfImageId("20240101_cat"), cat->Id);
  EXPECT_TRUE(store->CheckAnySaveCompleted("20240102_dog"));
  EXPECT_EQ(store->InProgressSavesCount(), 1);
  EXPECT_EQ(Text(Saves() + "swlBackup.swl"), std::string("\x00\x01 not an index", 15));  // Kept as it was found.

  Restart();  // The index was written back whole.
  EXPECT_THAT(store->GetSavedWorkInfos(), SizeIs(2));
}

Task<> StartReadingAhead(SavedWorksList* store) { store->Init(co_await SavedWorksList::ReadFilesAhead()); }

// Reads the files ahead, writes a file once that is done, and only then starts the store from what was read.
Task<> ReadAheadThenWrite(SavedWorksList* store, std::string path, std::string text) {
  auto ahead = co_await SavedWorksList::ReadFilesAhead();
  WriteFileAtomically(path, text);
  store->Init(std::move(ahead));
}

// A new store, started as the game starts it, its files read ahead on a worker, or read at once.
std::unique_ptr<SavedWorksList> StartStore(bool ahead) {
  auto store = std::make_unique<SavedWorksList>();
  if (!ahead) {
    store->Init();
    return store;
  }
  for (const Routine routine = Routine::Start(Owner::Forever(), StartReadingAhead(store.get())); routine.IsRunning();)
    World::Step();
  return store;
}

// A start reads the saves on a worker while the frames go on, and finds what a start that reads them at once finds:
// the rows the work files lack are added, a damaged index is read again and reported as at once, and a whole one
// gives the same cloud's record, side lists and counts.
TEST_F(SavedWorksListTest, AStartThatReadsAheadFindsWhatAStartThatReadsAtOnceFinds) {
  store->Delete(store->Save(Picture("20240103_owl"), Preview(2), 1, nullptr, false, false, false)->Id);
  store->Save(Picture("20240101_cat"), Preview(2), 1, nullptr, false, false, false);
  const std::string withoutDog = Text(Saves() + "swl.swl");
  store->Save(Picture("20240102_dog"), Preview(12), 1, nullptr, true, false, false);
  const std::string whole = Text(Saves() + "swl.swl");
  const std::string damaged("\x00\x01 not an index", 15);
  for (const std::string& index : {withoutDog, damaged, whole}) {
    SCOPED_TRACE(index == damaged ? "damaged" : index == whole ? "whole" : "a row missing");
    std::vector<std::string> found;
    for (const bool ahead : {false, true}) {
      WriteFileAtomically(Saves() + "swl.swl", index);
      store = StartStore(ahead);
      SavesInOrder::WaitForAll();
      EXPECT_TRUE(store->CheckAnySaveCompleted("20240102_dog"));
      EXPECT_EQ(store->InProgressSavesCount(), 1);
      found.push_back(Text(Saves() + "cloudInfo.swl") + Text(Saves() + "delete.swl") +
                      store->GetSavedWorksCountMessage());
    }
    EXPECT_TRUE(found[0] == found[1]) << "the cloud's record, the deleted works or the counts differ";
  }
}

// The read-ahead passes over the files whose rows already say what they say, yet the check still walks the rest in
// the files' order: two files of one work with differing completion leave the row as the later says, also where
// the row is made by the first of them.
TEST_F(SavedWorksListTest, AStartThatReadsAheadChecksTheFilesInTheirOrder) {
  const auto cat = store->Save(Picture("20240101_cat"), Preview(2), 1, nullptr, false, false, false);
  store->Save(Picture("20240102_dog"), Preview(12), 1, nullptr, true, false, false);
  const auto writeAs = [](const std::string& file, std::shared_ptr<ISavedWorkData> work, bool completed) {
    work->Completed = completed;
    Serializer::SaveToFile(Saves() + file, *work);
  };
  // The cat's row is not completed: "a" completes it, "b" takes it back.
  writeAs("a.dat", store->Load(cat->FullFileName()), true);
  writeAs("b.dat", store->Load(cat->FullFileName()), false);
  // A work the index lacks: "c" adds its row, "d" completes it.
  auto lost = std::make_shared<SavedWorkData>("lost");
  lost->SetImageInfo(Picture("20240103_owl"));
  writeAs("c.dat", lost, false);
  writeAs("d.dat", lost, true);
  const std::string index = Text(Saves() + "swl.swl");
  std::vector<std::string> found;
  for (const bool ahead : {false, true}) {
    WriteFileAtomically(Saves() + "swl.swl", index);
    store = StartStore(ahead);
    SavesInOrder::WaitForAll();
    EXPECT_FALSE(store->GetSwi("20240101_cat", cat->Id)->Completed);
    ASSERT_TRUE(store->GetSwi("20240103_owl", "lost"));
    EXPECT_TRUE(store->GetSwi("20240103_owl", "lost")->Completed);
    EXPECT_TRUE(store->CheckAnySaveCompleted("20240102_dog"));
    found.push_back(Text(Saves() + "swl.swl") + Text(Saves() + "cloudInfo.swl"));
  }
  EXPECT_TRUE(found[0] == found[1]) << "the index or the cloud's record differs";
}

// An index that comes after the worker found none, as one put back from elsewhere, is read at the start, not taken
// as empty: its rows stay, also those whose files are gone.
TEST_F(SavedWorksListTest, AnIndexThatComesAfterTheReadAheadIsReadAtTheStart) {
  const auto owl = store->Save(Picture("20240103_owl"), Preview(2), 1, nullptr, false, false, false);
  store->Save(Picture("20240101_cat"), Preview(2), 1, nullptr, false, false, false);
  SavesInOrder::WaitForAll();
  std::filesystem::remove(owl->FullFileName());
  const std::string index = Text(Saves() + "swl.swl");
  std::filesystem::remove(Saves() + "swl.swl");
  store = std::make_unique<SavedWorksList>();
  const Routine routine = Routine::Start(Owner::Forever(), ReadAheadThenWrite(store.get(), Saves() + "swl.swl", index));
  while (routine.IsRunning()) StepFrames();
  SavesInOrder::WaitForAll();
  EXPECT_THAT(store->GetSavedWorkInfos(), SizeIs(2));
  EXPECT_TRUE(store->GetSwi("20240103_owl", owl->Id));
}

// The copy of the index is whole or absent; a start that cannot make it says so and tries again at the next. A start
// that reads ahead makes it on the worker.
TEST_F(SavedWorksListTest, TheIndexIsBackedUpWholeOnceEvenAfterAFullDisk) {
  const Object listener;
  int reported = 0;
  Log::AddHook(&listener, [&](const LogEntry& entry) {
    reported += entry.level == LogLevel::Error && entry.message.find("could not be backed up") != std::string::npos;
  });
  const std::string backup = Saves() + "swlBackup.swl";
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "read ahead" : "read at once");
    const auto restart = [&] { store = StartStore(ahead); };
    store->Save(Picture(ahead ? "20240101_cat" : "20240102_dog"), Preview(2), 1, nullptr, false, false, false);
    const std::string index = Text(Saves() + "swl.swl");
    WriteFileAtomically(backup, std::string_view());  // As an earlier version's copy that the disk cut short.
    AppData::IsBackupSaved.Set(false);
    reported = 0;
    {
      const ScopedWriteFault fullDisk("swlBackup");
      restart();
    }
    EXPECT_FALSE(AppData::IsBackupSaved.Get());
    EXPECT_EQ(Text(backup), "");
    EXPECT_EQ(reported, 1);

    restart();
    EXPECT_TRUE(AppData::IsBackupSaved.Get());
    EXPECT_TRUE(Text(backup) == index);

    store->Save(Picture("20240103_owl"), Preview(2), 1, nullptr, false, false, false);
    AppData::IsBackupSaved.Set(false);
    restart();
    EXPECT_TRUE(Text(backup) == index) << "a whole copy is kept";
    EXPECT_EQ(reported, 1);
  }
}

// The row that a start's check adds is written in order, after the start's other writes, and reaches the file.
TEST_F(SavedWorksListTest, AStartsFixOfTheIndexIsWrittenInOrder) {
  store->Save(Picture("20240101_cat"), Preview(2), 1, nullptr, false, false, false);
  const std::string withoutDog = Text(Saves() + "swl.swl");
  const auto dog = store->Save(Picture("20240102_dog"), Preview(12), 1, nullptr, true, false, false);
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "read ahead" : "read at once");
    SavesInOrder::WaitForAll();
    WriteFileAtomically(Saves() + "swl.swl", withoutDog);
    {
      HeldWriter writer;
      store = StartStore(ahead);
      EXPECT_EQ(store->LastSaveOfImageId("20240102_dog"), dog->Id);
      EXPECT_TRUE(Text(Saves() + "swl.swl") == withoutDog) << "the fixed index was written at once";
    }
    SavesInOrder::WaitForAll();
    EXPECT_TRUE(Text(Saves() + "swl.swl") != withoutDog) << "the fixed index was not written";
  }
}

// A kill between a work's file and the index written after it leaves the file a later save than its row. The next
// start gives the row what the file tells: its counts and flags, and the file's date where the work was saved here
// (its step log written with it); a file that came from the cloud keeps its row's date. The index then holds them.
TEST_F(SavedWorksListTest, AStartAfterAKillBetweenAWorksFileAndTheIndexMendsTheRowFromTheFile) {
  namespace fs = std::filesystem;
  const auto cat = Picture("20240101_cat"), dog = Picture("20240102_dog");
  auto played = store->Save(cat, Preview(2), 1, nullptr, false, false, false);
  played->History2()->AddSteps(Steps({"0:0;", "1:0;"}));
  auto fetched = store->Save(dog, Preview(3), 1, nullptr, false, false, false);
  const DateTime playedDate = store->GetSwi(cat->Id, played->Id)->DateTime;
  const DateTime fetchedDate = store->GetSwi(dog->Id, fetched->Id)->DateTime;
  const std::string index = Text(Saves() + "swl.swl");
  played = store->Save(cat, Preview(7), 30, played, false, false, false);
  played->History2()->AddSteps(Steps({"2:0;"}));
  fetched = store->Save(dog, Preview(12), 1, fetched, true, false, false);
  // The index as the kill left it, older than both files; the dog's step log is older still.
  WriteFileAtomically(Saves() + "swl.swl", index);
  const auto killedAt = fs::last_write_time(Saves() + played->Id + ".dat") - std::chrono::minutes(1);
  fs::last_write_time(Saves() + "swl.swl", killedAt);
  if (Exists(Saves() + fetched->Id + ".dat.his"))
    fs::last_write_time(Saves() + fetched->Id + ".dat.his", killedAt - std::chrono::minutes(1));

  for (const bool again : {false, true}) {
    SCOPED_TRACE(again ? "the start after" : "the start after the kill");
    store = again ? StartStore(false) : StartStore(true);
    SavesInOrder::WaitForAll();
    const auto catRow = store->GetSwi(cat->Id, played->Id), dogRow = store->GetSwi(dog->Id, fetched->Id);
    ASSERT_TRUE(catRow && dogRow);
    EXPECT_EQ(catRow->PixelCount, 12);
    EXPECT_EQ(catRow->PixelCurrentCount, 7);
    EXPECT_GT(catRow->DateTime, playedDate) << "the row kept the date of the save before";
    EXPECT_EQ(catRow->LastGameQuit, catRow->DateTime);
    EXPECT_TRUE(dogRow->Completed);
    EXPECT_TRUE(dogRow->IsWasCompleted);
    EXPECT_EQ(dogRow->PixelCurrentCount, 12);
    EXPECT_EQ(dogRow->DateTime, fetchedDate) << "a file from the cloud gave its row a date of its own";
  }
}

// A start that reads ahead makes its writes on two threads: the backup on the worker; the side lists, the index where
// the check adds a row, and the cloud's record in order. Each in turn is cut short, by a kill
// (the folder as it is then, the write half done) or a full disk: the next start lists every work and every deleted
// one, and the backup is a whole index as a start found it.
TEST_F(SavedWorksListTest, AStartCutShortAtAnyOfItsWritesLosesNoWork) {
  namespace fs = std::filesystem;
  store->Delete(store->Save(Picture("20240103_owl"), Preview(2), 1, nullptr, false, false, false)->Id);
  const auto cat = store->Save(Picture("20240101_cat"), Preview(2), 1, nullptr, false, false, false);
  const std::string withoutDog = Text(Saves() + "swl.swl");
  const auto dog = store->Save(Picture("20240102_dog"), Preview(12), 1, nullptr, true, false, false);
  SavesInOrder::WaitForAll();
  WriteFileAtomically(Saves() + "swl.swl", withoutDog);  // The check adds the dog's row back, and writes the index.
  const TempFolder played;
  fs::copy(folder.Path(), played.Path(), fs::copy_options::recursive);
  const auto restore = [&](const fs::path& from) {
    for (const auto& entry : fs::directory_iterator(folder.Path())) fs::remove_all(entry.path());
    fs::copy(from, folder.Path(), fs::copy_options::recursive);
  };
  const std::string backup = Saves() + "swlBackup.swl";
  for (const bool kill : {true, false}) {
    int writes = 0;
    for (int cut = 1; !HasFatalFailure(); ++cut) {
      SCOPED_TRACE(fmt::format("write {} {}", cut, kill ? "killed" : "failing"));
      restore(played.Path());
      AppData::IsBackupSaved.Set(false);
      const TempFolder killedAt;
      std::mutex mutex;
      int heard = 0;
      std::string file;
      {
        const ScopedWriteFault fault([&](const fs::path& target, WriteStep step) {
          // Every step waits while the folder is copied, so that the copy is of one moment.
          const std::scoped_lock lock(mutex);
          if (step != WriteStep::Write || ++heard != cut) return 0;
          file = target.filename().string();
          if (!kill) return ENOSPC;
          fs::copy(folder.Path(), killedAt.Path(), fs::copy_options::recursive);
          return 0;
        });
        store = StartStore(true);
        SavesInOrder::WaitForAll();
        Workers::Drain();
      }
      if (heard < cut) break;
      ++writes;
      SCOPED_TRACE(file);
      if (kill) {
        restore(killedAt.Path());
        AppData::IsBackupSaved.Set(false);  // As the preferences may have been left.
      }
      const std::string found = Text(Saves() + "swl.swl");
      Restart();
      SavesInOrder::WaitForAll();
      EXPECT_EQ(store->LastSaveOfImageId("20240101_cat"), cat->Id);
      EXPECT_EQ(store->LastSaveOfImageId("20240102_dog"), dog->Id);
      EXPECT_TRUE(store->CheckAnySaveCompleted("20240102_dog"));
      EXPECT_THAT(store->GetSavedWorkInfos(), SizeIs(2));
      EXPECT_THAT(store->DeleteDict(), SizeIs(1));
      EXPECT_TRUE(Exists(backup));
      // Where the cut start could not make it, the next makes it of the index as it finds it.
      EXPECT_TRUE(Text(backup) == withoutDog || Text(backup) == found) << "the backup is not an index as found";
    }
    // The backup, the index, the two side lists and the cloud's record.
    EXPECT_GE(writes, 5) << (kill ? "killed" : "failing");
  }
}

TEST_F(SavedWorksListTest, CompletionIsReportedOnceAndASkippedIndexWriteChangesOnlyMemory) {
  int completions = 0;
  store->WorkCompleted.Add(Owner::Forever(), [&] { ++completions; });
  const auto picture = Picture("20240101_cat");
  auto work = store->Save(picture, Preview(2), 1, nullptr, false, false, false);
  const std::string index = Text(Saves() + "swl.swl");

  work = store->Save(picture, Preview(12), 1, work, true, false, false, std::nullopt, true);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(store->CheckAnySaveCompleted("20240101_cat"));
  EXPECT_EQ(Text(Saves() + "swl.swl"), index);

  store->Save(picture, Preview(12), 1, nullptr, true, false, false);
  store->Save(picture, Preview(12), 1, work, true, false, false);
  EXPECT_EQ(completions, 1);  // Only the new work, which was not completed before.
  EXPECT_TRUE(work->WasCompleted);
  EXPECT_TRUE(store->GetSwi("20240101_cat", work->Id)->IsWasCompleted);
}

TEST_F(SavedWorksListTest, ASecondModelOfAPictureTakesTheNextFreeFileName) {
  const auto model = Picture("20240101_cube", true);
  auto first = store->Save3D(model, Preview(1), 1, nullptr, false, nullptr, {true, false}, false);
  EXPECT_EQ(first->FileName, "20240101_cube");
  WriteFileAtomically(Saves() + "20240101_cube_0.dat", std::string_view("taken"));

  auto old = std::make_shared<SavedWorkData3D>(first->Id);  // Of an old version: no file name, its file exists.
  old->SetImageInfo(model);
  old = store->Save3D(model, Preview(1), 1, old, false, nullptr, {true, true}, false);
  EXPECT_EQ(old->FileName, "20240101_cube_1");
  EXPECT_TRUE(Exists(Saves() + "20240101_cube_1.dat"));
  EXPECT_THAT(store->GetSavedWorkInfoById("20240101_cube")->front()->Is3D, true);
}

TEST_F(SavedWorksListTest, MetaPicturesAreEventPictures) {
  auto picture = Picture("20240101_rose");
  picture->BonusPack = SharedText("meta_garden");
  const auto work = store->CreateNewSwdBeforeSave(picture);
  EXPECT_TRUE(work->IsMeta);
  EXPECT_TRUE(work->IsEventImage);
  EXPECT_FALSE(store->CreateNewSwdBeforeSave(Picture("20240101_cat"))->IsEventImage);
}

TEST_F(SavedWorksListTest, AWaitingLoadAnswersOnlyInTheMenu) {
  int answers = 0;
  store->LoadById("missing", [&](auto) { ++answers; });
  StepSeconds(1);
  EXPECT_EQ(answers, 0);

  World::SetActiveScene(World::CreateScene("MenuScene"));
  std::shared_ptr<ISavedWorkData> answer;
  store->LoadById("late", [&](auto work) {
    ++answers;
    answer = work;
  });
  StepSeconds(1);
  EXPECT_EQ(answers, 0);
  auto work = std::make_shared<SavedWorkData>("late");
  work->SetImageInfo(Picture("20240101_cat"));
  Serializer::SaveToFile(work->FullFileName(), *work);
  StepSeconds(1);
  EXPECT_EQ(answers, 1);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->Id, "late");
}

}  // namespace
}  // namespace dotloom
