// Turns a list of pictures into saved works as if the player had coloured each to a given share: 0 gives an untouched
// started work, 1 a completed one, anything between a partly coloured work with its step log. The recovery of lost
// works and the cloud merge rebuild works with it, and the developer's save generator (game/debug, where that path is
// defined) fills the store with made-up works. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "base/date_time.h"
#include "engine/assets/image_codec.h"
#include "engine/tasks/task.h"
#include "game/saves/history_step.h"

namespace dotloom {

class CustomVox;
class ImageInfo;
class ImagesInfo;
class SavedWorksList;
class Texture;

class SavesGenerator {
 public:
  // A picture and the time that the server recorded for it, in UTC.
  using Item = std::pair<std::shared_ptr<ImageInfo>, DateTime>;
  using ProgressCallback = std::function<void(float)>;

  static constexpr float kFetchSeconds = 30;
  // The index is written every this share of a list, not after each work.
  static constexpr float kCheckpointShare = 0.05f;
  // A rebuilt work says it took a random time up to this.
  static constexpr float kMaxPlaySeconds = 5;

  // The works go to the main manager's store, or to this one while it is set (a tool without a main manager).
  static void UseStore(std::shared_ptr<SavedWorksList> store) { s_store = std::move(store); }
  static std::shared_ptr<SavedWorksList> Store();

  // Rebuilds each picture that the store does not have yet (a completed work of it, when percent is 1), in list
  // order, fetching its files. Answers true when a picture was skipped because a fetch failed; throws the recovery
  // errors (no internet, a time-out), which stop the list. An empty list answers false at once.
  static Task<bool> GenerateFor_7_1_1(float percent, std::vector<Item> list, ProgressCallback progress);

  // Builds and saves one 2D work from the picture's decoded image. The index row is changed in memory only.
  static void GenerateSave2D(const std::shared_ptr<ImageInfo>& picture, std::shared_ptr<Texture> texture, float percent,
                             std::optional<DateTime> dateTime, bool upload);
  // Builds and saves one 3D work; the preview is a PNG.
  static void GenerateSave3D(const std::shared_ptr<ImageInfo>& picture, Bytes preview, const CustomVox& model,
                             float percent, std::optional<DateTime> dateTime, bool upload);

  // What a picture becomes at a share: the preview, with the uncoloured cells clear, and one step a coloured cell.
  struct Rebuilt2D {
    Bitmap preview;
    std::vector<HistoryStep> steps;
  };
  static Rebuilt2D Uncolour(Bitmap picture, float percent);
  // The 3D progress: a flag a cell of the model's grid, the first visible-count x percent of them set.
  static std::vector<bool> Progress3D(size_t gridCells, int visibleCubes, float percent);

  // ---- The developer's test path

  struct Settings {
    enum class ECategory : int32_t {
      _2D = 0,
      _3D = 1,
      DC = 2,
      Bonus = 3,
      Photo = 4,
      Book_Completed = 5,
      Book_In_Progress_3_Of_8_Completed = 6
    };

    int32_t Count = 0;   // Pictures, or books for the two book kinds.
    float Percent = -1;  // Outside 0 to 1: a new random share for each picture.
    ECategory Category = ECategory::_2D;
  };
  enum class Stage : int32_t {
    GettingImagesList = 0,
    PreloadingImages = 1,
    Generation = 2,
    DuplicatingPhotos = 3,
    NoImportedPhotosFound = 4
  };
  using StageProgress = std::function<void(Stage, float)>;
  class NotSupported : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // Made-up works of the chosen kind; the task ends with the run. Throws NotSupported for Bonus before it starts.
  static Task<> Generate(Settings settings, StageProgress progress);
  // The pictures to make works of; isSaved tells whether the index has a row for a picture.
  static std::vector<std::shared_ptr<ImageInfo>> SelectImages(const Settings& settings, const ImagesInfo& images,
                                                              const std::function<bool(const std::string&)>& isSaved);
  static float GetPercentFromSettings(const Settings& settings);
  // Whether the index is written after a picture of a run of this many.
  static bool WritesIndexAfter(size_t index, size_t count);

 private:
  static inline std::shared_ptr<SavedWorksList> s_store;
};

}  // namespace dotloom
