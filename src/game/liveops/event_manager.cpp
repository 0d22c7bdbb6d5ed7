/*
 * Runs one timed event, from loading its definition to paying out its rewards. Initialized loads
 * the definition, BindTargets fills each target with catalogue pictures, retried on library
 * updates until every pack is found, and StartTimeline then creates the node whose clock calls
 * Tick and refreshes the time texts. m_isInit marks the binding as done and guards much of the
 * rest. Progress is counted from the saved works, while seen popups, badges and claimed rewards
 * are flags in the preferences under keys that start with the event's name.
 */
#include "game/liveops/event_manager.h"

#include <fmt/format.h>
#include <algorithm>
#include <map>

#include "base/clock.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/sole.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/tasks/waits.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/catalogue/records/images_info.h"
#include "game/coloring/boosters_data.h"
#include "game/coloring/workbook_model.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/core/app_paths_config.h"
#include "game/core/main_manager.h"
#include "game/core/scene_names.h"
#include "game/core/storage/game_data_error.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"
#include "game/liveops/themed_popups.h"
#include "game/menu/banners/top_banners_controller.h"
#include "game/menu/main_menu.h"
#include "game/saves/cloud_manager.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {
namespace Prefs = PlayerPrefsWrapper;
namespace {

// These names also serve as preference keys, so changing one makes the game forget which popups
// were already seen.
constexpr char kEventStart[] = "EventStart";
constexpr char kEventIsOver[] = "EventIsOver";
constexpr char kEventTutor[] = "EventTutor";
// An earlier event's tutorial counts for every later one.
constexpr char kEarlierTutorKey[] = "event_flower_festival";
constexpr double kTickSeconds = 1;
constexpr double kExpiredPopupDays = 30;
constexpr double kStartPopupGapDays = 1;
constexpr char kRewardReason[] = "events";
constexpr float kOverPopupDelaySeconds = 2;
constexpr float kIconTimeLimitSeconds = 10;

// Null while there is no main manager; Completed then counts 0 and Tick does nothing.
std::shared_ptr<SavedWorksList> Works() {
  const Handle<MainManager> main = MainManager::Instance();
  return main ? main->GetSavedWorksList() : nullptr;
}

// Runs the event's timeline and its time texts once a second on the frame loop, paused with the app. The timeline
// holds its next tick while the over popup waits for its turn; the time texts go on meanwhile.
class EventManagerClock : public Component {
 public:
  void OnFirstFrame() override { StartRoutine(Timeline()); }
  void OnUpdate() override {
    // Checked on every frame, not once a second, so the banners refresh as soon as the menu is
    // there.
    EventManager::Instance().RefreshBannersWhenMenuShows();
    m_textWait -= Time::UnscaledDelta();
    if (m_textWait > 0) return;
    m_textWait = kTickSeconds;
    EventManager::Instance().RefreshTimeTexts();
  }

 private:
  static Task<> Timeline() {
    for (;;) {
      // The wait starts only after the tick has finished, so two ticks cannot overlap, even when
      // one is held by the over popup.
      co_await EventManager::Instance().Tick();
      co_await WaitUnscaledSeconds(kTickSeconds);
    }
  }

  double m_textWait = 0;  // The first texts come at once.
};
DOTLOOM_COMPONENT(EventManagerClock)

void ReportLoadError(GDE_ErrorType error, const std::string& description) {
  AnalyticsManager::Instance().GameDataError(GDE_Type::GameConfig, GDE_Mode::Liveops, error, "event_config",
                                             description, true);
}

}  // namespace

