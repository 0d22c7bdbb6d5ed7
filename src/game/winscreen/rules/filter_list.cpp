/*
 * Puts the authored filters into the order that stored ids index, and works out the texture
 * coordinates, thumbnails and picker sizes for showing them. FilterForId goes through
 * ReorderFilters, so the offered list and stored ids cannot drift apart.
 */
#include "game/winscreen/rules/filter_list.h"

#include <algorithm>

#include "engine/render/texture.h"

namespace dotloom {

namespace {

// The entry that the first versions offered last; ids stored since then expect it there.
constexpr size_t kMovedEntry = 1;
constexpr Color kThumbnailInk{0.49f, 0.51f, 0.59f, 1};
constexpr float kThumbnailSide = 150;
constexpr float kListCellsPerTile = 120;

}  // namespace

std::vector<FilterInfo> ReorderFilters(const std::vector<std::shared_ptr<Texture>>& authored) {
  std::vector<FilterInfo> filters;
  for (size_t i = 0; i < authored.size(); ++i) filters.push_back({authored[i], static_cast<int>(i)});
  if (filters.size() > kMovedEntry) {
    // Authored A, B, C, D become A, C, D, B with FilterIndex 0, 2, 3, 1, as the index is taken
    // before the move.
    std::rotate(filters.begin() + kMovedEntry, filters.begin() + kMovedEntry + 1, filters.end());
  }
  return filters;
}

std::shared_ptr<Texture> FilterForId(const std::vector<std::shared_ptr<Texture>>& authored, int filterId) {
  const auto filters = ReorderFilters(authored);
  if (filterId < 0 || filterId >= static_cast<int>(filters.size())) return nullptr;
  return filters[filterId].Texture;
}

Rect FilterUvOverPreview(const Texture& preview) {
  return {0, 0, static_cast<float>(preview.Width()), static_cast<float>(preview.Height())};
}

Rect FilterUvInListCell(const Texture& preview) {
  return {0, 0, static_cast<float>(preview.Width()) / kListCellsPerTile,
          static_cast<float>(preview.Height()) / kListCellsPerTile};
}

std::shared_ptr<Texture> MakeFilterThumbnail(const Texture& filter) {
  auto thumbnail = Texture::Create(filter.Width(), filter.Height());
  std::vector<Color32> pixels = filter.GetPixels();
  for (Color32& pixel : pixels) {
    // Alpha is inverted: a filter pixel with alpha 0.25 gets ink at 0.75.
    pixel = kThumbnailInk.WithAlpha(1 - Color(pixel).a).ToBytes();
  }
  thumbnail->SetPixels(pixels);
  return thumbnail;
}

ThumbnailLook ThumbnailLookFor(float scale, float maxScale) {
  // Half the largest scale gives a side of 75 and darkening of 0.5. A largest scale of zero or
  // less counts as full size, which avoids the division.
  const float share = maxScale > 0 ? std::min(scale / maxScale, 1.0f) : 1.0f;
  return {kThumbnailSide * share, 1 - share};
}

// A picker 750 wide gets 300 at each end; one narrower than a thumbnail gets none.
float PickerEndPadding(float pickerWidth) { return std::max(0.0f, (pickerWidth - kThumbnailSide) / 2); }

Rect KeepCropInside(Rect crop) {
  if (crop.x < 0) crop.x = 0;
  // A crop at 0.8 with width 0.4 moves back to 0.6.
  if (crop.x + crop.width > 1) crop.x -= crop.x + crop.width - 1;
  if (crop.y < 0) crop.y = 0;
  if (crop.y + crop.height > 1) crop.y -= crop.y + crop.height - 1;
  return crop;
}

}  // namespace dotloom
