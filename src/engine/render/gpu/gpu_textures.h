// Keeps the device's copies of textures up to date, and the framebuffers of those that are drawn into.
#pragma once

#include <memory>

#include "engine/render/graphics_device.h"
#include "engine/render/texture.h"

namespace dotloom {

class GpuTextures {
 public:
  explicit GpuTextures(FrameStats& stats);
  ~GpuTextures();
  GpuTextures(const GpuTextures&) = delete;
  GpuTextures& operator=(const GpuTextures&) = delete;

  // Uploads what changed first.
  void Bind(const Texture& texture, int unit);

  // Makes the mipmaps of a small texture of that format, so that the driver's work for its first mipmaps of that
  // format, which a software renderer spends in compiling code, is done now and not in the frame that first needs them.
  void PrimeMipmaps(PixelFormat format);

  // Uploads what changed of the texture and makes its mipmaps if it has stale ones, as its next bind would, without
  // counting the upload. False when there was nothing to do.
  bool Ready(const Texture& texture);

  void BeginDrawing(const RenderTexture& texture);
  void EndDrawing(const RenderTexture& texture);
  // Leaves the pixels as they are when the device that drew them has gone.
  static void ReadBack(const RenderTexture& texture, Bytes& pixels);
  // Copies what was drawn into the texture to the window's framebuffer, at its bottom left corner.
  void CopyToWindow(const RenderTexture& texture);

 private:
  class OwnDraws;

  OwnDraws& Draws();
  // Into the bound texture, whose levels below the first are given their storage first if asked.
  void MakeMipmaps(unsigned id, const Texture& texture, bool makeLevels);
  void Upload(const Texture& texture, PixelRect area);

  FrameStats& m_stats;
  std::unique_ptr<OwnDraws> m_draws;  // Made when first needed.
};

}  // namespace dotloom
