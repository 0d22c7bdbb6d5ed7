/*
 * Paints small pictures from one-line recipes and checks single pixels, where a wrong position,
 * mirror or blend would show. The fixture supplies two simple subjects and turns a recipe into a
 * Painter, which gives a still picture or its animation frames. Separate tests check the row order
 * of encoded images and the rules a picture must pass to be playable.
 */
#include "bake/pictures/painter.h"

#include <gmock/gmock.h>

#include <fstream>

#include "bake/art/image_files.h"
#include "bake/art/palette.h"
#include "bake/pictures/rules.h"
#include "bake/sources.h"
#include "engine/assets/image_codec.h"
#include "support/temp_folder.h"

namespace dotloom::bake {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

// The flag is red on the left and blue on the right, so a flip can be seen. The ball's white
// middle tests how white inside a subject is treated.
constexpr std::string_view kSubjects = R"({"width": 32, "height": 32, "icons": {
  "ball": {"body": "<circle cx='16' cy='16' r='14' fill='#f00'/><circle cx='16' cy='16' r='6' fill='#fff'/>"},
  "flag": {"body": "<path d='M0 0h16v32H0z' fill='#f00'/><path d='M16 0h16v32H16z' fill='#00f'/>"}}})";

class PainterTest : public testing::Test {
 protected:
  PainterTest() { std::ofstream(m_folder.Path() / "icons.json") << kSubjects; }

  Painter Paint(const std::string& recipe, std::string_view backdrop = "") {
    // The recipe is read as a manifest with one entry; at(0) throws if the text yields none.
    return Painter(ParseRecipe(ParseManifest("", recipe).at(0).words), backdrop, m_subjects);
  }

  TempFolder m_folder;
  // Must stay below m_folder, whose path it uses. Members are built before the constructor body
  // runs, so the set receives this path before icons.json is written.
  IconSet m_subjects{m_folder.Path() / "icons.json"};
};

TEST_F(PainterTest, SubjectIsCentredWithNoBlendsAndItsWhiteCanBePainted) {
  const Raster picture = Paint("40x24 ball").Picture();
  EXPECT_NO_THROW(CheckPicture(picture));
  EXPECT_EQ(picture.Get(20, 0), kWhite);
  // Rows 4 and 19 lie equally far from the centre of 24 rows: their midpoints, 4.5 and 19.5, are
  // both 7.5 from 12.
  EXPECT_EQ(picture.Get(20, 4), kRed);
  EXPECT_EQ(picture.Get(20, 19), kRed);
  EXPECT_NE(picture.Get(20, 12), kWhite);
  // An exact count of four also rules out blended edge colours.
  EXPECT_EQ(CountColors(picture).size(), 4u);  // Background, outline, red and the middle.
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) ASSERT_EQ(picture.Get(x, y), picture.Get(picture.width - 1 - x, y));
  }
}

TEST_F(PainterTest, LayersArePlacedMirroredAndClipped) {
  // A layer gives the middle of its x, its bottom edge and its size. The first flag covers columns
  // 10 to 29 and rows 30 to 49, so row 50 is blank. The second would span columns 85 to 114 and
  // rows 80 to 109 and is cut at 99; flipped, its left half is blue.
  const Raster picture = Paint("100 flag@20,50,20 flag@100,110,30+flip").Picture();
  EXPECT_EQ(picture.Get(15, 40), kRed);
  EXPECT_EQ(picture.Get(25, 40), kBlue);
  EXPECT_EQ(picture.Get(20, 50), kWhite);
  EXPECT_EQ(picture.Get(95, 99), kBlue);
}

TEST_F(PainterTest, GradientsAreThinnedToAPalette) {
  const Raster picture = Paint("64 on=x", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1">
    <linearGradient id="g"><stop stop-color="#fff"/><stop offset="1" stop-color="#03a"/></linearGradient>
    <rect width="1" height="1" fill="url(#g)"/></svg>)svg")
                             .Picture();
  EXPECT_NO_THROW(CheckPicture(picture));
  // White stands for blank cells, so even the gradient's white end must become another colour.
  EXPECT_THAT(picture.pixels, testing::Not(testing::Contains(kWhite)));
}

TEST_F(PainterTest, EveryMotionStartsFromThePictureAndMoves) {
  for (const std::string motion : {"hop", "sway", "swim", "float"}) {
    const Painter painter = Paint("32 ball+" + motion);
    const auto frames = painter.Frames();
    // Starting on the still picture lets the motion begin without a jump.
    EXPECT_EQ(frames.at(0).pixels, painter.Picture().pixels) << motion;
    EXPECT_NE(frames.at(3).pixels, frames.at(0).pixels) << motion;
  }
}

TEST(ImageFiles, ReachTheGameTheRightWayUp) {
  Raster redOverBlue(1, 2);
  redOverBlue.pixels = {kRed, kBlue};
  // Rasters are painted from the top row down, while decoded images hold the bottom row first.
  const std::vector<Color32> bottomFirst = {kBlue, kRed};
  EXPECT_EQ(DecodeImage(ToPng(redOverBlue)).value().pixels, bottomFirst);
  EXPECT_EQ(DecodeGif(ToGif({redOverBlue, redOverBlue}, 0.1f)).at(1).bitmap.pixels, bottomFirst);
}

TEST(PictureRules, RefuseWhatCannotBePlayed) {
  std::vector<Color32> hundred;
  for (int i = 0; i < 100; ++i) hundred.push_back({uint8_t(i), 0, 0, 255});
  // White does not count as a colour, so red with white makes 1. The last case has no white pixel,
  // yet its near-white is still compared with white.
  const std::pair<std::vector<Color32>, std::string> cases[] = {
      {{kRed, kBlue, {0, 255, 0, 254}}, "not opaque"},
      {{kRed, kWhite}, "colours, not 1"},
      {hundred, "colours, not 100"},
      {{kRed, kBlue, {250, 4, 4, 255}}, "#FA0404 and #FF0000 look alike"},
      {{kRed, kBlue, {252, 252, 252, 255}}, "#FFFFFF and #FCFCFC look alike"},
  };
  for (const auto& [pixels, message] : cases) {
    Raster picture(pixels.size(), 1);
    picture.pixels = pixels;
    EXPECT_THAT([&] { CheckPicture(picture); }, ThrowsMessage<std::runtime_error>(HasSubstr(message)));
  }
}

}  // namespace
}  // namespace dotloom::bake
