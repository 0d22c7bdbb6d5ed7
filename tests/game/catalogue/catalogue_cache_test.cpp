/*
 * Checks the binary catalogue cache byte by byte, and how the manager saves, finds and replaces
 * its local files. A list goes from memory through Write to the downloads folder and comes back
 * through a search, with the embedded copy as the second choice. Work handed to workers or to the
 * writer's queue has to be waited for before its result is looked at, by Settle for searches and
 * by WaitForAll for saves. Damaged files must throw or fall back, not yield a partial list.
 */
#include "game/catalogue/records/catalogue_cache.h"

#include <gmock/gmock.h>

#include <thread>

#include "base/files.h"
#include "base/nrbf/nrbf.h"
#include "engine/tasks/workers.h"
#include "game/catalogue/catalogue_fixture.h"
#include "game/catalogue/records/image_info_serializable.h"
#include "game/catalogue/records/local_images.h"
#include "game/core/app_paths_config.h"
#include "game/core/storage/saves_in_order.h"
#include "support/held_writer.h"

namespace dotloom {
namespace {

using namespace std::string_view_literals;

class CatalogueCacheTest : public CatalogueTest {
 protected:
  static Bytes FileOf(const ImageList<>& images) {
    // With the latest possible date as the time of writing, no daily picture counts as still to
    // come and is left out.
    return CatalogueCache::Write(*CatalogueOf(images), DateTime::Max());
  }
  void Search() { manager.SearchForLocalImagesInfo(Bind(&manager, &DataManager::SetImagesInfo)); }
  static void Settle() {
    // The workers finish first; the frames after that let the main thread take over their results.
    Workers::Drain();
    StepFrames(2);
  }
  // Gives an empty string both for no list and for a list without pictures.
  std::string Loaded() { return manager.GetLoadedImages() ? Names(manager.GetLoadedImages()->GetAllImages()) : ""; }

