// Textures and sprites by name, and how templates write them and materials.
//
//   texture="images/paper"                         images/paper.png, from the template's bundle or the embedded files.
//   texture="images/grid Point Repeat"             A filter and a wrap mode may follow.
//   sprite="icons/heart"                           Everything under icons/ is mipmapped.
//   sprite="images/frame border=8,8,8,8 pivot=0,0 ppu=50"
//   material="unlit _Color=#FF000080 _Alpha=0.5 _Size=2,3 _MainTex=images/paper GLITTER_ON queue=3004"
//
// The empty text is none. Each material field gets a material of its own, which copies of its node share.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/fields.h"

namespace dotloom {

// The name is a path, with ".png" added when it has no extension. Without a source, or when the source lacks the file,
// it is an embedded one. Null when there is no such image. All who ask for a name share one texture while it is in use.
std::shared_ptr<Texture> LoadTexture(const std::string& name, const std::shared_ptr<const AssetSource>& source = {});
std::shared_ptr<Sprite> LoadSprite(const std::string& name, const std::shared_ptr<const AssetSource>& source = {});

// The next of the mipmapped textures read by name (the icons) that is still in use, oldest first, each once: for the
// graphics device to upload and make its mipmaps in a frame with time to spare, before its first draw needs them.
// Null when none is left. For the main thread.
std::shared_ptr<Texture> TakeTextureToReady();

// While one lives on a thread, the PNG pictures first read there, icons apart, are checked and sized at once and
// decoded when their pixels are first needed (Texture::DecodeLater); one that fails the check is decoded at once, as
// any other. For content that is loaded long before it is shown.
class DeferredDecoding {
 public:
  DeferredDecoding();
  ~DeferredDecoding();
  DeferredDecoding(const DeferredDecoding&) = delete;
  DeferredDecoding& operator=(const DeferredDecoding&) = delete;
};

// While one lives, the embedded icons it names ("icons/heart") are read and decoded on a worker, for a load that is
// about to ask for them: the first texture made of each takes its pixels. One that the worker has not begun by then is
// decoded there and then, and one it is decoding is waited for. Those in use already are left out, and those not
// asked for are dropped with it. For the main thread.
class IconWarmup {
 public:
  explicit IconWarmup(const std::vector<std::string>& names);
  ~IconWarmup();
  IconWarmup(const IconWarmup&) = delete;
  IconWarmup& operator=(const IconWarmup&) = delete;

 private:
  std::vector<std::string> m_paths;
};

DOTLOOM_FIELD_TYPE(std::shared_ptr<Texture>)
DOTLOOM_FIELD_TYPE(std::shared_ptr<Sprite>)
DOTLOOM_FIELD_TYPE(std::shared_ptr<Material>)

}  // namespace dotloom
