// Images for drawing. Pixels stay on the CPU, rows bottom first; what changed is uploaded when the texture is next
// drawn, so textures work with no graphics device. Once drawn, a texture belongs to the main thread.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/color.h"
#include "base/enum_names.h"
#include "base/math.h"
#include "engine/render/gpu_slot.h"

namespace dotloom {

struct Bitmap;

enum class PixelFormat { Rgba, Alpha };  // An alpha-only pixel reads and draws as white with that alpha.
enum class TextureFilter { Point, Bilinear, Mipmapped };
enum class TextureWrap { Clamp, Repeat };
DOTLOOM_ENUM_NAMES(TextureFilter, Point, Bilinear, Mipmapped)
DOTLOOM_ENUM_NAMES(TextureWrap, Clamp, Repeat)

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;

  bool IsEmpty() const { return width <= 0 || height <= 0; }
  bool operator==(const PixelRect&) const = default;
};

class Texture {
 public:
  static constexpr int kMaxSide = 16384;

  // Clear, bilinear and clamped. Throws std::invalid_argument for a side outside 1..kMaxSide.
  Texture(int width, int height, PixelFormat format = PixelFormat::Rgba);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  virtual ~Texture() = default;

  static std::shared_ptr<Texture> Create(int width, int height, PixelFormat format = PixelFormat::Rgba);
  static std::shared_ptr<Texture> FromBitmap(const Bitmap& bitmap);
  // From PNG, JPEG or GIF bytes; null when they are none of these.
  static std::shared_ptr<Texture> Decode(ByteView encoded);
  // From PNG bytes that pass CheckPng, which sizes the texture now; it is decoded when its pixels are first needed,
  // on whichever thread that is. Null for bytes that fail the check. Pixels that then fail to decode stay clear, and
  // the failure is logged.
  static std::shared_ptr<Texture> DecodeLater(Bytes png);
  static const std::shared_ptr<Texture>& White();

  int Width() const { return m_size.x; }
  int Height() const { return m_size.y; }
  Vec2i Size() const { return m_size; }
  PixelFormat Format() const { return m_format; }
  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  TextureFilter Filter() const { return m_filter; }
  TextureWrap Wrap() const { return m_wrap; }
  void SetFilter(TextureFilter filter);
  void SetWrap(TextureWrap wrap);

  // A place outside the texture is clamped or wrapped when read, and ignored when written.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 color);
  // These throw std::out_of_range when the area leaves the texture or the pixels do not fill it exactly.
  std::vector<Color32> GetPixels() const { return GetPixels(Bounds()); }
  std::vector<Color32> GetPixels(PixelRect area) const;
  void SetPixels(std::span<const Color32> pixels) { SetPixels(Bounds(), pixels); }
  void SetPixels(PixelRect area, std::span<const Color32> pixels);
  // In the texture's own format: one byte a pixel, or four.
  void SetBytes(PixelRect area, ByteView bytes);
  void Fill(Color32 color);
  Bitmap ToBitmap() const;

  PixelRect Bounds() const { return {0, 0, m_size.x, m_size.y}; }

 protected:
  // Where the pixels are read from. They are allocated on first use.
  virtual Bytes& Storage() const;

 private:
  friend class GpuTextures;

  size_t PixelBytes() const { return m_format == PixelFormat::Rgba ? sizeof(Color32) : 1; }
  size_t Offset(int x, int y) const { return (static_cast<size_t>(y) * m_size.x + x) * PixelBytes(); }
  void CheckArea(PixelRect area) const;
  void MarkChanged(PixelRect area);
  void NoteChange() const;

  Vec2i m_size;
  PixelFormat m_format;
  TextureFilter m_filter = TextureFilter::Bilinear;
  TextureWrap m_wrap = TextureWrap::Clamp;
  std::string m_name;
  mutable Bytes m_bytes;
  mutable PixelRect m_changed;
  mutable GpuSlot m_gpu;
};

// A texture that a camera draws into. Reading its pixels fetches what was last drawn.
class RenderTexture final : public Texture {
 public:
  // With more than one sample, the edges of meshes are smoothed.
  RenderTexture(int width, int height, int samples = 1) : Texture(width, height), m_samples(samples) {}

  static std::shared_ptr<RenderTexture> Create(int width, int height, int samples = 1);

  int Samples() const { return m_samples; }
  // Whether its depth holds what the last camera to draw into it left there, which a camera that clears nothing then
  // draws over, as it does the colours.
  bool DepthDrawn() const { return m_depthDrawn; }
  void SetDepthDrawn(bool drawn) const { m_depthDrawn = drawn; }

 private:
  friend class GpuTextures;

  Bytes& Storage() const override;

  int m_samples;
  mutable bool m_drawnSinceRead = false;
  mutable bool m_depthDrawn = false;
  mutable GpuSlot m_target;
};

}  // namespace dotloom
