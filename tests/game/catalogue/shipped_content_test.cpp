// Reads what the bake wrote, as the game does.
#include "base/files.h"
#include "base/nrbf/nrbf.h"
#include "game/catalogue/catalogue_fixture.h"
#include "game/catalogue/records/api_url_info.h"
#include "game/catalogue/records/cash_image.h"
#include "game/catalogue/records/catalogue_cache.h"
#include "game/catalogue/records/local_images.h"
#include "game/catalogue/server_paths.h"
#include "game/core/app_paths_config.h"
#include "game/voxel/crypto_script.h"
#include "game/voxel/custom_vox.h"
#include "game/voxel/import/loader_3d.h"

namespace dotloom {
namespace {

class ShippedContentTest : public CatalogueTest {
 protected:
  // Takes away the fixture's own embedded files, so that Embedded reads the ones that were baked.
  ShippedContentTest() { EmbeddedFiles::SetSource(nullptr); }

  static Bytes Embedded(std::string_view file) { return EmbeddedFiles::Source()->Read(file).value(); }
  static std::string OnServer(std::string_view path) {
    // Joining with an empty path adds a trailing separator, and the rest is appended as text.
    // Picture urls begin with a slash, and the path operator would treat such a part as absolute
    // and drop the content root.
    return (EmbeddedFiles::ContentRoot() / "").string().append(path);
  }
  static Json Served(std::string_view path) { return ParseJson(ReadTextFile(OnServer(path))); }
  static std::shared_ptr<ImagesInfo> EmbeddedCatalogue() {
    return CatalogueCache::Read(Embedded(AppPathsConfig::kImagesFormatableFile));
  }
};

TEST_F(ShippedContentTest, EveryVariantListsTheEmbeddedPicturesAndEachHasItsFiles) {
  for (const auto path : ServerPaths::kAllLibraries) {
    ImagesInfo served;
    for (const Json& entry : Served(path)) served.Add(ImageInfoHelper::CreateImageInfo(entry));
    // Comparing bytes makes the order of the pictures count as well as their fields. EXPECT_TRUE
    // keeps a failure from printing both arrays.
    EXPECT_TRUE(CatalogueCache::Write(served, DateTime::Max()) == Embedded(AppPathsConfig::kImagesFormatableFile));
  }
  const auto catalogue = EmbeddedCatalogue();
  for (const auto& image : catalogue->GetAllImages()) {
    EXPECT_TRUE(std::filesystem::exists(OnServer(image->Url().value()))) << image->Id;
    // Works in both directions: an animated picture without its gif fails, and so does a gif whose
    // picture is not marked as animated.
    EXPECT_EQ(std::filesystem::exists(OnServer("images/anim/" + image->Id + ".gif")), image->IsAnimated) << image->Id;
  }
  const auto& plain = catalogue->Images();
  // Lower bounds, so that the catalogue can grow without a change here.
  EXPECT_GE(plain.size(), 300u);
  EXPECT_GE(std::ranges::count(plain, true, &ImageInfo::Glitters), 20);
  EXPECT_GE(std::ranges::count(plain, true, &ImageInfo::IsMysteryPicture), 10);
  EXPECT_GT(std::ranges::count(plain, AccessStatus::Premium, &ImageInfo::AccessStatus), 0);
  EXPECT_FALSE(catalogue->BonusImages().at(0)->Pack.IsEmpty());
}

TEST_F(ShippedContentTest, HasADailyPictureForEveryDayOfTheComingMonths) {
  // Drops the fixture's fixed clock, so the span required moves forward with the day on which the
  // test runs.
  Clock::SetSource({});
  const DateTime last = Clock::Today().AddMonths(6);
  DateTime day = last;
  // The view runs from the newest day back, so day steps down with it, and a gap or a doubled day
  // stops the test at once. Afterwards day is one before the earliest picture, which must
  // therefore be that of 1 January 2026.
  for (const auto& daily : EmbeddedCatalogue()->DailyImagesUpTo(last)) {
    ASSERT_EQ(daily->DateTime, day);
    day = day.AddDays(-1);
  }
  EXPECT_EQ(day, DateTime(2025, 12, 31));
}

TEST_F(ShippedContentTest, EveryBookHasItsEightPictures) {
  const auto books = Nrbf::Read<std::shared_ptr<BooksInfo>>(Embedded(AppPathsConfig::kBookListFile));
  manager.SetBooksInfo(books);
  std::map<std::string, std::vector<int>> pages;
  const auto catalogue = EmbeddedCatalogue();
  for (const auto& page : catalogue->BookImages()) pages[page->GetPack()].push_back(page->IndexInBook);
  // Must come before the loop below, because looking up a book without pages adds an empty group
  // to the map. That empty group then fails the match on indexes 0 to 7.
  EXPECT_EQ(pages.size(), Served(ServerPaths::kBookList).size());
  EXPECT_EQ(std::ranges::count(books->BookInfos, true, &BookInfo::Promo), 1);
  for (const auto& book : books->BookInfos) {
    EXPECT_THAT(pages[book->BookName.Text()], testing::UnorderedElementsAre(0, 1, 2, 3, 4, 5, 6, 7));
  }
}

TEST_F(ShippedContentTest, BuiltInPicturesAreTheServersOwn) {
  manager.LoadLocalImagesInfo();
  ASSERT_TRUE(manager.LocalImagesInfo());
  EXPECT_EQ(manager.LocalImagesInfo()->CurrentImages.size(), 12u);
  for (const auto& image : manager.LocalImagesInfo()->CurrentImages) {
    const auto cached = Nrbf::Read<CashImage>(Embedded(LocalImagesInfoContainer::PictureFile(image->Id)));
    // The built-in copy has to hold the server's file byte for byte, so encoding the picture anew
    // would fail even if it looked the same.
    EXPECT_EQ(cached.Bytes, ReadFile(OnServer(*image->Url())));
  }
}

// Each 3D picture's file unscrambles with the game's key into a model whose counts are those of its cubes.
TEST_F(ShippedContentTest, EveryModelIsOneThatPlayersCanColour) {
  int models = 0;
  const auto catalogue = EmbeddedCatalogue();
  for (const auto& image : catalogue->GetAllImages()) {
    if (!image->Is3D) continue;
    ++models;
    const Bytes file = ReadFile(OnServer("images/" + image->Id + ".3d"));
    // The unscrambled text is JSON with the record under "data"; a wrong key or a damaged file
    // would be expected to fail here, before any model is loaded.
    const CustomVox record(ParseJson(CryptoScript::Crypt(file)).at("data"));
    Loader3D loader;
    loader.Init(nullptr, nullptr);
    const auto model = loader.Load(record.Vox());
    ASSERT_TRUE(model) << image->Id;
    std::map<int32_t, int32_t> counts;
    for (const auto& cube : model->cubes) {
      // Blocked cubes and those with a colour index of 0 or less are left out, and the recorded
      // counts must follow the same rule.
      if (!cube.IsCubeBlocked && cube.ColorIndex > 0) ++counts[cube.ColorIndex];
    }
    // Copied into an ordered map of the same type as counts, so the two can be compared directly.
    const std::map<int32_t, int32_t> recorded(record.colorCount->begin(), record.colorCount->end());
    EXPECT_EQ(recorded, counts) << image->Id;
    int64_t total = 0;
    for (const auto& [number, count] : counts) total += count;
    EXPECT_EQ(record.CubesCount(), total) << image->Id;
    // A colour in the palette that no counted cube uses would make these sizes differ.
    EXPECT_EQ(counts.size(), model->colorSettings.colors.size()) << image->Id;
    EXPECT_LE(counts.size(), 24u) << image->Id;
  }
  // Without this the test would pass on a catalogue with no 3D pictures, as the loop would skip
  // them all.
  EXPECT_GE(models, 20);
}

TEST_F(ShippedContentTest, NoHostListLeadsAwayFromTheChosenHost) {
  ApiUrlInfo served;
  served.Init(ParseJson(R"({"api":"a","file":[{"url":"http://a"},{"url":"http://b/"}]})"));
  // The entry without a url throws, and the check that follows finds the earlier two hosts still
  // there, so a failed Init leaves the list alone. A missing final slash is added and an existing
  // one is not doubled.
  EXPECT_THROW(served.Init(ParseJson(R"({"api":"a","file":[{}]})")), JsonError);
  EXPECT_THAT(served.DataUrls, testing::ElementsAre("http://a/", "http://b/"));

  // Reuses the object that holds two hosts: an empty result shows that Init replaces the list and
  // does not add to it.
  served.Init(Served(ServerPaths::kHostList).at("data").at("list"));
  EXPECT_TRUE(served.DataUrls.empty());
  EXPECT_TRUE(Nrbf::Read<ApiUrlInfo>(Embedded(AppPathsConfig::kApiUrlInfoFile)).DataUrls.empty());
}

}  // namespace
}  // namespace dotloom
