/*
 * Turns catalogue pictures into saved works at a given coloured share and writes them to the
 * saved-works store. GenerateFor_7_1_1 starts the Rebuild routine under a separate owner and waits
 * on a shared Completion, through which the routine returns either its skipped flag or its error.
 * Rebuild goes through the list in order, fetches the files of pictures the store lacks and hands
 * them to GenerateSave2D or GenerateSave3D. Those two derive the partial state with Uncolour or
 * Progress3D and change the store's rows, while Rebuild writes the index at checkpoints and once
 * more at the end.
 */
#include "game/saves/saves_generator.h"

#include <cmath>

#include "base/log.h"
#include "base/random.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"
#include "engine/tasks/waits.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/internet_reachability_controller.h"
#include "game/core/main_manager.h"
#include "game/saves/saved_works_list.h"
#include "game/saves/saves_recovery_from_server_manager.h"
#include "game/ui/coroutine_controller.h"
#include "game/voxel/custom_vox.h"
#include "game/voxel/import/mv_importer.h"

namespace dotloom {
namespace {

// Compared with a squared distance: one channel a single 8-bit step off white gives about
// 0.000015, far above this, so only exact white passes.
constexpr float kWhiteTolerance = 1e-10f;
constexpr Color32 kUncoloured{0, 0, 0, 0};

// Alpha counts as well, so a transparent white pixel is not blank and is treated as a coloured
// cell.
bool IsBlank(Color32 pixel) {
  const Color color(pixel);
  const float dr = color.r - 1, dg = color.g - 1, db = color.b - 1, da = color.a - 1;
  return dr * dr + dg * dg + db * db + da * da < kWhiteTolerance;
}

// What "My/GrayAndResComposeShader" draws of a picture with no coloured cell: its luminance, lifted towards white
// by the shader's kGreyLift. An unfinished 3D work's preview is the picture so composed.
constexpr float kGreyLift = 0.45f;

void MakeGrey(Bitmap& bitmap) {
  for (Color32& pixel : bitmap.pixels) {
    const float luminance = 0.299f * pixel.r + 0.587f * pixel.g + 0.114f * pixel.b;
    // Black becomes 115 (0 + 255 x 0.45 = 114.75, rounded) and white stays 255, so the result
    // always fits a byte.
    const auto grey = static_cast<uint8_t>(std::lround(luminance + (255 - luminance) * kGreyLift));
    pixel = {grey, grey, grey, pixel.a};
  }
}

// The grid size and visible cubes of a model.
struct VoxelCounts {
  size_t gridCells = 0;
  int visibleCubes = 0;
};

// A model that can't be read gives zero for both counts, which Progress3D turns into an empty list
// of flags.
VoxelCounts CountsOf(const CustomVox& model) {
  const auto chunk = MVImporter::LoadVOXFromData(model.Vox());
  if (!chunk) return {};
  const size_t cells = static_cast<size_t>(chunk->sizeX) * chunk->sizeY * chunk->sizeZ;
  return {cells, static_cast<int>(model.MaxVisibleCount)};
}

float PlaySeconds() { return Random::Range(0.0f, SavesGenerator::kMaxPlaySeconds); }

// Waits for a fetch and sorts its failure: a recovery error stops the list, any other leaves nothing, so that the
// picture is skipped. A file that holds no usable picture or model gives null.
template <class T>
Task<std::optional<std::shared_ptr<T>>> Fetched(Task<std::shared_ptr<T>> fetch) {
  try {
    co_return co_await std::move(fetch);
  } catch (const OperationCanceled&) {
    // Cancellation has to pass through before the catch-all below, which would otherwise log it as
    // a skipped picture and let the list go on.
    throw;
  } catch (...) {
    if (const std::exception_ptr stop = RecoveryErrors::FirstRecoveryError(std::current_exception())) {
      std::rethrow_exception(stop);
    }
    Log::Error("The rebuild skips a picture: " + RecoveryErrors::Text(std::current_exception()));
    co_return std::nullopt;
  }
}

Task<> Rebuild(float percent, std::vector<SavesGenerator::Item> list, SavesGenerator::ProgressCallback progress,
               std::shared_ptr<SavedWorksList> store, Completion<bool> finished) {
  const bool completedMode = percent >= 1;
  const int length = static_cast<int>(list.size());
  // Rounded down: 100 pictures give 5, so the index is written after items 0, 5, 10 and so on;
  // fewer than 20 give 0, which line by line means one write after the first item.
  const int checkpoint = static_cast<int>(static_cast<float>(length) * SavesGenerator::kCheckpointShare);
  bool skipped = false;
  try {
    for (int i = 0; i < length; ++i) {
      const auto& [picture, dateTime] = list[i];
      const bool present =
          completedMode ? store->CheckAnySaveCompleted(picture->Id) : store->SaveOfImageIdExists(picture->Id);
      // A picture already present also bypasses the checkpoint and the progress call, so the last
      // reported value can stay below 1.
      if (present) continue;
      // Asked only once a picture really needs fetching, so a list the store already holds in full
      // finishes without a connection.
      if (!InternetReachabilityController::IsAvailable()) throw RecoveryNoInternetException();

      const auto texture = co_await Fetched(
          SavesRecoveryFromServerManager::FetchImage(picture, static_cast<int>(SavesGenerator::kFetchSeconds)));
      if (!texture || !*texture) {
        // A failed fetch, or a file that is no usable picture: the next run tries it again.
        skipped = true;
      } else if (picture->Is3D) {
        const auto model = co_await Fetched(
            SavesRecoveryFromServerManager::Fetch3DImage(picture, static_cast<int>(SavesGenerator::kFetchSeconds)));
        // Only a failed fetch sets the flag here; a model file without data leaves it alone,
        // unlike an unusable 2D picture above.
        if (!model) {
          skipped = true;
        } else if (*model) {  // A model file without data builds nothing.
          Bitmap preview = (*texture)->ToBitmap();
          if (percent < 1) MakeGrey(preview);
          SavesGenerator::GenerateSave3D(picture, EncodePng(preview), **model, percent, dateTime, true);
        }
      } else {
        SavesGenerator::GenerateSave2D(picture, *texture, percent, dateTime, true);
      }
      // The test for 0 also keeps the remainder from dividing by zero.
      if (checkpoint == 0 ? i == 0 : i % checkpoint == 0) store->Save(false);
      if (progress) progress(static_cast<float>(i + 1) / static_cast<float>(length));
    }
    store->Save(false);
    finished.Set(skipped);
  } catch (...) {
    // Every error, cancellation included, must end in the Completion, since the caller waits on
    // that and not on this routine.
    finished.Fail(std::current_exception());
  }
}

Owner HostOfRoutines() {
  const auto host = CoroutineController::Instance();
  return host ? Owner(host) : Owner::Forever();
}

}  // namespace

// The store set through UseStore wins over the main manager's; null when there is neither.
std::shared_ptr<SavedWorksList> SavesGenerator::Store() {
  if (s_store) return s_store;
  const auto manager = MainManager::Instance();
  return manager ? manager->GetSavedWorksList() : nullptr;
}

Task<bool> SavesGenerator::GenerateFor_7_1_1(float percent, std::vector<Item> list, ProgressCallback progress) {
  if (list.empty()) co_return false;
  auto store = Store();
  if (!store) throw std::logic_error("There is no store of saved works to rebuild works in");
  Completion<bool> finished;
  Routine::Start(HostOfRoutines(), Rebuild(percent, std::move(list), std::move(progress), std::move(store), finished));
  co_return co_await finished;
}

// Expects percent within 0 to 1. Cells are cleared in row order from y = 0 and the remaining ones
// become steps in that same order; blank pixels stay white. At 1 the picture comes back unchanged
// and without steps.
SavesGenerator::Rebuilt2D SavesGenerator::Uncolour(Bitmap picture, float percent) {
  Rebuilt2D rebuilt{std::move(picture), {}};
  if (percent == 1) return rebuilt;
  Bitmap& image = rebuilt.preview;
  const auto colourCells =
      static_cast<size_t>(std::ranges::count_if(image.pixels, [](Color32 p) { return !IsBlank(p); }));
  // Rounds the uncoloured part up: 10 coloured cells at 0.25 give 7.5, so 8 are cleared and 2
  // become steps.
  const auto uncoloured = static_cast<size_t>(std::ceil((1 - percent) * static_cast<float>(colourCells)));
  size_t seen = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      Color32& pixel = image.At(x, y);
      if (IsBlank(pixel)) continue;
      if (seen++ < uncoloured) {
        pixel = kUncoloured;
      } else {
        rebuilt.steps.emplace_back().Add(ShortVector2(x, y));
      }
    }
  }
  return rebuilt;
}

