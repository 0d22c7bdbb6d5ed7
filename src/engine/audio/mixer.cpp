/*
 * Decodes clips on demand and plays them on a fixed set of SDL_mixer channels, noting who started
 * each. Play raises its event, opens the device if UseDevice has left that pending, and then hands
 * the clip over. Stop and the count look up the owner's channels that still play, and find none
 * without a device.
 */
#include "engine/audio/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <map>

namespace dotloom::Mixer {
namespace {

constexpr int kSampleRate = 44'100;
constexpr int kStereo = 2;
constexpr int kBufferSamples = 1024;
constexpr int kVoices = 16;
constexpr int kAnyVoice = -1;

class Device {
 public:
  static std::unique_ptr<Device> Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kStereo, kBufferSamples) == 0) {
        Mix_AllocateChannels(kVoices);
        return std::make_unique<Device>();
      }
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Log::Info(std::string("There will be no sound: ") + SDL_GetError());
    return nullptr;
  }

  ~Device() {
    // Samples have to be freed while the mixer is still open; left to the member's own destructor,
    // they would go only after this body.
    m_decoded.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Play(const Owner& player, const std::shared_ptr<const AudioClip>& clip, float volume) {
    Mix_Chunk* samples = Decode(clip);
    if (!samples) return;
    int voice = Mix_GroupAvailable(kAnyVoice);
    // With every voice busy, the longest-playing one is taken over. The oldest is -1 if the sounds
    // ended between the two calls, and voice 0 serves then.
    if (voice < 0) voice = std::max(0, Mix_GroupOldest(kAnyVoice));
    Mix_Volume(voice, RoundToInt(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    Mix_PlayChannel(voice, samples, /*loops=*/0);
    m_voices[voice] = {player, clip};
  }

  std::vector<int> VoicesOf(const Owner& player) const {
    std::vector<int> voices;
    for (int voice = 0; voice < kVoices; ++voice) {
      // An entry stays in place after its sound has ended, so the owner alone does not show that
      // it still plays.
      if (m_voices[voice].player == player && Mix_Playing(voice)) voices.push_back(voice);
    }
    return voices;
  }

 private:
  struct Voice {
    Owner player{nullptr};
    std::shared_ptr<const AudioClip> clip;  // Keeps its samples from being dropped while they play.
  };
  struct FreeSamples {
    void operator()(Mix_Chunk* samples) const { Mix_FreeChunk(samples); }
  };

  Mix_Chunk* Decode(const std::shared_ptr<const AudioClip>& clip) {
    std::erase_if(m_decoded, [](const auto& entry) { return entry.first.expired(); });
    const auto [entry, isNew] = m_decoded.try_emplace(clip);
    if (isNew) {
      // The mixer knows many more formats, but a clip may come from a bundle.
      const std::string_view file = AsText(clip->file);
      if (file.starts_with("RIFF") || file.starts_with("OggS")) {
        entry->second.reset(
            Mix_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), /*freesrc=*/1));
      }
      // A failure leaves a null entry behind, so it is logged once and not decoded again while the
      // clip lives.
      if (!entry->second) Log::Error("The sound " + clip->name + " cannot be decoded");
    }
    return entry->second.get();
  }

  std::array<Voice, kVoices> m_voices;
  // Ordered by control block and not by address, so an expired key keeps its place, and a new clip
  // at a reused address is not taken for the old one.
  std::map<std::weak_ptr<const AudioClip>, std::unique_ptr<Mix_Chunk, FreeSamples>, std::owner_less<>> m_decoded;
};

bool mayOpen = false;
std::unique_ptr<Device> device;

std::vector<int> VoicesOf(const Owner& player) { return device ? device->VoicesOf(player) : std::vector<int>(); }

}  // namespace

void UseDevice(bool use) {
  if (!use) device.reset();
  mayOpen = use && !device;
}

void Play(const Owner& player, const std::shared_ptr<const AudioClip>& clip, float volume) {
  if (!clip) return;
  Played().Raise(*clip);
  // The permission is used up by one attempt, so a missing device is not tried again for each
  // sound.
  if (std::exchange(mayOpen, false)) device = Device::Open();
  if (device) device->Play(player, clip, volume);
}

void Stop(const Owner& player) {
  for (const int voice : VoicesOf(player)) Mix_HaltChannel(voice);
}

int PlayingCount(const Owner& player) { return static_cast<int>(VoicesOf(player).size()); }

Event<const AudioClip&>& Played() {
  static Event<const AudioClip&> played;
  return played;
}

}  // namespace dotloom::Mixer
