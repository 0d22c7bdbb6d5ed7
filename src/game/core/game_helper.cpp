/*
 * Works on textures' CPU-side pixels, turns pointer positions into scroll directions, and names
 * the connection and a picture's kind in words. The texture functions read pixels into a buffer
 * and write them back in one go; those that need another size put a new texture into the caller's
 * pointer. The two direction functions keep state in the header's inline variables, so callers
 * share one band setting and one drag start. The naming functions only read, but their tests run
 * in a fixed order that decides the answer.
 */
#include "game/core/game_helper.h"

#include <stdexcept>

#include "base/strings.h"

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/internet_reachability_controller.h"
#include "game/sdk/ab_switches.h"

namespace dotloom {
namespace {

constexpr float kLeastZoom = 0.09f, kMostZoom = 1.39f;
constexpr float kClosestBandShare = 10;  // At the least zoom, the band is a tenth of the screen.
constexpr float kNoStart = 1e-10f;

// Takes an untyped pointer so that one check serves both textures and picture records; the message
// ends with the parameter's name.
void Require(const void* texture, const char* name) {
  if (!texture) throw std::invalid_argument(std::string("Value cannot be null. Parameter name: ") + name);
}

// Alpha counts too: a white pixel that is not fully opaque is not white here.
bool IsWhite(Color32 pixel) { return pixel == Color32{255, 255, 255, 255}; }

}  // namespace

std::shared_ptr<Texture> GameHelper::CloneTexture(const Texture& texture) {
  auto copy = Texture::Create(texture.Width(), texture.Height(), texture.Format());
  copy->SetFilter(texture.Filter());
  copy->SetPixels(texture.GetPixels());
  return copy;
}

void GameHelper::CopyTexture(const std::shared_ptr<Texture>& src, std::shared_ptr<Texture>& dst) {
  // Checked here as well as in the other overload, because src->Bounds() on the next line already
  // follows the pointer.
  Require(src.get(), "src");
  CopyTexture(src, src->Bounds(), 0, 0, dst);
}

void GameHelper::CopyTexture(const std::shared_ptr<Texture>& src, PixelRect rect, int destX, int destY,
                             std::shared_ptr<Texture>& dst) {
  Require(src.get(), "src");
  Require(dst.get(), "dst");
  // The target must be exactly as large as the offset plus the copied part: a rect 10 wide at
  // destX 5 needs a width of 15. A target that already fits keeps its pixels outside the rect. One
  // that doesn't is replaced in the caller's pointer only, so other holders keep the old texture.
  const int width = destX + rect.width, height = destY + rect.height;
  if (dst->Width() != width || dst->Height() != height || dst->Format() != src->Format()) {
    dst = Texture::Create(width, height, src->Format());  // Its pixels are lost, as on a re-initialised texture.
  }
  dst->SetFilter(src->Filter());
  dst->SetPixels({destX, destY, rect.width, rect.height}, src->GetPixels(rect));
}

void GameHelper::ClearTexture(Texture& texture, Color color) { texture.Fill(color.ToBytes()); }

void GameHelper::Rotate(Texture& texture, bool clockwise, int times) {
  if (times <= 0) return;
  const int w = texture.Width(), h = texture.Height(), n = w * h;
  std::vector<Color32> source = texture.GetPixels();
  std::vector<Color32> target(n);
  // Each turn reads the result of the one before, so source is refreshed between turns but not
  // after the last.
  for (int turn = 0; turn < times; ++turn) {
    for (int j = 0; j < h; ++j) {
      for (int k = 0; k < w; ++k) {
        // Row j of the source becomes column h-1-j of the target. Reading the source backwards
        // adds a half turn, which makes the two directions opposite quarter turns. For a 2x2
        // texture holding a, b, c, d, the plain branch gives c, a, d, b and the clockwise one b,
        // d, a, c. The indices cover 0 to n-1 once each, whatever the shape.
        target[k * h + (h - 1 - j)] = clockwise ? source[n - 1 - (w * j + k)] : source[w * j + k];
      }
    }
    if (turn + 1 < times) source = target;
  }
  texture.SetPixels(target);
}

void GameHelper::FlipTexture(Texture& texture, bool verticalAxis) {
  const int w = texture.Width(), h = texture.Height();
  std::vector<Color32> flipped(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // A scale of -1 samples pixel -i-1, which the wrap mode maps back into the texture.
      flipped[static_cast<size_t>(y) * w + x] =
          verticalAxis ? texture.GetPixel(-x - 1, y) : texture.GetPixel(x, -y - 1);
    }
  }
  // Written only after the loop, since GetPixel still reads the unflipped texture until then.
  texture.SetPixels(flipped);
}

void GameHelper::CamScaleTexture(std::shared_ptr<Texture>& texture, int height, float ratio, float quality) {
  // Height 100, ratio 1.5 and quality 0.5 give 75 by 50.
  const int newWidth = static_cast<int>(height * ratio * quality), newHeight = static_cast<int>(height * quality);
  auto scaled = Texture::Create(newWidth, newHeight, texture->Format());
  scaled->SetFilter(texture->Filter());
  std::vector<Color32> pixels(static_cast<size_t>(newWidth) * newHeight);
  for (int y = 0; y < newHeight; ++y) {
    // Integer division rounds down, so the source row stays below the height: from 200 rows to 50,
    // row 49 reads row 196.
    const int sourceY = y * texture->Height() / newHeight;
    for (int x = 0; x < newWidth; ++x) {
      pixels[static_cast<size_t>(y) * newWidth + x] = texture->GetPixel(x * texture->Width() / newWidth, sourceY);
    }
  }
  scaled->SetPixels(pixels);
  texture = std::move(scaled);
}

