/*
 * Feeds hand-made picture records to the TabLists functions that choose, order, group and label
 * what the menu's tabs show, and compares the results. The builders fill just the fields a case
 * needs and give ids that tell the pictures apart; `Ids` then reduces a result to those ids, so
 * content and order are checked together. Completion goes in as a predicate made by `DoneOf`, so
 * each test decides which pictures count as finished. Input comes in through arguments, so the
 * tests need no fixture and can run in any order.
 */
#include "game/menu/tabs/tab_lists.h"

#include <gmock/gmock.h>

#include <set>

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::shared_ptr<ImageInfo> Plain(const std::string& id, int date) {
  auto picture = std::make_shared<ImageInfo>();
  picture->Id = id;
  picture->PublicDate = date;
  return picture;
}

// The id joins book and index, so BookPicture(2, 1, date) is "b2_1"; the completed sets and the
// expected lists below spell ids in this form.
std::shared_ptr<BookImageInfo> BookPicture(int book, int index, int date) {
  auto picture = std::make_shared<BookImageInfo>();
  picture->Id = "b" + std::to_string(book) + "_" + std::to_string(index);
  picture->BookId = book;
  picture->IndexInBook = index;
  picture->PublicDate = date;
  return picture;
}

std::shared_ptr<BonusImageInfo> Bonus(const std::string& id, const std::string& pack) {
  auto picture = std::make_shared<BonusImageInfo>();
  picture->Id = id;
  picture->Pack = SharedText(pack);
  return picture;
}

// The id is the day itself: 29 February 2024 becomes "20240229".
std::shared_ptr<DailyImageInfo> Daily(DateTime day) {
  auto picture = std::make_shared<DailyImageInfo>();
  picture->Id = day.ToString("yyyyMMdd");
  picture->DateTime = day;
  return picture;
}

template <class List>
std::vector<std::string> Ids(const List& list) {
  std::vector<std::string> ids;
  for (const auto& picture : list) ids.push_back(picture->Id);
  return ids;
}

// A book of `count` pictures, all published on `date`.
ImageList<BookImageInfo> Book(int id, int count, int date) {
  ImageList<BookImageInfo> book;
  for (int index = 0; index < count; ++index) book.push_back(BookPicture(id, index, date));
  return book;
}

// The set moves into the closure, so the predicate owns its ids and stays valid after the argument
// is gone.
CompletedTest DoneOf(std::set<std::string> ids) {
  return [ids = std::move(ids)](const ImageInfo& picture) { return ids.contains(picture.Id); };
}

// Days are integers written as year, month, day, so comparing them follows the calendar, and
// `kLaunch + 5` is a real date as long as it stays within the month.
constexpr int kLaunch = 20240301;

TEST(TabListsTest, NewestDayComesFromTheCatalogueOrALaterBook) {
  struct Case {
    bool viewAsBook;
    int bookPictures;
    int expected;
  };
  // The plain picture is from the 10th and the book from the 11th. The book's day wins only in the
  // first case; viewing as books, or a book of a single picture, leaves the 10th.
  for (const Case& c : {Case{false, 2, 20240311}, Case{true, 2, 20240310}, Case{false, 1, 20240310}}) {
    ImagesInfo catalogue;
    catalogue.Add(Plain("a", 20240310));
    for (int index = 0; index < c.bookPictures; ++index) catalogue.Add(BookPicture(1, index, 20240311));
    int lastDay = 0;
    TabLists::NewTabImages(catalogue, {}, {.viewAsBook = c.viewAsBook}, DoneOf({}), DoneOf({}), lastDay);
    EXPECT_EQ(lastDay, c.expected) << c.viewAsBook << " " << c.bookPictures;
  }
}

TEST(TabListsTest, AnEmptyCatalogueGivesAnEmptyNewTab) {
  // Starting from 7 shows that the out parameter is left untouched, which a start at 0 could not
  // tell from a reset.
  int lastDay = 7;
  EXPECT_THAT(TabLists::NewTabImages(ImagesInfo(), {Book(1, 8, kLaunch + 5)}, {}, DoneOf({}), DoneOf({}), lastDay),
              IsEmpty());
  EXPECT_EQ(lastDay, 7);
}

