#include "device/file_chooser_image.h"

#include <gtest/gtest.h>

namespace dotloom {
namespace {

// A JPEG with an EXIF block that carries only the orientation tag, in big-endian TIFF order.
Bytes WithOrientation(Bytes jpeg, uint8_t orientation) {
  const Bytes exif = {0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M',         0, 42, 0, 0, 0, 8,
                      0,    1,    0x01, 0x12, 0,   3,   0,   0,   0, 1, 0,   orientation, 0, 0,  0, 0, 0, 0};
  jpeg.insert(jpeg.begin() + 2, exif.begin(), exif.end());
  return jpeg;
}

// Left half red, right half blue; 32 x 16, so that the JPEG keeps each half's colour in its middle.
Bitmap Halves() {
  Bitmap bitmap = Bitmap::Filled(32, 16, {0, 0, 255, 255});
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) bitmap.At(x, y) = {255, 0, 0, 255};
  }
  return bitmap;
}

bool IsRed(Color32 c) { return c.r > 200 && c.b < 60; }

TEST(FileChooserImageTest, AJpegIsTurnedUprightAsItsOrientationSays) {
  const Bytes plain = EncodeJpeg(Halves());
  EXPECT_EQ(JpegOrientation(plain), 1);
  struct Case {
    uint8_t orientation;
    int width, height;
    int redX, redY;  // A pixel that must be red, in rows-bottom-first coordinates.
  };
  for (const Case& c : {Case{1, 32, 16, 4, 8}, Case{3, 32, 16, 28, 8}, Case{6, 16, 32, 8, 28}, Case{8, 16, 32, 8, 4}}) {
    const Bytes file = WithOrientation(plain, c.orientation);
    ASSERT_EQ(JpegOrientation(file), c.orientation);
    const PhotoFile photo = DecodePhoto(file, 0);
    ASSERT_TRUE(photo.bitmap) << int(c.orientation);
    EXPECT_EQ(photo.bitmap->width, c.width);
    EXPECT_EQ(photo.bitmap->height, c.height);
    EXPECT_TRUE(IsRed(photo.bitmap->At(c.redX, c.redY))) << int(c.orientation);
  }
}

TEST(FileChooserImageTest, ADamagedTagOrAFileThatIsNoPictureIsToldApart) {
  Bytes cut = WithOrientation(EncodeJpeg(Halves()), 6);
  cut[2 + 2 + 2] = 0x7F;  // A segment length far past the file's end.
  EXPECT_EQ(JpegOrientation(cut), 1);

  const std::string text = "this is a note, not a picture";
  EXPECT_EQ(DecodePhoto(Bytes(text.begin(), text.end()), 512).error, PhotoFileError::NotAnImage);
  // A PNG header naming 100000 x 100000 pixels is refused before its pixels are read.
  Bytes huge = EncodePng(Bitmap::Filled(2, 2, {1, 2, 3, 255}));
  for (const size_t at : {16u, 20u}) {
    huge[at] = 0, huge[at + 1] = 0x01, huge[at + 2] = 0x86, huge[at + 3] = 0xA0;
  }
  EXPECT_EQ(DecodePhoto(huge, 512).error, PhotoFileError::TooLarge);
}

TEST(FileChooserImageTest, ALargePhotoIsFittedWithinTheAskedSquare) {
  const PhotoFile photo = DecodePhoto(EncodeJpeg(Bitmap::Filled(2400, 1200, {10, 200, 30, 255})), 512);
  ASSERT_TRUE(photo.bitmap);
  EXPECT_EQ(photo.bitmap->width, 512);
  EXPECT_EQ(photo.bitmap->height, 256);
  EXPECT_NEAR(photo.bitmap->At(100, 100).g, 200, 4);
  EXPECT_EQ(FitWithin(Halves(), 64).width, 32);  // A photo that fits keeps its size.
}

}  // namespace
}  // namespace dotloom
