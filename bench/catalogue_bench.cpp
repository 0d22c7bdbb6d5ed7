// Loading the catalogue from its cache file, which start-up waits for. The budget is 100 ms for 50,000 pictures.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/platform/application.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/books_info.h"
#include "game/catalogue/records/image_info_helper.h"
#include "game/catalogue/records/image_info_serializable.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

constexpr int kBookSize = 8;
constexpr int kPacks = 200;
constexpr int kSecondsPerDay = 24 * 60 * 60;
// Of every ten pictures, seven are plain.
constexpr ImageType kMix[10] = {ImageType::Daily, ImageType::Bonus, ImageType::Book};

// Fills the store through the manager's own save, so the timed load reads a file in the real
// format.
void MakeCache(int pictures) {
  const auto books = std::make_shared<BooksInfo>();
  const auto catalogue = std::make_shared<ImagesInfo>(pictures);
  for (int i = 0; i < pictures; ++i) {
    // Ten pictures in a row share a round, so each full round holds one daily, one bonus and one
    // book picture.
    const int round = i / std::ssize(kMix);
    const ImageType kind = kMix[i % std::size(kMix)];
    // A book opens at its first picture and takes one from each of eight rounds: picture 82 is in
    // round 8, so it adds book 1, named "Book 8".
    if (kind == ImageType::Book && round % kBookSize == 0) {
      books->Add(std::make_shared<BookInfo>());
      books->BookInfos.back()->BookId = round / kBookSize;
      books->BookInfos.back()->BookName = SharedText(fmt::format("Book {}", round));
    }
    // The date is an int product, which holds up to round 24,855, far above the 4,999 that 50,000
    // pictures reach.
    catalogue->Add(ImageInfoHelper::CreateImageInfo(
        ImageInfoSerializable{.id = fmt::format("20260101_tropical_fish_{}", i),
                              .imageType = static_cast<uint8_t>(kind),
                              .tags = {1, 2, 3},
                              .pack = kind == ImageType::Bonus ? fmt::format("pack_{}", round % kPacks) : "",
                              .dailyPublicDate = round * kSecondsPerDay,
                              .bookId = round / kBookSize}));
  }
  DataManager& manager = DataManager::Instance();
  manager.SetBooksInfo(books);
  manager.SetImagesInfo(catalogue);
  manager.SaveImagesInfo();
  manager.SetImagesInfo(nullptr);
}

// Includes reading the file, and freeing the catalogue again.
void LoadCatalogueFromCache(benchmark::State& state) {
  const TempFolder folder;
  // Must come before MakeCache, so that the save and the loads use the same temporary folder.
  Application::Configure({.dataFolder = folder.Path()});
  MakeCache(static_cast<int>(state.range()));
  for (auto _ : state) {
    const auto catalogue = DataManager::LoadDownloadedImagesInfo();
    // A missing or short catalogue would load faster and pass for a good time, so it ends the run.
    if (!catalogue || std::ssize(catalogue->GetAllImages()) != state.range()) {
      return state.SkipWithError("The catalogue did not come back whole");
    }
  }
}
// Wall time counts the waits for the disk, which CPU time would leave out.
BENCHMARK(LoadCatalogueFromCache)->Arg(50'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace dotloom
