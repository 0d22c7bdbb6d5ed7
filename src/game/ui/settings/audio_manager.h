// Plays the game's sound effects through one source, and only while the player has switched sounds on.
//
//   <Include template="sound/audio_manager"/>
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace dotloom {

class AudioSource;

// Fields: coinPopup, coinCollect, coinBuy, fireworkClip, clickClip, bombClip, wandClip, audioSource,
// pfhPresentExplosion, pfhItemAppear.
class AudioManager : public Component {
 public:
  // The one created last; null before any.
  static Handle<AudioManager> Instance();

  void PlayClick();
  void PlayBomb();
  void PlayWand();
  // These four end whatever is playing first.
  void PlayCoin();
  void CoinBuy();
  void CoinCollect();
  void PlayFireworks();
  void StopAllSoundsAndPlayClick();
  void PlayPfhPresentExplosion();
  void PlayPfhItemAppear();
  // Whatever the setting says.
  void PlayOneShot(const std::shared_ptr<const AudioClip>& clip);

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  using Clip = std::shared_ptr<const AudioClip>;
  enum class Cut { None, Others };
  void Play(const Clip& clip, Cut cut);

  Clip m_coinPopup, m_coinCollect, m_coinBuy, m_fireworkClip, m_clickClip, m_bombClip, m_wandClip;
  Handle<AudioSource> m_audioSource;
  Clip pfhPresentExplosion, pfhItemAppear;
};

// Lets the Button on its node click audibly.
class ButtonSound : public Component {
 protected:
  void OnCreate() override;
};

}  // namespace dotloom
