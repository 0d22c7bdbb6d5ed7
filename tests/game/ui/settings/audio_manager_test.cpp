/*
 * Checks which clips the audio manager plays, that its effects obey the sound setting, and which
 * effects cut off others. The fixture notes the names of the clips the mixer announces, and two
 * tests read that list without switching a device on. The remaining test turns the device on,
 * because it counts what is still sounding. The setting starts off, so a test has to turn it on
 * before it expects an effect.
 */
#include "game/ui/settings/audio_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/ui/button.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/data_folder_fixture.h"

namespace dotloom {
namespace {

class AudioManagerTest : public DataFolderTest {
 protected:
  AudioManagerTest() {
    Mixer::Played().Add(&m_listener, [this](const AudioClip& clip) { m_played.push_back(clip.name); });
  }
  // The switch belongs to the whole mixer, not to a test, so it is put back here even when an
  // assertion ends a test early.
  ~AudioManagerTest() override { Mixer::UseDevice(false); }

  Handle<AudioManager> BuildAudio() {
    return Template::Load("sound/audio_manager").Instantiate()->GetComponent<AudioManager>();
  }

  Object m_listener;
  std::vector<std::string> m_played;
};

TEST_F(AudioManagerTest, PlaysEachEffectOnlyWhileSoundsAreOn) {
  const auto audio = BuildAudio();
  ASSERT_EQ(AudioManager::Instance(), audio);
  const std::pair<void (AudioManager::*)(), const char*> cases[] = {
      {&AudioManager::PlayClick, "click"},
      {&AudioManager::PlayBomb, "bomb"},
      {&AudioManager::PlayWand, "wand"},
      {&AudioManager::PlayCoin, "coin_popup"},
      {&AudioManager::CoinBuy, "coin_buy"},
      {&AudioManager::CoinCollect, "coin_collect"},
      {&AudioManager::PlayFireworks, "fireworks"},
      {&AudioManager::PlayPfhPresentExplosion, "present_explosion"},
      {&AudioManager::PlayPfhItemAppear, "item_appear"},
      {&AudioManager::StopAllSoundsAndPlayClick, "click"}};
  for (const auto& [play, name] : cases) (audio.Get()->*play)();
  EXPECT_TRUE(m_played.empty()) << "sounds are off on a fresh install";

  AppData::SoundsEnabled.Set(true);
  for (const auto& [play, name] : cases) {
    // Emptied for each effect, so the comparison demands exactly one clip per call.
    m_played.clear();
    (audio.Get()->*play)();
    EXPECT_EQ(m_played, std::vector<std::string>{std::string("sounds/") + name + ".wav"});
  }

  AppData::SoundsEnabled.Set(false);
  m_played.clear();
  audio->PlayOneShot(AudioClip::Load("sounds/click.wav"));
  EXPECT_EQ(m_played.size(), 1u) << "PlayOneShot ignores the setting";
}

TEST_F(AudioManagerTest, CoinAndFireworkSoundsCutOffWhatPlaysAndOthersOverlap) {
  // SDL reads this variable when its audio starts, so it must be set before the device is turned
  // on. The dummy driver needs no sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/1);
  Mixer::UseDevice(true);
  const auto audio = BuildAudio();
  const Handle<AudioSource> source = audio->GetComponent<AudioSource>();
  AppData::SoundsEnabled.Set(true);
  // Each of these lasts half a second or more, so none ends while the test looks.
  audio->PlayBomb();
  audio->PlayWand();
  EXPECT_EQ(Mixer::PlayingCount(source), 2);
  audio->PlayFireworks();
  EXPECT_EQ(Mixer::PlayingCount(source), 1) << "the fireworks end the bomb and the wand";
  audio->PlayBomb();
  EXPECT_EQ(Mixer::PlayingCount(source), 2) << "a bomb leaves the fireworks playing";
  audio->CoinBuy();
  // The bomb and the fireworks both end, which leaves the coin sound alone.
  EXPECT_EQ(Mixer::PlayingCount(source), 1);
}

TEST_F(AudioManagerTest, AButtonWithASoundClicksThroughTheLatestManager) {
  BuildAudio();
  const auto latest = BuildAudio();
  EXPECT_EQ(AudioManager::Instance(), latest);
  const auto button = Build("<Node size='200'><Image/><Button/><ButtonSound/></Node>")->GetComponent<Button>();
  StepFrames();
  AppData::SoundsEnabled.Set(true);
  button->Click();
  // One entry, although two managers were built: the earlier one must not play the click as well.
  EXPECT_EQ(m_played, std::vector<std::string>{"sounds/click.wav"});
}

}  // namespace
}  // namespace dotloom
