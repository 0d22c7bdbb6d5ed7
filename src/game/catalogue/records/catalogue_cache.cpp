/*
 * Packs the catalogue into one byte array and unpacks it again. The layout is a four-byte count
 * followed by that many records, each starting with its own total length. Write appends the kinds
 * of picture in turn and fills in the count last. Read checks the count and each length against
 * the bytes at hand before using them.
 */
#include "game/catalogue/records/catalogue_cache.h"

#include "base/log.h"
#include "game/catalogue/records/image_info_helper.h"
#include "game/catalogue/records/image_info_serializable.h"
#include "game/core/storage/bit_converter.h"

namespace dotloom::CatalogueCache {
namespace {

constexpr size_t kCountSize = sizeof(int32_t);

DateTime LastStorableDay() { return DateTime::FromUnixSeconds(INT32_MAX).Date(); }

// Answers how many it appended.
template <class Kind>
int32_t Append(Bytes& file, const ImageList<Kind>& images) {
  int32_t count = 0;
  for (const auto& image : images) {
    if (!ImageInfoSerializable::Fits(*image)) {
      Log::Warning("The id, the tags or the pack is too long for the catalogue cache: " + image->Id);
      continue;
    }
    const size_t start = file.size();
    file.resize(start + ImageInfoSerializable::CalculateSize(*image));
    ImageInfoSerializable::GetBytes(*image, std::span(file).subspan(start), 0);
    ++count;
  }
  return count;
}

size_t ReadBounded(ByteView bytes, size_t least, size_t most) {
  const int32_t number = ImageInfoSerializable::ReadLength(bytes, 0);
  // Compares by value across signed and unsigned, so a stored -1 fails the lower bound instead of
  // turning into a huge size.
  if (std::cmp_less(number, least) || std::cmp_greater(number, most)) {
    throw std::out_of_range("The catalogue cache holds an impossible count or length");
  }
  return number;
}

}  // namespace

Bytes Write(const ImagesInfo& catalogue, DateTime lastDaily) {
  // Room for the count comes first, but its value is known only at the end, since Append may leave
  // pictures out.
  Bytes file(kCountSize);
  int32_t count = Append(file, catalogue.Images());
  count += Append(file, catalogue.DailyImagesUpTo(std::min(lastDaily, LastStorableDay())));
  count += Append(file, catalogue.BonusImages());
  count += Append(file, catalogue.BookImages());
  BitConverterNonAlloc::GetBytes(count, file, 0);
  return file;
}

std::shared_ptr<ImagesInfo> Read(ByteView file) {
  // Even a record with empty texts and no tags takes kFixedSize bytes, so a count above this
  // quotient is refused before it reaches the catalogue's constructor.
  const size_t count = ReadBounded(file, 0, file.size() / ImageInfoSerializable::kFixedSize);
  auto catalogue = std::make_shared<ImagesInfo>(count);
  ByteView rest = file.subspan(kCountSize);
  ImageInfoSerializable record;
  for (size_t i = 0; i < count; ++i) {
    // Stepping by the stored length passes over fields that a later version may add.
    const size_t length = ReadBounded(rest, ImageInfoSerializable::kFixedSize, rest.size());
    record.Load(rest.first(length), 0);
    catalogue->Add(ImageInfoHelper::CreateImageInfo(record));
    rest = rest.subspan(length);
  }
  return catalogue;
}

}  // namespace dotloom::CatalogueCache
