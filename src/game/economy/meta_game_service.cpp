/*
 * Runs the limited-time meta game from loading its content to announcing its end. Start discards
 * what an earlier run left, then either drops the cache of a finished season or starts two
 * routines: Load, which fetches the bundle, waits for catalogue and previews and reconciles
 * progress with the saves, and Timer, which reports the remaining time each second. Activation
 * needs the finished load, sets the finish date and restarts the timer. The finish date in the
 * game progress is the shared state: 0 stands for a season not yet begun, and the time checks
 * compare it with LocalNowSeconds.
 */
#include "game/economy/meta_game_service.h"

#include <algorithm>
#include <limits>
#include <set>
#include <unordered_map>

#include "base/clock.h"
#include "base/format.h"
#include "base/log.h"
#include "engine/assets/bundle.h"
#include "engine/render/render_assets.h"
#include "engine/scene/node.h"
#include "engine/scene/sole.h"
#include "engine/scene/templates.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/tasks/waits.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/catalogue/records/images_info.h"
#include "game/catalogue/retry_backoff.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_data/stored_value.h"
#include "game/core/internet_reachability_controller.h"
#include "game/core/main_manager.h"
#include "game/core/scene_names.h"
#include "game/menu/top_banner.h"
#include "game/meta/meta_content.h"
#include "game/meta/meta_popups.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/settings/settings_window.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {
namespace {

constexpr StoredBool kEndMetaPopupShowed{MetaDataSettings::kEndMetaPopupShowedKey};
constexpr char kDurationKey[] = "meta_duration_days";
constexpr char kSessionStartKey[] = "meta_session_start";
constexpr int64_t kSecondsPerDay = 24 * 60 * 60;
constexpr float kReadinessStep = 1;  // Seconds of real time between the checks of the catalogue and previews.

// The season's service belongs to the run; a reset world starts the next one without it.
[[maybe_unused]] const bool kResetsWithWorld = ResetWithWorld([] { MetaGameService::Reset(); });

bool InMenuScene() { return World::IsActiveScene(scenes::kMenu); }

// Reports and nothing more: the callers go on with the negative value.
void ReportNegative(const char* key, int value, const char* description) {
  AnalyticsManager::Instance().GameDataError(GDE_Type::GameConfig, GDE_Mode::Meta, GDE_ErrorType::invalid_value, key,
                                             Format(description, value), true);
}

// Whether the banners that the catalogue loaded offer the meta game.
bool HasMetaBanner() {
  const auto banners = DataManager::Instance().GetLoadedBanners();
  if (!banners) return false;
  for (const LoadedTopBanner& banner : *banners) {
    // The type can be read only from the component on an instance, so each banner is instantiated
    // for the question and destroyed at once, before the result is returned.
    const Handle<Node> probe = banner.prefab.Instantiate();
    const Handle<TopBanner> top = probe ? probe->GetComponent<TopBanner>() : nullptr;
    const bool meta = top && top->BannerType() == TopBannerTypes::MetaGame;
    if (probe) probe->DestroyNow();
    if (meta) return true;
  }
  return false;
}

std::shared_ptr<SavedWorksList> Works() {
  const Handle<MainManager> main = MainManager::Instance();
  return main ? main->GetSavedWorksList() : nullptr;
}

// Whether the newest save of the picture, read from disk, is completed.
bool NewestSaveCompleted(SavedWorksList& works, const std::string& imageId) {
  // Only the newest save counts: a picture finished once and then started again is not completed
  // here.
  const std::optional<std::string> save = works.LastSaveOfImageId(imageId);
  if (!save) return false;
  const std::shared_ptr<ISavedWorkData> work = works.LoadById(*save);
  return work && work->Completed;
}

}  // namespace

bool MetaDataSettings::IsEndMetaPopupShowed() { return kEndMetaPopupShowed.Get(); }
void MetaDataSettings::SetEndMetaPopupShowed(bool shown) { kEndMetaPopupShowed.Set(shown); }