// Tries the server's definition first and the bundled file second. An empty answer and one that
// does not parse are both reported and both lead to the bundled file; null comes back only if
// neither source gives a definition.
std::shared_ptr<EventInfo> EventLoader::LoadEvent() {
  if (const std::string remote = CorvaLunePluginWrapper::Instance().GetEventConfig(); remote.empty()) {
    ReportLoadError(GDE_ErrorType::no_data, "event json empty");
  } else {
    std::shared_ptr<EventInfo> info;
    try {
      info = EventInfo::FromJson(ParseJson(remote));
    } catch (const std::exception& error) {
      ReportLoadError(GDE_ErrorType::parse_error, error.what());
    }
    if (info) {
      // Kept in order, and only when it changed; a copy that fails to be written is reported as the serializer's are,
      // and the definition is used all the same.
      SavesInOrder::PostIfChanged(AppPathsConfig::DownloadsPath() + AppPathsConfig::EventFile, Nrbf::Write(*info));
      return info;
    }
  }
  const std::string path = AppPathsConfig::StreamingAssetsPath() + AppPathsConfig::EventFile;
  try {
    return EventInfo::FromJson(ParseJson(ReadTextFile(path)));
  } catch (const std::exception& error) {
    Log::Warning(fmt::format("File \"{}\". Exception: {}", path, error.what()));
    return nullptr;
  }
}

EventManager& EventManager::Instance() { return PerWorld<EventManager>(); }

// Puts the event's name in front, so each event has its own flags: for an event named "fair",
// "_started" becomes "fair_started". With no event loaded the bare suffix is used.
std::string EventManager::Key(const std::string& suffix) const { return (m_info ? m_info->NameEvent : "") + suffix; }

int EventManager::Completed(const std::vector<std::string>& ids) const {
  const auto works = Works();
  return works ? works->GetWasSavedImagesCountFromList(ids) : 0;
}

void EventManager::Initialized(bool force) {
  if (!CorvaLunePluginWrapper::Instance().EnableEventByServer()) {
    // With m_isInit false, a clock that is already running goes on but its ticks and text
    // refreshes return at once.
    m_isInit = false;
    return;
  }
  m_info = EventLoader::LoadEvent();
  if (m_info) PostInitialized(force);
}

// Subscribes and also asks for the pictures, since the library may be loaded already or may come
// later. Both ways end in OnLibraryUpdated, which ignores calls after a successful binding.
void EventManager::PostInitialized(bool force) {
  m_force = force;
  DataManager& catalogue = DataManager::Instance();
  catalogue.OnLibraryUpdated.AddUnique(this, &EventManager::OnLibraryUpdated);
  catalogue.GetImages(false, Bind(this, [this](std::shared_ptr<ImagesInfo>) { OnLibraryUpdated(); }));
}

void EventManager::OnLibraryUpdated() {
  if (m_isInit || !m_info) return;
  // A failed binding keeps the subscription, so the next library update tries again.
  if (!BindTargets()) return;
  DataManager::Instance().OnLibraryUpdated.Remove(this, &EventManager::OnLibraryUpdated);
  StartTimeline();
}

// Returns true only if every target found its pack. A missing pack does not stop the loop: the
// other targets are still filled and the progress object is still made, but m_isInit stays false.
bool EventManager::BindTargets() {
  const std::shared_ptr<ImagesInfo> catalogue = DataManager::Instance().GetLoadedImages();
  if (!catalogue) return false;
  // Asked for before the packs are checked, so the icon can load even while a pack is missing.
  RequestIcon(*catalogue);
  std::map<std::string, ImageRefs> packs;
  for (const auto& picture : catalogue->BonusImages()) packs[picture->Pack.Text()].push_back(picture);
  bool bound = true;
  for (EventStage& stage : m_info->Stages) {
    for (EventTarget& target : stage.Targets) {
      const auto pack = packs.find(target.TargetBonusPack);
      if (pack == packs.end()) {
        bound = false;
        continue;
      }
      // Takes the pack in reverse catalogue order: A, B, C becomes C, B, A. Assigning replaces the
      // old list, so a repeated pass does not double the pictures.
      target.TargetImagePack.assign(pack->second.rbegin(), pack->second.rend());
    }
  }
  m_start = AppData::TryParseExact(m_info->TimeToStart);
  m_finish = AppData::TryParseExact(m_info->TimeToFinish);
  // The cached picture list was built from the old targets, so it is dropped and rebuilt on the
  // next request.
  countImageinEvent.reset();
  m_progress = std::make_shared<EventProgress>(
      m_info, [this](const std::vector<std::string>& ids) { return Completed(ids); }, m_force);
  m_isInit = bound;
  return bound;
}

