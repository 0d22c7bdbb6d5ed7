/*
 * Decodes a GIF through giflib, record by record, into full pictures. A graphics control extension
 * leaves its delay, transparency and disposal in m_control; the next image record is drawn with
 * them over a copy of m_canvas, stored as a frame, and then settles what the canvas holds for the
 * one after. The frames are handed out when the closing record is reached, so a file that is
 * damaged, cut short or above the limits gives none.
 */
#include <gif_lib.h>

#include <algorithm>

#include "engine/assets/image_codec.h"

namespace dotloom {
namespace {

constexpr GraphicsControlBlock kPlainFrame{.TransparentColor = NO_TRANSPARENT_COLOR};

// The rows of a frame, from the top, in the order that the file holds them.
std::vector<int> StoredRows(const GifImageDesc& area) {
  std::vector<int> rows;
  const auto addPass = [&](int first, int step) {
    for (int row = first; row < area.Height; row += step) rows.push_back(row);
  };
  if (area.Interlace) {
    // Later passes fill the gaps of earlier ones. Ten rows are stored as 0 8, then 4, then 2 6,
    // then 1 3 5 7 9.
    for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) addPass(first, step);
  } else {
    addPass(0, 1);
  }
  return rows;
}

float FrameSeconds(int hundredths) {
  // Files with no delay to speak of are made for viewers, which all play them at ten frames a second.
  constexpr int kShortest = 2, kFallback = 10;
  return static_cast<float>(hundredths < kShortest ? kFallback : hundredths) / 100;
}

// Reads record by record, so that the limits are checked before anything is allocated.
class GifDecoder {
 public:
  GifDecoder(ByteView file, const ImageLimits& limits) : m_rest(file), m_limits(limits) {
    // giflib reads the start of the file through Feed during this call, so m_rest has to be set by
    // then.
    m_gif = DGifOpen(this, Feed, nullptr);
  }
  ~GifDecoder() {
    if (m_gif) DGifCloseFile(m_gif, nullptr);
  }
  // giflib holds the address of this object, and a copy would close the same handle a second time.
  GifDecoder(const GifDecoder&) = delete;
  GifDecoder& operator=(const GifDecoder&) = delete;

  std::vector<AnimationFrame> Decode() {
    if (!m_gif || !m_limits.Allow(m_gif->SWidth, m_gif->SHeight)) return {};
    m_canvas = Bitmap::Filled(m_gif->SWidth, m_gif->SHeight);
    for (GifRecordType record{}; DGifGetRecordType(m_gif, &record) == GIF_OK;) {
      if (record == TERMINATE_RECORD_TYPE) return std::move(m_frames);
      if (!(record == IMAGE_DESC_RECORD_TYPE ? ReadFrame() : ReadExtension())) break;
    }
    return {};
  }

 private:
  static int Feed(GifFileType* gif, GifByteType* buffer, int wanted) {
    ByteView& rest = static_cast<GifDecoder*>(gif->UserData)->m_rest;
    // At the end of the file giflib gets fewer bytes than it wanted, takes that as a read error,
    // and the decode ends.
    const size_t count = std::min<size_t>(wanted, rest.size());
    std::copy_n(rest.begin(), count, buffer);
    rest = rest.subspan(count);
    return static_cast<int>(count);
  }

  bool ReadExtension() {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(m_gif, &code, &block) != GIF_OK) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block) DGifExtensionToGCB(block[0], block + 1, &m_control);
    // The remaining sub-blocks have to be read until block turns null, or the next record would be
    // looked for in the middle of this one.
    while (block) {
      if (DGifGetExtensionNext(m_gif, &block) != GIF_OK) return false;
    }
    return true;
  }

  bool ReadFrame() {
    // Counts the frame to come before its bitmap is allocated. At 1000 by 1000 the default limits
    // let 67 frames through and refuse the 68th.
    if (!m_limits.Allow(m_canvas.width, m_canvas.height, m_frames.size() + 1)) return false;
    if (DGifGetImageDesc(m_gif) != GIF_OK) return false;
    const GifImageDesc& area = m_gif->Image;
    if (area.Left + area.Width > m_canvas.width || area.Top + area.Height > m_canvas.height) return false;

    Bitmap frame = m_canvas;
    if (!Draw(area, frame)) return false;
    // After DISPOSE_PREVIOUS the canvas stays as it was before this frame. DISPOSE_BACKGROUND
    // clears just the frame's own area.
    if (m_control.DisposalMode != DISPOSE_PREVIOUS) m_canvas = frame;
    if (m_control.DisposalMode == DISPOSE_BACKGROUND) {
      for (int row = 0; row < area.Height; ++row) std::fill_n(RowStart(m_canvas, area, row), area.Width, Color32{});
    }
    m_frames.push_back({std::move(frame), FrameSeconds(m_control.DelayTime)});
    m_control = kPlainFrame;
    return true;
  }

  bool Draw(const GifImageDesc& area, Bitmap& frame) {
    const ColorMapObject* palette = area.ColorMap ? area.ColorMap : m_gif->SColorMap;
    if (!palette || area.Width <= 0 || area.Height <= 0) return false;
    std::vector<GifPixelType> line(area.Width);
    for (const int row : StoredRows(area)) {
      if (DGifGetLine(m_gif, line.data(), area.Width) != GIF_OK) return false;
      Color32* pixel = RowStart(frame, area, row);
      for (const int index : line) {
        // A transparent pixel, or an index beyond the palette, leaves what the canvas already
        // showed.
        if (index != m_control.TransparentColor && index < palette->ColorCount) {
          const GifColorType color = palette->Colors[index];
          *pixel = {color.Red, color.Green, color.Blue, 255};
        }
        ++pixel;
      }
    }
    return true;
  }

  static Color32* RowStart(Bitmap& bitmap, const GifImageDesc& area, int row) {
    // GIF rows count from the top and bitmap rows from the bottom. On a canvas 10 high, row 0 of
    // an area whose Top is 2 lands on y = 7.
    return &bitmap.At(area.Left, bitmap.height - 1 - area.Top - row);
  }

  ByteView m_rest;
  ImageLimits m_limits;
  GifFileType* m_gif = nullptr;
  GraphicsControlBlock m_control = kPlainFrame;
  Bitmap m_canvas;  // What the next frame is drawn over.
  std::vector<AnimationFrame> m_frames;
};

}  // namespace

std::vector<AnimationFrame> DecodeGif(ByteView file, const ImageLimits& limits) {
  if (DetectImageFormat(file) != ImageFormat::Gif) return {};
  return GifDecoder(file, limits).Decode();
}

}  // namespace dotloom
