// The rules behind the library tabs, the daily tab and the book window: which pictures each lists and in what order,
// how books unlock row by row, how blocks are named and counted. Records and rules only, so they test without a scene.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/catalogue/records/images_info.h"

namespace dotloom {

// Whether a picture has a completed saved work.
using CompletedTest = std::function<bool(const ImageInfo&)>;

// The pictures of each book in book order, the books in the order in which the catalogue first names them.
using BookGroups = std::vector<ImageList<BookImageInfo>>;

namespace TabLists {

BookGroups GroupBooks(const ImageList<BookImageInfo>& bookImages);

// The new tab: newest first, pictures of one day in catalogue order, book pictures after them. `lastDay` becomes the
// publication day of the newest picture, or stays 0 for an empty catalogue.
struct NewTabOptions {
  bool viewAsBook = false;
  int bookLaunchDate = 0;  // yyyyMMdd
  bool hideCompleted = false;
  bool hide3D = false;
};
ImageList<> NewTabImages(const ImagesInfo& catalogue, const BookGroups& books, const NewTabOptions& options,
                         const CompletedTest& completed, const CompletedTest& fullyCompleted, int& lastDay);

// The hide filters of the settings, in catalogue order. `fullyCompleted` holds when every saved work is completed.
ImageList<> FilterImages(const ImageList<>& images, bool hide3D, bool hideCompleted,
                         const CompletedTest& fullyCompleted);

// The pictures that a book shown as one picture puts forward: the first one not yet completed, else the last.
std::shared_ptr<BookImageInfo> BookRepresentative(const ImageList<BookImageInfo>& book, const CompletedTest& completed);

// The books tab: one picture for each book that was published wholly after the launch date.
ImageList<> BooksTabImages(const BookGroups& books, int bookLaunchDate, const CompletedTest& completed);

// The bonus tab's pictures: whole opened packs in catalogue order, then the single pictures in the order opened.
// Each picture is listed once.
ImageList<BonusImageInfo> BonusImages(const ImageList<BonusImageInfo>& bonusImages,
                                      const std::vector<std::string>& openedBonuses,
                                      const std::vector<std::string>& openedPictures);
struct PackGroup {
  std::string pack;
  ImageList<BonusImageInfo> pictures;
};
// Grouped by pack, the most recently opened pack first; a pack that was never opened whole or in part comes first.
std::vector<PackGroup> GroupBonusPacks(const ImageList<BonusImageInfo>& pictures,
                                       const std::vector<std::string>& openedBonuses);
// The opened-bonus entries without their "#" marks, newest first.
std::vector<std::string> OpenedPacksNewestFirst(const std::vector<std::string>& openedBonuses);
// Whether the promo block offers the banner's pack.
bool ShowPromo(const std::string& bannerPack, const std::vector<std::string>& openedBonuses);

// ---- Blocks

// Rows of a block's grid of n pictures in c columns.
int BlockRowCount(int pictures, int columns, bool tablet);
// The text key of a pack block's title: an event pack "pfh_<name>_<yyyy>" drops its year.
std::string PackTitleKey(const std::string& packName);
std::string MonthTitleKey(DateTime month);
// The name a month block is remembered by: the first of the month in the general date form.
std::string MonthPackName(DateTime month);
// The stored list of folded blocks after a fold change, or none when it does not change.
std::optional<std::vector<std::string>> RememberFold(const std::vector<std::string>& folded, const std::string& name,
                                                     bool isFolded);

// ---- Daily

struct MonthGroup {
  DateTime month;
  ImageList<DailyImageInfo> pictures;
};
// Newest month first; today's picture goes to the today panel, not to its month, and a month left empty is dropped.
std::vector<MonthGroup> GroupDailyByMonth(const ImageList<DailyImageInfo>& daily, DateTime today);
std::shared_ptr<DailyImageInfo> TodayPicture(const ImageList<DailyImageInfo>& daily, DateTime today);
// Seconds until one second after the next midnight.
double SecondsToNextDay(DateTime now);

// ---- Book window

// A book is meant to have this many pictures, two to a row.
inline constexpr int kBookSize = 8;
// Finished pictures needed to open the picture at `index` of a book of `count`.
int BookLockNeed(int index, int count);
bool IsBookPictureLocked(int index, int count, int completedCount, bool started);
// The lock text: its key, and the number to fill in (0 for none).
struct LockText {
  std::string key;
  int count = 0;
};
LockText BookLockText(int index, int count, int completedCount);
// The normalized vertical scroll position (1 the top) that shows the next pictures to colour.
float BookScrollPosition(int completedCount);
// Rows of the book window's two-column grid, rounded up.
int BookRowCount(int cells);

}  // namespace TabLists

}  // namespace dotloom
