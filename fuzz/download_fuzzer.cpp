// The readers of pictures and bundles must not throw, crash or pass their limits on any file.
#include <cstdlib>

#include "base/log.h"
#include "engine/assets/bundle.h"
#include "engine/assets/image_codec.h"
#include "support/zip_files.h"

namespace dotloom {
namespace {

constexpr ImageLimits kImageLimits{.side = 256, .frames = 8};
constexpr BundleLimits kBundleLimits{.entries = 16, .fileBytes = 4096};

std::vector<Bytes> SoundFiles() {
  Bitmap picture = Bitmap::Filled(9, 9, {10, 200, 30, 255});
  picture.At(4, 4) = {};
  GifWriter gif(picture.width, picture.height);
  gif.AddFrame(picture, 1);
  gif.AddFrame(picture, 1);
  return {EncodePng(picture), EncodeJpeg(picture), gif.Finish(), MakeZip({{"a/b", "first"}, {"c", "second"}})};
}

void Read(ByteView file) {
  const auto bitmap = DecodeImage(file, kImageLimits);
  if (bitmap && !kImageLimits.Allow(bitmap->width, bitmap->height)) std::abort();
  Bundle::FromBytes(file, kBundleLimits);
}

// Random bytes seldom get past a signature, so the input is also read as edits: two bytes of place, one of value.
Bytes Edited(Bytes file, ByteView edits) {
  for (; edits.size() >= 3; edits = edits.subspan(3)) file[(edits[0] << 8 | edits[1]) % file.size()] = edits[2];
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<Bytes> soundFiles = SoundFiles();
  Log::SetConsoleLevel(LogLevel::Error);
  Read({data, size});
  for (const Bytes& file : soundFiles) Read(Edited(file, {data, size}));
  return 0;
}

}  // namespace dotloom
