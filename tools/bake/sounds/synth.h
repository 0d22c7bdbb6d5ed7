// Makes the game's sound effects from a few tones and bursts of noise, so that no recording ships with it.
#pragma once

#include <string>
#include <vector>

#include "base/bytes.h"

namespace dotloom::bake {

inline constexpr int kSampleRate = 44100;

// A tone that glides from one pitch to another, dying away. Times are in seconds, pitches in hertz.
struct Tone {
  float at = 0, length = 0;
  float from = 0, to = 0;
  float level = 0;
  float decay = 0;    // How fast it fades, per second.
  int harmonics = 1;  // Overtones soften as 1 / n².
};

// Filtered white noise. With `sparse` above 0 only that share of its samples sound, which crackles.
struct Noise {
  float at = 0, length = 0;
  float cutoff = 0;  // Hertz.
  float level = 0;
  float decay = 0;
  float sparse = 0;
};

struct SoundRecipe {
  std::string name;
  std::vector<Tone> tones;
  std::vector<Noise> noises;
};

// The nine of the game: click, bomb, wand, coin_popup, coin_collect, coin_buy, fireworks, present_explosion and
// item_appear.
const std::vector<SoundRecipe>& GameSounds();

// Mono, 16 bits. The same recipe always gives the same samples.
std::vector<float> Synthesize(const SoundRecipe& recipe);
Bytes ToWav(const std::vector<float>& samples);

}  // namespace dotloom::bake