// Asked for once; a failed answer lets the next pass of the binding ask again.
void EventManager::RequestIcon(const ImagesInfo& catalogue) {
  if (_eventIconTexture || m_iconRequested) return;
  const auto& bonuses = catalogue.BonusImages();
  const auto icon =
      std::ranges::find_if(bonuses, [this](const auto& picture) { return picture->Id == m_info->IconId; });
  // An icon not in the catalogue leaves the request flag unset, so a later pass looks for it
  // again.
  if (icon == bonuses.end()) return;
  // Set before the request, so that a callback answering at once can still clear it.
  m_iconRequested = true;
  DataManager::Instance().GetImageAsset(
      *icon,
      Bind(this,
           [this](bool, std::optional<std::string>, std::shared_ptr<Texture> texture) {
             m_iconRequested = false;
             if (texture) SetEventIconTexture(std::move(texture));
           }),
      kIconTimeLimitSeconds);
}

void EventManager::SetEventIconTexture(std::shared_ptr<Texture> texture) {
  // Stored before the event is raised, so a listener that asks the manager already gets the new
  // texture.
  _eventIconTexture = std::move(texture);
  EventIconTextureChanged.Raise(_eventIconTexture);
}

void EventManager::StartTimeline() {
  // exchange sets the flag and returns its old value, so a second call creates no second clock.
  // The node is persistent because the timeline has to go on across scene changes.
  if (std::exchange(m_timelineStarted, true)) return;
  const Handle<Node> node = Node::Create("EventManager");
  node->MakePersistent();
  node->AddComponent<EventManagerClock>();
  m_bannerRefreshDue = true;
}

void EventManager::RefreshBannersWhenMenuShows() {
  if (!m_bannerRefreshDue) return;
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<MainMenu> menu = windows ? windows->GetMainMenu() : nullptr;
  if (!menu) return;
  // Cleared before Reinit, so a state change during the rebuild can ask for another refresh. Until
  // the main menu exists the flag stays set and the next frame tries again.
  m_bannerRefreshDue = false;
  if (IBannersAdapter* banners = menu->BannersAdapter()) banners->Reinit();
}

void EventManager::SetState(EventState state) {
  // Tick sets the state once a second; without this check the tabs and banners would be rebuilt
  // every time.
  if (state == m_state) return;
  m_state = state;
  if (World::IsActiveScene(scenes::kMenu)) ChangeEventState.Raise(state);
  // The library's tabs and banners ask the event whether to show it.
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    if (const Handle<MainMenu> menu = windows->GetMainMenu()) menu->UpdateTabs();
  }
  m_bannerRefreshDue = true;  // Taken up on the next frame, once the menu shows.
}

// One step of the timeline: before the start the state is NonActive, from the start up to the
// finish Active, and after the finish Expired.
Task<> EventManager::Tick() {
  const auto works = Works();
  if (!m_isInit || !works) co_return;
  // A player without a completed picture is left out, unless the event was already marked as
  // started for them.
  if (works->GetSavedImagesCountComplete() == 0 && !IsEventWasStarted()) {
    SetState(EventState::NotAvailable);
    co_return;
  }
  DateTime now = Clock::Now();
  if (now < m_start) SetState(EventState::NonActive);
  if (m_start <= now && now < m_finish) {
    // Marked before SetState, because that refreshes the tabs at once and IsEnableEvent then needs
    // nothing but the active state.
    EventWasStarted();
    if (World::IsActiveScene(scenes::kMenu) && IsNeedToShowEventPopup(kEventStart, false) &&
        (now - GetDataViewEventPopup(kEventStart)).TotalDays() >= kStartPopupGapDays) {
      SetDataViewEventPopup(kEventStart);
      SaveViewEventPopup(kEventStart, true, false);
    }
    SetState(EventState::Active);
  }
  now = Clock::Now();
  // At the exact moment of the finish neither the active block nor the code below runs, so the
  // state stays as it was until the next tick.
  if (now <= m_finish) co_return;
  // Wanted only in the menu, and only if the start popup is already marked as seen: a player who
  // was not told of the start is not told of the end.
  if (World::IsActiveScene(scenes::kMenu) && IsNeedToShowEventPopup(kEventIsOver, false) &&
      !IsNeedToShowEventPopup(kEventStart, false)) {
    if (IsPopupExpired(now)) {
      // An old event's over popup only counts as seen.
      SaveViewEventPopup(kEventIsOver, true, false);
    } else {
      // Waiting here holds back the Expired state below until the popup has been opened.
      co_await ShowOverPopup();
    }
  }
  SetState(EventState::Expired);
}