TEST(TabListsTest, NewTabMixesBooksIntoTheCatalogueNewestFirst) {
  ImagesInfo catalogue;
  catalogue.Add(Plain("late", 20240320));
  catalogue.Add(Plain("first", 20240305));
  catalogue.Add(Plain("second", 20240305));
  // Book 1 is dated on the launch day: listed picture by picture. Book 2 comes after it: one picture stands for it.
  const BookGroups books = {Book(1, 2, kLaunch), Book(2, 3, 20240305), Book(3, 2, 20240306)};
  // Book 2 is shown by its first open picture, b2_2, and book 3, being finished, by its last,
  // b3_1. On an equal day catalogue pictures come before the book, hence first, second, b2_2. The
  // two predicates are separate: in the second call "first" is finished only by the last argument
  // and b1_0 only by the one before it, yet both are dropped.
  const CompletedTest done = DoneOf({"b1_0", "b2_0", "b2_1", "b3_0", "b3_1"});
  int lastDay = 0;
  EXPECT_THAT(Ids(TabLists::NewTabImages(catalogue, books, {.bookLaunchDate = kLaunch}, done, done, lastDay)),
              ElementsAre("late", "b3_1", "first", "second", "b2_2", "b1_0", "b1_1"));
  // Hiding completed pictures drops finished ones, and a finished book altogether.
  EXPECT_THAT(Ids(TabLists::NewTabImages(catalogue, books, {.bookLaunchDate = kLaunch, .hideCompleted = true}, done,
                                         DoneOf({"first"}), lastDay)),
              ElementsAre("late", "second", "b2_2", "b1_1"));
}

TEST(TabListsTest, HideFiltersKeepCatalogueOrder) {
  auto model = Plain("model", 1);
  model->Is3D = true;
  const ImageList<> images = {Plain("done", 1), model, Plain("open", 1)};
  const CompletedTest done = DoneOf({"done"});
  // The first flag hides 3D pictures and the second hides finished ones; they work independently
  // and together.
  EXPECT_THAT(Ids(TabLists::FilterImages(images, false, false, done)), ElementsAre("done", "model", "open"));
  EXPECT_THAT(Ids(TabLists::FilterImages(images, true, false, done)), ElementsAre("done", "open"));
  EXPECT_THAT(Ids(TabLists::FilterImages(images, false, true, done)), ElementsAre("model", "open"));
  EXPECT_THAT(Ids(TabLists::FilterImages(images, true, true, done)), ElementsAre("open"));
}

TEST(TabListsTest, BooksTabShowsTheNextPictureOfEachLaterBook) {
  ImageList<BookImageInfo> mixed = Book(3, 8, kLaunch + 1);
  // One picture dated on the launch day itself is enough to keep the whole of book 3 off the tab,
  // though its other seven are later.
  mixed[4]->PublicDate = kLaunch;
  const BookGroups books = {Book(1, 8, kLaunch + 1), Book(2, 8, kLaunch + 1), mixed};
  std::set<std::string> done = {"b1_0", "b1_1"};
  // With all eight done, book 2 has no next picture and is represented by its last, b2_7.
  for (int index = 0; index < 8; ++index) done.insert("b2_" + std::to_string(index));
  EXPECT_THAT(Ids(TabLists::BooksTabImages(books, kLaunch, DoneOf(done))), ElementsAre("b1_2", "b2_7"));
  EXPECT_THAT(TabLists::BooksTabImages({}, kLaunch, DoneOf({})), IsEmpty());
}

