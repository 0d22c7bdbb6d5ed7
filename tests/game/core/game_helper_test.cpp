// The game helper's texture turns and copies, its nearest free pixel, drag direction and analytics words.
#include "game/core/game_helper.h"

#include <gmock/gmock.h>

#include "engine/render/texture.h"
#include "game/catalogue/records/image_kinds.h"

namespace dotloom {
namespace {

// Each pixel carries its own index in red, so a test can read off where it went. Red is a single
// byte, so indices repeat beyond 256 pixels; the largest texture here has 24.
std::shared_ptr<Texture> Numbered(int width, int height) {
  auto texture = Texture::Create(width, height);
  std::vector<Color32> pixels;
  for (int i = 0; i < width * height; ++i) pixels.push_back(Color32{static_cast<uint8_t>(i), 0, 0, 255});
  texture->SetPixels(pixels);
  return texture;
}

TEST(GameHelperTest, FourQuarterTurnsRestoreASquareAndNoneChangesNothing) {
  for (const bool clockwise : {true, false}) {
    const auto texture = Numbered(3, 3);
    const std::vector<Color32> start = texture->GetPixels();
    GameHelper::Rotate(*texture, clockwise, 0);
    // A negative number of turns is treated like zero and does not turn the other way.
    GameHelper::Rotate(*texture, clockwise, -2);
    EXPECT_EQ(texture->GetPixels(), start);
    GameHelper::Rotate(*texture, clockwise, 1);
    EXPECT_NE(texture->GetPixels(), start);
    // One turn has been made already, so three more complete the circle.
    GameHelper::Rotate(*texture, clockwise, 3);
    EXPECT_EQ(texture->GetPixels(), start) << clockwise;
  }
  // One anticlockwise turn of rows (0 1 / 2 3), bottom first, puts the bottom row on the right.
  const auto square = Numbered(2, 2);
  GameHelper::Rotate(*square, false, 1);
  std::vector<int> order;
  for (const Color32 pixel : square->GetPixels()) order.push_back(pixel.r);
  // The pixels come bottom row first: 2 0, then 3 1. Pixel 3, formerly top right, is now top left.
  EXPECT_THAT(order, testing::ElementsAre(2, 0, 3, 1));
}

TEST(GameHelperTest, ACopyIntoAnotherSizeResizesTheDestinationAndMissingTexturesAreNamed) {
  const auto source = Numbered(4, 2);
  auto destination = Texture::Create(1, 1);
  // The 2 by 2 area starting at (1, 0) is placed at (3, 1), so the destination must grow to 3 + 2
  // by 1 + 2. Each source pixel moves by (2, 1), as the two corners below confirm.
  GameHelper::CopyTexture(source, {1, 0, 2, 2}, 3, 1, destination);
  ASSERT_EQ(destination->Width(), 5);
  ASSERT_EQ(destination->Height(), 3);
  EXPECT_EQ(destination->GetPixel(3, 1), source->GetPixel(1, 0));
  EXPECT_EQ(destination->GetPixel(4, 2), source->GetPixel(2, 1));

  std::shared_ptr<Texture> none;
  // The message has to name the argument that is null, so that a caller can tell a missing source
  // from a missing destination.
  EXPECT_THAT([&] { GameHelper::CopyTexture(none, destination); },
              testing::ThrowsMessage<std::invalid_argument>(testing::HasSubstr("src")));
  EXPECT_THAT([&] { GameHelper::CopyTexture(source, {0, 0, 1, 1}, 0, 0, none); },
              testing::ThrowsMessage<std::invalid_argument>(testing::HasSubstr("dst")));
}

std::vector<int> Reds(const Texture& texture) {
  std::vector<int> reds;
  for (const Color32 pixel : texture.GetPixels()) reds.push_back(pixel.r);
  return reds;
}

TEST(GameHelperTest, AFlipMirrorsARepeatingTextureAndCameraFramesScaleByNearestPixels) {
  const auto texture = Numbered(3, 2);
  // With this wrap mode a read beyond one edge comes from the opposite one. The expected rows are
  // exact mirrors, so no pixel may slip in that way.
  texture->SetWrap(TextureWrap::Repeat);
  GameHelper::FlipTexture(*texture, true);
  EXPECT_THAT(Reds(*texture), testing::ElementsAre(2, 1, 0, 5, 4, 3));
  // The flips add up: the first reversed each row, and this one swaps the rows of that result.
  GameHelper::FlipTexture(*texture, false);
  EXPECT_THAT(Reds(*texture), testing::ElementsAre(5, 4, 3, 2, 1, 0));

  // Height 2 x ratio 1.5 x quality 1 gives 3 by 2, each pixel the nearest of the 6 by 4 frame.
  auto frame = Numbered(6, 4);
  GameHelper::CamScaleTexture(frame, 2, 1.5f, 1);
  ASSERT_EQ(frame->Width(), 3);
  ASSERT_EQ(frame->Height(), 2);
  // Columns 0, 2 and 4 of rows 0 and 2 are taken. A row is 6 pixels wide, so the second row kept
  // starts at 12.
  EXPECT_THAT(Reds(*frame), testing::ElementsAre(0, 2, 4, 12, 14, 16));
}

TEST(GameHelperTest, TheNearestFreePixelSearchesEveryPixelAndFallsBackToThePosition) {
  auto white = Texture::Create(30, 50);
  auto matrix = Texture::Create(30, 50);
  white->Fill(Color32{255, 255, 255, 255});
  // Nothing is free in an all-white texture, so the position itself comes back with its fractions
  // cut off.
  EXPECT_EQ(GameHelper::GetNeighborsPixel(*white, *matrix, 12.7f, 40.2f), Vec2i(12, 40));

  // Two free pixels at the same distance: the first in scan order wins; one that is coloured in does not count.
  white->SetPixel(28, 48, Color32{});
  white->SetPixel(0, 0, Color32{});
  white->SetPixel(10, 20, Color32{});
  matrix->SetPixel(10, 20, Color32{0, 0, 0, 255});
  // The position is cut to (14, 24) before measuring, which puts (0, 0) and (28, 48) both 14
  // across and 24 up or down from it. Measured from 14.9 and 24.9, the second would be nearer and
  // win.
  EXPECT_EQ(GameHelper::GetNeighborsPixel(*white, *matrix, 14.9f, 24.9f), Vec2i(0, 0));
  // The pixel asked about is itself coloured in and is passed over. From there (0, 0) is 10 and 20
  // away, against 18 and 28 for (28, 48).
  EXPECT_EQ(GameHelper::GetNeighborsPixel(*white, *matrix, 10, 20), Vec2i(0, 0));
  EXPECT_EQ(GameHelper::GetNeighborsPixel(*white, *matrix, 20, 40), Vec2i(28, 48));
}

TEST(GameHelperTest, APointerNearAnEdgeScrollsAwayFromItFasterAlongOneAxisThanInACorner) {
  // Without a camera the zoom is the closest, so a band is about a twelfth of the 540 by 960 screen: 45 by 80. On
  // the left the side band goes first, so only the lowest 80 are the corner; on the right the panel widens it.
  const float panel = 100;
  // Y grows upwards, so a pointer near the top gives a negative y. The panel raises the bottom
  // band to about 100 + 80 = 180, which is why a pointer at 150 counts as low in the middle and on
  // the right.
  const std::pair<Vec3, Vec2> cases[] = {
      {{10, 950, 0}, {3, -3}},   {{10, 500, 0}, {5, 0}},   {{10, 50, 0}, {3, 3}},
      {{270, 150, 0}, {0, 5}},   {{530, 150, 0}, {-3, 3}}, {{530, 500, 0}, {-5, 0}},
      {{530, 950, 0}, {-3, -3}}, {{270, 950, 0}, {0, -5}}, {{270, 500, 0}, {0, 0}},
  };
  for (const auto& [pointer, direction] : cases) {
    EXPECT_EQ(GameHelper::GetDirection(pointer, panel, 1), direction) << pointer.x << " " << pointer.y;
  }
  // Here percent is a divisor: 540 / 12.06 is about 44.8 and 960 / 12.06 about 79.6.
  EXPECT_NEAR(GameHelper::percent, 12.06f, 0.01f);
}

TEST(GameHelperTest, ADragMeasuresFromWhereItBegan) {
  // The starting point outlives a call, and a drag from an earlier test could still be stored, so
  // it is cleared first. The first call after a clear sets the start and answers zero.
  GameHelper::ClearDirection2();
  EXPECT_EQ(GameHelper::GetDirection2(Vec3(100, 200, 0), 0), Vec2(0, 0));
  // The pointer moved by (-65, 130). The answer keeps the 1 to 2 ratio and has the opposite signs.
  EXPECT_EQ(GameHelper::GetDirection2(Vec3(35, 330, 0), 0), Vec2(1, -2));
  // Without this clear, the next call would still measure from (100, 200).
  GameHelper::ClearDirection2();
  EXPECT_EQ(GameHelper::GetDirection2(Vec3(0, 0, 1), 0), Vec2(0, 0));
}

TEST(GameHelperTest, ContentTypesGoByPackThenSourceThenKind) {
  struct Case {
    std::shared_ptr<ImageInfo> picture;
    std::string pack, source, expected;
  };
  // Rows set the levels against each other. The first is a book picture from the camera, yet its
  // pack decides. A selfie source outranks the daily kind, and the unrecognised pack "spring" with
  // no source falls through to the kind.
  const Case cases[] = {
      {std::make_shared<BookImageInfo>(), "halloween_s1_t2", "camera", "event"},
      {std::make_shared<ImageInfo>(), "liveops_awards_events_3", "", "event_bonus"},
      {std::make_shared<ImageInfo>(), "meta_garden", "", "meta"},
      {std::make_shared<ImageInfo>(), "daily_goals", "", "todays_goals"},
      {std::make_shared<DailyImageInfo>(), "", "selfie", "selfie"},
      {std::make_shared<ImageInfo>(), "", "library", "regular"},
      {std::make_shared<DailyImageInfo>(), "", "", "daily"},
      {std::make_shared<BonusImageInfo>(), "spring", "", "bonus"},
      {std::make_shared<BookImageInfo>(), "", "", "book"},
  };
  for (const Case& c : cases) {
    c.picture->BonusPack = SharedText(c.pack);
    c.picture->Source = c.source;
    EXPECT_EQ(GameHelper::HelperGetContentType(c.picture.get()), c.expected) << c.pack << " " << c.source;
  }
  EXPECT_THAT([] { GameHelper::HelperGetContentType(nullptr); },
              testing::ThrowsMessage<std::invalid_argument>(testing::HasSubstr("imageinfo")));
}

}  // namespace
}  // namespace dotloom
