/*
 * Turns sound recipes into WAV bytes. Synthesize sizes a silent buffer from the end of the last
 * layer, lets AddTone and AddNoise add their layers into it, and scales the sum to a common peak.
 * ToWav then wraps those samples in a header and rounds them to 16 bits. The noise comes from a
 * seeded generator, so the order of the noises in a recipe affects the samples.
 */
#include "bake/sounds/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dotloom::bake {
namespace {

constexpr float kAttack = 0.004f;   // Seconds: long enough not to click, short enough to stay crisp.
constexpr float kRelease = 0.010f;  // Every layer ends at silence, so nothing clicks when it is cut off.
constexpr float kPeak = 0.7f;       // Leaves room for two sounds at once.
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Notes of the bright major chords that the chimes are made of.
constexpr float kE5 = 659.3f, kB5 = 987.8f, kC6 = 1046.5f, kE6 = 1318.5f, kG6 = 1568.0f, kC7 = 2093.0f, kD7 = 2349.3f,
                kE7 = 2637.0f, kG7 = 3136.0f;

// Multiplies a linear rise, a linear fall and an exponential decay. At t = 0.002 the rise has
// reached 0.002 / 0.004 = 0.5. Outside the layer the answer is 0, which also keeps the rise from
// going negative.
float Envelope(float t, float length, float decay) {
  if (t < 0 || t >= length) return 0;
  const float attack = std::min(1.0f, t / kAttack);
  const float release = std::min(1.0f, (length - t) / kRelease);
  return attack * release * std::exp(-decay * t);
}

void AddTone(const Tone& tone, std::vector<float>& out) {
  const int first = static_cast<int>(tone.at * kSampleRate);
  const int count = static_cast<int>(tone.length * kSampleRate);
  double phase = 0;
  // Layers are added to what the buffer already holds. The second condition stops a layer whose
  // rounded start and count would run past the end.
  for (int i = 0; i < count && first + i < std::ssize(out); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // The pitch moves by equal ratios in equal times, as the ear hears a glide: from 1500 to 950
    // Hz it passes about 1194 Hz halfway, not 1225. Both pitches must be above 0 for the division
    // and the power to work.
    const float pitch = tone.from * std::pow(tone.to / tone.from, t / tone.length);
    // The phase counts cycles and grows by the current pitch at each sample. Computing it as pitch
    // times t would bend the glide, since a changed pitch would apply to the time already played.
    phase += pitch / kSampleRate;
    float sample = 0;
    for (int n = 1; n <= tone.harmonics; ++n) {
      // Dropping the whole cycles while still in double keeps the sine's argument small, so a long
      // tone loses no precision when it becomes a float.
      sample += std::sin(kTwoPi * static_cast<float>(std::fmod(phase * n, 1.0))) / static_cast<float>(n * n);
    }
    out[first + i] += tone.level * Envelope(t, tone.length, tone.decay) * sample;
  }
}

// A fixed generator, so that a bake makes the same bytes every time.
class Random {
 public:
  explicit Random(uint32_t seed) : m_state(seed * 2654435761u + 1) {}
  float Next() {  // From -1 to 1.
    m_state = m_state * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly. Divided by 2^23 they run from 0 to just under 2, so the
    // result can be -1 but stays below 1.
    return static_cast<float>(m_state >> 8) / static_cast<float>(1u << 23) - 1;
  }