// The over popup opens two seconds on, as soon as no other popup is on top; the event turns expired after it opens.
Task<> EventManager::ShowOverPopup() {
  co_await WaitUnscaledSeconds(kOverPopupDelaySeconds);
  co_await WaitWhile([] { return static_cast<bool>(UIManager::Instance().GetTopPopup()); });
  UIManager::Instance().CreateNewUIElement<UIPopupEventOver>(UiElementType::EventIsOver);
}

// The first text counts down to the finish, the second, for the banner, to the start. Both are
// kept in fields as well as sent to the listeners.
void EventManager::RefreshTimeTexts() {
  if (!m_isInit) return;
  m_eventTimeString = GetTimeFormat(m_finish - Clock::Now());
  m_eventTimeStringForBanner = GetTimeFormatBanner();
  TimeUpdated.Raise(m_eventTimeString, m_eventTimeStringForBanner);
}

// Shows the two largest units that fit: 26 hours read as 1 day and 2 hours, 90 minutes as 1 hour
// and 30 minutes, 59 seconds as 0 minutes and 59 seconds.
std::string EventManager::GetTimeFormat(TimeSpan left) {
  const LocalizationManager& texts = LocalizationManager::Instance();
  const auto fill = [&](const char* key, int a, int b) {
    return ReplaceAll(ReplaceAll(texts.GetString(key), "{0}", std::to_string(a)), "{1}", std::to_string(b));
  };
  // A span already past reads 0 and 0, whichever of its parts is negative.
  if (left < TimeSpan()) return fill("event_format_date", 0, 0);
  if (left.Days() >= 1) return fill("event_format_date", left.Days(), left.Hours());
  // Hours() is the part within a day; longer spans have already returned above.
  if (left.Hours() >= 1) return fill("event_format_hours", left.Hours(), left.Minutes());
  return fill("event_format_minuts", left.Minutes(), left.Seconds());
}

// Once the start has passed the difference is negative, and the text reads 0 and 0.
std::string EventManager::GetTimeFormatBanner() const { return GetTimeFormat(m_start - Clock::Now()); }

// The state must be Active either way. Until the event is marked as started the player also needs
// at least one saved picture.
bool EventManager::IsEnableEvent() const {
  if (!m_info) return false;
  if (IsEventWasStarted()) return m_state == EventState::Active;
  const auto works = Works();
  return works && works->GetSavedImagesCount() > 0 && m_progress && m_state == EventState::Active;
}

// Once true the answer is kept and the works are not counted again. Before the binding is done it
// is not worked out at all.
bool EventManager::IsEventComplete() const {
  if (!isEventComplete && m_isInit) isEventComplete = EventComplete();
  return isEventComplete;
}

bool EventManager::IsEventWasStarted() const { return m_info && Prefs::GetBool(Key("_started")); }

void EventManager::EventWasStarted() const {
  // Tick calls this every second of the running event, so the preference is written only the first
  // time.
  if (!IsEventWasStarted()) Prefs::SetBool(Key("_started"), true);
}

void EventManager::OnPictureComplete() {
  // Progress is forced up to date before the event is raised, so listeners read the new figures.
  if (m_progress) m_progress->UpdateProgress(true);
  UpdateEventState.Raise();
}

// With isAllEvent the bare popup name is the key, shared by all events, so a tutorial seen once
// counts for later ones. Otherwise each event keeps its own flag. Before the binding is done no
// popup is wanted.
bool EventManager::IsNeedToShowEventPopup(const std::string& popupType, bool isAllEvent) const {
  if (!m_isInit) return false;
  if (isAllEvent) {
    if (popupType == kEventTutor && Prefs::GetBool(std::string(kEarlierTutorKey) + kEventTutor)) return false;
    return !Prefs::GetBool(popupType);
  }
  return !Prefs::GetBool(Key(popupType));
}

