// Reads a photo the player chose, or the picture a file camera shows: PNG or JPEG, turned upright as a JPEG's
// orientation tag asks, and fitted within a square. A JPEG far larger than the square is decoded at a fraction of
// its size, so a huge photo costs no more memory than a small one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "engine/assets/image_codec.h"

namespace dotloom {

enum class PhotoFileError { None, Unreadable, NotAnImage, TooLarge };

struct PhotoFile {
  std::optional<Bitmap> bitmap;
  PhotoFileError error = PhotoFileError::None;
};

// The orientation tag (1 to 8) of a JPEG's EXIF block; 1 when it has none.
int JpegOrientation(ByteView file);
// Applies an orientation tag to pixels stored as the file holds them.
Bitmap Orient(const Bitmap& stored, int orientation);
// Fits within maxSide on both sides by averaging, keeping the aspect; a bitmap that fits is left as it is.
Bitmap FitWithin(const Bitmap& bitmap, int maxSide);

// maxSide 0 keeps the photo's own size.
PhotoFile DecodePhoto(ByteView file, int maxSide);
PhotoFile ReadPhotoFile(const std::filesystem::path& path, int maxSide);

}  // namespace dotloom
