// Plays sound effects, which end when it is disabled or the game is paused.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace dotloom {

class AudioSource : public Component {
 public:
  // Over whatever is playing already. Does nothing without a clip, or while disabled.
  void PlayOneShot(const std::shared_ptr<const AudioClip>& clip);
  void Stop();

  void Describe(Fields& fields) override;

 protected:
  void OnDisable() override { Stop(); }
  void OnPause(bool paused) override;

 private:
  float m_volume = 1;
};

}  // namespace dotloom
