// Counts how often each picture was shown whole in the library lists, so that a tap can report how many times the
// player saw the picture before choosing it. The library page keeps one set, in the saves folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/nrbf/record.h"

namespace dotloom {

class ImageInfo;

struct ImageCounterInfo : Nrbf::Record {
  static constexpr std::string_view kClassName = "ImageCounterInfo";

  ImageCounterInfo() = default;
  ImageCounterInfo(std::string id, int32_t hash) : hashId(hash), Id(std::move(id)) {}

  void Describe(Nrbf::Members& members) override;

  int32_t hashId = 0;  // The lookup key: two ids of one hash share a record.
  std::string Id;      // The first id counted under the hash, kept for reference.
  int32_t Count = 0;
};
DOTLOOM_RECORD(ImageCounterInfo)

struct ImageCounters : Nrbf::Record {
  static constexpr std::string_view kClassName = "ImageCounters";
  // Pictures published before this day (yyyyMMdd) are never counted.
  static constexpr int32_t kFirstCountedDay = 20180721;

  void Describe(Nrbf::Members& members) override;

  void NewImpression(const ImageInfo& picture);
  int GetImpressionsCount(const ImageInfo& picture) const;

  // In the order the pictures were first counted.
  std::vector<std::shared_ptr<ImageCounterInfo>> counters;

 private:
  std::shared_ptr<ImageCounterInfo> Find(int32_t hash) const;
};
DOTLOOM_RECORD(ImageCounters)

}  // namespace dotloom
