/*
 * Encodes a GIF through giflib into a buffer in memory, which Append fills. The constructor writes
 * the screen size and the loop extension. AddFrame then reduces a picture to a palette of its own
 * and writes the control block, the image header and the rows, in that order. Finish closes the
 * file and hands over its bytes, after which AddFrame throws.
 */
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "engine/assets/image_codec.h"

namespace dotloom {
namespace {

constexpr int kPaletteBits = 8;
constexpr int kPaletteSize = 1 << kPaletteBits;
// The last entry, 255, is set aside for clear pixels, which leaves 0 to 254 for colours.
constexpr int kClearIndex = kPaletteSize - 1;
// The format stores sizes and delays in 16 bits.
constexpr int kMaxField = 0xFFFF;

bool IsClear(Color32 color) { return color.a < 128; }
uint32_t Key(Color32 color) { return color.r << 16 | color.g << 8 | color.b; }

struct Shade {
  std::array<int, 3> rgb;
  int64_t count = 0;
};

// Shades that will share one entry of the palette.
struct Box {
  explicit Box(std::span<Shade> members) : shades(members) {
    for (int channel = 0; channel < 3; ++channel) {
      const auto [low, high] = std::ranges::minmax(shades, {}, [=](const Shade& shade) { return shade.rgb[channel]; });
      // On a tie the earlier channel stays. A spread of 0 means a single shade, because
      // CountShades lists no colour twice.
      if (const int range = high.rgb[channel] - low.rgb[channel]; range > spread) {
        spread = range;
        widestChannel = channel;
      }
    }
  }

  // Weighted by pixels: a channel at 10 on three pixels and at 20 on one gives 50 / 4 = 12. The
  // box must not be empty, since the count is the divisor.
  GifColorType Average() const {
    std::array<int64_t, 3> sum{};
    int64_t count = 0;
    for (const Shade& shade : shades) {
      for (int channel = 0; channel < 3; ++channel) sum[channel] += shade.rgb[channel] * shade.count;
      count += shade.count;
    }
    return {GifByteType(sum[0] / count), GifByteType(sum[1] / count), GifByteType(sum[2] / count)};
  }

  std::span<Shade> shades;
  int spread = 0;
  int widestChannel = 0;
};

std::vector<Shade> CountShades(const Bitmap& frame) {
  std::unordered_map<uint32_t, size_t> places;
  std::vector<Shade> shades;
  for (const Color32 color : frame.pixels) {
    if (IsClear(color)) continue;
    // For a colour seen before, try_emplace keeps the old entry, so `place` leads to the right
    // shade either way.
    const auto [place, isNew] = places.try_emplace(Key(color), shades.size());
    if (isNew) shades.push_back({{color.r, color.g, color.b}});
    ++shades[place->second].count;
  }
  return shades;
}

// Median cut: halves the widest box until the palette is full or each shade has a box of its own.
std::vector<Box> CutIntoBoxes(std::span<Shade> shades) {
  if (shades.empty()) return {};
  std::vector<Box> boxes{Box(shades)};
  // Stops at 255 boxes, so that no box gets the index of the clear pixels.
  while (boxes.size() < kClearIndex) {
    Box& widest = *std::ranges::max_element(boxes, {}, &Box::spread);
    if (widest.spread == 0) break;
    const std::span<Shade> members = widest.shades;
    // A spread above 0 takes at least two shades, so neither half is empty. The cut is by number
    // of shades, not of pixels.
    const size_t half = members.size() / 2;
    // Reorders the shades in place. That is harmless to the other boxes, whose spans cover other
    // parts of the same array.
    std::ranges::nth_element(members, members.begin() + half, {},
                             [&](const Shade& shade) { return shade.rgb[widest.widestChannel]; });
    // Has to come before emplace_back, which may move the boxes and leave `widest` dangling.
    widest = Box(members.first(half));
    boxes.emplace_back(members.subspan(half));
  }
  return boxes;
}

class Palette {
 public:
  explicit Palette(const Bitmap& frame) {
    std::vector<Shade> shades = CountShades(frame);
    GifPixelType index = 0;
    for (const Box& box : CutIntoBoxes(shades)) {
      m_colors[index] = box.Average();
      // Files each shade under its box's entry, so that IndexOf finds any opaque colour of this
      // frame. For a colour from elsewhere its at() throws.
      for (const auto& [rgb, count] : box.shades) m_indices[rgb[0] << 16 | rgb[1] << 8 | rgb[2]] = index;
      ++index;
    }
  }

