// The pictures that are not plain library pictures: of one day, of a bonus pack, of a book.
#pragma once

#include "base/date_time.h"
#include "base/object.h"
#include "game/catalogue/records/image_info.h"

namespace dotloom {

struct BooksInfo;

class DailyImageInfo : public ImageInfo {
 public:
  static constexpr std::string_view kClassName = "DailyImageInfo";

  DailyImageInfo() = default;
  explicit DailyImageInfo(const Json& dict);
  explicit DailyImageInfo(const ImageInfoSerializable& imgser);

  void Describe(Nrbf::Members& members) override;
  dotloom::ImageType ImageType() const override { return ImageType::Daily; }
  int32_t GetDailyPublicDate() const override;
  std::string ToString() const override;

  // The first day of the picture's month.
  dotloom::DateTime Month() const { return {DateTime.Year(), DateTime.Month(), 1}; }

  // The day of publication at midnight, or the largest date for never. A civil date: do not convert it between zones.
  dotloom::DateTime DateTime;
};
DOTLOOM_RECORD(DailyImageInfo)

class BonusImageInfo : public ImageInfo {
 public:
  static constexpr std::string_view kClassName = "BonusImageInfo";

  BonusImageInfo() = default;
  explicit BonusImageInfo(const Json& dict);
  explicit BonusImageInfo(const ImageInfoSerializable& imgser);

  void Describe(Nrbf::Members& members) override;
  dotloom::ImageType ImageType() const override { return ImageType::Bonus; }

  SharedText Pack;
};
DOTLOOM_RECORD(BonusImageInfo)

// An Object, because the book list it asks for may arrive after the record is gone.
class BookImageInfo : public ImageInfo, public Object {
 public:
  static constexpr std::string_view kClassName = "BookImageInfo";

  BookImageInfo() = default;
  // Has the book list loaded if it is not, so this one is for the main thread only.
  explicit BookImageInfo(const Json& dict);
  explicit BookImageInfo(const ImageInfoSerializable& imgser);

  void Describe(Nrbf::Members& members) override;
  dotloom::ImageType ImageType() const override { return ImageType::Book; }
  dotloom::AccessStatus GetAccessStatus() override { return GetBookAccessStatus(); }
  int32_t GetBookId() const override { return BookId; }
  int32_t GetIndexInBook() const override { return IndexInBook; }

  // The book's name and access, also while the book is unresolved or unknown.
  std::string GetPack() const;
  dotloom::AccessStatus GetBookAccessStatus();
  void SetPack(std::string_view name) { Pack = SharedText(name); }
  void SetBookAccessStatus(dotloom::AccessStatus status) { BookAccessStatus = status; }

  int32_t BookId = 0;
  int32_t IndexInBook = 0;
  SharedText Pack;  // Empty until the book is resolved.
  dotloom::AccessStatus BookAccessStatus = AccessStatus::Free;

 private:
  void ResolveBook(const std::shared_ptr<BooksInfo>& books);
};
DOTLOOM_RECORD(BookImageInfo)

// A copy of a picture's record of any kind, which shares nothing that the record's owner may change.
std::shared_ptr<ImageInfo> CopyOfRecord(const ImageInfo& picture);

}  // namespace dotloom
