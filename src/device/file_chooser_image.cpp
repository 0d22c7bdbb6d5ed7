/*
 * Turns the bytes of a photo into an upright bitmap no larger than the caller's square, or into
 * the reason why that failed. ReadPhotoFile checks the file's size and loads it, then DecodePhoto
 * chooses the path by the detected format. A JPEG is decoded at a reduced scale, turned by its
 * orientation tag and then averaged down, while other accepted formats go from the general decoder
 * straight to the averaging. The functions share no mutable state, so each call depends on its
 * arguments alone. Bitmaps hold their rows bottom first, which both the JPEG decoding and the
 * turning have to respect.
 */
#include "device/file_chooser_image.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>

#include "base/files.h"

namespace dotloom {
namespace {

constexpr size_t kMaxFileBytes = size_t{256} << 20;
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint8_t kMarker = 0xFF, kStartOfImage = 0xD8, kApp1 = 0xE1, kStartOfScan = 0xDA;
// The length is given because the literal holds two NUL bytes; without it the view would end after
// the four letters.
constexpr std::string_view kExifHeader{"Exif\0\0", 6};
// What a decoder may allocate for a photo before it is fitted.
const ImageLimits kPhotoLimits{.side = 16384, .frames = 1, .pixels = size_t{1} << 26};

uint16_t Read16(const uint8_t* at, bool little) {
  return little ? static_cast<uint16_t>(at[0] | at[1] << 8) : static_cast<uint16_t>(at[0] << 8 | at[1]);
}
// The top byte becomes unsigned before its shift by 24, since as a promoted int a value of 0x80 or
// more would reach the sign bit.
uint32_t Read32(const uint8_t* at, bool little) {
  return little ? static_cast<uint32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24)
                : static_cast<uint32_t>(static_cast<uint32_t>(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3]);
}

// The tag from a TIFF block: its first directory only, every offset checked against the block.
int TiffOrientation(const uint8_t* tiff, size_t size) {
  // The first eight bytes hold the byte order and, from byte 4, the directory's offset. This check
  // also keeps size - 2 below from wrapping around.
  if (size < 8) return 1;
  const bool little = tiff[0] == 'I' && tiff[1] == 'I';
  if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
  const uint32_t directory = Read32(tiff + 4, little);
  if (directory > size - 2) return 1;
  const uint16_t count = Read16(tiff + directory, little);
  for (uint32_t i = 0; i < count; ++i) {
    // Entries of 12 bytes follow a two-byte count: with the directory at 8, entry 1 starts at 8 +
    // 2 + 12 = 22.
    const size_t entry = directory + 2 + static_cast<size_t>(i) * 12;
    if (entry + 12 > size) return 1;
    if (Read16(tiff + entry, little) != kOrientationTag) continue;
    // A 16-bit value stands at the start of the entry's four-byte value field in either byte
    // order, so offset 8 serves both.
    const int value = Read16(tiff + entry + 8, little);
    return value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

// Orientations 5 to 8 lie on their side.
bool IsSideways(int orientation) { return orientation >= 5; }

std::optional<Bitmap> DecodeJpegScaled(ByteView file, int maxSide, PhotoFileError& error) {
  const std::unique_ptr<void, decltype(&tjDestroy)> jpeg(tjInitDecompress(), tjDestroy);
  int width = 0, height = 0, subsampling = 0, colorSpace = 0;
  if (tjDecompressHeader3(jpeg.get(), file.data(), file.size(), &width, &height, &subsampling, &colorSpace) != 0) {
    error = PhotoFileError::NotAnImage;
    return std::nullopt;
  }
  // The smallest of the decoder's own scales that still covers the square.
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  int scaledWidth = width, scaledHeight = height;
  for (int i = 0; i < count && maxSide > 0; ++i) {
    const int w = TJSCALED(width, factors[i]), h = TJSCALED(height, factors[i]);
    // Only the longer side has to reach maxSide. For 4000x3000 and maxSide 1000, 1/4 gives
    // 1000x750 and is taken, while 1/8 gives 500x375 and is refused. Enlarging scales lose on
    // area, so a small photo keeps its size.
    if (std::max(w, h) >= maxSide && static_cast<int64_t>(w) * h < static_cast<int64_t>(scaledWidth) * scaledHeight) {
      scaledWidth = w;
      scaledHeight = h;
    }
  }
  // The limits apply to the scaled size, as only that is allocated: a 20000x10000 JPEG passes for
  // maxSide 1000, decoded at 1/8 as 2500x1250.
  if (!kPhotoLimits.Allow(scaledWidth, scaledHeight)) {
    error = PhotoFileError::TooLarge;
    return std::nullopt;
  }
  Bitmap bitmap = Bitmap::Filled(scaledWidth, scaledHeight);
  // A pitch of 0 means rows without padding, as the bitmap stores them, and the bottom-up flag
  // gives its row order.
  const int result =
      tjDecompress2(jpeg.get(), file.data(), file.size(), reinterpret_cast<unsigned char*>(bitmap.pixels.data()),
                    scaledWidth, 0, scaledHeight, TJPF_RGBA, TJFLAG_BOTTOMUP | TJFLAG_LIMITSCANS);
  // A warning means the decoder met damaged data but went on, so the picture is kept; other errors
  // discard it.
  if (result != 0 && tjGetErrorCode(jpeg.get()) != TJERR_WARNING) {
    error = PhotoFileError::NotAnImage;
    return std::nullopt;
  }
  return bitmap;
}

// A PNG's size stands in its header chunk, right after the signature.
bool PngIsTooLarge(ByteView file) {
  // Eight bytes of signature, four of chunk length and four of chunk type come before the width;
  // both numbers are big-endian.
  constexpr size_t kWidthAt = 16, kHeightAt = 20;
  if (file.size() < kHeightAt + 4) return false;
  return !kPhotoLimits.Allow(Read32(file.data() + kWidthAt, false), Read32(file.data() + kHeightAt, false));
}

}  // namespace

int JpegOrientation(ByteView file) {
  if (file.size() < 4 || file[0] != kMarker || file[1] != kStartOfImage) return 1;
  size_t at = 2;
  while (at + 4 <= file.size() && file[at] == kMarker) {
    const uint8_t marker = file[at + 1];
    if (marker == kStartOfScan) break;
    const size_t length = static_cast<size_t>(file[at + 2]) << 8 | file[at + 3];
    if (length < 2 || at + 2 + length > file.size()) break;
    const uint8_t* body = file.data() + at + 4;
    const size_t bodySize = length - 2;
    if (marker == kApp1 && bodySize > kExifHeader.size() &&
        std::string_view(reinterpret_cast<const char*>(body), kExifHeader.size()) == kExifHeader) {
      return TiffOrientation(body + kExifHeader.size(), bodySize - kExifHeader.size());
    }
    // The length counts its own two bytes but not the two of the marker: a segment at 2 with
    // length 16 is followed by one at 20.
    at += 2 + length;
  }
  return 1;
}

Bitmap Orient(const Bitmap& stored, int orientation) {
  if (orientation <= 1 || orientation > 8) return stored;
  const int w = stored.width, h = stored.height;
  Bitmap out = IsSideways(orientation) ? Bitmap::Filled(h, w) : Bitmap::Filled(w, h);
  // In top-left coordinates: where each shown pixel (x, y) is stored.
  const auto source = [&](int x, int y) -> std::pair<int, int> {
    switch (orientation) {
      case 2: return {w - 1 - x, y};
      case 3: return {w - 1 - x, h - 1 - y};
      case 4: return {x, h - 1 - y};
      case 5: return {y, x};
      // A stored 4x3 picture is shown as 3x4. Shown (0, 0) comes from stored (0, 2), the bottom
      // left corner, which makes a quarter turn clockwise.
      case 6: return {y, h - 1 - x};
      case 7: return {w - 1 - y, h - 1 - x};
      default: return {w - 1 - y, x};
    }
  };
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const auto [sx, sy] = source(x, y);
      out.At(x, out.height - 1 - y) = stored.At(sx, h - 1 - sy);  // Bitmaps keep rows bottom first.
    }
  }
  return out;
}