 private:
  uint32_t m_state;
};

void AddNoise(const Noise& noise, uint32_t seed, std::vector<float>& out) {
  Random random(seed);
  // The weight of a one-pole low-pass filter. A cutoff of 1100 Hz gives about 0.145, so each
  // sample moves the output 14.5% of the way to the new input; a higher cutoff follows faster and
  // sounds brighter.
  const float smoothing = 1 - std::exp(-kTwoPi * noise.cutoff / kSampleRate);
  const int first = static_cast<int>(noise.at * kSampleRate);
  const int count = static_cast<int>(noise.length * kSampleRate);
  float filtered = 0;
  for (int i = 0; i < count && first + i < std::ssize(out); ++i) {
    float white = random.Next();
    // The size of a random value is spread evenly from 0 to 1, so sparse = 0.04 lets about 4% of
    // the samples through. The rest feed zeros to the filter, which lets each crackle fade instead
    // of cutting it off. The extra draw happens only for sparse noise.
    if (noise.sparse > 0 && std::abs(random.Next()) > noise.sparse) white = 0;
    filtered += smoothing * (white - filtered);
    const float t = static_cast<float>(i) / kSampleRate;
    out[first + i] += noise.level * Envelope(t, noise.length, noise.decay) * filtered;
  }
}

float EndOf(const SoundRecipe& recipe) {
  float end = 0;
  for (const Tone& tone : recipe.tones) end = std::max(end, tone.at + tone.length);
  for (const Noise& noise : recipe.noises) end = std::max(end, noise.at + noise.length);
  return end;
}

Tone Chime(float at, float pitch, float length, float level) {
  return {.at = at, .length = length, .from = pitch, .to = pitch, .level = level, .decay = 9, .harmonics = 3};
}

void Append(std::vector<uint8_t>& bytes, uint32_t value, int size) {
  // Writes the lowest byte first, as WAV wants it: 44100 in four bytes becomes 44 AC 00 00.
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Append(std::vector<uint8_t>& bytes, std::string_view tag) { bytes.insert(bytes.end(), tag.begin(), tag.end()); }

}  // namespace

const std::vector<SoundRecipe>& GameSounds() {
  // Built on the first call and kept, so the reference stays valid for later callers. Levels
  // matter only relative to the other layers of the same sound, because Synthesize rescales the
  // sum; that is why some may exceed 1.
  static const std::vector<SoundRecipe> sounds = {
      {"click",
       {{.length = 0.045f, .from = 1500, .to = 950, .level = 0.6f, .decay = 70}},
       {{.length = 0.008f, .cutoff = 6000, .level = 0.25f}}},
      {"bomb",
       {{.length = 0.6f, .from = 150, .to = 38, .level = 0.9f, .decay = 6, .harmonics = 2}},
       {{.length = 0.55f, .cutoff = 1100, .level = 1.4f, .decay = 7}}},
      {"wand",
       {Chime(0, kC6, 0.3f, 0.35f), Chime(0.07f, kE6, 0.3f, 0.35f), Chime(0.14f, kG6, 0.3f, 0.35f),
        Chime(0.21f, kC7, 0.32f, 0.35f)},
       {{.length = 0.5f, .cutoff = 9000, .level = 0.35f, .decay = 5, .sparse = 0.04f}}},
      {"coin_popup", {Chime(0, kB5, 0.2f, 0.45f), Chime(0.08f, kE6, 0.45f, 0.5f)}, {}},
      {"coin_collect", {Chime(0, kE6, 0.2f, 0.4f), Chime(0.06f, kG6, 0.2f, 0.4f), Chime(0.12f, kC7, 0.3f, 0.45f)}, {}},
      {"coin_buy",
       {Chime(0.03f, kG6, 0.25f, 0.4f), Chime(0.1f, kC7, 0.4f, 0.45f)},
       {{.length = 0.05f, .cutoff = 7000, .level = 0.5f, .decay = 50}}},
      {"fireworks",
       {{.length = 0.35f, .from = 600, .to = 1900, .level = 0.22f, .decay = 1},
        {.at = 0.35f, .length = 0.45f, .from = 110, .to = 40, .level = 0.7f, .decay = 8}},
       {{.at = 0.35f, .length = 0.12f, .cutoff = 3000, .level = 1.2f, .decay = 25},
        {.at = 0.42f, .length = 0.8f, .cutoff = 8000, .level = 1.0f, .decay = 3, .sparse = 0.03f}}},
      {"present_explosion",
       {{.length = 0.3f, .from = 220, .to = 60, .level = 0.6f, .decay = 12},
        Chime(0.1f, kD7, 0.2f, 0.2f),
        Chime(0.16f, kE7, 0.2f, 0.2f),
        Chime(0.22f, kG7, 0.25f, 0.2f)},
       {{.length = 0.3f, .cutoff = 2500, .level = 1.0f, .decay = 14}}},
      {"item_appear",
       {{.length = 0.3f, .from = kE5, .to = 2 * kE5, .level = 0.4f, .decay = 6, .harmonics = 2},
        Chime(0.12f, 2 * kE5, 0.3f, 0.25f)},
       {}},
  };
  return sounds;
}

std::vector<float> Synthesize(const SoundRecipe& recipe) {
  std::vector<float> samples(static_cast<size_t>(std::ceil(EndOf(recipe) * kSampleRate)));
  for (const Tone& tone : recipe.tones) AddTone(tone, samples);
  uint32_t seed = 0;
  // Seeds count from 1 within a recipe, so two noises of one sound differ while a repeated bake
  // gets the same ones.
  for (const Noise& noise : recipe.noises) AddNoise(noise, ++seed, samples);

  float peak = 0;
  for (float sample : samples) peak = std::max(peak, std::abs(sample));
  // An empty or silent recipe has a peak of 0, and dividing by it would fill the samples with
  // invalid numbers.
  if (peak > 0) {
    for (float& sample : samples) sample *= kPeak / peak;
  }
  return samples;
}

Bytes ToWav(const std::vector<float>& samples) {
  constexpr int kBytesPerSample = 2;
  constexpr int kFormatLength = 16, kPcm = 1, kMono = 1;
  const auto dataLength = static_cast<uint32_t>(samples.size() * kBytesPerSample);
  Bytes bytes;
  Append(bytes, "RIFF");
  // The RIFF length leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36, plus the samples.
  Append(bytes, 36 + dataLength, 4);
  Append(bytes, "WAVEfmt ");
  Append(bytes, kFormatLength, 4);
  Append(bytes, kPcm, 2);
  Append(bytes, kMono, 2);
  Append(bytes, kSampleRate, 4);
  Append(bytes, kSampleRate * kBytesPerSample, 4);
  Append(bytes, kBytesPerSample, 2);
  Append(bytes, 8 * kBytesPerSample, 2);
  Append(bytes, "data");
  Append(bytes, dataLength, 4);
  for (float sample : samples) {
    // The scale is 32767 on both sides, so -1 becomes -32767 and nothing overflows the 16 bits. A
    // peak of 0.7 becomes 22937.
    const auto value = static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * INT16_MAX));
    Append(bytes, static_cast<uint16_t>(value), kBytesPerSample);
  }
  return bytes;
}

}  // namespace dotloom::bake
