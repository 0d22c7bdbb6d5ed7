/*
 * Sends named effects and button clicks to one audio source. The named effects pass through Play,
 * which checks the player's setting and may cut off what is sounding, while PlayOneShot skips that
 * check. ButtonSound reaches the manager through its shared instance.
 */
#include "game/ui/settings/audio_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/fields.h"
#include "engine/scene/sole.h"
#include "engine/ui/button.h"
#include "game/core/app_data/app_data_keys.h"

namespace dotloom {
DOTLOOM_COMPONENT(AudioManager)

Handle<AudioManager> AudioManager::Instance() { return Sole<AudioManager>::Get(); }

// A newly created manager takes the place of the earlier one.
void AudioManager::OnCreate() { Sole<AudioManager>::Register(this, IfOneLives::Replace); }

void AudioManager::Describe(Fields& fields) {
  fields("coinPopup", m_coinPopup)("coinCollect", m_coinCollect)("coinBuy", m_coinBuy)("fireworkClip", m_fireworkClip);
  fields("clickClip", m_clickClip)("bombClip", m_bombClip)("wandClip", m_wandClip)("audioSource", m_audioSource);
  fields("pfhPresentExplosion", pfhPresentExplosion)("pfhItemAppear", pfhItemAppear);
}

void AudioManager::Play(const Clip& clip, Cut cut) {
  // The setting is read at each call, so switching sounds off silences the next effect without
  // telling this class.
  if (!AppData::SoundsEnabled.Get() || !m_audioSource) return;
  // Without this stop, one-shot clips on the same source would overlap.
  if (cut == Cut::Others) m_audioSource->Stop();
  m_audioSource->PlayOneShot(clip);
}

void AudioManager::PlayOneShot(const Clip& clip) {
  if (m_audioSource) m_audioSource->PlayOneShot(clip);
}

void AudioManager::PlayClick() { Play(m_clickClip, Cut::None); }
void AudioManager::PlayBomb() { Play(m_bombClip, Cut::None); }
void AudioManager::PlayWand() { Play(m_wandClip, Cut::None); }
void AudioManager::PlayCoin() { Play(m_coinPopup, Cut::Others); }
void AudioManager::CoinBuy() { Play(m_coinBuy, Cut::Others); }
void AudioManager::CoinCollect() { Play(m_coinCollect, Cut::Others); }
void AudioManager::PlayFireworks() { Play(m_fireworkClip, Cut::Others); }
void AudioManager::StopAllSoundsAndPlayClick() { Play(m_clickClip, Cut::Others); }
void AudioManager::PlayPfhPresentExplosion() { Play(pfhPresentExplosion, Cut::None); }
void AudioManager::PlayPfhItemAppear() { Play(pfhItemAppear, Cut::None); }

DOTLOOM_COMPONENT(ButtonSound)

void ButtonSound::OnCreate() {
  const auto button = GetComponent<Button>();
  // A node without a button simply stays silent.
  if (!button) return;
  button->OnClick.Add(this, [] {
    // The manager is looked up at the click, since it may be missing or replaced after the button
    // was created.
    if (const auto audio = AudioManager::Instance()) audio->PlayClick();
  });
}

}  // namespace dotloom
