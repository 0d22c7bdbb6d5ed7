// The pictures that reminders show, prepared ahead so that a rebuild only encodes them: grey thumbnails of catalogue
// pictures the player has not started, the last unfinished work in grey with the player's colours on top, and three
// built-in pictures of boosters and the camera.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "base/event.h"
#include "base/object.h"
#include "engine/tasks/task.h"
#include "game/catalogue/records/images_info.h"

namespace dotloom {

class ISavedWorkData;
class Texture;

class PushPictures : public Object {
 public:
  static constexpr int kSlots = 5;
  static constexpr int kWorkSlot = 4;  // The day-0 picture.
  static constexpr int kCatalogueSlots = 4;
  static constexpr int kSide = 200;
  static constexpr int kGreyPixelsPerFrame = 50'000;

  // Answers a picture's file, or null when it does not come in time. The answer may come later.
  using Loader = std::function<void(const std::shared_ptr<ImageInfo>&, Action<std::shared_ptr<Texture>>)>;
  using HasSave = std::function<bool(const std::string& pictureId)>;

  // Loads through the catalogue, with its usual time limit.
  PushPictures();
  explicit PushPictures(Loader loader) : m_loader(std::move(loader)) {}

  // The free library pictures; outside the book view also every book picture, all newest first.
  static ImageList<> GetCorrectImages(const ImagesInfo& catalogue, bool viewAsBook);
  // The first candidate from `start` on without a saved work, never one of the last two: it stops at size - 2.
  static int GetCorrectContentIndex(const ImageList<>& candidates, int start, const HasSave& hasSave);
  // The source at `side` pixels with point filtering; with `grey` pale grey with the progress laid over it, as the
  // board shows a work. A source already `side` wide is the answer itself.
  static std::shared_ptr<Texture> Resize(const std::shared_ptr<Texture>& source, int side, bool grey,
                                         const std::shared_ptr<Texture>& progress);

  // Greys a texture in place, a column at a time, over as many frames as keep each under kGreyPixelsPerFrame.
  static Task<> ConvertToGrayscale(std::shared_ptr<Texture> texture, Action<std::shared_ptr<Texture>> handler);
  // Lays the nearly opaque pixels of the progress over the base, and answers the base.
  static std::shared_ptr<Texture> CombineTExture(const std::shared_ptr<Texture>& base, const Texture& progress);

  // Slots 0 to 3: pictures after the newest candidate, each without a saved work.
  void UpdatePushImage(const ImageList<>& candidates, const HasSave& hasSave);
  // Slot 4: the work in grey with its colours, or with no work the first free picture without one. A photo's work
  // leaves the slot as it is.
  void UpdateSavedWork(const std::shared_ptr<ISavedWorkData>& work, const ImageList<>& freePictures,
                       const HasSave& hasSave);

  // The picture of a daily reminder, or null. `boosterTextIndex` is the rotation index of day 3's text.
  std::shared_ptr<Texture> GetImageForNotification(int day, int boosterTextIndex);

  const std::shared_ptr<Texture>& Slot(int slot) const { return pushTextures.at(slot); }
  // The catalogue picture that a slot shows; empty when it shows none, or a work.
  const std::string& SlotId(int slot) const { return imageInfoIdList.at(slot); }

 private:
  void UpdatePushTexture(int slot, std::shared_ptr<ImageInfo> picture);
  // The previous picture goes with its id.
  void Put(int slot, std::shared_ptr<Texture> texture, std::string id);
  const std::shared_ptr<Texture>& BuiltIn(std::shared_ptr<Texture>& kept, const char* name);

  Loader m_loader;
  std::array<std::shared_ptr<Texture>, kSlots> pushTextures;
  std::array<std::string, kSlots> imageInfoIdList;
  std::shared_ptr<Texture> m_lasso, m_bomb, m_cam;
  uint64_t m_workRequests = 0;  // Asked of slot 4: only the last one's answer is put there.
};

}  // namespace dotloom
