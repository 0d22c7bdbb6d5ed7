// What the detail slider costs: the picture at the largest size and colour count, cut from a full-size camera photo,
// scaled to its cells and reduced to its colours. It must stay well inside a frame or two for the slider to feel live.
#include <benchmark/benchmark.h>

#include "engine/render/texture.h"
#include "game/photos/photo_crop.h"
#include "game/photos/texture_colors_reducer.h"

namespace dotloom {
namespace {

constexpr float kLargestQuality = 2.25f, kSmallestQuality = 0.75f;

PhotoCrop::Pixels CameraPhoto() {
  PhotoCrop::Pixels photo{1024, 576, std::vector<Color32>(1024 * 576)};
  for (int y = 0; y < photo.height; ++y) {
    for (int x = 0; x < photo.width; ++x) {
      photo.data[static_cast<size_t>(y) * photo.width + x] = {static_cast<uint8_t>(x * 7 % 256),
                                                              static_cast<uint8_t>(y * 3 % 256),
                                                              static_cast<uint8_t>((x ^ y) % 256), 255};
    }
  }
  return photo;
}

void LargestPreview(benchmark::State& state) {
  const PhotoCrop::Pixels photo = CameraPhoto();
  float zoom = 1;
  const PhotoCrop::Rect crop = PhotoCrop::UpdateTextureScale({}, zoom, photo.width, photo.height);
  const PixelRect area = PhotoCrop::CropPixels(crop, photo.width, photo.height);
  const int side = PhotoCrop::PictureSide(kLargestQuality);
  const int limit = PhotoCrop::ColorLimit(kLargestQuality, kSmallestQuality, kLargestQuality);
  for (auto _ : state) {
    PhotoCrop::Pixels square{area.width, area.height, {}};
    square.data.reserve(static_cast<size_t>(area.width) * area.height);
    for (int y = area.y; y < area.y + area.height; ++y) {
      const auto row = photo.data.begin() + static_cast<ptrdiff_t>(y) * photo.width + area.x;
      square.data.insert(square.data.end(), row, row + area.width);
    }
    PhotoCrop::Pixels cells = PhotoCrop::PointScale(square, side, side);
    auto texture = Texture::Create(side, side);
    texture->SetPixels(cells.data);
    if (TextureColoring::CheckToNeedConverColor(*texture, limit)) TextureColorsReducer::Process(*texture, limit);
    benchmark::DoNotOptimize(texture->GetPixel(0, 0));
  }
}
BENCHMARK(LargestPreview)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotloom
