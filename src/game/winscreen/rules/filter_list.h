// The order in which filters are offered and stored, and the thumbnail and picker sizes drawn from a filter.
#pragma once

#include <memory>
#include <vector>

#include "base/math.h"

namespace dotloom {

class Texture;

// One entry of the offered list: the texture (none for the plain look) and its place in the authored list.
struct FilterInfo {
  std::shared_ptr<Texture> Texture;
  int FilterIndex = 0;
};

// The authored list with its second entry moved to the end. Stored filter ids index this order, so it never changes.
std::vector<FilterInfo> ReorderFilters(const std::vector<std::shared_ptr<Texture>>& authored);
// The texture of a stored id; none for the plain entry and for an id outside the list.
std::shared_ptr<Texture> FilterForId(const std::vector<std::shared_ptr<Texture>>& authored, int filterId);

// Where a filter falls over a saved work's preview, which has a pixel for each cell: its pattern repeats once a cell,
// as on the win screen and in the shared picture.
Rect FilterUvOverPreview(const Texture& preview);
// The same in a cell of the picture lists, where the pattern repeats once for each 120 cells of the preview.
Rect FilterUvInListCell(const Texture& preview);

// The pattern of a filter as a blue-grey drawing: ink where the filter is clear.
std::shared_ptr<Texture> MakeFilterThumbnail(const Texture& filter);

// A picker thumbnail's side and the alpha of its darkening, from its scale in the picker.
struct ThumbnailLook {
  float Side = 0;
  float DarkAlpha = 0;
};
ThumbnailLook ThumbnailLookFor(float scale, float maxScale);
// The room at each end of the picker's row that lets its first and last thumbnails stop in the picker's middle.
float PickerEndPadding(float pickerWidth);

// Moves a crop back inside the unit square, keeping its size.
Rect KeepCropInside(Rect crop);

}  // namespace dotloom
