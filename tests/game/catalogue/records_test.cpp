/*
 * Checks how catalogue records are made from JSON entries, photos and saved works, how the views
 * over them are grouped and ordered, and what survives a round trip through Nrbf. Pictures come
 * from Picture or Daily, and CatalogueOf gathers them for the tests that need a whole catalogue.
 * Book names, newness and the daily view depend on state outside the record: the manager's lists,
 * the fixture's clock and AppData. Order inside a test therefore matters, since several tests ask
 * the same object before and after that state changes.
 */
#include "base/nrbf/nrbf.h"
#include "game/catalogue/catalogue_fixture.h"
#include "game/catalogue/records/categories_info.h"
#include "game/catalogue/records/local_images.h"
#include "game/saves/photo_info.h"
#include "game/saves/saved_work_info.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::ThrowsMessage;
using RecordsTest = CatalogueTest;

TEST_F(RecordsTest, ReadsAnEntryOfTheCatalogue) {
  const auto image = Picture("20190131_cat", R"("3d":"true","popularity":"5","likes":5000000000,"pack":"meta_garden",
                                                "htag":"3,,7,x,70000,9","glitters":"1","isMystery":"true")");
  EXPECT_EQ(image->ToString(),
            "[ImageInfo: Id=20190131_cat, AccessStatus=Free, Url=/images/20190131_cat.png, Is3D=True]");
  // The date is read from the eight digits that open the id, and the likes are above what 32 bits
  // can hold.
  EXPECT_EQ(std::tuple(image->PublicDate, image->Popularity, image->Likes), std::tuple(20190131, 5, 5'000'000'000));
  // A bad tag is dropped without spoiling its neighbours: the gap, the letter and 70000, which
  // does not fit in 16 bits, all vanish from the list.
  EXPECT_THAT(image->Tags, ElementsAre(3, 7, 9));
  EXPECT_TRUE(image->IsMeta() && image->Glitters && !image->IsMysteryPicture && !image->IsAnimated);

  // Zero means free whether it is written as a string or as a number, while "2" is premium.
  for (const auto& [value, premium] : {std::pair{"\"0\"", false}, {"0", false}, {"\"2\"", true}, {"\"\"", true}}) {
    const auto status = Picture("20190131_a", std::string("\"Premium\":") + value)->AccessStatus;
    EXPECT_EQ(status == AccessStatus::Premium, premium) << value;
  }
  // Zero is turned into -1, so a Category of 0 is left to mean a value that could not be read,
  // such as "x" or the too large 70000.
  for (const auto& [value, category] : {std::pair{"\"0\"", -1}, {"\"12\"", 12}, {"\"x\"", 0}, {"70000", 0}}) {
    EXPECT_EQ(Picture("20190131_a", std::string("\"category\":") + value)->Category, category) << value;
  }
}

TEST_F(RecordsTest, RefusesAMalformedEntry) {
  // Unlike a bad tag or category, these faults refuse the whole entry. "+2019013" is eight
  // characters long and would pass as an integer, so the date must be checked for digits and not
  // just parsed.
  for (const char* text : {"[]", "{}", R"({"ID":20190131})", R"({"ID":"2019013"})", R"({"ID":"+2019013_a"})",
                           R"({"ID":"20190131","popularity":"x"})", R"({"ID":"20190131","pack":[]})"}) {
    EXPECT_ANY_THROW(ImageInfoHelper::CreateImageInfo(ParseJson(text))) << text;
  }
}

TEST_F(RecordsTest, TheHashOfAnIdNeverChanges) {
  EXPECT_EQ(StableStringHash(""), 371857150);
  EXPECT_EQ(StableStringHash("abc"), 1099313834);
  // The explicit length carries the NUL and the "d" into the view. The result equals that of
  // "abc", so hashing stops at the first NUL.
  EXPECT_EQ(StableStringHash(std::string_view("abc\0d", 5)), 1099313834);
  EXPECT_EQ(Picture("20190131_a")->IdHash, StableStringHash("20190131_a"));
}

TEST_F(RecordsTest, IsMadeForAPhotoOrFromASavedWork) {
  PhotoInfo photo;
  photo.Id = "ab-cd";
  photo.Source = PhotoSource::Selfie;
  const ImageInfo ofPhoto(photo);
  EXPECT_TRUE(ofPhoto.IsPhoto() && !ofPhoto.Url() && ofPhoto.Source == "selfie" && ofPhoto.Category == -1);

  std::shared_ptr<SavedWorkInfo> row;
  // The row is captured by reference, so each call sees its latest state. Every step below mends
  // one fault and so uncovers the next check: null row, absent id, id without a date, photo.
  const auto rebuild = [&] { return ImageInfo(std::shared_ptr<const SavedWorkInfo>(row)); };
  EXPECT_THAT(rebuild, ThrowsMessage<std::invalid_argument>("swi"));
  row = std::make_shared<SavedWorkInfo>();
  EXPECT_THAT(rebuild, ThrowsMessage<std::invalid_argument>("swi.ImageInfoId is null"));
  row->ImageInfoId = "cat";
  EXPECT_THAT(rebuild, ThrowsMessage<std::invalid_argument>("Can't parse date from id: \"cat\""));
  row->ImageInfoId = "20200102_cat";
  row->Is3D = true;
  // A record rebuilt from a save leaves IdHash at 0, whereas one read from the catalogue has it
  // filled in.
  EXPECT_TRUE(rebuild().PublicDate == 20200102 && rebuild().Is3D && rebuild().IdHash == 0);
  row->IsPhoto = true;
  EXPECT_THAT(rebuild, ThrowsMessage<std::invalid_argument>("Can't create ImageInfo from photo save!"));
}

TEST_F(RecordsTest, ABookPictureTakesItsBooksNameAndAccess) {
  // The book id is pasted in as raw JSON, so a caller can pass a number, a quoted number or
  // nonsense.
  const auto page = [](const std::string& book) {
    return std::dynamic_pointer_cast<BookImageInfo>(Picture("20200101_a", R"("type":"book","bookid":)" + book));
  };
  const auto bookOf = [](const auto& image) { return std::pair(image->GetPack(), image->GetAccessStatus()); };
  using Book = std::pair<std::string, AccessStatus>;
  const auto early = page("8");
  // With no book list loaded, the page answers with a name made from its id and counts as free.
  // The same object gives the real values once the list arrives, while CustomAccessStatus stays as
  // it was.
  EXPECT_EQ(bookOf(early), Book("book_8", AccessStatus::Free));
  LoadBooks();
  EXPECT_EQ(bookOf(early), Book("Cats", AccessStatus::Premium));
  EXPECT_EQ(early->CustomAccessStatus(), AccessStatus::Free);
  // With a list loaded, a placeholder name goes with premium access, not with the free access seen
  // before loading.
  EXPECT_EQ(bookOf(page("7")), Book("book_7", AccessStatus::Premium));

  // This page is made while the list is loaded and first questioned after it is gone, so its
  // answers cannot depend on the manager still holding the list.
  const auto resolved = page("\"8\"");
  manager.SetBooksInfo(nullptr);
  EXPECT_EQ(bookOf(resolved), Book("Cats", AccessStatus::Premium));
  EXPECT_TRUE(page("\"x\"")->Pack.IsEmpty()) << "kept, though unresolved";
}

TEST_F(RecordsTest, BookViewsGroupPagesByBookInBookOrder) {
  EXPECT_EQ(manager.GetBooks(), nullptr);
  const auto page = [](const std::string& id, int book, int index) {
    return Picture(id, R"("type":"book","bookid":)" + std::to_string(book) + R"(,"bookind":)" + std::to_string(index));
  };
  // Book 1 gets its pages with indexes 2, 0 and 1, so "a d c" is the order by index; order by date
  // would give "a c d". The plain picture belongs to no book.
  manager.SetImagesInfo(CatalogueOf({page("20200103_c", 1, 2), Picture("20200101_plain"), page("20200102_b", 2, 0),
                                     page("20200101_a", 1, 0), page("20200104_d", 1, 1)}));
  ASSERT_NE(manager.GetBooks(), nullptr);
  EXPECT_EQ(manager.GetBooks()->size(), 2u);
  EXPECT_EQ(Names(*manager.GetBook(1)), "a d c");
  EXPECT_EQ(Names(*manager.GetBook(2)), "b");
  EXPECT_EQ(manager.GetBook(3), std::nullopt);
  EXPECT_TRUE(manager.IsHasBookImages());
}

TEST_F(RecordsTest, GradesByHeight) {
  using namespace ImageInfoHelper;
  // Each row holds the lowest and highest height of a grade, its name and its glitter layer.
  // Testing both ends pins the borders, for example 25 is still super-easy and 26 is easy.
  const std::tuple<int, int, std::string_view, int> grades[] = {{1, 25, "super-easy", 4},
                                                                {26, 54, "easy", 5},
                                                                {55, 90, "medium", 6},
                                                                {91, 119, "hard", 7},
                                                                {120, INT32_MAX, "fullscreen", 7}};
  int difficulty = 0;
  for (const auto& [least, most, name, glitter] : grades) {
    for (const int height : {least, most}) {
      EXPECT_EQ(GetDifficulty(height), name);
      EXPECT_EQ(GetDifficultyTypeWithHeight(height), ImageDifficulty{difficulty});
      EXPECT_EQ(GetGlitterLayerTypeWithHeight(height), GlitterLayerType{glitter});
    }
    // The increment comes after the inner loop, so both heights and the name of a row are compared
    // with the same enum value. Rows must stay in the order of ImageDifficulty.
    EXPECT_EQ(GetDifficultyTypeWithName(name), ImageDifficulty{difficulty++});
  }
  EXPECT_EQ(GetDifficultyTypeWithName("3D"), ImageDifficulty::IMG3D);
  EXPECT_THROW(GetDifficultyTypeWithName("3d"), std::out_of_range);
  EXPECT_EQ(GetGlitterLayerTypeForWinScreen(*Picture("20200101_uncached")), GlitterLayerType::Preview);
}

TEST_F(RecordsTest, NewMeansTheLatestBatchOrBuiltInOnTheFirstDay) {
  const auto old = Picture("20200101_old");
  EXPECT_FALSE(ImageInfoHelper::IsNewImage(*old));
  // The latest batch is 20240301, because the daily picture of the 9th does not count. A picture
  // dated 20240309 is not new either: the date has to equal the batch's, not just reach it.
  manager.SetImagesInfo(CatalogueOf({Daily("20240309_d", "2024-03-09"), Picture("20240301_a"), old}));
  EXPECT_TRUE(ImageInfoHelper::IsNewImage(*Picture("20240301_b")));
  EXPECT_FALSE(ImageInfoHelper::IsNewImage(*Picture("20240309_b")));

  LocalImagesInfoContainer builtIn;
  builtIn.CurrentImages = {old};
  // The file must be in place before LoadLocalImagesInfo reads it. After that, newness goes by
  // membership of the built-in list, so another picture of the same date is not new.
  embedded->Add(std::string(LocalImagesInfoContainer::kFile), Nrbf::Write(builtIn));
  manager.LoadLocalImagesInfo();
  AppData::DateOnFirstLauch.Set(20240310);
  EXPECT_TRUE(ImageInfoHelper::IsNewImage(*old));
  EXPECT_FALSE(ImageInfoHelper::IsNewImage(*Picture("20200101_other")));
  clock.Advance(TimeSpan::FromDays(1));
  EXPECT_FALSE(ImageInfoHelper::IsNewImage(*old));
}

TEST_F(RecordsTest, ADailyPictureAppearsAtLocalMidnight) {
  // Newest day comes first, and pictures of one day keep their catalogue order, hence z before a.
  // "2024-3-1" lacks its zeros, is not read as a date and yields INT32_MAX, so that picture never
  // falls due.
  const auto catalogue = CatalogueOf({Daily("20240309_past", "2024-03-09"), Daily("20240311_next", "2024-03-11"),
                                      Daily("20240310_z", "2024-03-10"), Daily("20240310_a", "2024-03-10"),
                                      Daily("20240301_never", "2024-3-1"), Picture("20240301_plain")});
  EXPECT_EQ(Names(catalogue->DailyImages()), "z a past");
  const Bytes stored = Nrbf::Write(catalogue);
  // Local time runs two hours ahead of this clock, so 22:00:00 is midnight and the picture of the
  // 11th appears then. The bytes stored earlier show it too, since the view follows the clock at
  // the time of asking.
  clock.Set(DateTime(2024, 3, 10, 21, 59, 59));
  EXPECT_EQ(Names(catalogue->DailyImages()), "z a past");
  clock.Advance(TimeSpan::FromSeconds(1));
  EXPECT_EQ(Names(catalogue->DailyImages()), "next z a past");
  EXPECT_EQ(Names(Nrbf::Read<ImagesInfo>(stored).DailyImages()), "next z a past");
  EXPECT_EQ(catalogue->GetAllImages()[4]->GetDailyPublicDate(), INT32_MAX);
}

TEST_F(RecordsTest, OtherViewsAreBuiltOnceAndStoredWithTheCatalogue) {
  LoadBooks();
  const auto catalogue = CatalogueOf({Picture("20200101_a"), Picture("20200101_b", R"("type":"bonus","pack":"pets")"),
                                      Picture("20200101_c", R"("type":"book","bookid":8,"bookind":3)")});
  EXPECT_EQ(Names(catalogue->Images()), "a");
  // Images() has already been built, so this second picture with the same id does not join that
  // view, yet the index by id takes the later one.
  catalogue->Add(Picture("20200101_a", R"("likes":1)"));
  EXPECT_EQ(IndexationExtensions::IndexAllImages(catalogue).at("20200101_a")->Likes, 1);

  const auto loaded = Nrbf::Read<ImagesInfo>(Nrbf::Write(catalogue));
  // One element, and the very same pointer as in the full list: the view was stored as it stood,
  // and shared objects stay shared after reading.
  EXPECT_THAT(loaded.Images(), ElementsAre(loaded.GetAllImages()[0]));
  EXPECT_TRUE(loaded.Images()[0]->BonusPack.IsAbsent());
  EXPECT_EQ(loaded.BonusImages().at(0)->Pack.Text(), "pets");
  const auto& page = *loaded.BookImages().at(0);
  EXPECT_TRUE(page.Pack == "Cats" && page.IndexInBook == 3 && page.BookAccessStatus == AccessStatus::Premium);

  EXPECT_THROW(Nrbf::Read<ImagesInfo>(Nrbf::Write(CatalogueOf({nullptr}))), Nrbf::Error);
}

TEST_F(RecordsTest, ABookNeedsEveryKey) {
  const Json whole = BookEntry();
  const BookInfo book(whole);
  EXPECT_TRUE(book.BookId == 8 && book.Premium && !book.Promo && !book.BgColor && book.Text == "purr");
  for (const auto& member : whole.items()) {
    Json entry = whole;
    entry.erase(member.key());
    // Braces are needed here, because BookInfo(entry) as a statement would declare a new variable
    // called entry.
    EXPECT_THROW(BookInfo{entry}, JsonError) << member.key();
  }
}

TEST_F(RecordsTest, SortsCategoriesAsPeopleDoWith3dLast) {
  CategoriesInfo categories;
  for (const char* key : {"z_3d", "Zebras", "éclairs", "a_3d", "birds"}) {
    categories.Add(std::make_shared<CategoryInfo>(Json{{"id", "x"}, {"category", "name"}, {"lockey", key}}));
  }
  const auto loaded = Nrbf::Read<CategoriesInfo>(Nrbf::Write(categories));
  std::vector<std::string> keys;
  for (const auto& category : loaded.CategoriesSorted()) keys.push_back(category->Lockey);
  // Case and accents do not count as they would in a comparison of bytes, which would put "Zebras"
  // first. The 3d keys go last and keep the order in which they were added, and Categories()
  // itself is left unsorted.
  EXPECT_THAT(keys, ElementsAre("birds", "éclairs", "Zebras", "z_3d", "a_3d"));
  EXPECT_EQ(loaded.Categories().at(0)->Lockey, "z_3d");
}

}  // namespace
}  // namespace dotloom
