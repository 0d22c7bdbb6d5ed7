/*
 * Runs the developer operations as coroutines over the picture catalogue. Most fetch the
 * catalogue, ask DataManager for each picture's texture and wait until the callbacks have counted
 * or flagged every answer. MakeSaves, MakeSaves2 and ExecuteEvents only choose pictures and hand
 * them to MakeCompleteAllFreeWorks, whose progress counters belong to the controller, so one such
 * job should run at a time. The error flag and the frame rate stand apart, driven by calls to
 * HandleLogCallback and Update.
 */
#include "game/debug/debug_controller.h"

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "base/log.h"
#include "base/object.h"
#include "engine/assets/image_codec.h"
#include "engine/render/texture.h"
#include "engine/tasks/waits.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info_helper.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/catalogue/records/images_info.h"
#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/core/app_paths_config.h"
#include "game/core/debug_logger.h"
#include "game/core/exception_handler.h"
#include "game/core/main_manager.h"
#include "game/debug/debug_tools.h"
#include "game/liveops/event_manager.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/ui/coroutine_controller.h"

namespace dotloom {
namespace {

constexpr char kNonFatalKey[] = "is_debug_nonfatal";
constexpr float kPictureTimeLimit = 10;

std::shared_ptr<SavedWorksList> Works() {
  const Handle<MainManager> manager = MainManager::Instance();
  return manager ? manager->GetSavedWorksList() : nullptr;
}

Task<std::shared_ptr<ImagesInfo>> Catalogue() {
  // The optional tells whether the callback has come, and the pointer inside it may still be null,
  // so a null catalogue ends the wait too. Sharing it keeps it alive for a callback that outlasts
  // this coroutine.
  auto answer = std::make_shared<std::optional<std::shared_ptr<ImagesInfo>>>();
  DataManager::Instance().GetImages(false, [answer](std::shared_ptr<ImagesInfo> images) { *answer = images; });
  co_await WaitUntil([answer] { return answer->has_value(); });
  co_return **answer;
}

template <class List>
void Append(std::vector<std::shared_ptr<ImageInfo>>& to, const List& from) {
  to.insert(to.end(), from.begin(), from.end());
}

void StartOnHost(Task<> job) { DebugTools::RunJob(std::move(job)); }

}  // namespace

void DebugController::ClickLogView() { ExceptionHandler::Instance()->SendLogToEmail(); }

void DebugController::ClickDebugTexts() {
  EnableDebugTexts = !EnableDebugTexts;
  OnEnableDebugTexts.Raise(EnableDebugTexts);
  // This throws, so the method does not return normally: the flip and the listeners must come
  // first, and nothing placed after it would run.
  SimulateNonFatal();
}

void DebugController::SimulateNonFatal() {
  CorvaLunePluginWrapper::SetCrashlyticsCustomKey(kNonFatalKey, "true");
  // The key goes back on the way out; a failure then must not end the game while the test's error passes.
  struct Unmark {
    ~Unmark() {
      try {
        CorvaLunePluginWrapper::SetCrashlyticsCustomKey(kNonFatalKey, "false");
      } catch (const std::exception& error) {
        Log::Error(error.what());
      }
    }
  } unmark;
  throw NullHandleError();
}

void DebugController::ClearPrefs() { PlayerPrefsWrapper::Clear(); }

// ---- Completed works

Task<> DebugController::CalculateImages(bool reinit) {
  const std::shared_ptr<ImagesInfo> catalogue = co_await Catalogue();
  std::vector<std::shared_ptr<ImageInfo>> list;
  if (catalogue) {
    Append(list, catalogue->Images());
    Append(list, catalogue->BookImages());
    Append(list, catalogue->DailyImages());
    Append(list, catalogue->BonusImages());
  }
  // Null pictures go first, which lets the other tests read the picture. A filter counts only
  // while its flag is on, and a picture must pass each one that is: with only categoryEnabled and
  // category 3, type and access do not matter.
  std::erase_if(list, [this](const std::shared_ptr<ImageInfo>& picture) {
    return !picture || (categoryEnabled && picture->Category != currentCategory) ||
           (typeEnabled && picture->ImageType() != currentImageType) ||
           (premiumEnabled && picture->AccessStatus != currentPremium);
  });
  m_correctImages = list;
  if (!reinit) co_return;
  for (const std::shared_ptr<ImageInfo>& picture : list) {
    // Keeps each category once, in the order first met, and only from pictures that passed the
    // filter.
    if (std::ranges::find(existingCategosies, picture->Category) == existingCategosies.end())
      existingCategosies.push_back(picture->Category);
  }
}

Task<> DebugController::MakeCompleteAllFreeWorks(std::optional<std::vector<std::shared_ptr<ImageInfo>>> list) {
  // No list means the filter's pictures; an empty list is a real choice, which completes nothing
  // and ends at once.
  if (!list) {
    co_await CalculateImages(false);
    list = m_correctImages;
  }
  m_worksAll = static_cast<int>(list->size());
  m_worksLeft = 0;
  const std::shared_ptr<SavedWorksList> works = Works();
  for (size_t i = 0; i < list->size(); ++i) {
    const std::shared_ptr<ImageInfo> picture = (*list)[i];
    // A picture with a save is passed over, so its work is not written again. Without a works list
    // everything is passed over and the job still ends.
    if (!works || works->CheckSaveOfImageId(picture->Id)) {
      ++m_worksLeft;
    } else {
      DataManager::Instance().GetImageAsset(
          picture,
          [this, picture, works](bool success, std::optional<std::string>, std::shared_ptr<Texture> texture) {
            // A picture whose file fails is counted as passed over, so that the job still ends.
            if (success && texture) {
              Bytes preview = EncodePng(texture->ToBitmap());
              if (picture->Is3D) {
                works->Save3D(picture, std::move(preview), 0, nullptr, true, nullptr, {}, false);
              } else {
                works->Save(picture, std::move(preview), 0, nullptr, {.completed = true});
              }
            }
            // Despite its name this counts up, once for each picture dealt with. A path that
            // skipped it would leave the wait at the end hanging.
            ++m_worksLeft;
          },
          kPictureTimeLimit);
      // The index is tested, not a count of requests: the job pauses after the requests at 0, 50
      // and 100, and a picture passed over at such an index brings no pause.
      if (i % kRequestsPerFrame == 0) co_await NextFrame();
    }
  }
  co_await WaitUntil([this] { return m_worksLeft >= m_worksAll; });
}

Task<> DebugController::MakeSaves() {
  const std::shared_ptr<ImagesInfo> catalogue = co_await Catalogue();
  if (!catalogue) co_return;
  // The job is handed over and not awaited, so this task ends before the works are made. As a list
  // is given, the filter fields play no part.
  StartOnHost(MakeCompleteAllFreeWorks(catalogue->Images()));
}

Task<> DebugController::MakeSaves2() {
  const std::shared_ptr<ImagesInfo> catalogue = co_await Catalogue();
  if (!catalogue) co_return;
  std::vector<std::shared_ptr<ImageInfo>> books;
  Append(books, catalogue->BookImages());
  StartOnHost(MakeCompleteAllFreeWorks(books));
}

// ---- The themed event

std::vector<std::shared_ptr<ImageInfo>> DebugController::EventPicturesToComplete(
    const std::vector<int>& targetCounts, int currentTarget, const std::vector<std::shared_ptr<ImageInfo>>& stage,
    const std::function<bool(const std::string&)>& isCompleted) {
  // Targets add up: with counts 3, 5, 7 and current target 1, 8 pictures are needed. If 4 are
  // done, 4 are missing; the first 4 unfinished ones are taken and the last dropped, which leaves
  // the stage at 7.
  int needed = 0;
  for (int target = 0; target <= currentTarget && target < static_cast<int>(targetCounts.size()); ++target) {
    needed += targetCounts[target];
  }
  const int done = static_cast<int>(std::ranges::count_if(stage, [&](const auto& p) { return isCompleted(p->Id); }));
  const int missing = needed - done;
  std::vector<std::shared_ptr<ImageInfo>> taken;
  for (const std::shared_ptr<ImageInfo>& picture : stage) {
    // When the target is already met, missing is zero or less and this stops at once with nothing
    // taken. If fewer unfinished pictures remain than are missing, all of them are kept, since
    // they cannot reach the target.
    if (static_cast<int>(taken.size()) >= missing) break;
    if (!isCompleted(picture->Id)) taken.push_back(picture);
  }
  // The player still finishes the current target by hand.
  if (missing >= 1 && static_cast<int>(taken.size()) == missing) taken.pop_back();
  return taken;
}

void DebugController::ExecuteEvents() {
  const EventManager& events = EventManager::Instance();
  std::vector<int> targets;
  for (int target = 0; target <= events.CurrentTargetInStage(); ++target) {
    targets.push_back(events.GetCountImageInTarget(target));
  }
  const std::shared_ptr<SavedWorksList> works = Works();
  const auto pictures =
      EventPicturesToComplete(targets, events.CurrentTargetInStage(), events.GetImageInStage(events.CurrentStage()),
                              [works](const std::string& id) { return works && works->CheckSaveOfImageId(id); });
  StartOnHost(MakeCompleteAllFreeWorks(pictures));
}

// ---- Difficulty lists

std::vector<std::string>* DebugController::ListOf(std::string_view difficulty) {
  const std::pair<std::string_view, std::vector<std::string>*> lists[] = {
      {"super-easy", &SUPER_EASY}, {"easy", &EASY}, {"medium", &MEDIUM}, {"hard", &HARD}, {"fullscreen", &FULLSCREEN}};
  for (const auto& [name, list] : lists) {
    if (name == difficulty) return list;
  }
  // GetImagesInfo leaves out a picture whose difficulty has no list here.
  return nullptr;
}

Task<> DebugController::GetImagesInfo() {
  const std::shared_ptr<ImagesInfo> catalogue = co_await Catalogue();
  if (!catalogue) co_return;
  for (const std::shared_ptr<ImageInfo>& picture : catalogue->Images()) {
    if (picture->Is3D) continue;
    auto arrived = std::make_shared<bool>(false);
    DataManager::Instance().GetImageAsset(
        picture,
        [this, picture, arrived](bool success, std::optional<std::string>, std::shared_ptr<Texture> texture) {
          *arrived = true;  // A picture that fails is passed over.
          if (!success || !texture) return;
          if (std::vector<std::string>* list = ListOf(ImageInfoHelper::GetDifficulty(texture->Height()))) {
            list->push_back(picture->Id);
          }
        },
        kPictureTimeLimit);
    // Pictures are loaded one at a time, so ids enter each list in catalogue order.
    co_await WaitUntil([arrived] { return *arrived; });
  }
}

void DebugController::SaveImagesInfo() const {
  const std::pair<const char*, const std::vector<std::string>*> files[] = {{"SUPER_EASY.json", &SUPER_EASY},
                                                                           {"EASY.json", &EASY},
                                                                           {"MEDIUM.json", &MEDIUM},
                                                                           {"HARD.json", &HARD},
                                                                           {"FULLSCREEN.json", &FULLSCREEN}};
  // Each file is a JSON array of the ids that GetImagesInfo has gathered, so that must finish
  // first; an empty list is written as []. The name is joined straight to the path, which must end
  // with its separator.
  for (const auto& [name, list] : files)
    WriteFileAtomically(AppPathsConfig::SavesPath() + name, nlohmann::json(*list).dump());
}

// ---- The error flag and the frame rate

void DebugController::HandleLogCallback(const std::string& message, const std::string& stackTrace, bool isError) {
  if (!isError) return;
  OnGetError();
  DebugLogger::WriteCustomLog(message + " \n" + stackTrace);
}

void DebugController::OnGetError() {
  getError = true;
  // Restarts the countdown: errors at 0 and 2 seconds keep the flag up until 4.4. Without the
  // stop, the first countdown would clear it at 2.4.
  m_hideError.Stop();
  if (const Handle<CoroutineController> host = CoroutineController::Instance()) {
    // With neither host present no countdown starts, and the flag stays up until a later error
    // finds one.
    m_hideError = host->StartRoutine(HideError());
  } else if (const Handle<DebugTools> tools = DebugTools::Instance()) {
    m_hideError = tools->StartRoutine(HideError());
  }
}

Task<> DebugController::HideError() {
  co_await WaitSeconds(kErrorShownSeconds);
  getError = false;
}

void DebugController::Update(float deltaTime, float timeScale) {
  // A paused game has no frame time, which would divide by zero below.
  if (deltaTime <= 0) return;
  m_timeleft -= deltaTime;
  // At scale 2 and 60 real frames a second the scaled frame time is 1/30, and 2 / (1/30) gives 60
  // again.
  m_accum += timeScale / deltaTime;
  ++m_frames;
  if (m_timeleft > 0) return;
  // This is the mean of the frames' own rates: one frame at 60 and one at 30 give 45. m_timeleft
  // starts at zero, so the first frame already sets a value.
  m_fps = m_accum / static_cast<float>(m_frames);
  m_timeleft = kUpdateInterval;
  m_accum = 0;
  m_frames = 0;
}

}  // namespace dotloom
