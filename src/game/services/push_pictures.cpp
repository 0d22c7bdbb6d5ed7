/*
 * Chooses and prepares the pictures that the daily reminders show. Catalogue slots are filled with
 * pictures the player has not started, and one further slot with the unfinished work or, without
 * one, a free picture. Loading is asynchronous, so a slot keeps its old texture until the new one
 * is ready, and a request counter drops work pictures that a later request has overtaken.
 * GetImageForNotification then maps a day to a slot or to a built-in picture, and gives null when
 * there is none.
 */
#include "game/services/push_pictures.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/log.h"
#include "base/math.h"
#include "engine/assets/image_codec.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture.h"
#include "engine/tasks/waits.h"
#include "engine/tasks/workers.h"
#include "game/catalogue/data_manager.h"
#include "game/saves/saved_work_data.h"
#include "game/winscreen/rules/finished_image.h"

namespace dotloom {
namespace {

constexpr int kSkippedNewest = 1;        // The newest picture is left to the library itself.
constexpr int kUnsearchedTail = 2;       // The search for a fresh picture never reaches the last two.
constexpr int kLassoText = 1;            // Day 3's second text speaks of the lasso.
constexpr float kOpaqueProgress = 0.8f;  // A coloured cell of a work's progress.
constexpr char kLasso[] = "icons/lasso";
constexpr char kBomb[] = "icons/bomb";
constexpr char kCamera[] = "icons/camera_push";

// Which slot each daily reminder shows; the booster and camera days take built-in pictures.
int SlotOfDay(int day) {
  switch (day) {
    case 0: return PushPictures::kWorkSlot;
    case 1: return 0;
    case 7:
    case 8: return 1;
    case 10:
    case 12: return 2;
    case 14: return 3;
    default: return -1;
  }
}

// A texture's pixels, read once: a pixel at a time costs more than the sampling.
struct Pixels {
  explicit Pixels(const Texture& texture)
      : width(texture.Width()), height(texture.Height()), pixels(texture.GetPixels()) {}
  explicit Pixels(Bitmap bitmap) : width(bitmap.width), height(bitmap.height), pixels(std::move(bitmap.pixels)) {}

  Color SampleAt(float u, float v) const {
    // The clamp keeps a coordinate of 1.0, which would land on x = width, inside the last column.
    const int x = std::clamp(static_cast<int>(u * width), 0, width - 1);
    const int y = std::clamp(static_cast<int>(v * height), 0, height - 1);
    return Color(pixels[static_cast<size_t>(y) * width + x]);
  }

  int width, height;
  std::vector<Color32> pixels;
};

// The source at `side` pixels a side; with `grey` pale grey with the progress laid over it. Touches only its arguments,
// so runs on any thread.
Bitmap Resampled(const Pixels& source, int side, bool grey, const Pixels* progress) {
  Bitmap pixels = Bitmap::Filled(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Samples at the middle of each target pixel. From 4 to 8 pixels, x = 3 gives u = 0.4375 and
      // source column 1.
      const float u = (x + 0.5f) / side;
      const float v = (y + 0.5f) / side;
      const Color picture = source.SampleAt(u, v);
      Color color = picture;
      if (grey) {
        color = GreyOf(picture);
        if (progress) {
          const Color cell = progress->SampleAt(u, v);
          // The cell's own alpha is the weight: an uncoloured, transparent cell leaves the grey,
          // an opaque one replaces it. Sampling by u and v lets the progress have another size
          // than the picture.
          color = Lerp(color, cell, cell.a);
        }
        // The picture's alpha is put back last, so the blending can't fill in its transparent
        // parts.
        color.a = picture.a;
      }
      pixels.At(x, y) = color.ToBytes();
    }
  }
  return pixels;
}

std::shared_ptr<Texture> PointFiltered(const Bitmap& pixels) {
  auto texture = Texture::FromBitmap(pixels);
  texture->SetFilter(TextureFilter::Point);
  return texture;
}

}  // namespace

PushPictures::PushPictures()
    : m_loader([](const std::shared_ptr<ImageInfo>& picture, Action<std::shared_ptr<Texture>> done) {
        // Only the texture is passed on; the flag and the text are dropped, so receivers tell a
        // failure by a null texture.
        DataManager::Instance().GetImageAsset(
            picture, [done](bool, std::optional<std::string>, std::shared_ptr<Texture> texture) { done(texture); },
            DataManager::kPictureTimeLimit);
      }) {}