TEST(TabListsTest, BooksAreGroupedInCatalogueOrderAndSortedByIndex) {
  // Book 5 precedes book 2 because it is met first, not because of its number; inside it, index 0
  // moves ahead of index 1.
  const BookGroups books = TabLists::GroupBooks({BookPicture(5, 1, 1), BookPicture(2, 0, 1), BookPicture(5, 0, 1)});
  ASSERT_EQ(books.size(), 2u);
  EXPECT_THAT(Ids(books[0]), ElementsAre("b5_0", "b5_1"));
  EXPECT_THAT(Ids(books[1]), ElementsAre("b2_0"));
}

TEST(TabListsTest, BonusPacksComeNewestFirstAndListEachPictureOnce) {
  const ImageList<BonusImageInfo> bonus = {Bonus("w1", "winter"), Bonus("w2", "winter"), Bonus("a1", "autumn"),
                                           Bonus("a2", "autumn"), Bonus("s1", "spring")};
  // Spring was opened picture by picture without its "#" entry; w1 was also opened singly while winter is whole.
  const std::vector<std::string> opened = {"winter", "#autumn"};
  // A bare name opens the whole pack, while "#autumn" adds none of its pictures by itself, so a1
  // stays out and a2 comes from the single list. The unknown id "missing" is skipped.
  const auto pictures = TabLists::BonusImages(bonus, opened, {"a2", "s1", "w1", "missing"});
  EXPECT_THAT(Ids(pictures), ElementsAre("w1", "w2", "a2", "s1"));
  // Packs run from the end of the opened list to its start, so autumn precedes winter; spring,
  // which has no entry there, goes before both.
  const auto groups = TabLists::GroupBonusPacks(pictures, opened);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].pack, "spring");
  EXPECT_EQ(groups[1].pack, "autumn");
  EXPECT_THAT(Ids(groups[1].pictures), ElementsAre("a2"));
  EXPECT_EQ(groups[2].pack, "winter");
}

TEST(TabListsTest, PromoOffersOnlyAPackNotYetOpened) {
  EXPECT_TRUE(TabLists::ShowPromo("snow", {"winter"}));
  EXPECT_FALSE(TabLists::ShowPromo("snow", {"winter", "snow"}));
  // With no pack opened yet there is no offer at all, even for a pack the player lacks.
  EXPECT_FALSE(TabLists::ShowPromo("snow", {}));
  EXPECT_FALSE(TabLists::ShowPromo("", {"winter"}));
}

TEST(TabListsTest, BlockNamesAndSizes) {
  // Rows are rounded up: five pictures in two columns fill two rows and start a third.
  EXPECT_EQ(TabLists::BlockRowCount(5, 2, false), 3);
  EXPECT_EQ(TabLists::BlockRowCount(5, 3, true), 2);
  // The ending is cut only when the name has both the "pfh_" prefix and a four-digit year; the
  // next two names each miss one of these and stay whole.
  EXPECT_EQ(TabLists::PackTitleKey("pfh_snow_2023"), "pfh_snow");
  EXPECT_EQ(TabLists::PackTitleKey("snow_2023"), "snow_2023");
  EXPECT_EQ(TabLists::PackTitleKey("pfh_snow_23"), "pfh_snow_23");
  EXPECT_EQ(TabLists::MonthTitleKey(DateTime(2024, 2, 1)), "month_02");
  EXPECT_EQ(TabLists::MonthPackName(DateTime(2024, 3, 1)), "03/01/2024 00:00:00");
}

TEST(TabListsTest, FoldsAreRememberedByName) {
  // A list comes back only when the fold changed it; an empty result, as in the last two cases,
  // means there is nothing new to store.
  EXPECT_THAT(*TabLists::RememberFold({"a"}, "b", true), ElementsAre("a", "b"));
  EXPECT_THAT(*TabLists::RememberFold({"a", "b"}, "a", false), ElementsAre("b"));
  EXPECT_FALSE(TabLists::RememberFold({"a"}, "a", true));
  EXPECT_FALSE(TabLists::RememberFold({"a"}, "b", false));
}

