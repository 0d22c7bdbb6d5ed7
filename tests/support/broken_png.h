// A PNG whose chunks are all whole and carry their right checksums, but whose compressed pixels are nonsense: what
// only a full decode finds out.
#pragma once

#include <zlib.h>

#include <string_view>

#include "engine/assets/image_codec.h"

namespace dotloom {

inline Bytes PngWithBrokenPixels(const Bitmap& bitmap) {
  Bytes file = EncodePng(bitmap);
  const size_t type = AsText(file).find("IDAT");
  const size_t length =
      size_t{file[type - 4]} << 24 | size_t{file[type - 3]} << 16 | size_t{file[type - 2]} << 8 | file[type - 1];
  // A sound stream header, and then a block of a type that does not exist.
  for (size_t at = type + 6; at < type + 4 + length; ++at) file[at] = 0xFF;
  const uLong checksum = crc32(0, file.data() + type, static_cast<uInt>(4 + length));
  for (int i = 0; i < 4; ++i) file[type + 4 + length + i] = static_cast<uint8_t>(checksum >> (24 - 8 * i));
  return file;
}

}  // namespace dotloom