int MetaDataSettings::MetaSessionStart() {
  const int start = CorvaLunePluginWrapper::Instance().GetConfigParamInt(kSessionStartKey, kDefaultSessionStart);
  if (start < 0) ReportNegative(kSessionStartKey, start, "Value must be greater or equal to 0. Actual: {0}");
  return start;
}

MetaGameService& MetaGameService::Instance() { return Held<MetaGameService>(); }

void MetaGameService::Reset() {
  if (auto& instance = OneHeld<MetaGameService>()) {
    // The content was made persistent, so no scene change removes it; it has to be destroyed by
    // hand before the service lets go of it.
    if (instance->m_content) instance->m_content->GetNode()->Destroy();
    instance.reset();
  }
}

GameProgress& MetaGameService::Progress() {
  DataManager& data = DataManager::Instance();
  // An absent record is replaced by an empty one, so callers need no null check. The reference
  // belongs to the data manager's current record; after a wait it is better asked for anew than
  // kept.
  if (!data.gameProgress()) data.SetGameProgress(std::make_shared<GameProgress>());
  return *data.gameProgress();
}

// ---- Time

int64_t MetaGameService::LocalNowSeconds() {
  return static_cast<int64_t>((Clock::Now() - DateTime::UnixEpoch()).TotalSeconds());
}