Vec2 GameHelper::GetDirection(Vec3 position, float sizePanel, float x) {
  const Handle<Camera> camera = Camera::Main();
  const float zoom = camera ? camera->OrthographicSize() : kLeastZoom;
  // Zooms above 1 count as 1. The next line is a smoothstep, which eases between the two band
  // widths.
  const float t = std::clamp(std::clamp(zoom, kLeastZoom, kMostZoom), 0.0f, 1.0f);
  const float s = 3 * t * t - 2 * t * t * t;
  // At zoom 1 or more s is 1, so with x = 1 percent is 100 and a screen 1920 wide has a band of
  // 19.2 pixels. A smaller zoom gives a smaller percent and a wider band.
  percent = (kClosestBandShare * s + (1 - s)) / 0.1f * x;
  const float W = static_cast<float>(Screen::Width()), H = static_cast<float>(Screen::Height());
  const float bw = W / percent, bh = H / percent, P = sizePanel, px = position.x, py = position.y;
  const bool left = px<bw, right = px> W - bw, rightOrEdge = px >= W - bw, middle = bw < px && px <= W - bw;
  // The panel's size raises the bottom band only, so side and bottom overlap between bh and bh +
  // P.
  const bool top = py >= H - bh, aboveTop = py > H - bh, side = bh <= py && py < H - bh, bottom = py < bh + P;
  // The result points away from the touched edge. The order of the tests settles the overlap: with
  // bh 20 and P 100, a pointer at height 50 scrolls sideways on the left edge but diagonally on
  // the right.
  if (left && top) return {SpeedCorner, -SpeedCorner};
  if (left && side) return {Speed, 0};
  if (left && bottom) return {SpeedCorner, SpeedCorner};
  if (middle && bottom) return {0, Speed};
  if (rightOrEdge && bottom) return {-SpeedCorner, SpeedCorner};
  if (right && side) return {-Speed, 0};
  if (right && top) return {-SpeedCorner, -SpeedCorner};
  if (middle && aboveTop) return {0, -Speed};
  return {0, 0};
}

Vec2 GameHelper::GetDirection2(Vec3 position, float, float) {
  // A start at the origin means that no drag has begun, which is the state ClearDirection2
  // restores. The first call only records the position.
  if (glm::dot(mousePositionStart, mousePositionStart) < kNoStart) {
    mousePositionStart = position;
    return {0, 0};
  }
  // The start stays put, so the direction grows with the whole drag: from x 300 to x 170 gives 130
  // / 65 = 2.
  return {(mousePositionStart.x - position.x) / SpeedNew, (mousePositionStart.y - position.y) / SpeedNew};
}

Vec2i GameHelper::GetNeighborsPixel(const Texture& whiteMatrix, const Texture& matrix, float x, float y) {
  const int px = static_cast<int>(x), py = static_cast<int>(y);
  Vec2i best{px, py};
  float bestDistance = std::numeric_limits<float>::max();
  const std::vector<Color32> cells = matrix.GetPixels();
  for (int row = 0; row < matrix.Height(); ++row) {
    for (int column = 0; column < matrix.Width(); ++column) {
      // whiteMatrix is read at matrix's coordinates, so the two must share one layout.
      if (IsWhite(whiteMatrix.GetPixel(column, row)) ||
          cells[static_cast<size_t>(row) * matrix.Width() + column].a != 0) {
        continue;
      }
      const float distance = std::sqrt(static_cast<float>((py - row) * (py - row) + (px - column) * (px - column)));
      // The strict comparison keeps the first of equally near pixels: the lower row, then the
      // lower column.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = {column, row};
      }
    }
  }
  return best;
}

std::string GameHelper::HelperConnection() {
  switch (InternetReachabilityController::Current()) {
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "WiFi";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "Mobile";
    case NetworkReachability::NotReachable: break;
  }
  return "Not Reachable";
}

std::string GameHelper::HelperGetContentType(const ImageInfo* imageinfo) {
  Require(imageinfo, "imageinfo");
  const std::string& pack = imageinfo->GetBonusPack();
  // The pack's name outranks source and type, and the first match wins: a pack "meta_goals" is
  // "meta", not "todays_goals".
  if (Contains(pack, "_s") && Contains(pack, "_t")) return "event";
  if (Contains(pack, "liveops_awards_events")) return "event_bonus";
  if (Contains(pack, "meta_")) return "meta";
  if (Contains(pack, "goals")) return "todays_goals";
  const std::string& source = imageinfo->Source;
  if (source == "album" || source == "camera" || source == "selfie") return source;
  switch (imageinfo->ImageType()) {
    case ImageType::Simple:
      // An animated picture whose switch is off goes on to the mystery test and may still end as
      // "regular".
      if (imageinfo->IsAnimated && AbAnimatedImages::Instance().IsOn()) return "regularAnimated";
      if (imageinfo->IsMysteryPicture && AbMysteryPic::Instance().IsNeedToShowMystery()) return "mystery_picture";
      return "regular";
    case ImageType::Daily: return "daily";
    case ImageType::Bonus: return "bonus";
    case ImageType::Book: return "book";
  }
  throw std::out_of_range("The picture's type is none of the four kinds");
}

}  // namespace dotloom