Bitmap FitWithin(const Bitmap& bitmap, int maxSide) {
  if (maxSide <= 0 || (bitmap.width <= maxSide && bitmap.height <= maxSide)) return bitmap;
  const double scale = static_cast<double>(maxSide) / std::max(bitmap.width, bitmap.height);
  // A thin strip would otherwise vanish: 4000x2 fitted to 1000 gives a height of 0.5, cut to 0 and
  // raised to 1.
  const int width = std::max(1, static_cast<int>(bitmap.width * scale));
  const int height = std::max(1, static_cast<int>(bitmap.height * scale));
  Bitmap out = Bitmap::Filled(width, height);
  for (int y = 0; y < height; ++y) {
    // Each output pixel averages a box of whole source pixels, and neighbouring boxes meet without
    // a gap: 5 rows shrunk to 2 give rows 0 to 1 and 2 to 4. A box holds at least one pixel, so n
    // below is never zero.
    const int y0 = y * bitmap.height / height, y1 = std::max(y0 + 1, (y + 1) * bitmap.height / height);
    for (int x = 0; x < width; ++x) {
      const int x0 = x * bitmap.width / width, x1 = std::max(x0 + 1, (x + 1) * bitmap.width / width);
      uint64_t sum[4] = {};
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const Color32 c = bitmap.At(sx, sy);
          sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
        }
      }
      const uint64_t n = static_cast<uint64_t>(y1 - y0) * (x1 - x0);
      out.At(x, y) = {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
                      static_cast<uint8_t>(sum[2] / n), static_cast<uint8_t>(sum[3] / n)};
    }
  }
  return out;
}

