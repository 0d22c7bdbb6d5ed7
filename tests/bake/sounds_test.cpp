#include "bake/sounds/synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dotloom::bake {
namespace {

constexpr float kLongest = 1.5f;  // Seconds: effects, not music.
constexpr int kWavHeader = 44;

TEST(SoundsTest, EveryEffectIsShortAudibleAndEndsInSilence) {
  ASSERT_EQ(GameSounds().size(), 9u);
  for (const SoundRecipe& recipe : GameSounds()) {
    const std::vector<float> samples = Synthesize(recipe);
    ASSERT_FALSE(samples.empty()) << recipe.name;
    EXPECT_LT(samples.size(), kLongest * kSampleRate) << recipe.name;
    float peak = 0;
    for (float sample : samples) peak = std::max(peak, std::abs(sample));
    EXPECT_GT(peak, 0.5f) << recipe.name;
    EXPECT_LE(peak, 0.71f) << recipe.name;
    // A sound that starts or stops on a loud sample clicks.
    EXPECT_LT(std::abs(samples.front()), 0.01f) << recipe.name;
    EXPECT_LT(std::abs(samples.back()), 0.01f) << recipe.name;
    EXPECT_EQ(Synthesize(recipe), samples) << recipe.name;
  }
}

TEST(SoundsTest, AWavHoldsEverySampleAfterItsHeader) {
  const Bytes wav = ToWav({0, 1, -1, 0.5f});
  ASSERT_EQ(wav.size(), kWavHeader + 8u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(wav[40], 8);  // The length of the data.
  EXPECT_EQ(wav[46], 0xFF);
  EXPECT_EQ(wav[47], 0x7F);  // 1 is the loudest positive sample.
  EXPECT_EQ(wav[49], 0x80);
}

}  // namespace
}  // namespace dotloom::bake