std::vector<bool> SavesGenerator::Progress3D(size_t gridCells, int visibleCubes, float percent) {
  std::vector<bool> progress(gridCells, false);
  // Here the coloured part is rounded up, the reverse of Uncolour: 8 visible cubes at 0.3 give
  // 2.4, so 3 flags are set.
  const auto coloured = static_cast<size_t>(std::ceil(static_cast<float>(visibleCubes) * percent));
  // The limit keeps the fill inside the vector when the model's visible count exceeds its grid.
  std::fill_n(progress.begin(), std::min(coloured, gridCells), true);
  return progress;
}

void SavesGenerator::GenerateSave2D(const std::shared_ptr<ImageInfo>& picture, std::shared_ptr<Texture> texture,
                                    float percent, std::optional<DateTime> dateTime, bool upload) {
  const auto store = Store();
  if (!store || !picture || !texture) return;
  Rebuilt2D rebuilt = Uncolour(texture->ToBitmap(), percent);
  texture.reset();

  const auto record = store->CreateNewSwdBeforeSave(picture);
  record->InitHistory();
  if (!rebuilt.steps.empty()) record->History2()->AddSteps(rebuilt.steps);
  // The share is compared exactly, so only 1 and 0 themselves raise these flags; 0.999 raises
  // neither.
  store->Save(picture, EncodePng(rebuilt.preview), PlaySeconds(), record, percent == 1, upload, percent == 0, dateTime,
              true);
  if (auto* history = record->History2()) history->Close();  // One open log a rebuilt work would be too many.
}

// Stores the preview as given, so any greying must be done by the caller beforehand, as Rebuild
// does.
void SavesGenerator::GenerateSave3D(const std::shared_ptr<ImageInfo>& picture, Bytes preview, const CustomVox& model,
                                    float percent, std::optional<DateTime> dateTime, bool upload) {
  const auto store = Store();
  if (!store || !picture) return;
  const VoxelCounts counts = CountsOf(model);
  store->Save3D(picture, std::move(preview), PlaySeconds(), nullptr, percent == 1, nullptr,
                Progress3D(counts.gridCells, counts.visibleCubes, percent), upload, dateTime, true);
}

}  // namespace dotloom
