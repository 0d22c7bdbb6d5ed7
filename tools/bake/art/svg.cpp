/*
 * Parses a document with librsvg, has cairo paint it into a buffer of premultiplied pixels and
 * converts these to straight alpha. The owners are destroyed in reverse order, so the context and
 * surface go before the buffer they paint into.
 */
#include "bake/art/svg.h"

#include <librsvg/rsvg.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "base/bytes.h"

namespace dotloom::bake {
namespace {

constexpr std::string_view kCrispStyle = "* { shape-rendering: crispEdges; }";

template <typename T, typename Free>
auto Own(T* pointer, Free free) {
  return std::unique_ptr<T, Free>(pointer, free);
}

void ThrowIfSet(GError* error) {
  // The temporary owner lives until the exception has copied the message, then frees the error.
  if (error) throw std::runtime_error(std::string("bad SVG: ") + Own(error, g_error_free)->message);
}

Color32 FromPremultiplied(uint32_t argb) {
  const uint32_t alpha = argb >> 24;
  if (alpha == 0) return {};
  const auto channel = [&](int shift) {
    // Adding half of alpha rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 =
    // 128.
    return static_cast<uint8_t>(((argb >> shift & 0xff) * 255 + alpha / 2) / alpha);
  };
  return {channel(16), channel(8), channel(0), static_cast<uint8_t>(alpha)};
}

}  // namespace

Raster RenderSvg(std::string_view svg, int width, int height, Edges edges) {
  GError* error = nullptr;
  // A failed parse returns null, for which unique_ptr skips the deleter.
  const auto document = Own(rsvg_handle_new_from_data(AsBytes(svg).data(), svg.size(), &error), g_object_unref);
  ThrowIfSet(error);
  if (edges == Edges::Crisp) {
    rsvg_handle_set_stylesheet(document.get(), AsBytes(kCrispStyle).data(), kCrispStyle.size(), &error);
    ThrowIfSet(error);
  }

  Raster raster(width, height);
  std::vector<uint32_t> argb(raster.pixels.size());
  const auto surface =
      Own(cairo_image_surface_create_for_data(reinterpret_cast<uint8_t*>(argb.data()), CAIRO_FORMAT_ARGB32, width,
                                              height, width * sizeof(uint32_t)),
          cairo_surface_destroy);
  const auto context = Own(cairo_create(surface.get()), cairo_destroy);
  const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  rsvg_handle_render_document(document.get(), context.get(), &viewport, &error);
  ThrowIfSet(error);
  // Cairo may hold back drawing until the flush, so the buffer is read only after it.
  cairo_surface_flush(surface.get());
  for (size_t i = 0; i < argb.size(); ++i) raster.pixels[i] = FromPremultiplied(argb[i]);
  return raster;
}

}  // namespace dotloom::bake
