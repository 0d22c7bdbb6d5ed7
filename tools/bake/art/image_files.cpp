#include "bake/art/image_files.h"

#include <gif_lib.h>
#include <spng.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace dotloom::bake {
namespace {

constexpr int kGifColors = 256;
constexpr int kGifColorBits = 8;

// Numbers the frame's pixels by their place in `colors`, which grows as needed.
Bytes IndexColors(const Raster& frame, std::vector<Color32>& colors) {
  Bytes indices;
  for (const auto pixel : frame.pixels) {
    const size_t index = std::ranges::find(colors, pixel) - colors.begin();
    if (index == kGifColors) throw std::runtime_error("too many colours for a GIF");
    if (index == colors.size()) colors.push_back(pixel);
    indices.push_back(index);
  }
  return indices;
}

void CheckGif(int result) {
  if (result != GIF_OK) throw std::runtime_error("cannot encode the GIF");
}

void PutEndlessLoop(GifFileType* gif) {
  constexpr std::string_view kLoopExtension = "NETSCAPE2.0";
  constexpr uint8_t kForEver[] = {1, 0, 0};
  CheckGif(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE));
  CheckGif(EGifPutExtensionBlock(gif, kLoopExtension.size(), kLoopExtension.data()));
  CheckGif(EGifPutExtensionBlock(gif, sizeof kForEver, kForEver));
  CheckGif(EGifPutExtensionTrailer(gif));
}

void PutFrame(GifFileType* gif, Bytes& indices, int hundredths) {
  const GraphicsControlBlock control{DISPOSE_DO_NOT, false, hundredths, NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  CheckGif(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, EGifGCBToExtension(&control, extension), extension));
  CheckGif(EGifPutImageDesc(gif, 0, 0, gif->SWidth, gif->SHeight, false, nullptr));
  CheckGif(EGifPutLine(gif, indices.data(), indices.size()));
}

}  // namespace

Bytes ToPng(const Raster& raster) {
  Bytes file;
  const auto append = [](spng_ctx*, void* user, void* data, size_t size) {
    auto& bytes = *static_cast<Bytes*>(user);
    bytes.insert(bytes.end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    return 0;
  };
  const std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> encoder(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
  spng_ihdr header{.width = static_cast<uint32_t>(raster.width),
                   .height = static_cast<uint32_t>(raster.height),
                   .bit_depth = 8,
                   .color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA};
  spng_set_png_stream(encoder.get(), append, &file);
  spng_set_ihdr(encoder.get(), &header);
  const int error = spng_encode_image(encoder.get(), raster.pixels.data(), raster.pixels.size() * sizeof(Color32),
                                      SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  if (error) throw std::runtime_error(spng_strerror(error));
  return file;
}

Bytes ToGif(const std::vector<Raster>& frames, int hundredthsPerFrame) {
  std::vector<Color32> colors;
  std::vector<Bytes> indexed;
  for (const auto& frame : frames) indexed.push_back(IndexColors(frame, colors));
  GifColorType table[kGifColors] = {};
  std::ranges::transform(colors, table, [](Color32 color) { return GifColorType{color.r, color.g, color.b}; });
  const ColorMapObject colorMap{kGifColors, kGifColorBits, false, table};

  Bytes file;
  const auto append = [](GifFileType* gif, const GifByteType* data, int size) {
    auto& bytes = *static_cast<Bytes*>(gif->UserData);
    bytes.insert(bytes.end(), data, data + size);
    return size;
  };
  const auto close = [](GifFileType* gif) { EGifCloseFile(gif, nullptr); };
  std::unique_ptr<GifFileType, decltype(close)> gif(EGifOpen(&file, append, nullptr));
  EGifSetGifVersion(gif.get(), true);
  CheckGif(EGifPutScreenDesc(gif.get(), frames.at(0).width, frames.at(0).height, kGifColorBits, 0, &colorMap));
  PutEndlessLoop(gif.get());
  for (auto& indices : indexed) PutFrame(gif.get(), indices, hundredthsPerFrame);
  gif.reset();  // Closing writes the last byte.
  return file;
}

}  // namespace dotloom::bake
