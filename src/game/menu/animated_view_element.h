// Plays the frames of an animated picture on a raw image, each for its own delay, over and over.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/image_codec.h"
#include "engine/ui/raw_image.h"

namespace dotloom {

class Material;
class Texture;

class AnimatedViewElement {
 public:
  // A null material is the default one.
  AnimatedViewElement(Handle<RawImage> image, std::shared_ptr<Material> material);
  explicit AnimatedViewElement(Handle<RawImage> image);

  // Shows frame 0 and times the next one.
  void Reinit(std::shared_ptr<const std::vector<AnimationFrame>> gifTextures);
  // Call once a frame: shows the next frame when the shown one's delay has passed.
  void Animate();

  const std::shared_ptr<const std::vector<AnimationFrame>>& GifTextures() const { return _gifTextures; }
  // Drops the frames' textures; the image keeps the one it shows until it gets another.
  void ClearTextures() { m_frameTextures.clear(); }

 private:
  void ShowFrame(int index);

  Handle<RawImage> _image;
  std::shared_ptr<const std::vector<AnimationFrame>> _gifTextures;
  std::vector<std::shared_ptr<Texture>> m_frameTextures;  // Made from the frames once, as they are first shown.
  double _delayTime = 0;
  int _gifTextureIndex = 0;
};

}  // namespace dotloom
