/*
 * Builds the daily, bonus and book records from a JSON entry or from the cache file, and copies a
 * record by its exact class. The base class reads the common part first, then the kind's own
 * fields and Source are set. A book picture also needs its book's name and access from
 * DataManager: ResolveBook fills them in at once on the cache path, and when the list arrives on
 * the JSON path. Until then the getters look the book up themselves and fall back on a guess from
 * its id.
 */
#include "game/catalogue/records/image_kinds.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "base/format.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/books_info.h"
#include "game/catalogue/records/json_entry.h"

namespace dotloom {
namespace {

constexpr std::string_view kDailySource = "daily";
constexpr std::string_view kBonusSource = "bonus";
constexpr std::string_view kBookSource = "book";

AccessStatus AccessOf(const BookInfo& book) { return book.Premium ? AccessStatus::Premium : AccessStatus::Free; }

// What stands in for a book that the list lacks.
AccessStatus GuessedAccess(int32_t bookId) { return bookId & 1 ? AccessStatus::Premium : AccessStatus::Free; }
std::string GuessedName(int32_t bookId) { return "book_" + std::to_string(bookId); }

}  // namespace

DailyImageInfo::DailyImageInfo(const Json& dict) : ImageInfo(dict) {
  // A missing or malformed day becomes the largest date, which keeps the picture out of the daily
  // view.
  const std::string day = JsonEntry(dict).TextForm("pdate").value_or("");
  DateTime = DateTime::ParseExact(day, "yyyy-MM-dd").value_or(DateTime::Max());
  Source = kDailySource;
}

DailyImageInfo::DailyImageInfo(const ImageInfoSerializable& imgser)
    : ImageInfo(imgser), DateTime(DateTime::FromUnixSeconds(imgser.dailyPublicDate)) {
  Source = kDailySource;
}

void DailyImageInfo::Describe(Nrbf::Members& members) {
  DescribeBase(members);
  members.Property("DateTime", DateTime);
}

int32_t DailyImageInfo::GetDailyPublicDate() const {
  // Whole seconds since 1970: 2 January 1970 gives 86400. The clamp matters for dates past January
  // 2038, which would otherwise wrap round in 32 bits.
  const int64_t seconds = (DateTime - DateTime::UnixEpoch()).Ticks() / kTicksPerSecond;
  return static_cast<int32_t>(std::clamp<int64_t>(seconds, INT32_MIN, INT32_MAX));
}

std::string DailyImageInfo::ToString() const { return ImageInfo::ToString() + " DateTime: " + DateTime.ToString(); }

BonusImageInfo::BonusImageInfo(const Json& dict) : ImageInfo(dict), Pack(GetBonusPack()) { Source = kBonusSource; }

BonusImageInfo::BonusImageInfo(const ImageInfoSerializable& imgser) : ImageInfo(imgser), Pack(BonusPack) {
  Source = kBonusSource;
}

void BonusImageInfo::Describe(Nrbf::Members& members) {
  DescribeBase(members);
  members.Property("Pack", Pack);
}

BookImageInfo::BookImageInfo(const Json& dict) : ImageInfo(dict) {
  try {
    const JsonEntry entry(dict);
    BookId = entry.Number<int32_t>("bookid");
    IndexInBook = entry.Number<int32_t>("bookind");
    // Reached only when both numbers were read; a malformed one leaves Source as the base
    // constructor left it and the book unresolved.
    Source = kBookSource;
  } catch (const JsonError& error) {
    Log::Warning(Format("Id: {0}; {1}", Id, error.what()));
    return;
  }
  DataManager::Instance().GetBooksInfo(false, Bind(this, &BookImageInfo::ResolveBook), false);
}

BookImageInfo::BookImageInfo(const ImageInfoSerializable& imgser)
    : ImageInfo(imgser), BookId(imgser.bookId), IndexInBook(imgser.indexInBook) {
  Source = kBookSource;
  // Takes the list as it stands, without asking for a load; with no list the guesses are stored.
  ResolveBook(DataManager::Instance().GetLoadedBooksInfo());
}

void BookImageInfo::Describe(Nrbf::Members& members) {
  DescribeBase(members);
  members.Property("BookId", BookId);
  members.Property("IndexInBook", IndexInBook);
  members.Property("Pack", Pack);
  members.Property("BookAccessStatus", BookAccessStatus);
}

std::string BookImageInfo::GetPack() const {
  if (!Pack.IsEmpty()) return Pack.Text();
  const auto book = DataManager::Instance().GetBookInfo(BookId);
  return book ? book->BookName.Text() : GuessedName(BookId);
}

AccessStatus BookImageInfo::GetBookAccessStatus() {
  if (!Pack.IsEmpty()) return BookAccessStatus;
  if (const auto book = DataManager::Instance().GetBookInfo(BookId)) return AccessOf(*book);
  // Pack stays empty, so the next call looks again, and a book that has arrived since wins over
  // this guess.
  BookAccessStatus = GuessedAccess(BookId);
  return BookAccessStatus;
}

void BookImageInfo::ResolveBook(const std::shared_ptr<BooksInfo>& books) {
  const auto book = books ? books->Find(BookId) : nullptr;
  // Book 7 missing from the list, or no list at all, gives the name book_7 and, 7 being odd,
  // premium access.
  Pack = book ? book->BookName : SharedText(GuessedName(BookId));
  BookAccessStatus = book ? AccessOf(*book) : GuessedAccess(BookId);
}

std::shared_ptr<ImageInfo> CopyOfRecord(const ImageInfo& picture) {
  // The exact class is compared, because a cast that also accepts subclasses would slice one down
  // to its base.
  const std::type_info& kind = typeid(picture);
  if (kind == typeid(BookImageInfo)) return std::make_shared<BookImageInfo>(static_cast<const BookImageInfo&>(picture));
  if (kind == typeid(BonusImageInfo)) {
    return std::make_shared<BonusImageInfo>(static_cast<const BonusImageInfo&>(picture));
  }
  if (kind == typeid(DailyImageInfo)) {
    return std::make_shared<DailyImageInfo>(static_cast<const DailyImageInfo&>(picture));
  }
  if (kind == typeid(ImageInfo)) return std::make_shared<ImageInfo>(picture);
  throw std::logic_error(std::string("No copy is made of a picture's record of the kind ") + kind.name());
}

}  // namespace dotloom
