/*
 * Converts one picture to and from the compact binary form of the catalogue cache. A record is a
 * four-byte length, which counts itself too, followed by the fields in a fixed order, with a
 * one-byte count before each text or list. TransferFields states that order once, and the writer
 * and the reader both go through it. CalculateSize works out the same total separately, so it has
 * to change together with the fields.
 */
#include "game/catalogue/records/image_info_serializable.h"

#include <algorithm>

#include "base/utf8.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/storage/bit_converter.h"

namespace dotloom {
namespace {

constexpr char32_t kLastAscii = 0x7F;
constexpr char kNotAscii = '?';

class FieldWriter {
 public:
  FieldWriter(std::span<uint8_t> bytes, size_t offset) : m_bytes(bytes), m_offset(offset) {}

  template <class T>
  void Field(T value) {
    BitConverterNonAlloc::GetBytes(value, m_bytes, m_offset);
    m_offset += sizeof value;
  }
  // Writes one byte per character, with '?' for those past ASCII: "é1" is stored as the count 2
  // and then "?1". The count must match the characters written, not the UTF-8 size. The cast loses
  // nothing, as GetBytes has checked Fits.
  void Field(const std::string& text) {
    Field(static_cast<uint8_t>(Utf8::Length(text)));
    for (size_t offset = 0; offset < text.size();) {
      const char32_t character = Utf8::Next(text, offset);
      Field(static_cast<uint8_t>(character <= kLastAscii ? character : kNotAscii));
    }
  }
  void Field(const std::vector<int16_t>& list) {
    Field(static_cast<uint8_t>(list.size()));
    for (const int16_t item : list) Field(item);
  }

 private:
  std::span<uint8_t> m_bytes;
  size_t m_offset;
};

class FieldReader {
 public:
  // Skips to the offset through Take, so an offset past the end throws.
  FieldReader(ByteView bytes, size_t offset) : m_rest(bytes) { Take(offset); }

  template <class T>
  void Field(T& value) {
    // Puts the value together from its lowest byte up, whatever the byte order of the device: 2A
    // 01 gives 298. The cast then cuts it to the width of T, so FF FF read as int16_t is -1, and a
    // bool is true for any byte but 0.
    uint64_t bits = 0;
    const ByteView bytes = Take(sizeof value);
    for (size_t i = 0; i < bytes.size(); ++i) bits |= uint64_t{bytes[i]} << (i * CHAR_BIT);
    value = static_cast<T>(bits);
  }
  void Field(std::string& text) {
    text = AsText(Take(Length()));
    // Bytes past ASCII are replaced, so the text is valid UTF-8 whatever the file holds.
    std::ranges::replace_if(text, [](uint8_t byte) { return byte > kLastAscii; }, kNotAscii);
  }
  void Field(std::vector<int16_t>& list) {
    // A one-byte count limits a damaged list to 255 items, and reading items that are not there
    // throws.
    list.resize(Length());
    for (int16_t& item : list) Field(item);
  }

 private:
  size_t Length() { return Take(1).front(); }
  ByteView Take(size_t count) {
    if (count > m_rest.size()) throw std::out_of_range("The catalogue cache ends in the middle of a value");
    // Hands out the first bytes of the old view while m_rest moves past them.
    return std::exchange(m_rest, m_rest.subspan(count)).first(count);
  }

  ByteView m_rest;
};

// The fields that follow a record's length, in the file's order.
template <class Transfer>
void TransferFields(Transfer& transfer, ImageInfoSerializable& r) {
  // The fold runs from left to right, so the argument order is the file's order, and each field's
  // type sets its width. Changing either makes existing caches read wrongly.
  const auto inOrder = [&](auto&... fields) { (transfer.Field(fields), ...); };
  inOrder(r.id, r.publicDate, r.isPremium, r.is3d, r.imageType, r.category, r.tags, r.pack, r.likes, r.dailyPublicDate,
          r.bookId, r.indexInBook, r.glitters, r.isAnimated, r.isMystery);
}

// Of the access status only Premium survives; any other comes back as Free.
ImageInfoSerializable FieldsOf(const ImageInfo& image) {
  return {.id = image.Id,
          .publicDate = image.PublicDate,
          .isPremium = image.AccessStatus == AccessStatus::Premium,
          .is3d = image.Is3D,
          .imageType = static_cast<uint8_t>(image.ImageType()),
          .category = image.Category,
          .tags = image.Tags,
          .pack = image.GetBonusPack(),
          .likes = image.Likes,
          .dailyPublicDate = image.GetDailyPublicDate(),
          .bookId = image.GetBookId(),
          .indexInBook = image.GetIndexInBook(),
          .glitters = image.Glitters,
          .isAnimated = image.IsAnimated,
          .isMystery = image.IsMysteryPicture};
}

}  // namespace

bool ImageInfoSerializable::Fits(const ImageInfo& imgInfo) {
  // 255 is the most a one-byte count can hold; 256 would wrap to 0.
  return std::max({Utf8::Length(imgInfo.Id), imgInfo.Tags.size(), Utf8::Length(imgInfo.GetBonusPack())}) <= UINT8_MAX;
}

int ImageInfoSerializable::CalculateSize(const ImageInfo& imgInfo) {
  return CalculateSize(static_cast<uint8_t>(Utf8::Length(imgInfo.Id)), static_cast<uint8_t>(imgInfo.Tags.size()),
                       static_cast<uint8_t>(Utf8::Length(imgInfo.GetBonusPack())));
}

// An id of 8 characters, 3 tags and an empty pack add 8 + 6 + 0 = 14 bytes to kFixedSize.
int ImageInfoSerializable::CalculateSize(uint8_t idLength, uint8_t tagsLength, uint8_t packLength) {
  return kFixedSize + idLength + tagsLength * static_cast<int>(sizeof(int16_t)) + packLength;
}

int ImageInfoSerializable::GetBytes(const ImageInfo& imgInfo, std::span<uint8_t> dst, int startIndex) {
  if (!Fits(imgInfo)) throw std::invalid_argument("The id, the tags or the pack is too long: " + imgInfo.Id);
  const int32_t length = CalculateSize(imgInfo);
  // The signed size keeps the subtraction signed, so a start past the end gives a negative room
  // and is refused.
  if (startIndex < 0 || std::ssize(dst) - startIndex < length) throw std::invalid_argument("Array is too small");
  FieldWriter writer(dst, startIndex);
  writer.Field(length);
  ImageInfoSerializable fields = FieldsOf(imgInfo);
  TransferFields(writer, fields);
  return length;
}

int32_t ImageInfoSerializable::ReadLength(ByteView bytes, size_t startIndex) {
  int32_t length = 0;
  FieldReader(bytes, startIndex).Field(length);
  return length;
}

// Passes over the stored length without checking it and ignores bytes after the last field. If the
// bytes run out, it throws with the earlier fields already overwritten.
void ImageInfoSerializable::Load(ByteView bytes, size_t startIndex) {
  FieldReader reader(bytes, startIndex + sizeof(int32_t));
  TransferFields(reader, *this);
}

}  // namespace dotloom
