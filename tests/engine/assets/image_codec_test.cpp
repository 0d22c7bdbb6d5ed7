/*
 * Checks how PNG, JPEG and GIF pictures are read and written. Small files spelt out in hex have
 * known pixels, and generated pictures are encoded and read back. Bitmaps hold their bottom row
 * first, so the expected pixel lists run upwards. The later tests cut files short, change single
 * bytes and set limits just below what a file needs, to see that it is refused.
 */
#include "engine/assets/image_codec.h"

#include <gtest/gtest.h>

#include "support/broken_png.h"

namespace dotloom {
namespace {

constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kClear{};

// Takes two digits for a byte; a character that is no hex digit at the start of a pair makes stoi
// throw.
Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  for (size_t i = 0; i < hex.size(); i += 2) bytes.push_back(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return bytes;
}

// Side 15 gives 225 different colours, which fit a GIF palette of 256; side 64 gives 4096, which
// do not.
Bitmap Gradient(int side) {
  Bitmap bitmap = Bitmap::Filled(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) bitmap.At(x, y) = {uint8_t(x * 255 / side), uint8_t(y * 255 / side), 90, 255};
  }
  return bitmap;
}

// Channels are widened to int before subtraction, so a difference cannot wrap. If b has fewer
// pixels than a, at() throws.
int WorstDifference(const Bitmap& a, const Bitmap& b) {
  int worst = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    const Color32 p = a.pixels[i], q = b.pixels.at(i);
    worst = std::max({worst, abs(p.r - q.r), abs(p.g - q.g), abs(p.b - q.b), abs(p.a - q.a)});
  }
  return worst;
}

// The first frame sets the size, so the list must not be empty.
Bytes GifOf(const std::vector<Bitmap>& frames) {
  GifWriter writer(frames[0].width, frames[0].height);
  for (const Bitmap& frame : frames) writer.AddFrame(frame, 0.25f);
  return writer.Finish();
}

TEST(ImageCodec, ReadsAPalettePngWithItsBottomRowFirst) {
  // One column: red above a blue that the transparency chunk makes half clear.
  const Bytes png = FromHex(
      "89504e470d0a1a0a0000000d4948445200000001000000020803000000ae5f461500000006504c5445ff00000000ff6ca1fd8e000000"
      "0274524e53ff80080fb36a0000000c49444154789c63606060040000050002f54d41ce0000000049454e44ae426082");
  EXPECT_EQ(DecodeImage(png), (Bitmap{1, 2, {{0, 0, 255, 128}, kRed}}));
}

TEST(ImageCodec, ComposesGifFramesByTheirDisposal) {
  // One column of four. An interlaced full frame that stays; blue at the top, to be undone; a clear and a green pixel
  // at the bottom, to be wiped; green at the top, with no control block.
  const Bytes gif = FromHex(
      "47494638396101000400810000ff000000ff000000ff09090921f90405320003002c000000000100040040020404c510050021f9040d"
      "050003002c000000000100010000020254010021f90409050003002c00000200010002000002021c53002c0000000001000100000202"
      "4c01003b");
  const std::vector<AnimationFrame> frames = DecodeGif(gif);
  ASSERT_EQ(frames.size(), 4u);
  // The last pixel in each list is the top one. It is red, turns blue in the second frame and is
  // red again in the third, because the blue is undone.
  EXPECT_EQ(frames[0].bitmap.pixels, (std::vector{kRed, kBlue, kGreen, kRed}));
  EXPECT_EQ(frames[1].bitmap.pixels, (std::vector{kRed, kBlue, kGreen, kBlue}));
  // The clear pixel lets the blue of the earlier frame show through.
  EXPECT_EQ(frames[2].bitmap.pixels, (std::vector{kGreen, kBlue, kGreen, kRed}));
  // The two bottom pixels were wiped, so they are clear instead of going back to red and blue.
  EXPECT_EQ(frames[3].bitmap.pixels, (std::vector{kClear, kClear, kGreen, kGreen}));
  EXPECT_FLOAT_EQ(frames[0].seconds, 0.5f);
  // A frame without a control block states no time and gets a tenth of a second.
  EXPECT_FLOAT_EQ(frames[3].seconds, 0.1f);
}

