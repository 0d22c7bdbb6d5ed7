/*
 * Sorts the catalogue's records into views by kind and builds the index by id. The views are made
 * lazily from m_images and share its records. The daily one is also rebuilt when the date changes;
 * the others stay as first built or as loaded.
 */
#include "game/catalogue/records/images_info.h"

#include "base/clock.h"
#include "game/catalogue/records/record_list.h"

namespace dotloom {
namespace {

template <class Kind>
ImageList<Kind> Collect(const ImageList<>& images, ImageType type) {
  ImageList<Kind> found;
  for (const auto& image : images) {
    if (image->ImageType() != type) continue;
    // A record whose class does not match the type it reports is left out.
    if (auto ofKind = std::dynamic_pointer_cast<Kind>(image)) found.push_back(std::move(ofKind));
  }
  return found;
}

template <class Kind>
const ImageList<Kind>& CollectOnce(std::optional<ImageList<Kind>>& view, const ImageList<>& images, ImageType type) {
  // The optional tells a view not yet built from one that came out empty, which is not collected
  // again.
  if (!view) view = Collect<Kind>(images, type);
  return *view;
}

}  // namespace

ImagesInfo::ImagesInfo(size_t length) : Version(0) { m_images.reserve(length); }

void ImagesInfo::Describe(Nrbf::Members& members) {
  members.Property("Version", Version);
  DescribeRecordList(members, "images", m_plainView);
  DescribeRecordList(members, "dailyImages", m_dailyView);
  DescribeRecordList(members, "bonusImages", m_bonusView);
  DescribeRecordList(members, "bookImages", m_bookView);
  DescribeRecordList(members, "m_images", m_images);
}

const ImageList<>& ImagesInfo::Images() const { return CollectOnce(m_plainView, m_images, ImageType::Simple); }

const ImageList<BonusImageInfo>& ImagesInfo::BonusImages() const {
  return CollectOnce(m_bonusView, m_images, ImageType::Bonus);
}

const ImageList<BookImageInfo>& ImagesInfo::BookImages() const {
  return CollectOnce(m_bookView, m_images, ImageType::Book);
}

const ImageList<DailyImageInfo>& ImagesInfo::DailyImages() const {
  const DateTime today = Clock::Today();
  if (!m_dailyView || m_lastDate != today) {
    m_lastDate = today;
    m_dailyView = DailyImagesUpTo(today);
  }
  return *m_dailyView;
}

ImageList<DailyImageInfo> ImagesInfo::DailyImagesUpTo(DateTime day) const {
  auto dailies = Collect<DailyImageInfo>(m_images, ImageType::Daily);
  // With 3 May as the day, pictures of 1, 3 and 5 May come out as 3, 1. Pictures of the same day
  // keep the catalogue's order.
  std::erase_if(dailies, [&](const auto& daily) { return daily->DateTime > day; });
  std::ranges::stable_sort(dailies, std::greater(), &DailyImageInfo::DateTime);
  return dailies;
}

std::unordered_map<std::string, std::shared_ptr<ImageInfo>> IndexationExtensions::IndexAllImages(
    const std::shared_ptr<const ImagesInfo>& imagesInfo) {
  if (!imagesInfo) throw std::invalid_argument("imagesInfo");
  // Sized for the full list up front, to spare rehashing while it fills.
  std::unordered_map<std::string, std::shared_ptr<ImageInfo>> index(imagesInfo->GetAllImages().size());
  for (const auto& image : imagesInfo->GetAllImages()) index[image->Id] = image;
  return index;
}

}  // namespace dotloom