PhotoFile DecodePhoto(ByteView file, int maxSide) {
  const std::optional<ImageFormat> format = DetectImageFormat(file);
  if (!format || *format == ImageFormat::Gif) return {std::nullopt, PhotoFileError::NotAnImage};
  PhotoFile photo;
  if (*format == ImageFormat::Jpeg) {
    photo.bitmap = DecodeJpegScaled(file, maxSide, photo.error);
    // The tag is read from the file, as the decoded pixels no longer carry it. Turning may swap
    // width and height, which does not disturb the scale chosen before, because the target is a
    // square.
    if (photo.bitmap) photo.bitmap = Orient(*photo.bitmap, JpegOrientation(file));
  } else {
    photo.bitmap = DecodeImage(file, kPhotoLimits);
    // The decoder gives no reason for its failure, so the header's size is consulted afterwards to
    // tell the two errors apart.
    if (!photo.bitmap) photo.error = PngIsTooLarge(file) ? PhotoFileError::TooLarge : PhotoFileError::NotAnImage;
  }
  if (photo.bitmap) photo.bitmap = FitWithin(*photo.bitmap, maxSide);
  return photo;
}

PhotoFile ReadPhotoFile(const std::filesystem::path& path, int maxSide) {
  std::error_code error;
  // The size is asked for first, so that an oversized file is refused before its bytes are loaded.
  // The error_code form reports a missing file as Unreadable instead of throwing.
  const auto size = std::filesystem::file_size(path, error);
  if (error) return {std::nullopt, PhotoFileError::Unreadable};
  if (size > kMaxFileBytes) return {std::nullopt, PhotoFileError::TooLarge};
  const std::optional<Bytes> bytes = TryReadFile(path);
  if (!bytes) return {std::nullopt, PhotoFileError::Unreadable};
  return DecodePhoto(*bytes, maxSide);
}

}  // namespace dotloom
