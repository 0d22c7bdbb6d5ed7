#include "bake/art/image_files.h"

#include <spng.h>

#include <memory>
#include <stdexcept>

namespace dotloom::bake {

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

}  // namespace dotloom::bake
