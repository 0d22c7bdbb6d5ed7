// A first start with the files the game ships: the menu finds a catalogue, and its names have texts.
#include "engine/net/network.h"
#include "game/catalogue/catalogue_fixture.h"
#include "game/catalogue/records/categories_info.h"
#include "game/catalogue/records/local_images.h"
#include "game/catalogue/view_info_manager.h"
#include "game/ui/localization/lockit_info.h"
#include "support/real_time.h"

namespace dotloom {
namespace {

constexpr char kLocale[] = "en-US";

class StartUpTest : public CatalogueTest, public testing::WithParamInterface<bool> {
 protected:
  StartUpTest() {
    EmbeddedFiles::SetSource(nullptr);
    Network::SetOffline(GetParam());
  }
};

TEST_P(StartUpTest, AFirstStartListsPicturesWhoseNamesHaveTexts) {
  AppData::Init();   // A first start is the first launch of this version.
  manager.Init({});  // As the main manager calls it.
  EXPECT_TRUE(manager.Initialized());
  const auto loaded = [&] { return manager.GetLoadedImages() != nullptr; };
  if (GetParam()) {
    EXPECT_FALSE(StepUntil(loaded, std::chrono::seconds(1))) << "the start-up's forced load asks only the server";
  }
  // The menu's request finds no downloaded copy, so it is not answered; the embedded copy is read in the background
  // and answers the next request at once.
  int answers = 0;
  manager.GetImages(false, [&](std::shared_ptr<ImagesInfo>) { ++answers; });
  ASSERT_TRUE(StepUntil(loaded));
  if (GetParam()) EXPECT_EQ(answers, 0);
  std::shared_ptr<ImagesInfo> catalogue;
  manager.GetImages(false, [&](std::shared_ptr<ImagesInfo> images) { catalogue = std::move(images); });
  ASSERT_TRUE(catalogue);
  EXPECT_GE(catalogue->Images().size(), 300u);

  clock.Set(DateTime(2026, 6, 1, 21, 59));  // 23:59 on this device.
  ASSERT_FALSE(catalogue->DailyImages().empty());
  EXPECT_EQ(catalogue->DailyImages().front()->Id, "20260601_daily");
  clock.Advance(TimeSpan::FromMinutes(2));
  EXPECT_EQ(catalogue->DailyImages().front()->Id, "20260602_daily");

  std::shared_ptr<OneLanguageLockitInfo> texts;
  std::shared_ptr<CategoriesInfo> categories;
  manager.GetOneLanguageLockit(false, kLocale, [&](auto table) { texts = table; });
  manager.GetCaterories(false, [&](auto loaded) { categories = loaded; }, true);
  ASSERT_TRUE(StepUntil([&] { return texts && categories && manager.GetLoadedBooksInfo(); }));
  ASSERT_FALSE(categories->Categories().empty());
  for (const auto& category : categories->Categories()) {
    EXPECT_NE(texts->Item(category->Lockey, false), category->Lockey);
  }
  for (const auto& book : manager.GetLoadedBooksInfo()->BookInfos) {
    EXPECT_NE(texts->Item(book->BookName.Text(), false), book->BookName.Text());
  }
  ASSERT_TRUE(manager.LocalImagesInfo());
  for (const auto& builtIn : manager.LocalImagesInfo()->CurrentImages) {
    EXPECT_TRUE(manager.CheckLocalAsset(*builtIn)) << builtIn->Id;
  }
  ASSERT_TRUE(manager.GetViewInfoManager());
  EXPECT_TRUE(manager.GetViewInfoManager()->ViewInfoDict->empty());
}

INSTANTIATE_TEST_SUITE_P(Network, StartUpTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Offline" : "AsShipped"; });

}  // namespace
}  // namespace dotloom