  std::string path = AppPathsConfig::DownloadsPath() + AppPathsConfig::kImagesFormatableFile;
};

TEST_F(CatalogueCacheTest, KeepsItsLayout) {
  const auto page = Picture("20200101_é", R"("type":"book","Premium":"1","category":"0","htag":"1,258","pack":"pets",
                                             "likes":5000000000,"bookid":8,"bookind":3,"glitters":"1","isMystery":"1")");
  // The sv suffix keeps the full length, where a plain C string would end at the first zero byte.
  // The id stands in a literal of its own because a hex escape would swallow the digits that
  // follow it.
  const Bytes file = ToBytes(
      "\1\0\0\0"
      "\x39\0\0\0"
      "\x0A"
      "20200101_?"
      "\xA5\x3A\x34\x01"
      "\1\0\3\xFF\xFF"
      "\2\1\0\2\1"
      "\4pets"
      "\0\xF2\x05\x2A\1\0\0\0"
      "\0\0\0\0\x08\0\0\0\3\0\0\0"
      "\1\0\1"sv);
  EXPECT_EQ(FileOf({page}), file);

  // The books must be loaded before the read: "Cats" is the name of book 8 in that list and is not
  // in the file. The pack that the file does hold, "pets", becomes the bonus pack, and writing the
  // list again still gives the same bytes.
  LoadBooks();
  const auto read = CatalogueCache::Read(file);
  EXPECT_EQ(FileOf(read->GetAllImages()), file);
  const auto& image = *read->BookImages().at(0);
  EXPECT_TRUE(image.Pack == "Cats" && image.BonusPack == "pets" && image.Source == "book" && image.Category == -1);

  // After the four bytes of the count the file is this one record, so the buffer is a single byte
  // too short. The throw has to come before anything is written, as the zeros show.
  Bytes small(file.size() - 5);
  EXPECT_THROW(ImageInfoSerializable::GetBytes(*page, small, 0), std::invalid_argument);
  EXPECT_EQ(small, Bytes(small.size()));
}

TEST_F(CatalogueCacheTest, SavesByKindWithoutFutureDailiesOrWhatDoesNotFit) {
  // Two of these are not saved: the daily of 11 March, a day after today's, and the picture whose
  // id has 9 + 247 = 256 characters, one more than a length byte can hold.
  manager.SetImagesInfo(
      CatalogueOf({Picture("20200101_book", R"("type":"book")"), Picture("20200101_bonus", R"("type":"bonus")"),
                   Daily("20240309_past", "2024-03-09"), Daily("20240311_next", "2024-03-11"),
                   Daily("20240310_today", "2024-03-10"), Picture("20200101_" + std::string(247, 'x')),
                   Picture("20200101_plain")}));
  manager.SaveImagesInfo();
  // Memory is emptied so that the names below can only come from the disk. The failed save of this
  // empty list must leave the earlier file as it was.
  manager.SetImagesInfo(CatalogueOf({}));
  {
    const ScopedWriteFault fullDisk;
    EXPECT_THROW(manager.SaveImagesInfo(), FileError);
  }
  Search();
  // Dailies come newest first whatever order they were added in. The downloaded list is in place
  // as soon as Search returns, so nothing is waited for.
  EXPECT_EQ(Loaded(), "plain today past bonus book");
  EXPECT_EQ(manager.GetLoadedImages()->DailyImages().at(0)->DateTime, DateTime(2024, 3, 10));
}

TEST_F(CatalogueCacheTest, ChecksEveryCountAndLength) {
  const Bytes good = FileOf({Picture("20200101_a"), Picture("20200101_b")});
  // Cuts the file at each possible length, from nothing to one byte short, so that a check left
  // out for some field shows up.
  for (size_t size = 0; size < good.size(); ++size) {
    EXPECT_THROW(CatalogueCache::Read(Bytes(good.begin(), good.begin() + size)), std::out_of_range) << size;
  }
  // The count, then the first record's length and those of its id, tags and pack.
  const std::pair<int, uint8_t> damages[] = {{0, 3},    {3, 0x7F}, {3, 0x80}, {4, 0},  {4, 48},
                                             {7, 0x7F}, {7, 0x80}, {8, 11},   {28, 1}, {29, 1}};
  // Numbers are stored low byte first, so 0x7F in the top byte at 3 or 7 makes a huge number and
  // 0x80 a negative one. The 11 at offset 8 claims one character more than the id "20200101_a"
  // has.
  for (const auto& [offset, value] : damages) {
    Bytes file = good;
    file[offset] = value;
    EXPECT_THROW(CatalogueCache::Read(file), std::out_of_range) << offset << " = " << int{value};
  }

  Bytes longer = good;
  // A record's length counts from its own first byte, so 4 plus the length is where the first
  // record ends. The byte goes in before the length is raised, since the old length gives the
  // place. A reader must step by the stored length to skip it and still find "b".
  longer.insert(longer.begin() + 4 + longer[4], 0xEE);
  ++longer[4];
  EXPECT_EQ(Names(CatalogueCache::Read(longer)->Images()), "a b");
}

TEST_F(CatalogueCacheTest, FallsBackOnTheEmbeddedCopyWhichNeverReplacesANewerOne) {
  WriteFileAtomically(path, "<html>");
  Search();
  Settle();
  EXPECT_FALSE(manager.GetLoadedImages());

  embedded->Add(AppPathsConfig::kImagesFormatableFile, FileOf({Picture("20200101_embedded")}));
  Search();
  Settle();
  EXPECT_EQ(Loaded(), "embedded");

  // The search is still under way when the server's list is set, and its late answer must not
  // replace that list.
  Search();
  manager.SetImagesInfo(CatalogueOf({Picture("20200101_server")}));
  Settle();
  EXPECT_EQ(Loaded(), "server");
}

// The downloaded copy comes first and the embedded one stands in for it when it is missing or damaged. Read on the
// routine's own step, the answer is there before the call returns, which the start-up order counts on for the books.
TEST_F(CatalogueCacheTest, ALocalListIsTheDownloadedCopyElseTheEmbeddedOne) {
  const auto listOf = [](int32_t bookId) {
    BooksInfo books;
    books.BookInfos.push_back(std::make_shared<BookInfo>());
    // Number 1 marks the downloaded copy and 2 the embedded one; a search that finds neither would
    // give 0, and no answer yet is nullopt.
    books.BookInfos.back()->BookId = bookId;
    return books;
  };
  embedded->Add(AppPathsConfig::kBookListFile, Nrbf::Write(listOf(2)));
  DataManager::StoreDownloadedFile(AppPathsConfig::kBookListFile, listOf(1));
  std::optional<int32_t> found;
  const auto search = [&](bool byTask) {
    found.reset();
    Routine::Start(
        &manager,
        manager.SearchForLocalFile<BooksInfo>(
            AppPathsConfig::kBookListFile,
            [&](std::shared_ptr<BooksInfo> books) { found = books ? books->BookInfos[0]->BookId : 0; }, byTask));
  };
  search(false);
  EXPECT_EQ(found, 1);
  // Read by a task, the answer is not there when the call returns and comes only with Settle.
  search(true);
  EXPECT_EQ(found, std::nullopt);
  Settle();
  EXPECT_EQ(found, 1);

  WriteFileAtomically(AppPathsConfig::DownloadsPath() + AppPathsConfig::kBookListFile, "<html>");
  search(false);
  EXPECT_EQ(found, 2);
}

// A new version puts its built-in pictures into the cache, off the main thread and only where the disk holds other
// bytes; a look at one on its way takes the embedded bytes or counts it as there. A 3D picture whose model is missing
// puts in nothing.
TEST_F(CatalogueCacheTest, ANewVersionCachesTheBuiltInPicturesThatAreWholeInOrder) {
  LocalImagesInfoContainer list;
  // The cube is 3D but gets no model below, so its picture must stay out of the cache too.
  list.CurrentImages = {Picture("20200101_flat"), Picture("20200101_cube", R"("3d":"true")"),
                        Picture("20200101_box", R"("3d":"true")")};
  embedded->Add(std::string(LocalImagesInfoContainer::kFile), Nrbf::Write(list));
  embedded->Add(LocalImagesInfoContainer::PictureFile("20200101_flat"), "flat"sv);
  embedded->Add(LocalImagesInfoContainer::PictureFile("20200101_cube"), "cube"sv);
  embedded->Add(LocalImagesInfoContainer::PictureFile("20200101_box"), "box"sv);
  embedded->Add(LocalImagesInfoContainer::ModelFile("20200101_box"), "model"sv);
  manager.LoadLocalImagesInfo();
  const std::string folder = AppPathsConfig::DownloadsPath();
  std::vector<std::thread::id> writers;
  // Returning 0 lets each write step go through, so this only records the threads. The list has no
  // lock; it is read after WaitForAll, when the queued writes are done.
  const ScopedWriteFault watch([&](const std::filesystem::path&, WriteStep step) {
    if (step == WriteStep::Write) writers.push_back(std::this_thread::get_id());
    return 0;
  });
  {
    // Holds the writer's queue until the end of the block, so the checks inside see the pictures
    // while they are queued and not yet on disk.
    const HeldWriter writer;
    manager.ReplaceLocalImages();
    EXPECT_FALSE(std::filesystem::exists(folder + "20200101_flat.ast")) << "written at once";
    EXPECT_TRUE(manager.CheckLocalAsset(*list.CurrentImages[0]));
    // Not kept waiting behind the writer's queue: the copy's own bytes.
    EXPECT_EQ(DataManager::ReadDownloadedFile("20200101_box.asd"), Bytes({'m', 'o', 'd', 'e', 'l'}));
  }
  SavesInOrder::WaitForAll();
  EXPECT_EQ(ReadTextFile(folder + "20200101_flat.ast"), "flat");
  EXPECT_FALSE(std::filesystem::exists(folder + "20200101_cube.ast"));
  EXPECT_EQ(ReadTextFile(folder + "20200101_box.ast"), "box");
  EXPECT_EQ(ReadTextFile(folder + "20200101_box.asd"), "model");
  // One write each for the flat picture, the box and the box's model.
  EXPECT_EQ(writers.size(), 3u);
  EXPECT_THAT(writers, testing::Not(testing::Contains(std::this_thread::get_id())));
  manager.ReplaceLocalImages();  // The next version ships the same pictures.
  SavesInOrder::WaitForAll();
  EXPECT_EQ(writers.size(), 3u) << "the same bytes written again";
}

}  // namespace
}  // namespace dotloom
