/*
 * Tells image formats apart by their first bytes and converts PNG and JPEG files to and from
 * bitmaps, leaving GIF to DecodeGif. The PNG and JPEG decoders read the header, hold its size
 * against ImageLimits, and allocate the pixels after that. Bitmaps keep the bottom row first and
 * the files the top one, so PNG goes through FlipVertically while turbojpeg turns JPEG itself.
 * CheckPng walks the chunks of a PNG without unpacking its pixels.
 */
#include "engine/assets/image_codec.h"

#include <spng.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <algorithm>
#include <stdexcept>

#include "base/strings.h"

namespace dotloom {
namespace {

using PngContext = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;
using JpegContext = std::unique_ptr<void, decltype(&tjDestroy)>;

size_t ByteSize(const Bitmap& bitmap) { return bitmap.pixels.size() * sizeof(Color32); }

void RequirePixels(const Bitmap& bitmap) {
  if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.pixels.size() != size_t(bitmap.width) * bitmap.height) {
    throw std::invalid_argument("The bitmap is empty, or its size and its pixels disagree");
  }
}

PngContext ReadPngHeader(ByteView file, const ImageLimits& limits, spng_ihdr& header) {
  // ImageLimits covers pixels alone; this bounds what other chunks can make libspng allocate.
  constexpr size_t kMaxMetadata = size_t{16} << 20;
  PngContext png(spng_ctx_new(0), spng_ctx_free);
  spng_set_chunk_limits(png.get(), kMaxMetadata, kMaxMetadata);
  // The context reads the caller's bytes in place, so `file` has to outlive it.
  spng_set_png_buffer(png.get(), file.data(), file.size());
  // A null context tells the callers that the header is bad or the size is not allowed.
  if (spng_get_ihdr(png.get(), &header) != 0 || !limits.Allow(header.width, header.height)) png.reset();
  return png;
}

uint32_t ReadBigEndian(ByteView file, size_t at) {
  // The bytes 0, 0, 1, 2 give 258. The caller makes sure that four bytes are there.
  return uint32_t{file[at]} << 24 | uint32_t{file[at + 1]} << 16 | uint32_t{file[at + 2]} << 8 | file[at + 3];
}

std::optional<Bitmap> DecodePng(ByteView file, const ImageLimits& limits) {
  spng_ihdr header{};
  const PngContext png = ReadPngHeader(file, limits, header);
  if (!png) return std::nullopt;

  Bitmap bitmap = Bitmap::Filled(static_cast<int>(header.width), static_cast<int>(header.height));
  // Whatever the file's colour type, the output is 8-bit RGBA, with transparency from a tRNS chunk
  // turned into alpha.
  if (spng_decode_image(png.get(), bitmap.pixels.data(), ByteSize(bitmap), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) {
    return std::nullopt;
  }
  bitmap.FlipVertically();
  return bitmap;
}

// Cameras write small flaws that cost no pixel, so a warning is let pass unless it says that data is missing.
bool IsUsable(int result, const JpegContext& jpeg) {
  if (result == 0) return true;
  return tjGetErrorCode(jpeg.get()) == TJERR_WARNING &&
         !Contains(ToLowerAscii(tjGetErrorStr2(jpeg.get())), "premature");
}

// Only the first warning is reported, so a harmless one may hide that the file was cut short.
bool EndsItsLastScan(ByteView file) {
  constexpr std::string_view kStartOfScan = "\xFF\xDA", kEndOfImage = "\xFF\xD9";
  // Searches from the last start of scan, because a thumbnail within the metadata can bring an end
  // marker of its own. With no scan at all, rfind gives npos and the search from there finds
  // nothing.
  return AsText(file).find(kEndOfImage, AsText(file).rfind(kStartOfScan)) != std::string_view::npos;
}

std::optional<Bitmap> DecodeJpeg(ByteView file, const ImageLimits& limits) {
  const JpegContext jpeg(tjInitDecompress(), tjDestroy);
  int width = 0, height = 0, subsampling = 0, colorSpace = 0;
  int result = tjDecompressHeader3(jpeg.get(), file.data(), file.size(), &width, &height, &subsampling, &colorSpace);
  if (!IsUsable(result, jpeg) || !limits.Allow(width, height)) return std::nullopt;

  Bitmap bitmap = Bitmap::Filled(width, height);
  // Writes the bottom row first, as Bitmap wants it, and fails on a progressive file with an
  // excessive number of scans, which would take very long to decode.
  result = tjDecompress2(jpeg.get(), file.data(), file.size(), reinterpret_cast<unsigned char*>(bitmap.pixels.data()),
                         width, 0, height, TJPF_RGBA, TJFLAG_BOTTOMUP | TJFLAG_LIMITSCANS);
  // A fatal error that follows a warning is reported as a warning; it leaves the last row, the bottom one, unwritten.
  if (!IsUsable(result, jpeg) || bitmap.At(0, 0).a == 0) return std::nullopt;
  // Reached with a result other than 0 when there was a harmless warning, so the end marker has to
  // show that the data is complete.
  if (result != 0 && !EndsItsLastScan(file)) return std::nullopt;
  return bitmap;
}

}  // namespace

Bitmap Bitmap::Filled(int width, int height, Color32 color) {
  if (width < 0 || height < 0) throw std::invalid_argument("A bitmap's size cannot be negative");
  return {width, height, std::vector(size_t(width) * height, color)};
}

void Bitmap::FlipVertically() {
  const auto row = [this](int y) { return pixels.begin() + ptrdiff_t{y} * width; };
  // Swaps rows from the outside in. With a height of 5, rows 0 and 4 change places, then 1 and 3,
  // and row 2 stays.
  for (int y = 0; y < height / 2; ++y) std::swap_ranges(row(y), row(y + 1), row(height - 1 - y));
}

bool ImageLimits::Allow(size_t width, size_t height, size_t frameCount) const {
  // Sides and frame count are tested before the product, which keeps it from overflowing under the
  // default limits. A negative int arrives here as a huge size_t and is refused. One picture of
  // 8192 by 8192 has exactly 2^26 pixels and passes by default; two do not.
  return std::min(width, height) > 0 && std::max(width, height) <= size_t(side) && frameCount <= size_t(frames) &&
         width * height * frameCount <= pixels;
}

std::optional<ImageFormat> DetectImageFormat(ByteView file) {
  constexpr std::pair<std::string_view, ImageFormat> kSignatures[] = {{"\x89PNG\r\n\x1A\n", ImageFormat::Png},
                                                                      {"\xFF\xD8\xFF", ImageFormat::Jpeg},
                                                                      {"GIF87a", ImageFormat::Gif},
                                                                      {"GIF89a", ImageFormat::Gif}};
  for (const auto& [signature, format] : kSignatures) {
    if (AsText(file).starts_with(signature)) return format;
  }
  return std::nullopt;
}

std::optional<Bitmap> DecodeImage(ByteView file, const ImageLimits& limits) {
  const auto format = DetectImageFormat(file);
  if (format == ImageFormat::Png) return DecodePng(file, limits);
  if (format == ImageFormat::Jpeg) return DecodeJpeg(file, limits);
  // A file of unknown format comes here too, and DecodeGif gives nothing for it. All the frames
  // are decoded to get the first, so damage in a later one loses the picture.
  std::vector<AnimationFrame> frames = DecodeGif(file, limits);
  if (frames.empty()) return std::nullopt;
  return std::move(frames.front().bitmap);
}

std::optional<ImageSize> CheckPng(ByteView file, const ImageLimits& limits) {
  constexpr size_t kSignature = 8, kLength = 4, kType = 4, kChecksum = 4;
  spng_ihdr header{};
  if (DetectImageFormat(file) != ImageFormat::Png || !ReadPngHeader(file, limits, header)) return std::nullopt;
  bool hasPixels = false;
  // `at` cannot pass the end, or the unsigned subtraction would wrap: the signature was matched,
  // and the length test below bounds each step. Twelve bytes is the smallest chunk, one without
  // data.
  for (size_t at = kSignature; file.size() - at >= kLength + kType + kChecksum;) {
    const uint32_t length = ReadBigEndian(file, at);
    // With 20 bytes left, a length of up to 8 fits. Subtracting cannot go below 0 after the loop's
    // own test.
    if (length > file.size() - at - kLength - kType - kChecksum) return std::nullopt;
    const ByteView typeAndData = file.subspan(at + kLength, kType + length);
    // A PNG checksum covers the type and the data, but not the length.
    if (crc32(0, typeAndData.data(), static_cast<uInt>(typeAndData.size())) !=
        ReadBigEndian(file, at + kLength + kType + length)) {
      return std::nullopt;
    }
    const std::string_view type = AsText(typeAndData.first(kType));
    hasPixels = hasPixels || type == "IDAT";
    // The closing chunk counts only after pixel data was seen. Bytes that follow it are not looked
    // at.
    if (type == "IEND") {
      if (!hasPixels) return std::nullopt;
      return ImageSize{static_cast<int>(header.width), static_cast<int>(header.height)};
    }
    at += kLength + kType + length + kChecksum;
  }
  // The chunks ran out before a closing one.
  return std::nullopt;
}

Bytes EncodePng(const Bitmap& bitmap) {
  RequirePixels(bitmap);
  // The caller's bitmap is const, so a copy is flipped.
  Bitmap topFirst = bitmap;
  topFirst.FlipVertically();

  const PngContext png(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
  spng_ihdr header{.width = static_cast<uint32_t>(bitmap.width),
                   .height = static_cast<uint32_t>(bitmap.height),
                   .bit_depth = 8,
                   .color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA};
  // Has to be set before encoding, or there would be no buffer to fetch afterwards.
  spng_set_option(png.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_ihdr(png.get(), &header);
  int error =
      spng_encode_image(png.get(), topFirst.pixels.data(), ByteSize(topFirst), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  if (error) throw std::runtime_error(spng_strerror(error));

  size_t size = 0;
  // libspng gives up ownership of the buffer here, and it is released with free once copied.
  const std::unique_ptr<uint8_t, decltype(&free)> file(
      static_cast<uint8_t*>(spng_get_png_buffer(png.get(), &size, &error)), free);
  if (!file) throw std::runtime_error(spng_strerror(error));
  return Bytes(file.get(), file.get() + size);
}

Bytes EncodeJpeg(const Bitmap& bitmap, int quality) {
  RequirePixels(bitmap);
  const JpegContext jpeg(tjInitCompress(), tjDestroy);
  // Colour is kept at full resolution: the pictures are all hard edges.
  Bytes file(tjBufSize(bitmap.width, bitmap.height, TJSAMP_444));
  // tjCompress2 could put another buffer in place of this one; TJFLAG_NOREALLOC forbids it, and
  // tjBufSize has allowed for the largest result. `size` goes in as the capacity and comes out as
  // the length written.
  unsigned char* buffer = file.data();
  unsigned long size = file.size();
  if (tjCompress2(jpeg.get(), reinterpret_cast<const unsigned char*>(bitmap.pixels.data()), bitmap.width, 0,
                  bitmap.height, TJPF_RGBA, &buffer, &size, TJSAMP_444, std::clamp(quality, 1, 100),
                  TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC) != 0) {
    throw std::runtime_error(tjGetErrorStr2(jpeg.get()));
  }
  return Bytes(buffer, buffer + size);
}

}  // namespace dotloom
