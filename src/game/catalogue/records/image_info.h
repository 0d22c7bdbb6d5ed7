// What the catalogue knows of one picture before its file is fetched. The other kinds are in image_kinds.h.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "game/catalogue/records/image_info_serializable.h"
#include "game/catalogue/records/image_interfaces.h"
#include "game/catalogue/records/shared_text.h"
#include "game/saves/photo_info.h"

namespace dotloom {

struct SavedWorkInfo;

enum class ImageType { Simple = 0, Daily = 1, Bonus = 2, Book = 3 };
DOTLOOM_ENUM_NAMES(ImageType, Simple, Daily, Bonus, Book)

// Stored in files, so it must be the same on every run and device.
int32_t StableStringHash(std::string_view text);

class ImageInfo : public Nrbf::Record, public IAccessStatusInfo, public IViewableImage {
 public:
  static constexpr std::string_view kClassName = "ImageInfo";
  static constexpr int16_t kNoCategory = -1;

  ImageInfo() = default;
  // From an entry of the server's catalogue. Throws when it is malformed.
  explicit ImageInfo(const Json& dict);
  explicit ImageInfo(ImageInfoSerializable imgser);
  explicit ImageInfo(const PhotoInfo& photoInfo);
  // For a picture that has left the catalogue. Throws std::invalid_argument when the row does not name one.
  explicit ImageInfo(const std::shared_ptr<const SavedWorkInfo>& swi);

  void Describe(Nrbf::Members& members) override;

  virtual dotloom::ImageType ImageType() const { return ImageType::Simple; }
  // The access that decides whether the picture is locked.
  virtual dotloom::AccessStatus GetAccessStatus() { return AccessStatus; }
  // In seconds since 1970.
  virtual int32_t GetDailyPublicDate() const { return 0; }
  virtual int32_t GetBookId() const { return 0; }
  virtual int32_t GetIndexInBook() const { return 0; }
  virtual std::string ToString() const;

  dotloom::AccessStatus GetOwnAccessStatus() const override { return AccessStatus; }
  void SetAccessStatus(dotloom::AccessStatus status) override { AccessStatus = status; }
  dotloom::AccessStatus CustomAccessStatus() const { return AccessStatus; }

  // The path on the content server. A photo has none.
  std::optional<std::string> Url() const;
  bool IsPhoto() const { return Contains(Id, "-"); }
  bool IsMeta() const { return BonusPack == "meta_garden"; }
  const std::string& GetBonusPack() const { return BonusPack.Text(); }
  // Repairs an empty Source first.
  const std::string& GetRightSource();

  // Records of any kind are equal when their ids are.
  bool Equals(const ImageInfo* other) const { return other && Id == other->Id; }
  bool operator==(const ImageInfo& other) const { return Equals(&other); }
  int32_t GetHashCode() const { return StableStringHash(Id); }

 protected:
  // The members of this class as one derived from it stores them.
  void DescribeBase(Nrbf::Members& members) {
    const Nrbf::Members::Inherited base(members, kClassName);
    ImageInfo::Describe(members);
  }

 public:
  std::optional<std::string> Name;  // Unused, but part of the stored form, like Segment and PolyOrder.
  std::string Id;
  int32_t IdHash = 0;  // Stays 0 in records made for a photo or from a saved work.
  dotloom::AccessStatus AccessStatus = AccessStatus::Free;
  bool Is3D = false;
  std::string Source;
  int32_t Popularity = 0;
  int32_t PublicDate = 0;  // yyyyMMdd
  int16_t Category = 0;
  std::vector<int16_t> Tags;
  SharedText BonusPack;
  int32_t Segment = 0;
  int32_t PolyOrder = 0;
  bool IsAnimated = false;
  bool IsMysteryPicture = false;
  int64_t Likes = 0;
  bool Glitters = false;
};
DOTLOOM_RECORD(ImageInfo)

// Both the hash and the equality of an unordered collection of records.
struct ImageInfoComparer {
  size_t operator()(const std::shared_ptr<ImageInfo>& image) const {
    return static_cast<uint32_t>(image->GetHashCode());
  }
  bool operator()(const std::shared_ptr<ImageInfo>& a, const std::shared_ptr<ImageInfo>& b) const { return *a == *b; }
};

}  // namespace dotloom
