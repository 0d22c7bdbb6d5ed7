#include "engine/audio/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <thread>

namespace dotloom::Mixer {
namespace {

constexpr int kSampleRate = 44'100;
constexpr int kStereo = 2;
constexpr int kBufferSamples = 1024;
constexpr int kVoices = 16;
constexpr int kAnyVoice = -1;

// The mixer's library brings its codecs and the sound servers' clients, some forty libraries. Linked with the program,
// their loading and relocation lengthened every launch before its first line ran; so it is loaded where a device may
// open, on a thread of its own from then on, and the first sound waits for that.
#define DOTLOOM_MIXER_CALLS(CALL)                                                                               \
  CALL(Mix_OpenAudio)                                                                                           \
  CALL(Mix_AllocateChannels) CALL(Mix_CloseAudio) CALL(Mix_Quit) CALL(Mix_GroupAvailable) CALL(Mix_GroupOldest) \
      CALL(Mix_Volume) CALL(Mix_PlayChannel) CALL(Mix_Playing) CALL(Mix_FreeChunk) CALL(Mix_LoadWAV_RW)         \
          CALL(Mix_HaltChannel)

struct Calls {
#define DOTLOOM_MIXER_POINTER(name) decltype(&::name) name = nullptr;
  DOTLOOM_MIXER_CALLS(DOTLOOM_MIXER_POINTER)
#undef DOTLOOM_MIXER_POINTER
};

constexpr char kLibrary[] = "libSDL2_mixer-2.0.so.0";

class Library {
 public:
  // Begins the load on a thread of its own, unless it has begun.
  static void LoadAhead() {
    if (!std::exchange(begun, true)) loader = std::jthread(Load);
  }
  // Waits for the load. Null where the library cannot be loaded, with why in Failure(). It stays loaded.
  static const Calls* Get() {
    if (!std::exchange(begun, true)) Load();
    if (loader.joinable()) loader.join();
    return calls ? &*calls : nullptr;
  }
  static const std::string& Failure() { return failure; }
  // Waits for a load begun.
  static void Settle() {
    if (loader.joinable()) loader.join();
  }

 private:
  static void Load() {
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      failure = dlerror();
      return;
    }
    Calls found;
#define DOTLOOM_MIXER_FIND(name)                                              \
  found.name = reinterpret_cast<decltype(found.name)>(dlsym(library, #name)); \
  if (!found.name) {                                                          \
    failure = std::string(kLibrary) + " has no " #name;                       \
    return;                                                                   \
  }
    DOTLOOM_MIXER_CALLS(DOTLOOM_MIXER_FIND)
#undef DOTLOOM_MIXER_FIND
    calls = found;
  }

  // The loader alone writes these, and they are read only once it has been joined.
  static inline std::optional<Calls> calls;
  static inline std::string failure;
  static inline bool begun = false;
  static inline std::jthread loader;
};

class Device {
 public:
  static std::unique_ptr<Device> Open() {
    const Calls* mix = Library::Get();
    if (!mix) {
      Log::Info("There will be no sound: " + Library::Failure());
      return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      if (mix->Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kStereo, kBufferSamples) == 0) {
        mix->Mix_AllocateChannels(kVoices);
        return std::make_unique<Device>(*mix);
      }
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Log::Info(std::string("There will be no sound: ") + SDL_GetError());
    return nullptr;
  }

  explicit Device(const Calls& mix) : m_mix(mix) {}

  ~Device() {
    m_decoded.clear();
    m_mix.Mix_CloseAudio();
    m_mix.Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Play(const Owner& player, const std::shared_ptr<const AudioClip>& clip, float volume) {
    Mix_Chunk* samples = Decode(clip);
    if (!samples) return;
    int voice = m_mix.Mix_GroupAvailable(kAnyVoice);
    if (voice < 0) voice = std::max(0, m_mix.Mix_GroupOldest(kAnyVoice));
    m_mix.Mix_Volume(voice, RoundToInt(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    m_mix.Mix_PlayChannel(voice, samples, /*loops=*/0);
    m_voices[voice] = {player, clip};
  }

  void Halt(int voice) { m_mix.Mix_HaltChannel(voice); }

  std::vector<int> VoicesOf(const Owner& player) const {
    std::vector<int> voices;
    for (int voice = 0; voice < kVoices; ++voice) {
      if (m_voices[voice].player == player && m_mix.Mix_Playing(voice)) voices.push_back(voice);
    }
    return voices;
  }

 private:
  struct Voice {
    Owner player{nullptr};
    std::shared_ptr<const AudioClip> clip;  // Keeps its samples from being dropped while they play.
  };
  struct FreeSamples {
    decltype(&Mix_FreeChunk) free = nullptr;
    void operator()(Mix_Chunk* samples) const { free(samples); }
  };

  Mix_Chunk* Decode(const std::shared_ptr<const AudioClip>& clip) {
    std::erase_if(m_decoded, [](const auto& entry) { return entry.first.expired(); });
    const auto [entry, isNew] = m_decoded.try_emplace(clip);
    if (isNew) {
      // The mixer knows many more formats, but a clip may come from a bundle.
      const std::string_view file = AsText(clip->file);
      if (file.starts_with("RIFF") || file.starts_with("OggS")) {
        Mix_Chunk* samples =
            m_mix.Mix_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), /*freesrc=*/1);
        if (samples) entry->second = {samples, FreeSamples{m_mix.Mix_FreeChunk}};
      }
      if (!entry->second) Log::Error("The sound " + clip->name + " cannot be decoded");
    }
    return entry->second.get();
  }

  const Calls& m_mix;
  std::array<Voice, kVoices> m_voices;
  std::map<std::weak_ptr<const AudioClip>, std::unique_ptr<Mix_Chunk, FreeSamples>, std::owner_less<>> m_decoded;
};

bool mayOpen = false;
std::unique_ptr<Device> device;

std::vector<int> VoicesOf(const Owner& player) { return device ? device->VoicesOf(player) : std::vector<int>(); }

}  // namespace

void UseDevice(bool use) {
  if (use) Library::LoadAhead();
  if (!use) device.reset(), Library::Settle();
  mayOpen = use && !device;
}

void Play(const Owner& player, const std::shared_ptr<const AudioClip>& clip, float volume) {
  if (!clip) return;
  Played().Raise(*clip);
  if (std::exchange(mayOpen, false)) device = Device::Open();
  if (device) device->Play(player, clip, volume);
}

void Stop(const Owner& player) {
  for (const int voice : VoicesOf(player)) device->Halt(voice);
}

int PlayingCount(const Owner& player) { return static_cast<int>(VoicesOf(player).size()); }

Event<const AudioClip&>& Played() {
  static Event<const AudioClip&> played;
  return played;
}

}  // namespace dotloom::Mixer
