/*
 * Keeps a texture's pixels in CPU memory and records which rectangle of them has changed. Reads
 * and writes reach the pixels through the virtual Storage, which allocates them on first use; the
 * deferred kind also decodes its picture there, and a render texture fetches what was drawn.
 * Writes then go through MarkChanged, which widens the changed rectangle and asks for a redraw if
 * the texture has a GPU object.
 */
#include "engine/render/texture.h"

#include <fmt/format.h>

#include <cstring>
#include <mutex>
#include <stdexcept>

#include "base/log.h"
#include "engine/assets/image_codec.h"
#include "engine/render/gpu/gpu_textures.h"
#include "engine/scene/world.h"

namespace dotloom {
namespace {

constexpr uint8_t kFull = 255;

// The second remainder is for places below zero, where % gives a negative result: with size 4, -1
// becomes -1, then 3, and stays 3.
int Confine(int place, int size, TextureWrap wrap) {
  return wrap == TextureWrap::Repeat ? (place % size + size) % size : Clamp(place, 0, size - 1);
}

// Only the first rectangle may be empty, as the changed area is at the start; an empty second one
// would still stretch the result to its position. Pixels at (2, 2) and (5, 3) give a 4 x 2 area at
// (2, 2).
PixelRect Union(PixelRect a, PixelRect b) {
  if (a.IsEmpty()) return b;
  const int x = std::min(a.x, b.x);
  const int y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

Color32 ReadPixel(const uint8_t* at, PixelFormat format) {
  return format == PixelFormat::Rgba ? Color32{at[0], at[1], at[2], at[3]} : Color32{kFull, kFull, kFull, *at};
}

void WritePixel(uint8_t* at, PixelFormat format, Color32 color) {
  if (format == PixelFormat::Rgba) {
    std::memcpy(at, &color, sizeof color);
  } else {
    *at = color.a;
  }
}

// A picture whose file has been checked and sized, decoded on first use.
class DeferredTexture final : public Texture {
 public:
  DeferredTexture(ImageSize size, Bytes png) : Texture(size.width, size.height), m_png(std::move(png)) {}

 private:
  // Being behind Storage, the decoding happens before the first write as well as the first read,
  // so a partial write lands on top of the picture and is not overwritten by it later.
  Bytes& Storage() const override {
    Bytes& bytes = Texture::Storage();
    std::call_once(m_decoded, [&] {
      // The exchange empties the member, so the encoded bytes are released once the decoding is
      // over.
      const std::optional<Bitmap> bitmap = DecodeImage(std::exchange(m_png, {}));
      // The buffer was sized from the earlier check. A bitmap of another size would make the copy
      // below read past its end or shear the rows.
      if (bitmap && bitmap->width == Width() && bitmap->height == Height()) {
        std::memcpy(bytes.data(), bitmap->pixels.data(), bytes.size());
      } else {
        Log::Error(fmt::format("The picture '{}' does not decode, and stays clear", Name()));
      }
    });
    return bytes;
  }

  mutable Bytes m_png;
  mutable std::once_flag m_decoded;
};

}  // namespace

Texture::Texture(int width, int height, PixelFormat format) : m_size(width, height), m_format(format) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    throw std::invalid_argument(fmt::format("A texture cannot be {} x {}", width, height));
  }
}

std::shared_ptr<Texture> Texture::Create(int width, int height, PixelFormat format) {
  return std::make_shared<Texture>(width, height, format);
}

std::shared_ptr<Texture> Texture::FromBitmap(const Bitmap& bitmap) {
  auto texture = Create(bitmap.width, bitmap.height);
  texture->SetPixels(bitmap.pixels);
  return texture;
}

std::shared_ptr<Texture> Texture::Decode(ByteView encoded) {
  const std::optional<Bitmap> bitmap = DecodeImage(encoded);
  return bitmap ? FromBitmap(*bitmap) : nullptr;
}

std::shared_ptr<Texture> Texture::DecodeLater(Bytes png) {
  const std::optional<ImageSize> size = CheckPng(png);
  return size ? std::make_shared<DeferredTexture>(*size, std::move(png)) : nullptr;
}

// One shared instance. UiBatch recognises it by its pointer, and a change to its pixels would show
// wherever it is used.
const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white = [] {
    auto texture = Create(1, 1);
    texture->Fill(Color::White().ToBytes());
    return texture;
  }();
  return white;
}

