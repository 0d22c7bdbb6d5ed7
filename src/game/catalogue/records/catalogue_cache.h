// The compact file that brings the catalogue back at start without parsing its JSON.
#pragma once

#include "base/bytes.h"
#include "game/catalogue/records/images_info.h"

namespace dotloom::CatalogueCache {

// Holds the plain pictures, the daily ones up to `lastDaily` (newest first), the bonus ones and those of books. A
// picture that the format cannot hold is left out, with a warning.
Bytes Write(const ImagesInfo& catalogue, DateTime lastDaily);

// Safe on any input: throws std::out_of_range when a count or a length does not agree with the bytes.
std::shared_ptr<ImagesInfo> Read(ByteView file);

}  // namespace dotloom::CatalogueCache
