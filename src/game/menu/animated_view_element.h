// Plays the frames of an animated picture on a raw image.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/image_codec.h"
#include "engine/ui/raw_image.h"

namespace dotloom {

class Material;

class AnimatedViewElement {
 public:
  AnimatedViewElement(Handle<RawImage> image, std::shared_ptr<Material> material) : _image(std::move(image)) {
    if (!_image) return;
    _image->SetEnabled(true);
    _image->SetMaterial(std::move(material));
  }

  void Reinit(std::shared_ptr<const std::vector<AnimationFrame>> gifTextures) {
    // PENDING: show frame 0 and time the next one.
    _gifTextures = std::move(gifTextures);
  }
  void Animate() {
    // PENDING: show the frame that is due.
  }

 private:
  Handle<RawImage> _image;
  std::shared_ptr<const std::vector<AnimationFrame>> _gifTextures;
};

}  // namespace dotloom