TEST(ImageCodec, EachFormatGivesBackWhatWasWritten) {
  const Bitmap gradient = Gradient(64);
  EXPECT_EQ(DecodeImage(EncodePng(gradient)), gradient);
  // JPEG loses a little even at quality 100, and the GIF must squeeze 4096 colours into 256, hence
  // the two tolerances.
  EXPECT_LE(WorstDifference(gradient, DecodeImage(EncodeJpeg(gradient, 100)).value()), 4);
  EXPECT_LE(WorstDifference(gradient, DecodeImage(GifOf({gradient})).value()), 16);

  Bitmap few = Gradient(15), holed = few;
  // The first frame has a colour here, which must not show through the hole in the second.
  holed.At(3, 1) = kClear;
  const std::vector<AnimationFrame> frames = DecodeGif(GifOf({few, holed}));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].bitmap, few);
  EXPECT_EQ(frames[1].bitmap, holed);
  EXPECT_FLOAT_EQ(frames[1].seconds, 0.25f);

  EXPECT_THROW(EncodePng(Bitmap{2, 2, {kRed}}), std::invalid_argument);
  EXPECT_THROW(GifOf({few, gradient}), std::invalid_argument);
}

TEST(ImageCodec, ReadsAJpegWithStrayBytesBetweenItsSegments) {
  const Bytes sound = EncodeJpeg(Gradient(16));
  Bytes padded = sound;
  // FF DB opens the quantisation table segment; the three zero bytes go just before it.
  padded.insert(padded.begin() + AsText(sound).find("\xFF\xDB"), 3, 0);
  EXPECT_EQ(DecodeImage(padded), DecodeImage(sound).value());
  EXPECT_FALSE(DecodeImage(ByteView(padded).first(padded.size() - 20)));
}

TEST(ImageCodec, RefusesWhatIsCutShortOrTooLargeAndSurvivesDamage) {
  const Bitmap picture = Gradient(12);
  // A cut near the end may cost no more than closing marks, such as the 12 bytes of a PNG's last
  // chunk, so the loop stops short of it.
  constexpr size_t kLongestTrailer = 24;
  for (const Bytes& file : {EncodePng(picture), EncodeJpeg(picture), GifOf({picture})}) {
    EXPECT_TRUE(DecodeImage(file, {.side = 12, .pixels = 144}));
    EXPECT_FALSE(DecodeImage(file, {.side = 11}));
    EXPECT_FALSE(DecodeImage(file, {.pixels = 143}));
    for (size_t at = 0; at < file.size() - kLongestTrailer; ++at) {
      EXPECT_FALSE(DecodeImage(ByteView(file).first(at))) << at;
      Bytes damaged = file;
      damaged[at] ^= 0xA5;
      // A changed byte may still leave a readable picture; what is asked then is that the pixel
      // count fits the size. The side limit keeps a damaged header from claiming a huge one.
      if (const auto bitmap = DecodeImage(damaged, {.side = 256})) {
        EXPECT_EQ(bitmap->pixels.size(), size_t(bitmap->width) * bitmap->height);
      }
    }
  }
  const Bytes threeFrames = GifOf({picture, picture, picture});
  EXPECT_TRUE(DecodeGif(threeFrames, {.frames = 2}).empty());
  // The pixel limit counts the frames together: 3 x 144 is 432, and 431 is refused whole instead
  // of giving the first two frames.
  EXPECT_TRUE(DecodeGif(threeFrames, {.pixels = 3 * 144 - 1}).empty());
}

TEST(ImageCodec, ChecksAPngWithoutDecodingItAndFindsAnyDamagedByte) {
  const Bitmap picture = Gradient(12);
  const Bytes file = EncodePng(Bitmap::Filled(12, 7, kRed));
  const auto size = CheckPng(file);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 12);
  EXPECT_EQ(size->height, 7);
  EXPECT_FALSE(CheckPng(file, {.side = 11}));
  EXPECT_FALSE(CheckPng(EncodeJpeg(picture)));
  EXPECT_FALSE(CheckPng(GifOf({picture})));
  // Runs to the very last byte, unlike the loop above, because each PNG chunk carries a checksum.
  for (size_t at = 0; at < file.size(); ++at) {
    EXPECT_FALSE(CheckPng(ByteView(file).first(at))) << at;
    Bytes damaged = file;
    damaged[at] ^= 0x10;
    EXPECT_FALSE(CheckPng(damaged)) << at;
  }
  // What it cannot find without decoding.
  const Bytes broken = PngWithBrokenPixels(picture);
  // Passing this check is therefore no promise that the picture can be decoded.
  EXPECT_TRUE(CheckPng(broken));
  EXPECT_FALSE(DecodeImage(broken));
}

}  // namespace
}  // namespace dotloom
