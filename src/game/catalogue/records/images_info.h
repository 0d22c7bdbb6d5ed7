// The catalogue: every picture's record in the order it was read, and the views of each kind.
#pragma once

#include <unordered_map>

#include "game/catalogue/records/image_kinds.h"

namespace dotloom {

template <class Kind = ImageInfo>
using ImageList = std::vector<std::shared_ptr<Kind>>;

// Fill it before reading a view: each is built when first read, and Add does not touch them. Once filled it may be
// handed to another thread, but only one may read it.
class ImagesInfo : public Nrbf::Record {
 public:
  static constexpr std::string_view kClassName = "ImagesInfo";

  ImagesInfo() = default;
  // With room for so many records.
  explicit ImagesInfo(size_t length);

  void Describe(Nrbf::Members& members) override;

  void Add(std::shared_ptr<ImageInfo> imageInfo) { m_images.push_back(std::move(imageInfo)); }
  const ImageList<>& GetAllImages() const { return m_images; }

  // The plain library pictures.
  const ImageList<>& Images() const;
  // Those published up to today, newest first. The first call after midnight replaces the list's content.
  const ImageList<DailyImageInfo>& DailyImages() const;
  const ImageList<BonusImageInfo>& BonusImages() const;
  const ImageList<BookImageInfo>& BookImages() const;

  // The daily pictures up to any day, newest first.
  ImageList<DailyImageInfo> DailyImagesUpTo(DateTime day) const;

  int32_t Version = -1;

 private:
  ImageList<> m_images;
  mutable std::optional<ImageList<>> m_plainView;
  mutable std::optional<ImageList<DailyImageInfo>> m_dailyView;
  mutable std::optional<ImageList<BonusImageInfo>> m_bonusView;
  mutable std::optional<ImageList<BookImageInfo>> m_bookView;
  mutable DateTime m_lastDate;  // The day of the daily view. Not stored, so a loaded catalogue builds that anew.
};
DOTLOOM_RECORD(ImagesInfo)

namespace IndexationExtensions {

// Every record by its id; of two with one id, the later. Throws std::invalid_argument for null.
std::unordered_map<std::string, std::shared_ptr<ImageInfo>> IndexAllImages(
    const std::shared_ptr<const ImagesInfo>& imagesInfo);

}  // namespace IndexationExtensions
}  // namespace dotloom
