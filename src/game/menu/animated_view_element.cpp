/*
 * Steps a raw image through a shared list of frames against the clock. Reinit and Animate both go
 * through ShowFrame, which makes a frame's texture on first use, reuses it on later rounds and
 * sets the time until which Animate waits.
 */
#include "game/menu/animated_view_element.h"

#include "engine/render/texture.h"
#include "engine/scene/time.h"

namespace dotloom {

AnimatedViewElement::AnimatedViewElement(Handle<RawImage> image, std::shared_ptr<Material> material)
    : _image(std::move(image)) {
  if (!_image) return;
  _image->SetEnabled(true);
  _image->SetMaterial(std::move(material));
}

AnimatedViewElement::AnimatedViewElement(Handle<RawImage> image) : _image(std::move(image)) {
  if (_image) _image->SetEnabled(true);
}

void AnimatedViewElement::Reinit(std::shared_ptr<const std::vector<AnimationFrame>> gifTextures) {
  _gifTextures = std::move(gifTextures);
  m_frameTextures.clear();
  if (!_gifTextures || _gifTextures->empty()) return;
  m_frameTextures.resize(_gifTextures->size());
  ShowFrame(0);
}

void AnimatedViewElement::Animate() {
  if (!_image || !_image->IsEnabled() || !_gifTextures || _gifTextures->empty()) return;
  if (Time::Now() < _delayTime) return;
  ShowFrame((_gifTextureIndex + 1) % static_cast<int>(_gifTextures->size()));
}

void AnimatedViewElement::ShowFrame(int index) {
  _gifTextureIndex = index;
  const AnimationFrame& frame = (*_gifTextures)[index];
  // ClearTextures empties the cache but leaves the frame list, so the cache is sized again before
  // it is indexed.
  if (m_frameTextures.size() != _gifTextures->size()) m_frameTextures.resize(_gifTextures->size());
  std::shared_ptr<Texture>& texture = m_frameTextures[index];
  if (!texture) {
    // A small picture drawn large: its cells stay sharp, as the still preview's do.
    texture = Texture::FromBitmap(frame.bitmap);
    texture->SetFilter(TextureFilter::Point);
    texture->SetWrap(TextureWrap::Clamp);
  }
  if (_image) _image->SetTexture(texture);
  // Counted from now, not from when the frame was due: after a long stall Animate still moves on
  // by one frame and skips none.
  _delayTime = Time::Now() + frame.seconds;
}

}  // namespace dotloom
