/*
 * Plays clips through the mixer with itself as the owner, so that stopping one source leaves the
 * sounds of the others alone.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/mixer.h"

namespace dotloom {

DOTLOOM_COMPONENT(AudioSource)

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip) {
  if (IsActiveAndEnabled()) Mixer::Play(this, clip, m_volume);
}

void AudioSource::Stop() { Mixer::Stop(this); }

void AudioSource::Describe(Fields& fields) { fields("volume", m_volume); }

void AudioSource::OnPause(bool paused) {
  if (paused) Stop();
}

}  // namespace dotloom
