// One picture as the catalogue's cache file holds it. docs/content.md gives the layout.
#pragma once

#include <string>
#include <vector>

#include "base/bytes.h"

namespace dotloom {

class ImageInfo;

struct ImageInfoSerializable {
  // The length of a record with no id, tags or pack.
  static constexpr int kFixedSize = 39;

  // The length of the id, of the tag list and of the pack's name must each fit a byte.
  static bool Fits(const ImageInfo& imgInfo);
  static int CalculateSize(const ImageInfo& imgInfo);
  static int CalculateSize(uint8_t idLength, uint8_t tagsLength, uint8_t packLength);
  // Writes one record and answers its length. Throws std::invalid_argument, having written nothing, if it does not fit.
  static int GetBytes(const ImageInfo& imgInfo, std::span<uint8_t> dst, int startIndex);

  // The length that a record claims. Both throw std::out_of_range rather than read past the end of `bytes`.
  static int32_t ReadLength(ByteView bytes, size_t startIndex);
  void Load(ByteView bytes, size_t startIndex);

  std::string id;
  int32_t publicDate = 0;
  bool isPremium = false;
  bool is3d = false;
  uint8_t imageType = 0;
  int16_t category = 0;
  std::vector<int16_t> tags;
  std::string pack;
  int64_t likes = 0;
  int32_t dailyPublicDate = 0;
  int32_t bookId = 0;
  int32_t indexInBook = 0;
  bool glitters = false;
  bool isAnimated = false;
  bool isMystery = false;
};

}  // namespace dotloom