void Texture::SetFilter(TextureFilter filter) {
  // The exchange yields the old setting, so setting the same value again asks for no redraw.
  if (std::exchange(m_filter, filter) != filter) NoteChange();
}

void Texture::SetWrap(TextureWrap wrap) {
  if (std::exchange(m_wrap, wrap) != wrap) NoteChange();
}

Color32 Texture::GetPixel(int x, int y) const {
  return ReadPixel(&Storage()[Offset(Confine(x, m_size.x, m_wrap), Confine(y, m_size.y, m_wrap))], m_format);
}

void Texture::SetPixel(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= m_size.x || y >= m_size.y) return;
  WritePixel(&Storage()[Offset(x, y)], m_format, color);
  MarkChanged({x, y, 1, 1});
}

std::vector<Color32> Texture::GetPixels(PixelRect area) const {
  CheckArea(area);
  const uint8_t* bytes = Storage().data();
  std::vector<Color32> pixels;
  pixels.reserve(static_cast<size_t>(area.width) * area.height);
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) pixels.push_back(ReadPixel(bytes + Offset(x, y), m_format));
  }
  return pixels;
}

void Texture::SetPixels(PixelRect area, std::span<const Color32> pixels) {
  if (m_format == PixelFormat::Rgba) {
    // Relies on Color32 holding its four bytes in the order the storage uses, the same order
    // ReadPixel takes them in.
    SetBytes(area, {reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size_bytes()});
    return;
  }
  Bytes alphas(pixels.size());
  std::ranges::transform(pixels, alphas.begin(), &Color32::a);
  SetBytes(area, alphas);
}

void Texture::SetBytes(PixelRect area, ByteView bytes) {
  // Must come first: a negative width would turn into a huge size_t in the multiplication below.
  CheckArea(area);
  const size_t rowBytes = area.width * PixelBytes();
  if (bytes.size() != rowBytes * area.height) throw std::out_of_range("The pixels do not fill their area exactly");
  // An empty area is valid but must not reach MarkChanged, as Union expects its second rectangle
  // to hold something.
  if (area.IsEmpty()) return;
  uint8_t* own = Storage().data();
  for (int row = 0; row < area.height; ++row) {
    // Offset finds each row in the texture, while the source rows are packed without gaps. The
    // move also copes with bytes that view this texture's own storage.
    std::memmove(own + Offset(area.x, area.y + row), bytes.data() + row * rowBytes, rowBytes);
  }
  MarkChanged(area);
}

void Texture::Fill(Color32 color) {
  Bytes& bytes = Storage();
  for (size_t at = 0; at < bytes.size(); at += PixelBytes()) WritePixel(&bytes[at], m_format, color);
  MarkChanged(Bounds());
}

Bitmap Texture::ToBitmap() const { return {m_size.x, m_size.y, GetPixels()}; }

Bytes& Texture::Storage() const {
  // Both sides are at least 1, so an empty buffer can only mean that it is not allocated yet. The
  // offset of the row past the last is the whole size: 4 x 3 RGBA pixels take 48 bytes.
  if (m_bytes.empty()) m_bytes.resize(Offset(0, m_size.y));
  return m_bytes;
}

void Texture::CheckArea(PixelRect area) const {
  // Compares by subtraction because x + width could overflow an int. The position is known not to
  // be negative by then, so the subtraction cannot.
  if (area.x < 0 || area.y < 0 || area.width < 0 || area.height < 0 || area.width > m_size.x - area.x ||
      area.height > m_size.y - area.y) {
    throw std::out_of_range(fmt::format("{} x {} pixels at ({}, {}) leave a texture of {} x {}", area.width,
                                        area.height, area.x, area.y, m_size.x, m_size.y));
  }
}

void Texture::MarkChanged(PixelRect area) {
  m_changed = Union(m_changed, area);
  NoteChange();
}

void Texture::NoteChange() const {
  // One that has never been drawn is not on the screen.
  if (m_gpu.Get<GpuObject>()) World::RequestRedraw();
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int samples) {
  return std::make_shared<RenderTexture>(width, height, samples);
}

Bytes& RenderTexture::Storage() const {
  Bytes& bytes = Texture::Storage();
  // Clearing the flag here means that further reads use the CPU copy until the flag is set again.
  if (std::exchange(m_drawnSinceRead, false)) GpuTextures::ReadBack(*this, bytes);
  return bytes;
}

}  // namespace dotloom
