// Pixels, and the PNG, JPEG and GIF files that hold them. Files are untrusted. Safe on any thread.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/bytes.h"
#include "base/color.h"

namespace dotloom {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;  // Row by row, the bottom one first.

  static Bitmap Filled(int width, int height, Color32 color = {});

  Color32& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  Color32 At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  void FlipVertically();
  bool operator==(const Bitmap&) const = default;
};

struct AnimationFrame {
  Bitmap bitmap;  // The whole picture as it looks during this frame.
  float seconds = 0;
};

// What a decoder will make room for.
struct ImageLimits {
  int side = 8192;
  int frames = 1000;
  size_t pixels = size_t{1} << 26;  // Of all frames together.

  bool Allow(size_t width, size_t height, size_t frameCount = 1) const;
};

enum class ImageFormat { Png, Jpeg, Gif };

std::optional<ImageFormat> DetectImageFormat(ByteView file);

// Nothing for a file that is damaged, of another format or above the limits. Of a GIF, the first frame.
std::optional<Bitmap> DecodeImage(ByteView file, const ImageLimits& limits = {});

struct ImageSize {
  int width = 0;
  int height = 0;
};
// The size of a PNG whose header is sound and within the limits, and whose chunks, from the header to the closing
// one, are whole and pass their checksums; nothing for any other file. It costs a small part of a decode, and what it
// passes fails to decode only where the compressed pixels themselves were written wrong.
std::optional<ImageSize> CheckPng(ByteView file, const ImageLimits& limits = {});
// The frames in play order; none where DecodeImage would give nothing.
std::vector<AnimationFrame> DecodeGif(ByteView file, const ImageLimits& limits = {});

// The encoders throw std::invalid_argument for a bitmap that is empty or whose size and pixels disagree.
Bytes EncodePng(const Bitmap& bitmap);
// Alpha is dropped. Quality runs from 1 to 100.
Bytes EncodeJpeg(const Bitmap& bitmap, int quality = 90);

// Writes a GIF that loops for ever, a frame at a time. A frame of up to 255 colours keeps them exactly; a pixel is
// either opaque or clear.
class GifWriter {
 public:
  GifWriter(int width, int height);
  ~GifWriter();

  void AddFrame(const Bitmap& frame, float seconds);
  // Ends the writer's use.
  Bytes Finish();

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace dotloom