void EventManager::SaveViewEventPopup(const std::string& popupType, bool state, bool isAllEvent) const {
  // Must choose the key just as IsNeedToShowEventPopup does, or a saved popup would still count as
  // unseen.
  if (m_isInit) Prefs::SetBool(isAllEvent ? popupType : Key(popupType), state);
}

void EventManager::SetDataViewEventPopup(const std::string& popupType) const {
  if (m_isInit) Prefs::SetString(Key(popupType + "_time"), Clock::Now().ToString());
}

DateTime EventManager::GetDataViewEventPopup(const std::string& popupType) const {
  // Before the binding is done the current time is returned, so a gap measured from it is about
  // zero and no popup falls due.
  if (!m_isInit) return Clock::Now();
  return AppData::TryParseDateTime(Prefs::GetString(Key(popupType + "_time")), true);
}

// Days are counted with fractions from the finish: 29.9 days is not yet expired, exactly 30 is.
bool EventManager::IsPopupExpired(DateTime at) const { return (at - m_finish).TotalDays() >= kExpiredPopupDays; }

void EventManager::OpenEventView() const {
  if (Guarded()) Prefs::SetBool(Key("_badge_event"), true);
}

bool EventManager::IsNeedToHideEventBadge() const { return !Guarded() || Prefs::GetBool(Key("_badge_event"), true); }

void EventManager::OpenBonusView() const {
  // Clears the badge that GetEventReward sets with the first reward pack. "_has_reward" stays set,
  // so later packs do not bring the badge back.
  if (Guarded()) Prefs::SetBool(Key("_badge"), false);
}

bool EventManager::IsNeedToShowRewardBadge() const { return Guarded() && Prefs::GetBool(Key("_badge")); }

// ---- Pictures and targets

std::vector<std::shared_ptr<ImageInfo>> EventManager::GetImageInStage(int stage) const {
  // A stage out of range gives an empty list, so the counts built on it come out as 0.
  if (!m_info || stage < 0 || stage >= static_cast<int>(m_info->Stages.size())) return {};
  return m_info->GetImageInStage(stage);
}

int EventManager::GetCountImageInStage(int stage) const { return static_cast<int>(GetImageInStage(stage).size()); }

int EventManager::GetSaveImageCountInStage(int stage) const { return Completed(IdsOf(GetImageInStage(stage))); }

int EventManager::GetSaveImageCountInTarget(int target) const {
  // Looks only at the current stage; GetCountImageInTarget takes the stage as a parameter.
  const int stage = CurrentStage();
  if (!m_info || stage < 0 || stage >= static_cast<int>(m_info->Stages.size())) return 0;
  const auto& targets = m_info->GetTargets(stage);
  if (target < 0 || target >= static_cast<int>(targets.size())) return 0;
  return Completed(IdsOf(targets[target].TargetImagePack));
}

int EventManager::GetStageImage(const ImageInfo& image) const {
  if (!m_info) return 0;
  const int stages = static_cast<int>(m_info->Stages.size());
  for (int stage = 0; stage < stages; ++stage) {
    const std::vector<std::string> ids = IdsOf(m_info->GetImageInStage(stage));
    if (std::ranges::find(ids, image.Id) != ids.end()) return stage;
  }
  // A picture found in no stage is given to the last one. With no stages at all this is -1.
  return stages - 1;
}

int EventManager::GetLevelStartCount() const { return Prefs::GetInt(Key("_started_level")); }
void EventManager::IncLevelStartCount() const { Prefs::SetInt(Key("_started_level"), GetLevelStartCount() + 1); }
int EventManager::GetLevelFinishCount() const { return Prefs::GetInt(Key("_finish_level")); }
void EventManager::IncLevelFinishCount() const { Prefs::SetInt(Key("_finish_level"), GetLevelFinishCount() + 1); }

int EventManager::GetCountImageInTarget(int stage, int target) const {
  if (!m_info || stage < 0 || stage >= static_cast<int>(m_info->Stages.size())) return 0;
  const auto& targets = m_info->GetTargets(stage);
  if (target < 0 || target >= static_cast<int>(targets.size())) return 0;
  return static_cast<int>(targets[target].TargetImagePack.size());
}