int32_t MetaGameService::FinishAfterDays(int64_t days) {
  // A remote length can be any number: the end is kept within the stored 32 bits rather than wrapped.
  constexpr int64_t kMostDays = std::numeric_limits<int32_t>::max() / kSecondsPerDay + 1;
  // The days are clamped before the multiplication, so that the product cannot overflow 64 bits.
  // The bound is 2147483647 / 86400 + 1 = 24856 days, which alone exceeds the 32-bit maximum, so
  // no storable future end is lost.
  const int64_t finish = LocalNowSeconds() + std::clamp<int64_t>(days, -kMostDays, kMostDays) * kSecondsPerDay;
  return static_cast<int32_t>(
      std::clamp<int64_t>(finish, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Shows the two largest units that matter: 90061 seconds give 1 day and 1 hour, 3661 give 1 hour
// and 1 minute, 59 give 0 minutes and 59 seconds. A time already past reads as 0 days and 0 hours.
std::string MetaGameService::FormatTimeLeft(int64_t seconds) {
  const LocalizationManager& texts = LocalizationManager::Instance();
  if (seconds < 0) return Format(texts.GetString("event_format_date"), 0, 0);
  const int64_t days = seconds / kSecondsPerDay;
  const int64_t hours = seconds / 3600 % 24;
  const int64_t minutes = seconds / 60 % 60;
  if (days > 0) return Format(texts.GetString("event_format_date"), days, hours);
  if (hours > 0) return Format(texts.GetString("event_format_hours"), hours, minutes);
  return Format(texts.GetString("event_format_minuts"), minutes, seconds % 60);
}

std::string MetaGameService::GetTimeFormat() { return FormatTimeLeft(Progress().MetaFinishDate - LocalNowSeconds()); }

bool MetaGameService::IsMetaEnd() { return DataManager::Instance().GetGameProgress().IsMetaEnd(); }

// The finish second itself still counts as in time. A finish date of 0 gives false, so a caller
// has to tell a season not yet begun from one that is over.
bool MetaGameService::IsCorrectTime() { return LocalNowSeconds() <= Progress().MetaFinishDate; }

bool MetaGameService::IsNeedToShowEndPopup() {
  if (Progress().MetaFinishDate == 0 || IsCorrectTime()) return false;
  return !MetaDataSettings::IsEndMetaPopupShowed();
}

// ---- Start-up

void MetaGameService::Start() {
  // A run starts from nothing, also when an earlier run of the same process left its state behind.
  m_timer.Stop();
  m_initialized = false;
  m_canShowRateUs = false;
  m_waitingForWindows = false;
  if (m_content) m_content->GetNode()->Destroy();
  m_content = nullptr;
  GameProgress& progress = Progress();
  const int32_t finish = progress.MetaFinishDate;
  // A welcome on record without a finish date belongs to no season; left set, it would make
  // CanActivate refuse for good.
  if (finish == 0 && AppData::IsMetaWelcomeVisited.Get()) AppData::IsMetaWelcomeVisited.Set(false);
  if (progress.IsMetaEnd() || (finish != 0 && !IsCorrectTime())) {
    // Once the grace period has passed the popup is marked as shown, so a player who returns long
    // after the end does not get it.
    if (LocalNowSeconds() - finish >= kEndPopupGraceDays * kSecondsPerDay) {
      MetaDataSettings::SetEndMetaPopupShowed(true);
    }
    // With no popup due, the season needs nothing more: the cache is dropped, and neither the load
    // nor the timer starts. With one due, the start goes on as usual, because the popup takes its
    // preview from the content.
    if (!IsNeedToShowEndPopup()) {
      DataManager::Instance().ClearCachedMetaBundles(kBundleName);
      AppData::MetaBundleVersion.Set(0);
      return;
    }
  }
  m_durationDays = CorvaLunePluginWrapper::Instance().GetConfigParamInt(kDurationKey, kDefaultDurationDays);
  if (m_durationDays < 0) ReportNegative(kDurationKey, m_durationDays, "Must be greater or equal 0. Actual value: {0}");
  // The load and the timer run side by side; an end popup that is due waits in the timer until the
  // load has set m_content.
  Routine::Start(this, Load());
  RestartTimer();
}

Task<> MetaGameService::Load() {
  // After a failed load the service stays uninitialised and ActivateMetaGame does nothing.
  // Progress is recovered before the finish is announced, so that listeners see the corrected
  // count.
  if (!co_await GetBundle()) co_return;
  co_await RecoverProgressIfNeed();
  NotifyInitFinished();
}

Handle<MetaContent> MetaGameService::TakeContent(const std::shared_ptr<const Bundle>& bundle) {
  if (!bundle || !Template::Exists(kContentTemplate, bundle)) return nullptr;
  // The world's pictures are shown only in its own scene; the bundle's checks and each picture's own have passed.
  const DeferredDecoding deferred;
  const Handle<Node> root = Template::Load(kContentTemplate, bundle).Instantiate();
  const Handle<MetaContent> content = root ? root->GetComponent<MetaContent>() : nullptr;
  // A world without zones, or with an empty one, cannot be played: the load has failed.
  const bool playable =
      content && !content->Zones().empty() &&
      std::ranges::none_of(content->Zones(), [](const auto& zone) { return zone.PixelObjects.empty(); });
  if (!playable) {
    if (root) root->Destroy();
    return nullptr;
  }
  // Kept hidden and across scene changes, since it is loaded once and used in more than one scene.
  root->SetActive(false);
  root->MakePersistent();
  return content;
}

Task<bool> MetaGameService::GetBundle() {
  // Activation stays shut while the content is being replaced.
  m_initialized = false;
  DataManager& data = DataManager::Instance();
  co_await data.DownloadMetaAssetBundle(kBundleName, {});
  Handle<MetaContent> content;
  try {
    content = TakeContent(data.GetLoadedMetaBundle());
  } catch (const std::exception& error) {
    // An exception is logged and then handled like absent content, by the report below.
    Log::Error(std::string("The meta game's content does not load: ") + error.what());
  }
  if (!content) {
    AnalyticsManager::Instance().GameDataError(GDE_Type::ContentFile, GDE_Mode::Meta, GDE_ErrorType::parse_error,
                                               kContentTemplate, "no playable world", true);
    co_return false;
  }
  // The old world goes only after the new one has proved playable.
  if (m_content) m_content->GetNode()->Destroy();
  m_content = content;

  std::vector<std::string> ids;
  for (const MetaPixelObject* object : content->AllObjects()) ids.push_back(object->CatalogueId());
  // Checks at once, then every second, until each object's picture is among the bonus images;
  // there is no time limit. An absent catalogue goes back to the wait at the top of the loop.
  for (bool first = true;; first = false) {
    if (!first) co_await WaitRealSeconds(kReadinessStep);
    const std::shared_ptr<ImagesInfo> catalogue = data.GetLoadedImages();
    if (!catalogue) continue;
    const auto& bonus = catalogue->BonusImages();
    const bool allKnown = std::ranges::all_of(ids, [&](const std::string& id) {
      return std::ranges::any_of(bonus, [&](const auto& picture) { return picture && picture->Id == id; });
    });
    if (allKnown) break;
    // The catalogue may be refreshed once the network is back.
    while (!InternetReachabilityController::IsAvailable()) co_await WaitRealSeconds(kReadinessStep);
  }
  // The callback is the sole sign of success: when the previews are given up it is not called, and
  // the flag stays false.
  bool previewsReady = false;
  co_await MetaDownloadAllSpritesPreview(m_content, [&previewsReady] { previewsReady = true; });
  co_return previewsReady;
}

// Calls back once the previews it asked for are in, at once when there is nothing to wait for, and
// not at all when some were given up.
Task<> MetaGameService::MetaDownloadAllSpritesPreview(Handle<MetaContent> content, Action<> callback) {
  std::unordered_map<std::string, std::shared_ptr<ImageInfo>> index;
  if (const auto catalogue = DataManager::Instance().GetLoadedImages()) {
    for (const auto& picture : catalogue->BonusImages()) {
      if (picture) index.emplace(picture->Id, picture);
    }
  }
  std::vector<const MetaPixelObject*> waiting;
  if (content) {
    for (const MetaPixelObject* object : content->AllObjects()) {
      // Previews already loaded or cached are neither requested nor waited for.
      if (object->IsSpriteDownloaded() || object->SpriteIsCached(&index)) continue;
      object->SetSprite();
      waiting.push_back(object);
    }
  }
  // A preview that failed is asked for again, so that one lost download does not keep the season closed all session;
  // less and less often, and not at all once it has failed a few times, so that a broken picture on the server costs a
  // handful of requests. The season then waits for the next start.
  RetryBackoff retries;
  std::set<const MetaPixelObject*> asked(waiting.begin(), waiting.end());  // Whose last answer is yet to be counted.
  while (content && !std::ranges::all_of(waiting, &MetaPixelObject::IsSpriteDownloaded)) {
    co_await WaitRealSeconds(kReadinessStep);
    bool anyLeft = false;
    for (const MetaPixelObject* object : waiting) {
      if (object->IsSpriteDownloaded() || object->IsSpriteLoading()) continue;
      const std::string id = object->CatalogueId();
      // Erasing succeeds once per request, so a failure is counted a single time although the loop
      // passes the object every second.
      if (asked.erase(object) > 0) retries.Failed(id);
      if (retries.GaveUp(id)) continue;
      // Set before the back-off is asked, so that a preview merely waiting for its next try keeps
      // the loop alive.
      anyLeft = true;
      if (!retries.MayTry(id)) continue;
      asked.insert(object);
      object->SetSprite();
    }
    // Giving up needs both: no preview with tries left and no request still running. One given-up
    // preview does not stop the others from being fetched.
    const bool waitingForNothing = !anyLeft && std::ranges::none_of(waiting, &MetaPixelObject::IsSpriteLoading);
    if (waitingForNothing && !std::ranges::all_of(waiting, &MetaPixelObject::IsSpriteDownloaded)) {
      Log::Warning("The meta game's previews did not all come: the season waits for the next start");
      co_return;
    }
  }
  if (callback) callback();
}

Task<bool> MetaGameService::RecoverProgressIfNeed() {
  const Handle<MetaContent> content = m_content;
  if (!content) co_return false;
  GameProgress& progress = Progress();
  DataManager& data = DataManager::Instance();
  const auto stored = progress.MetaProgress.find(content->MetaName());
  // A world without an entry, or with a negative count, starts from 0.
  const int counted = stored == progress.MetaProgress.end() ? 0 : std::max(0, stored->second);
  std::vector<std::string> ids;
  for (const MetaPixelObject* object : content->AllObjects()) ids.push_back(object->CatalogueId());
  const int length = static_cast<int>(ids.size());

  // The record counts more pictures than the world has, say 12 against 10: the count is cut to 10,
  // and the season is closed as of now.
  if (length < counted) {
    progress.MetaProgress[content->MetaName()] = length;
    progress.SetMetaEnd(true);
    progress.MetaFinishDate = static_cast<int32_t>(LocalNowSeconds());
    data.SaveGameProgress();
    co_return true;
  }
  const std::shared_ptr<SavedWorksList> works = Works();
  int proven = 0;
  // Searches from the end, since the last completed picture vouches for those before it: with
  // positions 0 and 4 completed, proven is 5, whatever the saves of 1 to 3 say.
  for (int position = length - 1; works && position >= 0; --position) {
    if (NewestSaveCompleted(*works, ids[position])) {
      proven = position + 1;
      break;
    }
  }
  if (proven == counted) co_return false;
  if (proven > counted) {
    progress.MetaProgress[content->MetaName()] = proven;
    data.SaveGameProgress();
    co_return true;
  }
  // The record claims more than the saves show, as after a cloud merge: rebuild the finished works it claims.
  for (int position = 0; works && position < counted; ++position) {
    const std::shared_ptr<ImageInfo> image = data.GetAnyImageInfo(ids[position]);
    if (!image || NewestSaveCompleted(*works, image->Id)) continue;
    // The outer optional tells whether an answer came, the inner one whether it held an image. It
    // is shared because the callback may still write to it after the deadline, when this pass of
    // the loop is over.
    const auto answer = std::make_shared<std::optional<std::optional<Bytes>>>();
    data.GetImagePng(image, [answer](bool, const std::optional<std::string>&, std::optional<Bytes> png) {
      answer->emplace(std::move(png));
    });
    // The limit runs in real time and anew for each picture.
    const double deadline = Time::RealNow() + kPreviewImageLimit;
    co_await WaitUntil([answer, deadline] { return answer->has_value() || Time::RealNow() > deadline; });
    // Without an image in time the picture is passed over; the count keeps its claim.
    if (!answer->has_value() || !**answer) continue;
    const std::shared_ptr<SavedWorkData> work = works->CreateNewSwdBeforeSave(image);
    work->IsMeta = true;
    work->IsEventImage = true;
    works->Save(image, std::move(***answer), 0, work, {.completed = true});
  }
  co_return true;
}

void MetaGameService::NotifyInitFinished() {
  // Set before the event, so that a listener may activate the season straight away.
  m_initialized = true;
  InitFinished.Raise();
}

// ---- Activation

bool MetaGameService::CanActivate(bool skipMinimalSession) {
  if (!HasMetaBanner()) return false;
  // A player who comes from a previous version qualifies from session 1; others wait for the
  // configured one. With 3 configured, session 2 is refused.
  const int start = AppData::UserFromPreviousVersion.Get() ? 1 : MetaDataSettings::MetaSessionStart();
  if (!skipMinimalSession && AppData::SessionId.Get() < start) return false;
  if (AppData::IsMetaWelcomeVisited.Get() || IsMetaEnd()) return false;
  const int32_t finish = Progress().MetaFinishDate;
  // A season not yet begun may start, and one with a date may be entered until that date.
  return finish <= 0 || LocalNowSeconds() <= finish;
}

bool MetaGameService::TryActivateMeta(bool showPopup, bool skipSessionCheck) {
  if (!CanActivate(skipSessionCheck) || !InMenuScene()) return false;
  ActivateMetaGame(Progress().MetaFinishDate, showPopup);
  // True says that the conditions held; the activation itself may still be waiting for windows to
  // close.
  return true;
}

void MetaGameService::ActivateMetaGame(int32_t finishTime, bool showPopup) {
  MetaGameService& service = Instance();
  if (!service.m_initialized) return;
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<BaseWindow> top = windows ? windows->TopWindow() : nullptr;
  // The welcome must not cover another window, so activation is put off until none is open; the
  // settings window is the exception.
  if (showPopup && top && !top.As<SettingsWindow>()) return service.ActivateWhenNoWindow(finishTime);

  // A date already set is kept, so the season is not lengthened. With 0 the days count from here,
  // after the wait for windows.
  const int32_t finish = finishTime != 0 ? finishTime : FinishAfterDays(service.m_durationDays);
  GameProgress& progress = Progress();
  progress.MetaFinishDate = finish;
  // From here on CanActivate refuses, so the welcome is not offered twice.
  AppData::IsMetaWelcomeVisited.Set(true);
  if (showPopup) {
    if (const auto welcome = UIManager::Instance().CreateNewUIElement<MetaWelcomeWindow>(UiElementType::MetaWelcome)) {
      welcome->Init();
    }
  }
  OnActivateMeta.Raise();
  DataManager::Instance().SaveGameProgress();
  // The earlier timer ended at once if there was no finish date, so a new one has to be started.
  service.RestartTimer();
}

void MetaGameService::ActivateWhenNoWindow(int32_t finishTime) {
  const Handle<WindowManager> windows = WindowManager::Instance();
  // A wait on a scene's windows ends with them: a later scene may wait anew.
  if (!windows || (m_waitingForWindows && m_waitingOn)) return;
  m_waitingForWindows = true;
  m_waitingOn = windows;
  windows->ChangePopupState.Add(this, [this, windows, finishTime](bool) {
    if (!windows || windows->TopWindow()) return;
    windows->ChangePopupState.RemoveAll(Owner(this));
    // Cleared before the activation, which may find a new window on top and have to wait again.
    m_waitingForWindows = false;
    ActivateMetaGame(finishTime, true);
  });
}

void MetaGameService::OnMenuLoaded() {
  // The delay is a parameter, not a capture: the coroutine keeps its own copy of parameters, while
  // the lambda object is gone before the wait ends.
  Routine::Start(&Instance(), [](float delay) -> Task<> {
    co_await WaitSeconds(delay);
    TryActivateMeta();
  }(kMenuActivationDelay));
}

// ---- The season's timer

void MetaGameService::RestartTimer() {
  // Stopping the old routine first keeps two loops from raising the same events.
  m_timer.Stop();
  m_timer = Routine::Start(this, Timer());
}

Task<> MetaGameService::Timer() {
  for (;;) {
    TimeUpdated.Raise(GetTimeFormat());
    // A finish date of 0 also lands here, so before activation the timer raises Finished once and
    // returns.
    if (IsMetaEnd() || !IsCorrectTime()) {
      TryShowEndPopup();
      Finished.Raise();
      // Nothing is left to do if the popup was just queued or is not due; otherwise the loop below
      // tries again every second until the menu is free of windows and the content is there.
      if (!IsNeedToShowEndPopup()) co_return;
      break;
    }
    co_await WaitSeconds(1);
  }
  do {
    co_await WaitSeconds(1);
  } while (!TryShowEndPopup());
}

bool MetaGameService::TryShowEndPopup() {
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<MetaContent> content = Instance().m_content;
  if (!content || !IsNeedToShowEndPopup() || !InMenuScene() || !windows || windows->TopWindow()) return false;
  // Marked before the popup is queued, so that another call cannot queue it again.
  MetaDataSettings::SetEndMetaPopupShowed(true);
  // Held by the callback itself, so the popup can still be filled if the content has been
  // destroyed by then.
  const std::shared_ptr<Sprite> preview = content->MetaPreview();
  windows->EnqueuePopup<MetaEndTimePopup>(UiElementType::MetaEndTimePopup, [preview](Handle<MetaEndTimePopup> popup) {
    if (!popup) throw std::runtime_error("popup is null");
    popup->FillUIInfo(preview);
  });
  return true;
}

}  // namespace dotloom
