/*
 * Checks the reduction of a picture to a limited number of colours, from the test for whether it
 * is needed down to the NeuQuant network that learns the palette. TextureColorsReducer works on a
 * texture in place, while NeuQuant takes a run of three-byte pixels, learns from it in Process and
 * then gives the palette index of a colour through Map. The network's settings are also checked
 * alone, as they depend on the picture's length and the palette's size.
 */
#include "game/photos/texture_colors_reducer.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/render/texture.h"
#include "game/photos/neu_quant.h"

namespace dotloom {
namespace {

// A texture of `count` distinct colours, then repeats of the first.
std::shared_ptr<Texture> Distinct(int side, int count) {
  auto texture = Texture::Create(side, side);
  for (int i = 0; i < side * side; ++i) {
    const int k = i < count ? i : 0;
    // 37 is odd, so k * 37 % 256 differs for each k below 256; the colours are distinct for counts
    // up to 256 that also fit the texture.
    texture->SetPixel(i % side, i / side,
                      {static_cast<uint8_t>(k * 37 % 256), static_cast<uint8_t>(k * 91 % 256),
                       static_cast<uint8_t>(k * 13 % 256), 255});
  }
  return texture;
}

size_t ColourCount(const Texture& texture) {
  std::set<std::tuple<uint8_t, uint8_t, uint8_t, uint8_t>> colours;
  // Alpha counts too: one colour at two opacities is two entries.
  for (const Color32 c : texture.GetPixels()) colours.insert({c.r, c.g, c.b, c.a});
  return colours.size();
}

TEST(TextureColorsReducerTest, APictureIsReducedFromExactlyTheLimitAndEndsOpaqueWithinIt) {
  EXPECT_FALSE(TextureColoring::CheckToNeedConverColor(*Distinct(8, 29), 30));
  // The limit itself already asks for a reduction: 29 colours pass, 30 do not.
  EXPECT_TRUE(TextureColoring::CheckToNeedConverColor(*Distinct(8, 30), 30));
  EXPECT_EQ(TextureColoring::MaxColorCount(), 30);

  // A photo-like gradient with a clear corner, reduced at both ends of the slider.
  for (const int limit : {30, 99}) {
    auto texture = Texture::Create(90, 90);
    for (int y = 0; y < 90; ++y) {
      for (int x = 0; x < 90; ++x) {
        texture->SetPixel(x, y,
                          {static_cast<uint8_t>(x * 2.8), static_cast<uint8_t>(y * 2.8),
                           static_cast<uint8_t>((x + y) * 1.4), static_cast<uint8_t>(x < 5 ? 0 : 255)});
      }
    }
    ASSERT_TRUE(TextureColoring::CheckToNeedConverColor(*texture, limit));
    TextureColorsReducer::Process(*texture, limit);
    EXPECT_LE(ColourCount(*texture), static_cast<size_t>(limit));
    // The lower bound catches a palette that collapses: a limit of 30 must leave 16 to 30 colours.
    EXPECT_GT(ColourCount(*texture), static_cast<size_t>(limit / 2));
    EXPECT_EQ(texture->GetPixel(0, 0).a, 255);
    // The reduction keeps the picture: a corner stays near its colour.
    const Color32 corner = texture->GetPixel(89, 89);
    // The last pixel was 89 * 2.8 = 249.2, stored as 249.
    EXPECT_NEAR(corner.r, 249, 40);
    EXPECT_NEAR(corner.g, 249, 40);
  }
}

TEST(TextureColorsReducerTest, BytesRunFromTheTopRowDown) {
  // Pixels are stored from the bottom row up, so 7 to 12 are the top row and come first; alpha is
  // dropped.
  const std::vector<Color32> pixels = {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}, {10, 11, 12, 255}};
  EXPECT_EQ(TextureColorsReducer::ConvertColorsToBytes(pixels, 2, 2),
            (std::vector<uint8_t>{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
}

TEST(TextureColorsReducerTest, TheLearningStepAndRadiusFollowThePictureAndTheNetwork) {
  struct Case {
    int32_t length, step;
  };
  // From 1509 bytes on, the step is a prime number of pixels that does not divide the length, so
  // that the walk does not keep returning to the same few pixels. 3 * 499 * 10 rules out 499 and
  // takes 491; 3 * 499 * 491 rules out both and takes 487.
  for (const Case& c :
       {Case{1506, 3}, Case{1509, 3 * 499}, Case{3 * 499 * 10, 3 * 491}, Case{3 * 499 * 491, 3 * 487}}) {
    const std::vector<uint8_t> bytes(static_cast<size_t>(c.length));
    EXPECT_EQ(NeuQuant(bytes, c.length, 10, 30).LearningStep(), c.step) << c.length;
  }
  const std::vector<uint8_t> small(300);
  // The radius is an eighth of the palette size, rounded down: 30 / 8 = 3 and 99 / 8 = 12.
  EXPECT_EQ(NeuQuant(small, 300, 10, 30).InitRad(), 3);
  EXPECT_EQ(NeuQuant(small, 300, 10, 99).InitRad(), 12);
  NeuQuant few(small, 300, 10, 30);
  few.Process();
  EXPECT_EQ(few.SampleFactor(), 1);  // Under 1509 bytes every pixel is learned.
}

TEST(TextureColorsReducerTest, TwoColoursAreLearnedAndMappedBack) {
  std::vector<uint8_t> bytes;
  // 600 pixels make 1800 bytes, above the 1509 under which every pixel is learned.
  for (int i = 0; i < 600; ++i)
    bytes.insert(bytes.end(),
                 i % 2 ? std::initializer_list<uint8_t>{250, 10, 10} : std::initializer_list<uint8_t>{10, 10, 250});
  NeuQuant quantiser(bytes, static_cast<int32_t>(bytes.size()), 10, 8);
  const std::vector<uint8_t> map = quantiser.Process();
  for (const auto& [r, g, b] : {std::tuple{250, 10, 10}, std::tuple{10, 10, 250}}) {
    // Map is asked after Process has trained the network. The index counts palette entries of
    // three bytes, hence 3 * k; a single entry shared by both colours would fail one of the two
    // rounds.
    const int32_t k = quantiser.Map(r, g, b);
    EXPECT_NEAR(map[3 * k], r, 12);
    EXPECT_NEAR(map[3 * k + 2], b, 12);
  }
}

}  // namespace
}  // namespace dotloom