TEST(TabListsTest, DailyMonthsLeaveTodayToThePanel) {
  const DateTime today(2024, 3, 1);
  const ImageList<DailyImageInfo> daily = {Daily(today), Daily(DateTime(2024, 2, 29)), Daily(DateTime(2024, 2, 28)),
                                           Daily(DateTime(2024, 1, 31))};
  // The time of day does not matter: at nine in the morning the picture of 1 March is still
  // today's, so March gets no group and February comes first.
  const auto months = TabLists::GroupDailyByMonth(daily, today.AddHours(9));
  ASSERT_EQ(months.size(), 2u);
  EXPECT_EQ(months[0].month, DateTime(2024, 2, 1));
  EXPECT_THAT(Ids(months[0].pictures), ElementsAre("20240229", "20240228"));
  EXPECT_EQ(months[1].month, DateTime(2024, 1, 1));
  EXPECT_EQ(TabLists::TodayPicture(daily, today.AddHours(9)), daily[0]);
  EXPECT_EQ(TabLists::TodayPicture(daily, DateTime(2024, 3, 2)), nullptr);
}

TEST(TabListsTest, TheDayTurnsOneSecondAfterMidnight) {
  // Midnight is ten seconds away and the extra second makes eleven, so a timer set with this fires
  // when the new date has surely begun.
  EXPECT_DOUBLE_EQ(TabLists::SecondsToNextDay(DateTime(2024, 3, 7, 23, 59, 50)), 11);
  EXPECT_DOUBLE_EQ(TabLists::SecondsToNextDay(DateTime(2024, 3, 8)), 24 * 3600 + 1);
}

TEST(TabListsTest, BookPicturesOpenRowByRow) {
  struct Case {
    int index, completed;
    bool started, locked;
    std::string key;
    int count;
  };
  // In a book of eight, pictures 2 and 3 need one completed, 4 and 5 need three, 6 needs five and
  // the last needs all seven. The count is what remains: picture 5 with one done still asks for 3
  // - 1 = 2. A started picture is open whatever the count. Where the text names no number, the
  // count is 0.
  for (const Case& c :
       {Case{0, 0, false, false, "", 0}, Case{1, 0, false, false, "", 0},
        Case{2, 0, false, true, "color_one_more_artwork", 0}, Case{3, 0, false, true, "color_one_more_artwork", 0},
        Case{2, 1, false, false, "", 0}, Case{4, 0, false, true, "color_more_artworks", 3},
        Case{4, 0, true, false, "", 0}, Case{5, 1, false, true, "color_more_artworks", 2},
        Case{6, 0, false, true, "color_more_artworks_5", 5}, Case{7, 0, false, true, "color_all_artwork", 0},
        Case{7, 7, false, false, "", 0}}) {
    EXPECT_EQ(TabLists::IsBookPictureLocked(c.index, TabLists::kBookSize, c.completed, c.started), c.locked)
        << c.index << " " << c.completed;
    if (!c.locked) continue;
    const TabLists::LockText text = TabLists::BookLockText(c.index, TabLists::kBookSize, c.completed);
    EXPECT_EQ(text.key, c.key) << c.index;
    EXPECT_EQ(text.count, c.count) << c.index;
  }
  // A book of six: its last picture needs the five before it.
  EXPECT_EQ(TabLists::BookLockNeed(5, 6), 5);
}

TEST(TabListsTest, BookWindowScrollsToTheNextPicturesAndCountsRowsUp) {
  // Position 1 is the top and 0 the bottom. Four done puts the window halfway, six or seven at the
  // end, and a finished book returns to the top.
  for (auto [completed, position] : {std::pair{0, 1.0f}, {2, 1.0f}, {4, 0.5f}, {6, 0.0f}, {7, 0.0f}, {8, 1.0f}})
    EXPECT_EQ(TabLists::BookScrollPosition(completed), position) << completed;
  EXPECT_EQ(TabLists::BookRowCount(8), 4);
  EXPECT_EQ(TabLists::BookRowCount(7), 4);
}

}  // namespace
}  // namespace dotloom