std::vector<std::shared_ptr<ImageInfo>> EventManager::GetImageInTarget(int target) const {
  const int stage = CurrentStage();
  if (!m_info || stage < 0 || stage >= static_cast<int>(m_info->Stages.size())) return {};
  const auto& targets = m_info->GetTargets(stage);
  if (target < 0 || target >= static_cast<int>(targets.size())) return {};
  return targets[target].TargetImagePack;
}

// The pictures of all stages in one list, built on first use and kept until the next binding.
// Without an event nothing is cached, so a later call can still build it.
std::vector<std::string> EventManager::GetImageInEvent() const {
  if (!countImageinEvent) {
    if (!m_info) return {};
    ImageRefs all;
    for (size_t stage = 0; stage < m_info->Stages.size(); ++stage) {
      const ImageRefs pictures = m_info->GetImageInStage(static_cast<int>(stage));
      all.insert(all.end(), pictures.begin(), pictures.end());
    }
    countImageinEvent = std::move(all);
  }
  return IdsOf(*countImageinEvent);
}

int EventManager::GetSaveImageInEvent() const { return Completed(GetImageInEvent()); }

// An empty list counts as complete, since 0 >= 0. IsEventComplete keeps a true answer for good,
// which is why it checks m_isInit first.
bool EventManager::EventComplete() const { return GetSaveImageInEvent() >= static_cast<int>(GetImageInEvent().size()); }

bool EventManager::IsEventImage(const ImageInfo& image) const { return IsEventImage(image.Id); }

