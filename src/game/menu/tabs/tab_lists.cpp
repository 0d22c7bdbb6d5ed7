/*
 * Pure rules behind the menu's tabs: which pictures each list shows, in what order and grouping,
 * and when a picture of a book is locked. The functions take the catalogue, the player's opened
 * packs and completion tests as arguments and hand back new lists or values, so a caller must ask
 * again when its inputs change. GroupBooks comes first for books: the new and books tabs expect
 * its groups, already sorted by index. For bonuses, BonusImages picks the pictures and
 * GroupBonusPacks then arranges its result into blocks.
 */
#include "game/menu/tabs/tab_lists.h"

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>

#include "base/strings.h"

namespace dotloom::TabLists {

namespace {

constexpr std::string_view kSinglePicturesMark = "#";
constexpr std::string_view kEventPackPrefix = "pfh_";
constexpr size_t kEventYearSuffix = 5;  // "_" and four digits.
constexpr int kBookLastNeedOffset = 1;
// Scroll positions of the book window: the middle from the third finished picture, the bottom from the sixth.
constexpr int kBookMiddleFrom = 3;
constexpr int kBookBottomFrom = 6;
constexpr float kScrollTop = 1;
constexpr float kScrollMiddle = 0.5f;
constexpr float kScrollBottom = 0;
constexpr double kSecondsPastMidnight = 1;
// Lock texts: above this many pictures still to colour the text takes its other plural form.
constexpr int kManyArtworks = 4;

template <class T>
ImageList<> Widen(const ImageList<T>& list) {
  return {list.begin(), list.end()};
}

// The strict size test keeps substr in range and leaves at least one character before the suffix.
// "pfh_spring_2023" passes; "_2023" alone does not.
bool IsEventYearSuffix(std::string_view name) {
  if (name.size() <= kEventYearSuffix) return false;
  const std::string_view suffix = name.substr(name.size() - kEventYearSuffix);
  return suffix[0] == '_' && std::all_of(suffix.begin() + 1, suffix.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string WithoutMarks(std::string entry) {
  std::erase(entry, kSinglePicturesMark[0]);
  return entry;
}

}  // namespace

BookGroups GroupBooks(const ImageList<BookImageInfo>& bookImages) {
  // The map sorts by id, so this list separately keeps the order in which the books first appear.
  std::vector<int32_t> order;
  std::map<int32_t, ImageList<BookImageInfo>> byBook;
  for (const std::shared_ptr<BookImageInfo>& picture : bookImages) {
    if (!picture) continue;
    auto [entry, added] = byBook.try_emplace(picture->BookId);
    if (added) order.push_back(picture->BookId);
    entry->second.push_back(picture);
  }
  BookGroups books;
  books.reserve(order.size());
  for (int32_t id : order) {
    ImageList<BookImageInfo>& book = byBook[id];
    std::ranges::stable_sort(book, {}, [](const auto& picture) { return picture->IndexInBook; });
    books.push_back(std::move(book));
  }
  return books;
}

// Keeps the input order and drops null entries. Without a fullyCompleted test, hideCompleted has
// no effect.
ImageList<> FilterImages(const ImageList<>& images, bool hide3D, bool hideCompleted,
                         const CompletedTest& fullyCompleted) {
  ImageList<> shown;
  shown.reserve(images.size());
  for (const std::shared_ptr<ImageInfo>& picture : images) {
    if (!picture || (hide3D && picture->Is3D)) continue;
    if (hideCompleted && fullyCompleted && fullyCompleted(*picture)) continue;
    shown.push_back(picture);
  }
  return shown;
}

// The first picture not yet completed stands for its book; once all are completed, the last one
// does. With pictures 0 and 1 done, the book shows picture 2. The completed test is called
// unchecked, so it must be set.
std::shared_ptr<BookImageInfo> BookRepresentative(const ImageList<BookImageInfo>& book,
                                                  const CompletedTest& completed) {
  if (book.empty()) return nullptr;
  const auto next = std::ranges::find_if(book, [&](const auto& picture) { return !completed(*picture); });
  return next != book.end() ? *next : book.back();
}

ImageList<> NewTabImages(const ImagesInfo& catalogue, const BookGroups& books, const NewTabOptions& options,
                         const CompletedTest& completed, const CompletedTest& fullyCompleted, int& lastDay) {
  // An empty catalogue has no newest day, and lists nothing.
  const ImageList<>& images = catalogue.Images();
  const ImageList<BookImageInfo>& bookImages = catalogue.BookImages();
  // Returning here leaves lastDay as the caller had it.
  if (images.empty() || !images.front()) return {};
  lastDay = images.front()->PublicDate;
  if (!options.viewAsBook && bookImages.size() >= 2 && bookImages.front() && bookImages.front()->PublicDate > lastDay) {
    lastDay = bookImages.front()->PublicDate;
  }

  ImageList<> list = FilterImages(images, options.hide3D, options.hideCompleted, fullyCompleted);
  ImageList<> representatives;
  for (const ImageList<BookImageInfo>& book : books) {
    if (book.empty()) continue;
    // A book whose first picture is dated on or before the launch date is listed picture by
    // picture; a later one gets a single cell.
    if (book.front()->PublicDate <= options.bookLaunchDate) {
      for (const auto& picture : book) {
        if (!options.hideCompleted || !completed(*picture)) list.push_back(picture);
      }
      continue;
    }
    const bool allDone = std::ranges::all_of(book, [&](const auto& picture) { return completed(*picture); });
    if (allDone && options.hideCompleted) continue;
    representatives.push_back(BookRepresentative(book, completed));
  }
  list.insert(list.end(), representatives.begin(), representatives.end());
  // Newest first. The sort is stable, so on the same day catalogue pictures stay ahead of the
  // representatives appended after them. A representative is placed by its own date, so its book
  // can move as the player progresses.
  std::ranges::stable_sort(list, std::greater{}, [](const auto& picture) { return picture->PublicDate; });
  return list;
}

ImageList<> BooksTabImages(const BookGroups& books, int bookLaunchDate, const CompletedTest& completed) {
  ImageList<> list;
  for (const ImageList<BookImageInfo>& book : books) {
    if (book.empty()) continue;
    // One picture dated on or before the launch date is enough to keep the whole book out.
    if (std::ranges::any_of(book, [&](const auto& picture) { return picture->PublicDate <= bookLaunchDate; })) continue;
    list.push_back(BookRepresentative(book, completed));
  }
  return list;
}

// Two passes share one set of ids, so a picture opened both through its pack and singly appears
// once, at its place in the pack pass. The first pass follows catalogue order, the second the
// order of openedPictures.
ImageList<BonusImageInfo> BonusImages(const ImageList<BonusImageInfo>& bonusImages,
                                      const std::vector<std::string>& openedBonuses,
                                      const std::vector<std::string>& openedPictures) {
  std::unordered_set<std::string> fullPacks;
  for (const std::string& entry : openedBonuses) {
    // An entry carrying the mark doesn't open the whole pack; its pictures come in only through
    // openedPictures.
    if (!Contains(entry, kSinglePicturesMark)) fullPacks.insert(entry);
  }
  ImageList<BonusImageInfo> list;
  std::unordered_set<std::string> listed;
  for (const auto& picture : bonusImages) {
    if (picture && fullPacks.contains(picture->Pack.Text()) && listed.insert(picture->Id).second)
      list.push_back(picture);
  }
  for (const std::string& id : openedPictures) {
    const auto found =
        std::ranges::find_if(bonusImages, [&](const auto& picture) { return picture && picture->Id == id; });
    // The found test comes first, so ids absent from the catalogue are passed over.
    if (found != bonusImages.end() && listed.insert(id).second) list.push_back(*found);
  }
  return list;
}

// Relies on openedBonuses growing at its end. Marks are removed so that names compare equal to the
// pictures' pack names.
std::vector<std::string> OpenedPacksNewestFirst(const std::vector<std::string>& openedBonuses) {
  std::vector<std::string> packs;
  packs.reserve(openedBonuses.size());
  for (auto entry = openedBonuses.rbegin(); entry != openedBonuses.rend(); ++entry)
    packs.push_back(WithoutMarks(*entry));
  return packs;
}

// The pictures must not be null, which BonusImages ensures.
std::vector<PackGroup> GroupBonusPacks(const ImageList<BonusImageInfo>& pictures,
                                       const std::vector<std::string>& openedBonuses) {
  std::vector<PackGroup> groups;
  for (const auto& picture : pictures) {
    const std::string& pack = picture->Pack.Text();
    auto group = std::ranges::find(groups, pack, &PackGroup::pack);
    // Inserting may reallocate the vector, so the iterator is taken afresh from insert.
    if (group == groups.end()) group = groups.insert(groups.end(), PackGroup{pack, {}});
    group->pictures.push_back(picture);
  }
  const std::vector<std::string> newestFirst = OpenedPacksNewestFirst(openedBonuses);
  const auto rank = [&](const PackGroup& group) {
    const auto found = std::ranges::find(newestFirst, group.pack);
    // A pack without an entry ranks -1 and so goes before the newest one. A pack entered twice
    // takes the rank of its later entry.
    return found == newestFirst.end() ? -1 : static_cast<int>(found - newestFirst.begin());
  };
  std::ranges::stable_sort(groups, {}, rank);
  return groups;
}

bool ShowPromo(const std::string& bannerPack, const std::vector<std::string>& openedBonuses) {
  // Entries are compared with their marks, so a pack entered only as single pictures still gets
  // its promo.
  return !bannerPack.empty() && !openedBonuses.empty() &&
         std::ranges::find(openedBonuses, bannerPack) == openedBonuses.end();
}

int BlockRowCount(int pictures, int columns, bool tablet) {
  // Guards the divisions below against zero columns.
  columns = std::max(1, columns);
  return tablet ? (pictures + columns - 1) / columns : (pictures + 1) / columns;
}

std::string PackTitleKey(const std::string& packName) {
  if (packName.starts_with(kEventPackPrefix) && IsEventYearSuffix(packName))
    return packName.substr(0, packName.size() - kEventYearSuffix);
  return packName;
}

std::string MonthTitleKey(DateTime month) { return fmt::format("month_{:02}", month.Month()); }

std::string MonthPackName(DateTime month) { return DateTime(month.Year(), month.Month(), 1).ToString(); }

// An empty result means the list already agrees and there is nothing to store. Since a name is
// added only when absent, folding twice creates no duplicate.
std::optional<std::vector<std::string>> RememberFold(const std::vector<std::string>& folded, const std::string& name,
                                                     bool isFolded) {
  const bool listed = std::ranges::find(folded, name) != folded.end();
  if (listed == isFolded) return std::nullopt;
  std::vector<std::string> changed = folded;
  if (isFolded) {
    changed.push_back(name);
  } else {
    std::erase(changed, name);
  }
  return changed;
}

std::vector<MonthGroup> GroupDailyByMonth(const ImageList<DailyImageInfo>& daily, DateTime today) {
  std::vector<MonthGroup> groups;
  for (const auto& picture : daily) {
    if (!picture) continue;
    const DateTime month = picture->Month();
    auto group = std::ranges::find(groups, month, &MonthGroup::month);
    if (group == groups.end()) group = groups.insert(groups.end(), MonthGroup{month, {}});
    group->pictures.push_back(picture);
  }
  for (MonthGroup& group : groups) {
    const auto todays = std::ranges::find_if(
        group.pictures, [&](const auto& picture) { return picture->DateTime.Date() == today.Date(); });
    if (todays != group.pictures.end()) group.pictures.erase(todays);
  }
  // Runs after today's picture is taken out, because a month holding only that picture would
  // otherwise remain as an empty group.
  std::erase_if(groups, [](const MonthGroup& group) { return group.pictures.empty(); });
  return groups;
}

std::shared_ptr<DailyImageInfo> TodayPicture(const ImageList<DailyImageInfo>& daily, DateTime today) {
  const auto found = std::ranges::find_if(
      daily, [&](const auto& picture) { return picture && picture->DateTime.Date() == today.Date(); });
  return found == daily.end() ? nullptr : *found;
}

// Aims one second past midnight, so the date has already changed when the wait ends: at 23:59:50
// the result is 11.
double SecondsToNextDay(DateTime now) {
  const DateTime next = now.Date().AddDays(1).AddSeconds(kSecondsPastMidnight);
  return (next - now).TotalSeconds();
}

// How many pictures must be completed before this one opens. After the first two, they open in
// pairs, and the last needs all the others. For a count of 8, the needs from index 0 are 0, 0, 1,
// 1, 3, 3, 5, 7.
int BookLockNeed(int index, int count) {
  if (index <= 1) return 0;
  if (index == count - 1) return count - kBookLastNeedOffset;
  return index % 2 == 0 ? index - 1 : index - 2;
}

bool IsBookPictureLocked(int index, int count, int completedCount, bool started) {
  // A started picture stays open even when the count falls short.
  return !started && completedCount < BookLockNeed(index, count);
}

// Meant for a locked picture, where the remainder is at least 1. In a book of 8 with none
// completed, index 4 asks for 3 more, and index 6 asks for 5, which takes the other plural key.
LockText BookLockText(int index, int count, int completedCount) {
  if (index == count - 1) return {"color_all_artwork", 0};
  const int remaining = BookLockNeed(index, count) - completedCount;
  if (remaining == 1) return {"color_one_more_artwork", 0};
  return {remaining > kManyArtworks ? "color_more_artworks_5" : "color_more_artworks", remaining};
}

float BookScrollPosition(int completedCount) {
  // A finished book goes back to the top; this test must precede the bottom case, which would
  // otherwise catch it.
  if (completedCount < kBookMiddleFrom || completedCount == kBookSize) return kScrollTop;
  return completedCount < kBookBottomFrom ? kScrollMiddle : kScrollBottom;
}

// Two cells a row, an odd last cell taking a row of its own: 7 cells need 4 rows.
int BookRowCount(int cells) { return (cells + 1) / 2; }

}  // namespace dotloom::TabLists