ImageList<> PushPictures::GetCorrectImages(const ImagesInfo& catalogue, bool viewAsBook) {
  ImageList<> candidates;
  for (const auto& picture : catalogue.Images()) {
    if (picture->GetAccessStatus() == AccessStatus::Free) candidates.push_back(picture);
  }
  // The book view keeps the free pictures in catalogue order. Otherwise the book pictures join
  // them, whatever their access status, and all are sorted newest first, with equal dates keeping
  // their order.
  if (viewAsBook) return candidates;
  for (const auto& picture : catalogue.BookImages()) candidates.push_back(picture);
  std::ranges::stable_sort(candidates, std::greater<>(), &ImageInfo::PublicDate);
  return candidates;
}

int PushPictures::GetCorrectContentIndex(const ImageList<>& candidates, int start, const HasSave& hasSave) {
  // With 7 candidates the end is 5, so indexes 0 to 4 are searched. With fewer than 3 it is 0 or
  // less, the loop reads nothing and start comes back unchanged; a result at or past the end means
  // nothing was found.
  const int end = static_cast<int>(candidates.size()) - kUnsearchedTail;
  int index = start;
  while (index < end && hasSave(candidates[index]->Id)) ++index;
  return index;
}

std::shared_ptr<Texture> PushPictures::Resize(const std::shared_ptr<Texture>& source, int side, bool grey,
                                              const std::shared_ptr<Texture>& progress) {
  // A source of the right width comes back as the same object, without greying or progress;
  // otherwise a new texture is made, and the source is left set to point filtering.
  if (!source || source->Width() == side) return source;
  source->SetFilter(TextureFilter::Point);
  const std::optional<Pixels> progressPixels = progress && grey ? std::optional<Pixels>(*progress) : std::nullopt;
  return PointFiltered(Resampled(Pixels(*source), side, grey, progressPixels ? &*progressPixels : nullptr));
}

// Works through the columns and waits a frame whenever the pixels done since the last wait exceed
// the limit. The texture itself changes only at the end, in one step, and comes out fully opaque;
// the shared pointer keeps it alive across the waits.
Task<> PushPictures::ConvertToGrayscale(std::shared_ptr<Texture> texture, Action<std::shared_ptr<Texture>> handler) {
  std::vector<Color32> pixels = texture->GetPixels();
  int sinceYield = 0;
  for (int x = 0; x < texture->Width(); ++x) {
    for (int y = 0; y < texture->Height(); ++y) {
      Color32& pixel = pixels[static_cast<size_t>(y) * texture->Width() + x];
      const float grey = Color(pixel).Grayscale();
      pixel = Color(grey, grey, grey, 1).ToBytes();
    }
    sinceYield += texture->Height();
    if (sinceYield > kGreyPixelsPerFrame) {
      sinceYield = 0;
      co_await NextFrame();
    }
  }
  texture->SetPixels(pixels);
  if (handler) handler(texture);
}

// Paints into the base itself and returns it. Only the area common to both, from pixel (0, 0), is
// covered, and cells are copied whole: alpha 205 of 255 (0.804) is taken, 203 (0.796) is not.
std::shared_ptr<Texture> PushPictures::CombineTExture(const std::shared_ptr<Texture>& base, const Texture& progress) {
  const int width = std::min(base->Width(), progress.Width());
  const int height = std::min(base->Height(), progress.Height());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Color32 cell = progress.GetPixel(x, y);
      if (Color(cell).a >= kOpaqueProgress) base->SetPixel(x, y, cell);
    }
  }
  return base;
}

void PushPictures::UpdatePushImage(const ImageList<>& candidates, const HasSave& hasSave) {
  try {
    const int end = static_cast<int>(candidates.size()) - kUnsearchedTail;
    int start = kSkippedNewest;
    for (int slot = 0; slot < kCatalogueSlots; ++slot) {
      const int found = GetCorrectContentIndex(candidates, start, hasSave);
      // An unchanged id saves loading the same picture again. When the search runs out, the slot
      // keeps what it has.
      if (found < end && imageInfoIdList[slot] != candidates[found]->Id) UpdatePushTexture(slot, candidates[found]);
      // Going on after the last find gives each slot another candidate: if 1 is saved and 2 and 3
      // are not, the first slot takes 2 and the next one 3.
      start = found + 1;
    }
  } catch (const std::exception& error) {
    Log::Warning(std::string("The reminders' pictures were not chosen: ") + error.what());
  }
}

