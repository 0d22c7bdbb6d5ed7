/*
 * Plays clips through audio sources and asks the mixer how many are sounding for each source. The
 * SDL driver is chosen through the environment: "dummy" accepts sound without hardware, and an
 * unknown name stands for a machine without a device. The fixture switches the device off again
 * after each test.
 */
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

// Half a minute of 8-bit mono at 8000 samples a second.
std::shared_ptr<const AudioClip> LongClip() {
  // 30 seconds x 8000 samples x 1 byte. The clip is long so that no sound ends by itself while a
  // test counts.
  constexpr uint32_t kSamples = 240'000;
  const auto word = [](uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); };
  // The two hex words each pack two 16-bit fields, low half first: PCM format and one channel,
  // then one byte per sample frame and 8 bits. In unsigned 8-bit sound, 0x80 is silence.
  const std::string file = "RIFF" + word(36 + kSamples) + "WAVEfmt " + word(16) + word(0x0001'0001) + word(8000) +
                           word(8000) + word(0x0008'0001) + "data" + word(kSamples) + std::string(kSamples, '\x80');
  return std::make_shared<const AudioClip>(AudioClip{"long", ToBytes(file)});
}

class AudioTest : public WorldTest {
 protected:
  ~AudioTest() override { Mixer::UseDevice(false); }

  static void UseDriver(const char* name) {
    // Has to be set before the device is opened, which is when SDL reads it.
    setenv("SDL_AUDIODRIVER", name, /*overwrite=*/1);
    Mixer::UseDevice(true);
  }
  static Handle<AudioSource> NewSource() { return Build("<Node><AudioSource/></Node>")->GetComponent<AudioSource>(); }

  std::shared_ptr<const AudioClip> m_clip = LongClip();
};

TEST_F(AudioTest, SoundsOverlapAndEndWithTheirOwnSource) {
  UseDriver("dummy");
  const Handle<AudioSource> first = NewSource(), second = NewSource();
  first->PlayOneShot(LongClip());  // Nothing else keeps this one.
  first->PlayOneShot(m_clip);
  first->PlayOneShot(nullptr);
  first->PlayOneShot(std::make_shared<const AudioClip>(AudioClip{"broken", ToBytes("RIFF....")}));
  second->PlayOneShot(m_clip);
  // The null clip and the broken one are passed over without an error.
  EXPECT_EQ(Mixer::PlayingCount(first), 2);

  first->SetActive(false);
  first->PlayOneShot(m_clip);
  EXPECT_EQ(Mixer::PlayingCount(first), 0);
  EXPECT_EQ(Mixer::PlayingCount(second), 1);

  first->SetActive(true);
  // More sounds than the mixer plays at once, so the next one has to push out another.
  for (int i = 0; i < 40; ++i) second->PlayOneShot(m_clip);
  first->PlayOneShot(m_clip);
  EXPECT_EQ(Mixer::PlayingCount(first), 1) << "a new sound takes the place of an old one";
}

TEST_F(AudioTest, WithoutADeviceTheGameGoesOnInSilence) {
  UseDriver("no-such-driver");
  const Handle<AudioSource> source = NewSource();
  int asked = 0;
  Mixer::Played().Add(source, [&](const AudioClip&) { ++asked; });
  source->PlayOneShot(m_clip);
  source->PlayOneShot(m_clip);
  // Listeners hear of each request even though nothing sounds.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Mixer::PlayingCount(source), 0);
}

}  // namespace
}  // namespace dotloom