bool EventManager::IsEventImage(const std::string& id) const {
  if (!m_isInit) return false;
  const std::vector<std::string> ids = GetImageInEvent();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::vector<std::shared_ptr<ImageInfo>> EventManager::GetAvailableEventImage(bool forceUpdate) const {
  if (!m_progress) return {};
  return m_progress->UpdateProgress(forceUpdate).value_or(ImageRefs());
}

// Targets are filled one after another from the stage's total, whichever pictures were coloured.
// With packs of 3, 4 and 5 the sums are 3, 7 and 12, so 7 done pictures complete the first two
// targets.
bool EventManager::IsCurrentTargetComplete(int target, bool rewardPending) const {
  if (!m_info || !m_progress) return false;
  const int done = GetSaveImageCountInStage(CurrentStage());
  std::vector<bool> result;
  int sum = 0;
  for (const EventTarget& each : m_info->GetTargets(CurrentStage())) {
    sum += static_cast<int>(each.TargetImagePack.size());
    result.push_back(done >= sum);
  }
  if (rewardPending) {
    // Searching from the back finds the last completed target, which is held back while its reward
    // is pending: true, true, false becomes true, false, false.
    const auto last = std::find(result.rbegin(), result.rend(), true);
    if (last != result.rend()) *last = false;
  }
  return target >= 0 && target < static_cast<int>(result.size()) && result[target];
}

std::vector<std::shared_ptr<ImageInfo>> EventManager::GetImagesInNextTarget() const {
  if (!m_info || !m_progress) return {};
  const int stage = CurrentStage();
  const int target = CurrentTargetInStage();
  const int lastStage = static_cast<int>(m_info->Stages.size()) - 1;
  const int lastTarget = static_cast<int>(m_info->GetTargets(stage).size()) - 1;
  // Nothing comes after the last target of the last stage.
  if (stage == lastStage && target == lastTarget) return {};
  // At a stage's last target with pictures still open, the player is sent back to the unfinished
  // pictures of the whole stage. If the saved works are not available, all of them count as open.
  if (GetSaveImageCountInStage(stage) < GetCountImageInStage(stage) && target == lastTarget) {
    const auto works = Works();
    ImageRefs open;
    for (const auto& picture : GetImageInStage(stage)) {
      if (!works || !works->CheckAnySaveCompleted(picture->Id)) open.push_back(picture);
    }
    return open;
  }
  if (target < lastTarget) return m_info->GetTarget(stage, target + 1).TargetImagePack;
  // A next stage exists here, because the last target of the last stage has already returned
  // above.
  return m_info->GetTarget(stage + 1, 0).TargetImagePack;
}

bool EventManager::GetEventAnimationShow() const {
  return Prefs::GetInt(Key("SaveCount")) < GetCountSaveImageInEvent();
}

void EventManager::SetEventAnimationShow() const {
  // The stored count only moves up, so removing a saved picture and colouring it again does not
  // bring the animation back.
  if (GetEventAnimationShow()) Prefs::SetInt(Key("SaveCount"), GetCountSaveImageInEvent());
}

// ---- Rewards

bool EventManager::IsCanGetReward() const {
  if (!m_isInit || !m_progress) return false;
  const int stage = CurrentStage();
  const int target = CurrentTargetInStage();
  // The flag is kept for each stage and target: stage 0 and target 2 give "reward02" behind the
  // event's name.
  if (Prefs::GetBool(Key(fmt::format("reward{}{}", stage, target)))) return false;
  int sum = 0;
  // Adds up the packs up to and including this target, because the saved count covers the whole
  // stage. With packs of 3 and 4, target 1 needs 7 pictures.
  for (int k = 0; k <= target; ++k) sum += GetCountImageInTarget(stage, k);
  return GetSaveImageCountInStage(stage) >= sum;
}

EventReward EventManager::GetEventReward() {
  if (!m_info || !m_progress) return {};
  const int stage = CurrentStage();
  const int target = CurrentTargetInStage();
  const EventReward reward = m_info->GetRewards(stage, target);
  // The reward is returned even when it cannot be claimed, so a returned reward does not mean that
  // anything was granted.
  if (!IsCanGetReward()) return reward;
  isCanShowAnimationReward = true;
  // Marked as claimed before anything is handed out, so a second call for the same target stops at
  // IsCanGetReward.
  Prefs::SetBool(Key(fmt::format("reward{}{}", stage, target)), true);

  std::vector<std::string> bonuses = AppData::OpenedBonuses.Get();
  std::vector<std::string> pictures = AppData::OpenedBonusPictures.Get();
  std::vector<std::string> events = AppData::OpenedBonusesEvents.Get();
  if (!reward.RewardBonusPack.empty()) {
    // The pack's name is taken from its first picture. If that picture is unknown no pack name is
    // added, but the single ids below are still recorded.
    if (const auto first = DataManager::Instance().GetAnyImageInfo(reward.RewardBonusPack.front())) {
      bonuses.push_back("#" + first->GetBonusPack());
    }
    if (!Prefs::GetBool(Key("_has_reward"))) {
      Prefs::SetBool(Key("_has_reward"), true);
      Prefs::SetBool(Key("_badge"), true);
    }
  }
  for (const std::string& id : reward.RewardBonusPack) {
    events.push_back(id);
    pictures.push_back(id);
  }
  AppData::OpenedBonuses.Set(bonuses);
  AppData::OpenedBonusPictures.Set(pictures);
  AppData::OpenedBonusesEvents.Set(events);
  // Saved only after the three lists are stored, so that the saved settings can include them.
  if (CloudManager* cloud = CloudManager::Instance()) cloud->SaveSettings();

  AnalyticsManager& analytics = AnalyticsManager::Instance();
  const int bombs = reward.Bombs();
  const int wands = reward.Wands();
  const int finders = reward.CellsFinders();
  // A reward of pictures alone skips the booster part, so no empty grant is reported.
  if (bombs != 0 || wands != 0 || finders != 0) {
    analytics.RewardAdd(wands, bombs, finders, kRewardReason);
    DataManager& catalogue = DataManager::Instance();
    if (const auto boosters = catalogue.BoostersData()) {
      boosters->AddBoosters(wands, bombs, finders);
      // Written straight after the change, since the claim flag is already set and the boosters
      // could not be claimed again.
      catalogue.SaveBoostersData();
    }
    // Booster counters on a colouring screen show the new counts at once.
    if (WorkbookModel* model = WorkbookModel::Instance()) {
      model->specBoostersModel.OnStateChanged.Raise(model->specBoostersModel);
    }
  }
  std::string ids;
  // Each id is followed by a comma, the last one too: a and b give "a,b,".
  for (const std::string& id : reward.RewardBonusPack) ids += id + ",";
  analytics.SendLiveopsGetReward(ids, wands, bombs, finders);
  return reward;
}

}  // namespace dotloom
