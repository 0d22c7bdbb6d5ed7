/*
 * Wires the event's states together and routes outside calls to whichever state is active. The
 * constructor loads the progress and registers the states; Start then chooses between clearing and
 * waiting to start. From there the states move one another on through Enter, while time-out,
 * unpublishing and config updates arrive here and go to the active state if it implements the
 * matching receiver. The popup questions are answered from a snapshot of progress, clock and
 * config. The loading state is also kept by pointer, because reminders and level lookups ask it
 * for the library.
 */
#include "game/liveops/holiday/pfh_state_machine.h"

#include "base/clock.h"
#include "base/log.h"
#include "game/catalogue/records/images_info.h"
#include "game/core/app_paths_config.h"
#include "game/core/main_manager.h"
#include "game/liveops/banners/ops_banner.h"
#include "game/liveops/holiday/event_progress_manager.h"
#include "game/liveops/holiday/pfh_bundle_reader.h"
#include "game/liveops/holiday/pfh_event_progress.h"
#include "game/liveops/holiday/pfh_event_screen.h"
#include "game/liveops/holiday/pfh_states.h"
#include "game/liveops/popups/reward_popup.h"
#include "game/liveops/services/local_data_provider.h"
#include "game/menu/main_menu.h"
#include "game/saves/saved_works_list.h"
#include "game/services/local_notification.h"