  GifPixelType IndexOf(Color32 color) const { return IsClear(color) ? kClearIndex : m_indices.at(Key(color)); }
  // The map points into m_colors, so it must not outlive the palette.
  ColorMapObject Map() { return {.ColorCount = kPaletteSize, .BitsPerPixel = kPaletteBits, .Colors = m_colors.data()}; }

 private:
  std::array<GifColorType, kPaletteSize> m_colors{};
  std::unordered_map<uint32_t, GifPixelType> m_indices;
};

void Check(int result) {
  if (result != GIF_OK) throw std::runtime_error("Could not encode the GIF");
}

void WriteEndlessLoop(GifFileType* gif) {
  // The format knows its loop count under this name.
  constexpr std::string_view kLoopExtension = "NETSCAPE2.0";
  // A sub-block number of 1, then the loop count in two bytes, low one first; 0 stands for no end.
  constexpr GifByteType kForever[] = {1, 0, 0};
  Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE));
  Check(EGifPutExtensionBlock(gif, kLoopExtension.size(), kLoopExtension.data()));
  Check(EGifPutExtensionBlock(gif, sizeof kForever, kForever));
  Check(EGifPutExtensionTrailer(gif));
}

void WriteFrameControl(GifFileType* gif, float seconds) {
  constexpr long kShortestHundredths = 2;
  // Clearing the area after the frame keeps the old picture from showing through the next one's
  // clear pixels. A time of 0.04 seconds becomes 4; 0.001 rounds to 0 and is raised to 2, the
  // shortest delay that DecodeGif takes as written.
  const GraphicsControlBlock control{
      .DisposalMode = DISPOSE_BACKGROUND,
      .DelayTime = static_cast<int>(std::clamp<long>(std::lround(seconds * 100), kShortestHundredths, kMaxField)),
      .TransparentColor = kClearIndex};
  GifByteType block[4];
  Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(EGifGCBToExtension(&control, block)), block));
}

}  // namespace

struct GifWriter::State {
  ~State() { Close(); }

  void Close() {
    // With the pointer exchanged for null a second call does nothing, so the destructor may follow
    // Finish.
    if (gif) EGifCloseFile(std::exchange(gif, nullptr), nullptr);
  }

  static int Append(GifFileType* gif, const GifByteType* bytes, int count) {
    Bytes& file = static_cast<State*>(gif->UserData)->file;
    file.insert(file.end(), bytes, bytes + count);
    return count;
  }

  Bytes file;
  GifFileType* gif = EGifOpen(this, Append, nullptr);
};

GifWriter::GifWriter(int width, int height) : m_state(std::make_unique<State>()) {
  if (std::min(width, height) <= 0 || std::max(width, height) > kMaxField) {
    throw std::invalid_argument("A GIF cannot have this size");
  }
  if (!m_state->gif) throw std::bad_alloc();
  EGifSetGifVersion(m_state->gif, /*gif89=*/true);
  Check(EGifPutScreenDesc(m_state->gif, width, height, kPaletteBits, 0, nullptr));
  WriteEndlessLoop(m_state->gif);
}

GifWriter::~GifWriter() = default;

void GifWriter::AddFrame(const Bitmap& frame, float seconds) {
  GifFileType* gif = m_state->gif;
  if (!gif) throw std::logic_error("The GIF is finished");
  if (frame.width != gif->SWidth || frame.height != gif->SHeight ||
      frame.pixels.size() != size_t(frame.width) * frame.height) {
    throw std::invalid_argument("The frame's size is not the GIF's");
  }
  Palette palette(frame);
  const ColorMapObject map = palette.Map();
  WriteFrameControl(gif, seconds);
  Check(EGifPutImageDesc(gif, 0, 0, frame.width, frame.height, /*interlace=*/false, &map));
  std::vector<GifPixelType> line(frame.width);
  // The bitmap holds its bottom row first and the GIF its top one, so the rows are written from
  // the last to the first.
  for (int y = frame.height - 1; y >= 0; --y) {
    for (int x = 0; x < frame.width; ++x) line[x] = palette.IndexOf(frame.At(x, y));
    Check(EGifPutLine(gif, line.data(), frame.width));
  }
}

Bytes GifWriter::Finish() {
  // Closing appends the end of the file to the buffer, so it comes before the bytes are moved out.
  m_state->Close();
  return std::move(m_state->file);
}

}  // namespace dotloom
