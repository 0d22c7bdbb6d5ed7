// Keeps the device's copies of textures up to date, and the framebuffers of those that are drawn into.
#pragma once

#include "engine/render/graphics_device.h"
#include "engine/render/texture.h"

namespace dotloom {

class GpuTextures {
 public:
  explicit GpuTextures(FrameStats& stats) : m_stats(stats) {}

  // Uploads what changed first.
  void Bind(const Texture& texture, int unit);

  // Makes the mipmaps of a small texture of that format, so that the driver's work for its first mipmaps of that
  // format, which a software renderer spends in compiling code, is done now and not in the frame that first needs them.
  void PrimeMipmaps(PixelFormat format);
  // Copies a small texture of that format into one of half its side, filtered: in a software renderer that compiles
  // part of the code that its first mipmaps of the format would, so that priming them may take two frames.
  void PrimeScaledCopy(PixelFormat format);

  void BeginDrawing(const RenderTexture& texture);
  void EndDrawing(const RenderTexture& texture);
  // Leaves the pixels as they are when the device that drew them has gone.
  static void ReadBack(const RenderTexture& texture, Bytes& pixels);
  // Copies what was drawn into the texture to the window's framebuffer, at its bottom left corner.
  static void CopyToWindow(const RenderTexture& texture);

 private:
  void Upload(const Texture& texture, PixelRect area);

  FrameStats& m_stats;
};

}  // namespace dotloom