namespace dotloom {

PfhStateMachine::PfhStateMachine(ServicesContainer& services, std::shared_ptr<OpsServerConfig> config)
    : OpsStateMachine(std::move(config)),
      _localDataProvider(services.Single<ILocalDataProvider>()),
      _servicesContainer(&services) {
  auto loading = std::make_unique<PfhLoadEventResourcesState>(*this, services);
  // The typed pointer and the subscription are taken before the move into AddState, which leaves
  // the local empty.
  _loadEventResourcesState = loading.get();
  loading->BannerWasLoaded().Add(this, &PfhStateMachine::BannerWasLoadedInState);
  auto clearing = std::make_unique<PfhClearResourcesState>(*this, services);
  clearing->Finished().Add(this, &PfhStateMachine::OnClearResourcesFinishedState);

  progressManager = std::make_unique<EventProgressManager>(
      services, AppPathsConfig::DownloadsPath() + GetEventFolderPath() + "/" + EventProgressFileName);
  // Has to happen before Start, which reads the completion and popup flags to choose the first
  // state.
  progressManager->LoadProgress();

  // States are registered under the type that Enter names, so Enter<IdleState> reaches
  // PfhIdleState; the key here and the one at the Enter calls must stay the same.
  AddState<PendingToStartState>(std::make_unique<PendingToStartState>(*this, services));
  AddState<LoadEventResourcesState>(std::move(loading));
  AddState<EventBannerLoadingFailedState>(std::make_unique<EventBannerLoadingFailedState>(*this, services));
  AddState<IdleState>(std::make_unique<PfhIdleState>(*this, services));
  AddState<LoadEventScreenState<LoadEventScreenStateData>>(std::make_unique<PfhLoadEventScreenState>(*this, services));
  AddState<EventScreenState<EventScreenStateData>>(std::make_unique<PfhEventScreenState>(*this, services));
  AddState<LoadWorkbookState<LoadWorkbookStateData>>(std::make_unique<PfhLoadWorkbookState>(*this, services));
  AddState<WorkbookState<WorkbookStateData>>(std::make_unique<PfhWorkbookState>(*this, services));
  AddState<WorkbookFinishState<PfhFinishWorkbookStateData>>(std::make_unique<PfhWorkbookFinishState>(*this, services));
  AddState<ShowResultPopupState>(std::make_unique<PfhShowResultPopupState>(*this, services));
  AddState<ClearResourcesState>(std::move(clearing));
}

// Defaulted here because the header only forward-declares the types behind the unique_ptr members,
// and deleting them needs the full types.
PfhStateMachine::~PfhStateMachine() = default;

void PfhStateMachine::Start() {
  // The name becomes the folders that clearing deletes whole, so a machine made for another name stays idle.
  if (!IsSafeEventName(GetOpsServerConfig()->NameEvent)) {
    Log::Error("The holiday event \"" + GetOpsServerConfig()->NameEvent + "\" has no safe name; it does not start");
    return;
  }
  const PfhEventProgress& progress = progressManager->EventProgress();
  // A completed event whose popup was already shown goes to clearing even while its time still
  // runs. One that timed out yesterday with its lost popup unseen takes the other branch, so that
  // the popup can still appear.
  if (isUnpublished || (!IsNeedToShowAnyResultPopup() && (IsTimedOut() || progress.IsCompleted))) {
    Enter<ClearResourcesState>();
  } else {
    Enter<PendingToStartState>();
  }
}

// Built anew for each question, since the clock moves on. The struct only refers to the progress,
// so it must not outlive progressManager. The time-out is the flag that OnTimedOut raises, not a
// comparison with the finish.
PfhResultFacts PfhStateMachine::Facts() const {
  return {progressManager->EventProgress(), Clock::Now(), GetOpsServerConfig()->TimeToFinish, IsTimedOut()};
}

bool PfhStateMachine::IsNeedToShowEventCompletedPopup() const {
  return PfhResultRules::IsNeedToShowEventCompletedPopup(Facts());
}
bool PfhStateMachine::IsNeedToShowEventLostPopup() const { return PfhResultRules::IsNeedToShowEventLostPopup(Facts()); }
bool PfhStateMachine::IsNeedToShowPendingRewardPopup() const {
  return PfhResultRules::IsNeedToShowPendingRewardPopup(Facts());
}
bool PfhStateMachine::IsNeedToShowAnyResultPopup() const { return PfhResultRules::IsNeedToShowAnyResultPopup(Facts()); }

void PfhStateMachine::SaveConfig() {
  const auto config = std::dynamic_pointer_cast<PfhServerConfig>(GetOpsServerConfig());
  if (!config) return;
  _localDataProvider->SaveJson(GetPathToFile(OpsConstants::OpsLocalEventConfigFilename),
                               OpsServerConfigConverter::Write(*config));
}

LoadEventScreenStateData PfhStateMachine::VisitFrom(std::string placement, bool imageInvalid, bool pendingAnimation) {
  return {MainMenu::LastPage, imageInvalid, pendingAnimation, std::move(placement)};
}

// True means the request was dealt with, not that a screen opened: the loading state may only show
// a popup, and a visit already loading or on screen is left as it is. Other states, or none, give
// false.
bool PfhStateMachine::TryOpenOpsWindow() {
  IExitableState* active = ActiveState();
  if (active == nullptr) return false;
  if (dynamic_cast<PfhIdleState*>(active) || dynamic_cast<PfhLoadWorkbookState*>(active) ||
      dynamic_cast<PfhWorkbookFinishState*>(active) || dynamic_cast<PfhWorkbookState*>(active)) {
    Enter<LoadEventScreenState<LoadEventScreenStateData>>(VisitFrom(kBannerPlacement));
    return true;
  }
  if (active == _loadEventResourcesState) {
    _loadEventResourcesState->OnOpsBannerWasClicked();
    return true;
  }
  return dynamic_cast<PfhLoadEventScreenState*>(active) || dynamic_cast<PfhEventScreenState*>(active);
}

std::vector<PfhReminder> PfhStateMachine::PlanReminders() const {
  const auto library = Library();
  if (dynamic_cast<PendingToStartState*>(ActiveState()) || !library || !_localizationFabric) return {};
  // The index alone would miss a player who has begun the first picture but not moved past index
  // 0, so a saved work for that picture counts as started too.
  bool started = progressManager->EventProgress().ThroughLevelIdx > 0;
  if (!started && !library->Images().empty()) {
    const Handle<MainManager> manager = MainManager::Instance();
    const auto works = manager ? manager->GetSavedWorksList() : nullptr;
    started = works && works->FindSavedWorkInfos(library->Images().front()->Id) != nullptr;
  }
  const auto& config = *GetOpsServerConfig();
  return PfhReminders::Plan(config.TimeToStart, config.TimeToFinish, Clock::Now(), started);
}

void PfhStateMachine::GetNotificationsData(std::vector<LocalNotification::NotificationData>& output) {
  for (const PfhReminder& reminder : PlanReminders()) {
    // The table keeps priorities as int, and this cast turns them back into the enum they came
    // from. Entries are appended, so what output already holds stays.
    output.push_back({.Priority = static_cast<LocalNotification::NotificationPriority>(reminder.priority),
                      .DateTime = reminder.moment,
                      .Title = GetLocalizedString(reminder.titleKey, false),
                      .Message = GetLocalizedString(reminder.messageKey, false)});
  }
}

void PfhStateMachine::OnTimedOut() {
  // The flag goes up before the state hears of it, because the reaction reads it: PfhIdleState
  // enters the closing popup, whose lost and pending-reward rules need timedOut to be true.
  isTimedOut = true;
  if (auto* receiver = dynamic_cast<ITimeOutReceiver*>(ActiveState())) receiver->OnTimedOut();
}

void PfhStateMachine::Unpublish() {
  // Set first for the same reason: PfhClearResourcesState::Enter begins deleting only if the event
  // is timed out or unpublished.
  isUnpublished = true;
  if (auto* receiver = dynamic_cast<IUnpublishedReceiver*>(ActiveState())) receiver->OnUnpublish();
}

void PfhStateMachine::OnConfigUpdated() {
  if (auto* receiver = dynamic_cast<IConfigUpdatedReceiver*>(ActiveState())) receiver->OnConfigUpdated();
}

// Looks at the library's levels only, so a bonus picture's id gives false.
bool PfhStateMachine::HasLevel(const std::string& imageId) const {
  const auto library = Library();
  if (!library) return false;
  for (const auto& level : library->Images()) {
    if (level->Id == imageId) return true;
  }
  return false;
}

std::shared_ptr<ImagesInfo> PfhStateMachine::Library() const { return _loadEventResourcesState->Library(); }

void PfhStateMachine::SetLockit(std::shared_ptr<OneLanguageLockitInfo> lockit) {
  _localizationFabric = std::make_unique<LocalizationFabric>(std::move(lockit));
}

std::string PfhStateMachine::GetLocalizedString(std::string_view key, bool fixArabic) const {
  return _localizationFabric ? _localizationFabric->GetString(key, fixArabic) : std::string(key);
}

void PfhStateMachine::OnClearResourcesFinishedState() {
  // No state follows clearing, so the last one is left by hand. The event is raised last, when
  // listeners already find no active state and TryOpenOpsWindow answers false.
  if (IExitableState* active = ActiveState()) active->Exit();
  SetActiveState(nullptr);
  m_finished.Raise();
}

}  // namespace dotloom