void PushPictures::UpdateSavedWork(const std::shared_ptr<ISavedWorkData>& work, const ImageList<>& freePictures,
                                   const HasSave& hasSave) {
  if (!work) {
    // Outdates a work's picture that is still loading or being made, so it can't replace the
    // catalogue picture chosen here.
    ++m_workRequests;
    const int found = GetCorrectContentIndex(freePictures, 0, hasSave);
    if (found < 0 || found >= static_cast<int>(freePictures.size())) return;
    if (imageInfoIdList[kWorkSlot] != freePictures[found]->Id) UpdatePushTexture(kWorkSlot, freePictures[found]);
    return;
  }
  const std::shared_ptr<ImageInfo> picture = work->ImageInfo();
  // A photo, or a work without its picture, leaves both the slot and the request count as they
  // are.
  if (!picture || picture->IsPhoto()) return;
  const uint64_t request = ++m_workRequests;
  // Copied for the worker, which may run after the saved work has changed.
  const Bytes preview = work->Preview;
  m_loader(picture, Bind(this, [this, request, preview](std::shared_ptr<Texture> asset) {
             if (!asset || request != m_workRequests) return;
             // The slot shows a work now, and no longer the catalogue picture it may have shown.
             if (asset->Width() == kSide) return Put(kWorkSlot, asset, {});
             // The picture's pixels are read here; the preview is decoded and laid over it on a worker, and the slot
             // takes the result unless a later work or picture was asked for meanwhile.
             asset->SetFilter(TextureFilter::Point);
             auto source = std::make_shared<const Pixels>(*asset);
             Workers::Post([this, owner = Owner(this), request, source, preview] {
               // A preview that does not decode still gives a reminder picture: grey, without
               // progress.
               std::optional<Bitmap> decoded = DecodeImage(preview);
               const std::optional<Pixels> progress =
                   decoded ? std::optional<Pixels>(std::move(*decoded)) : std::nullopt;
               auto pixels =
                   std::make_shared<const Bitmap>(Resampled(*source, kSide, true, progress ? &*progress : nullptr));
               MainThread::Post(owner, [this, request, pixels] {
                 if (request == m_workRequests) Put(kWorkSlot, PointFiltered(*pixels), {});
               });
             });
           }));
}

void PushPictures::UpdatePushTexture(int slot, std::shared_ptr<ImageInfo> picture) {
  const std::string id = picture->Id;
  m_loader(picture, Bind(this, [this, slot, id](std::shared_ptr<Texture> asset) {
             // A picture that does not come in time leaves the slot as it was.
             if (asset) Put(slot, Resize(asset, kSide, true, nullptr), id);
           }));
}

void PushPictures::Put(int slot, std::shared_ptr<Texture> texture, std::string id) {
  pushTextures.at(slot) = std::move(texture);
  imageInfoIdList.at(slot) = std::move(id);
}

const std::shared_ptr<Texture>& PushPictures::BuiltIn(std::shared_ptr<Texture>& kept, const char* name) {
  // Loaded on first use and kept from then on; a load that gave null is tried again at the next
  // call.
  if (!kept) kept = LoadTexture(name);
  return kept;
}

std::shared_ptr<Texture> PushPictures::GetImageForNotification(int day, int boosterTextIndex) {
  switch (day) {
    case 2:
    // Text index 1 shows the lasso and any other index the bomb.
    case 3: return boosterTextIndex == kLassoText ? BuiltIn(m_lasso, kLasso) : BuiltIn(m_bomb, kBomb);
    case 4:
    case 5: return BuiltIn(m_cam, kCamera);
    default: {
      const int slot = SlotOfDay(day);
      // Null for days without a slot, such as 6 or 9, and for a slot not yet filled.
      return slot < 0 ? nullptr : pushTextures[slot];
    }
  }
}

}  // namespace dotloom
