/*
 * Keeps and looks up the impression counts: counting and reading both go through one linear search
 * by id hash, and the Describe methods name the fields of the stored records.
 */
#include "game/menu/lists/image_counters.h"

#include <algorithm>

#include "game/catalogue/records/image_info.h"

namespace dotloom {

void ImageCounterInfo::Describe(Nrbf::Members& members) {
  members.Field("hashId", hashId);
  members.Field("Id", Id);
  members.Field("Count", Count);
}

void ImageCounters::Describe(Nrbf::Members& members) { members.Field("counters", counters); }

std::shared_ptr<ImageCounterInfo> ImageCounters::Find(int32_t hash) const {
  // The null test comes first because the comparison dereferences the record.
  const auto found =
      std::ranges::find_if(counters, [&](const auto& record) { return record && record->hashId == hash; });
  return found == counters.end() ? nullptr : *found;
}

void ImageCounters::NewImpression(const ImageInfo& picture) {
  if (picture.PublicDate < kFirstCountedDay) return;
  if (const std::shared_ptr<ImageCounterInfo> record = Find(picture.IdHash)) {
    ++record->Count;
    return;
  }
  auto record = std::make_shared<ImageCounterInfo>(picture.Id, picture.IdHash);
  record->Count = 1;
  counters.push_back(std::move(record));
}

// With no record under the picture's hash the answer is 0.
int ImageCounters::GetImpressionsCount(const ImageInfo& picture) const {
  const std::shared_ptr<ImageCounterInfo> record = Find(picture.IdHash);
  return record ? record->Count : 0;
}

}  // namespace dotloom
