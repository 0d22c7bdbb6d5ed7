/*
 * Carries the holiday event from download to removal, one state per phase. Loading fetches the
 * banner, then the balance bundle, library and pictures, and moves on to idle, or to the event
 * screen if the player is waiting for it. Idle presents a pending milestone reward or passes an
 * ended event to the closing popup, which leads to clearing. The level states follow a picture
 * from its start through its completion and back to the event screen. Loading, popups and clearing
 * run as coroutines under a token that Exit cancels, and the progress manager carries results from
 * one phase to the next.
 */
#include "game/liveops/holiday/pfh_states.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/log.h"
#include "base/strings.h"
#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "engine/tasks/workers.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/cash_image.h"
#include "game/catalogue/records/images_info.h"
#include "game/catalogue/retry_backoff.h"
#include "game/catalogue/server_connector.h"
#include "game/coloring/number_coloring.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_paths_config.h"
#include "game/core/internet_reachability_controller.h"
#include "game/core/main_manager.h"
#include "game/core/storage/game_data_error.h"
#include "game/core/storage/serializer.h"
#include "game/liveops/holiday/event_progress_manager.h"
#include "game/liveops/holiday/pfh_balance.h"
#include "game/liveops/holiday/pfh_banner.h"
#include "game/liveops/holiday/pfh_bundle_reader.h"
#include "game/liveops/holiday/pfh_event_progress.h"
#include "game/liveops/holiday/pfh_localization_keys.h"
#include "game/liveops/holiday/pfh_popups.h"
#include "game/liveops/popups/reward_popup.h"
#include "game/liveops/services/asset_bundles_provider.h"
#include "game/liveops/services/library_provider.h"
#include "game/liveops/services/local_data_provider.h"
#include "game/services/analytics_manager.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {
namespace {

const Color kShadowColor(0, 0, 0, 1);

// Loading writes to this path and clearing deletes from it, so both must build it here. An id of
// "cat7" gives "cat7.ast" directly under the downloads path, outside the event's own folder, which
// is why clearing removes pictures one by one.
std::string CachedPicturePath(const std::string& id) { return AppPathsConfig::DownloadsPath() + id + ".ast"; }

template <class T>
Handle<T> CreatePopup(UiElementType type) {
  return UIManager::Instance().CreateNewUIElement<T>(type);
}

// Accepts an empty source because Exit can follow an Enter that started no run, as in
// PfhIdleState, and an already canceled one because OnUnpublish cancels before it changes state.
void CancelUnlessCanceled(std::optional<CancellationSource>& source) {
  if (source && !source->IsCanceled()) source->Cancel();
}

void ShowSomethingWrong(const std::string& placement) {
  if (const auto popup = CreatePopup<PfhSomethingWrongPopup>(UiElementType::PfhSomethingWrongPopup)) {
    popup->Init(placement);
  }
}

// Has no time limit: it ends when the menu is loaded or the token is canceled. The manager is
// looked up at every test, so one that appears during the wait is noticed.
Task<> WaitForMenu(CancellationToken token) {
  co_await WaitUntil(
      [] {
        const Handle<MainManager> manager = MainManager::Instance();
        return manager && manager->MenuFullLoaded;
      },
      std::move(token));
}

// The picture loads of one loader that are under way, and the first that failed.
struct PictureLoads {
  int running = 0;
  std::exception_ptr failure;
};

// Wraps one load so that its exception ends up in the shared record instead of leaving a routine
// nobody awaits. The record is shared because loads still running may outlast the loader that
// started them.
Task<> RunPictureLoad(Task<> load, std::shared_ptr<PictureLoads> loads) {
  try {
    co_await std::move(load);
  } catch (const OperationCanceled&) {
    // The run was given up; the loader hears it from its own token.
  } catch (...) {
    // Only the first failure is kept; the loader rethrows that one, and later ones add nothing.
    if (!loads->failure) loads->failure = std::current_exception();
  }
  // Reached after success, failure and cancellation alike. A path that skipped it would hold its
  // place for good, and the loader would wait for a count that never reaches zero.
  --loads->running;
}

void ReportDataError(GDE_Type type, GDE_ErrorType kind, const std::string& object, const std::string& description,
                     bool checkRepeat) {
  AnalyticsManager::Instance().GameDataError(type, GDE_Mode::PreparationForHoliday, kind, object, description,
                                             checkRepeat);
}

}  // namespace

// The event's name replaces "{0}" in the file name, so the path changes with the event.
std::string PfhStateBase::BalanceBundlePath() const {
  return m_machine->GetPathToFile(
      ReplaceAll(OpsConstants::BalanceBundleFormatAndroid, "{0}", m_machine->GetOpsServerConfig()->NameEvent));
}

// Reads the bundle that loading has already downloaded and fetches nothing itself when the
// provider is absent: the result is then null, and callers must check for it.
Task<BundlePtr> PfhStateBase::LoadStoredBalanceBundle(CancellationToken token) const {
  const auto bundles = ServicesContainer::Container().Single<IAssetBundlesProvider>();
  if (!bundles) co_return nullptr;
  co_return co_await bundles->GetDownloadedAssetBundleAsync(BalanceBundlePath(), std::move(token));
}

// ---- Resource loading

PfhLoadEventResourcesState::PfhLoadEventResourcesState(IStateMachine& machine, ServicesContainer& services)
    : LoadEventResourcesState(machine, services),
      PfhStateBase(machine),
      bundleReader(services.Single<PfhBundleReader>()) {
  if (const auto connector = services.Single<ServerConnector>()) serverConnector = connector.get();
  // The methods below use the reader without a null check, so a container that has none gets a
  // reader of this state's own.
  if (!bundleReader) bundleReader = std::make_shared<PfhBundleReader>();
}

void PfhLoadEventResourcesState::Enter() {
  LoadEventResourcesState::Enter();
  // Each run needs a new source, since a canceled one stays canceled. The library and the error of
  // the last run are dropped as well, so a click during this run is not answered with the old
  // failure.
  cancellationTokenSource.emplace();
  m_library = nullptr;
  _hasError = false;
  Routine::Start(this, InitAsync(cancellationTokenSource->Token()));
}

void PfhLoadEventResourcesState::Exit() {
  LoadEventResourcesState::Exit();
  CancelUnlessCanceled(cancellationTokenSource);
  // The wish to see the screen belongs to one stay in this state; left set, it would send a later
  // run to the event screen unasked.
  openOpsWindowOnComplete = false;
}

void PfhLoadEventResourcesState::OnUnpublish() {
  if (cancellationTokenSource) cancellationTokenSource->Cancel();
  Machine().Enter<ClearResourcesState>();
}

// The banner comes first because it is what the player can click while the rest loads. A run that
// finds it already loaded goes straight to the resources, and one that cannot get it goes to the
// failed state without trying them.
Task<> PfhLoadEventResourcesState::InitAsync(CancellationToken token) {
  if (!_bannerLoaded) co_await DownloadAndShowBannerAsync(token);
  if (!_bannerLoaded) {
    Machine().Enter<EventBannerLoadingFailedState>();
    co_return;
  }
  co_await LoadAllRequiredResourcesAsync(token);
}

Task<> PfhLoadEventResourcesState::DownloadAndShowBannerAsync(CancellationToken token) {
  const std::string name = EventName();
  const BundlePtr bundle = co_await GetBannerAssetBundle(token, [name] {
    ReportDataError(GDE_Type::Bundle, GDE_ErrorType::no_data, "banner_bundle", "banner bundle is null " + name, false);
  });
  if (!bundle) co_return;
  SetBannerResources(bundle);
  // Set only after the resources were read: if SetBannerResources throws, the banner still counts
  // as not loaded.
  _bannerLoaded = true;
}

// A missing config file is an error, but missing texts are not: without a lockit the banner uses
// the fixed English words below. The machine subscribed to the event raised at the end when it was
// built.
void PfhLoadEventResourcesState::SetBannerResources(const BundlePtr& bundle) {
  const auto json = bundle->Read(PfhBundleReader::kConfigFile);
  if (!json) throw std::runtime_error("the banner bundle has no config.json");
  const PfhBannerConfig config = PfhBannerConfig::FromJson(ParseJson(AsText(*json)));
  const auto lockit = bundleReader->GetOneLanguageLockit(bundle);
  LocalizationFabric texts(lockit);
  // The parse's success is not looked at: a colour that does not read stays white.
  const Color top = Color::Parse(config.colorTop).value_or(Color::White());
  const Color bottom = Color::Parse(config.colorBottom).value_or(Color::White());
  const auto model = std::make_shared<PfhBannerModel>(
      lockit ? texts.GetString(config.headerKey, true) : "Event", config.analyticsName, top, bottom,
      Machine().GetOpsServerConfig()->TimeToFinish, PfhBundleReader::LoadSprite(bundle, config.iconName),
      PfhBundleReader::LoadSprite(bundle, config.backgroundName),
      lockit ? texts.GetString(PfhLocalizationKeys::BannerEndsInKey, true) : "Ends in:",
      lockit ? texts.GetString(PfhLocalizationKeys::BannerPlayKey, true) : "Color Now");
  m_bannerWasLoaded.Raise(model);
}

// Ends in one of three ways. Success moves to the next state. A failure while the player waits
// shows a popup and starts over. Any other failure leaves the state active with _hasError set, and
// the next banner click restarts it.
Task<> PfhLoadEventResourcesState::LoadAllRequiredResourcesAsync(CancellationToken token) {
  const std::string name = EventName();
  BundlePtr balance;
  bool succeeded = false;
  try {
    Task<BundlePtr> balanceTask = FetchBalanceAssetBundleAsync(token);
    Task<std::shared_ptr<ImagesInfo>> libraryTask = FetchEventLibraryAsync(token);
    std::shared_ptr<ImagesInfo> library;
    // Both fetches run side by side.
    std::vector<Task<>> fetches;
    // These small wrappers turn two tasks with different results into Task<>, so that one WhenAll
    // can await both; each writes its result through a pointer into this coroutine.
    fetches.push_back([](Task<BundlePtr> inner, BundlePtr* out) -> Task<> { *out = co_await std::move(inner); }(
                                                                    std::move(balanceTask), &balance));
    fetches.push_back([](Task<std::shared_ptr<ImagesInfo>> inner, std::shared_ptr<ImagesInfo>* out) -> Task<> {
      *out = co_await std::move(inner);
    }(std::move(libraryTask), &library));
    co_await WhenAll(std::move(fetches));
    if (!balance) {
      _hasError = true;
      ReportDataError(GDE_Type::Bundle, GDE_ErrorType::no_data, "balance_bundle", "balance bundle is null " + name,
                      true);
    } else if (!library) {
      _hasError = true;
      ReportDataError(GDE_Type::Library, GDE_ErrorType::no_data, "library", "library is null " + name, true);
    } else {
      // Library and texts are handed out before the pictures are there, so the machine can already
      // plan reminders while the long download goes on.
      m_library = library;
      Machine().SetLockit(bundleReader->GetOneLanguageLockit(balance));
      co_await LoadAllRequiredImagesAsync(balance, library, token);
      succeeded = true;
    }
  } catch (const OperationCanceled&) {
    // Cancellation means the state was left, not that data is bad. Passing it on skips the report,
    // the error flag and the restart below, which would revive a run that was given up.
    throw;
  } catch (const std::exception& failure) {
    _hasError = true;
    ReportDataError(GDE_Type::ContentFile, GDE_ErrorType::general_exception, name, failure.what(), true);
  }
  balance.reset();  // The bundle goes with its last holder.
  // CheckPopupsOnErrorLoadingResources may lower openOpsWindowOnComplete, so the flag is tested
  // before that call and not again after it.
  if (_hasError && openOpsWindowOnComplete) {
    CheckPopupsOnErrorLoadingResources();
    Restart();
    co_return;
  }
  if (succeeded) GoToNextState();
}

// Loads the levels first, then the bonus pictures whose Pack equals the balance's bonusPackKey.
// Those come from the game's catalogue, not from the event library; with no catalogue loaded, the
// bonus list stays empty and only the levels are fetched.
Task<> PfhLoadEventResourcesState::LoadAllRequiredImagesAsync(BundlePtr balance, std::shared_ptr<ImagesInfo> library,
                                                              CancellationToken token) {
  co_await LoadImagesBaseAsync(library->Images(), token);
  const auto config = bundleReader->GetBalanceConfig(balance);
  if (!config) throw std::runtime_error("the balance names no bonus pack");
  std::vector<std::shared_ptr<ImageInfo>> bonus;
  if (const auto catalogue = DataManager::Instance().GetLoadedImages()) {
    for (const auto& picture : catalogue->BonusImages()) {
      if (picture->Pack == config->bonusPackKey) bonus.push_back(picture);
    }
  }
  co_await LoadImagesBaseAsync(std::move(bonus), token);
}

Task<> PfhLoadEventResourcesState::LoadImagesBaseAsync(std::vector<std::shared_ptr<ImageInfo>> pictures,
                                                       CancellationToken token) {
  // At most kParallelPictures loads run at once, and each that ends makes room for the next; a failed one fails the
  // whole loader.
  const auto loads = std::make_shared<PictureLoads>();
  // A failure also ends the wait, though no place is free, so the loop stops at once instead of
  // starting more downloads. If the limit were 4, the fifth picture would wait until running falls
  // to 3.
  const auto roomOrFailure = [loads] { return loads->running < kParallelPictures || loads->failure; };
  for (auto& picture : pictures) {
    co_await WaitUntil(roomOrFailure, token);
    if (loads->failure) std::rethrow_exception(loads->failure);
    ++loads->running;
    Routine::Start(this, RunPictureLoad(WaitForImageLoadingAsync(std::move(picture), token), loads));
  }
  // The loop only starts the loads, so the last ones may still run here. Returning earlier would
  // let the event open before its pictures are stored.
  co_await WaitUntil([loads] { return loads->running == 0 || loads->failure; }, token);
  if (loads->failure) std::rethrow_exception(loads->failure);
}

Task<> PfhLoadEventResourcesState::WaitForImageLoadingAsync(std::shared_ptr<ImageInfo> picture,
                                                            CancellationToken token) {
  const std::string path = CachedPicturePath(picture->Id);
  // A stored file counts as done, so a repeated run only asks for the pictures that are still
  // missing.
  if (std::filesystem::exists(path)) co_return;
  if (serverConnector == nullptr) throw std::runtime_error("no content server");
  std::optional<Bytes> received;
  for (int failures = 0; !received;) {
    // The outer optional tells whether an answer came, the inner one whether it held bytes. Each
    // attempt has its own, so an answer that arrives after the time limit lands in an abandoned
    // slot and cannot be taken for the next attempt's.
    auto answer = std::make_shared<std::optional<std::optional<Bytes>>>();
    serverConnector->GetImageAsset(picture, Bind(this, [answer](bool, std::optional<Bytes> bytes) {
                                     // An empty reply is treated like none, so that no empty
                                     // picture is stored and then taken as done by the file check
                                     // above.
                                     answer->emplace(bytes && !bytes->empty() ? std::move(bytes) : std::nullopt);
                                   }));
    float waited = 0;
    co_await WaitUntil(
        [answer, &waited] {
          // Adds the frame's unscaled time at each test, so the limit does not stretch when game
          // time is slowed or stopped. This counts on the condition being tested once per frame.
          waited += Time::UnscaledDelta();
          return answer->has_value() || waited >= kPictureTimeLimit;
        },
        token);
    if (answer->has_value()) received = std::move(**answer);
    if (received) break;
    // Closes the loading popup and tells the player at the first failed attempt, while the retries
    // go on in the background.
    CheckPopupsOnErrorLoadingResources();
    // Asked again after a pause that doubles, and not without end: a picture that the server cannot give fails the
    // load, which tells the player, and the next visit of the event tries again.
    // Offline, the request makes no transfer and does not count.
    if (InternetReachabilityController::IsAvailable() && ++failures >= RetryBackoff::kMostFailures) {
      throw std::runtime_error("The picture " + picture->Id + " did not come");
    }
    // The first failure waits one kPictureRetryPause, the second two, the third four, up to
    // kLongestPause. When only offline attempts have failed, failures is still 0; the max makes
    // the exponent 0 rather than -1, which would halve the pause.
    const float doubling = std::exp2f(static_cast<float>(std::max(failures, 1) - 1));
    co_await WaitSeconds(std::min(RetryBackoff::kLongestPause, kPictureRetryPause * doubling), token);
  }
  Bytes bytes = std::move(*received);
  // The write runs on a worker, so the lambda owns its path and bytes and refers to nothing in
  // this coroutine.
  co_await RunOnWorker([path, bytes = std::move(bytes)] { return Serializer::SaveToFile(path, CashImage(bytes)); },
                       token);
}

bool PfhLoadEventResourcesState::IsLoadingPopupOpen() const {
  return static_cast<bool>(UIManager::Instance().GetUiElement<PfhResourcesIsLoadingPopup>());
}

void PfhLoadEventResourcesState::GoToNextState() {
  // An open loading popup or a remembered click means that the player is waiting for the event
  // screen. Otherwise the load ends quietly in idle.
  if (!IsLoadingPopupOpen() && !openOpsWindowOnComplete) {
    Machine().Enter<IdleState>();
  } else {
    Machine().Enter<LoadEventScreenState<LoadEventScreenStateData>>(
        PfhStateMachine::VisitFrom(PfhStateMachine::kBannerPlacement));
  }
}

// The missing connection is named first, even if an earlier error is on record. With a connection,
// a run still under way shows the loading popup, and a failed one explains itself and starts over.
void PfhLoadEventResourcesState::OnOpsBannerWasClicked() {
  if (!InternetReachabilityController::IsAvailable()) {
    ShowNoInternetConnectionPopup();
  } else if (!_hasError) {
    ShowResourcesIsLoadingPopup();
  } else {
    ShowSomethingWrongPopup();
    Restart();
  }
}

// Does nothing unless the loading popup is open, so a background load that fails does not disturb
// a player who is not waiting for it.
void PfhLoadEventResourcesState::CheckPopupsOnErrorLoadingResources() {
  if (!IsLoadingPopupOpen()) return;
  // The player is about to be told of the failure, so the wish is withdrawn; a retry that succeeds
  // later then ends in idle, unless the banner is clicked again.
  openOpsWindowOnComplete = false;
  UIManager::Instance().RemoveElement(UiElementType::PfhResourcesIsLoadingPopup);
  if (InternetReachabilityController::IsAvailable()) {
    ShowSomethingWrong(PfhStateMachine::kBannerPlacement);
  } else {
    ShowNoInternetConnectionPopup();
  }
}

void PfhLoadEventResourcesState::ShowNoInternetConnectionPopup() {
  CreatePopup<PfhNoInternetConnectionPopup>(UiElementType::PfhNoInternetConnectionPopup);
}

void PfhLoadEventResourcesState::ShowSomethingWrongPopup() { ShowSomethingWrong(PfhStateMachine::kBannerPlacement); }

void PfhLoadEventResourcesState::ShowResourcesIsLoadingPopup() {
  const auto popup = CreatePopup<PfhResourcesIsLoadingPopup>(UiElementType::PfhResourcesIsLoadingPopup);
  if (popup) {
    // Closing it gives up the wish to see the screen, not the run.
    popup->OnClose.Add(this, [this, popup] {
      if (popup) popup->OnClose.RemoveAll(this);
      openOpsWindowOnComplete = false;
    });
  }
  // Remembers the click, so that GoToNextState opens the event screen when loading ends. Closing
  // the popup, or an error, takes it back.
  openOpsWindowOnComplete = true;
}

// Repeats the run without a state change. Exit must come first: it cancels the old run through the
// source that Enter then replaces. It also lowers openOpsWindowOnComplete, so a second failure
// does not restart by itself but needs the player to ask again.
void PfhLoadEventResourcesState::Restart() {
  Exit();
  Enter();
}

// ---- Idle

PfhIdleState::PfhIdleState(IStateMachine& machine, ServicesContainer& services)
    : IdleState(machine, services),
      PfhStateBase(machine),
      bundleReader(services.Single<PfhBundleReader>()),
      imageProvider(services.Single<IImageProvider>()),
      rewardPopupService(services.Single<IRewardPopupService>()) {
  if (!bundleReader) bundleReader = std::make_shared<PfhBundleReader>();
}

// The order matters. An unpublished event shows no popup at all, and an ended or completed one
// goes to the closing popup, which deals with an owed reward itself. Only an event that still runs
// presents a pending milestone reward here; without one, the state just waits.
void PfhIdleState::Enter() {
  if (Machine().IsUnpublished()) {
    Machine().Enter<ClearResourcesState>();
  } else if (Machine().IsTimedOut() || Progress().EventProgress().IsCompleted) {
    Machine().Enter<ShowResultPopupState>();
  } else if (Progress().EventProgress().PendingMilestoneReward != PfhEventProgress::kNoPendingReward) {
    cancellationTokenSource.emplace();
    Routine::Start(this, ShowPendingMilestoneRewardPopupAsync(cancellationTokenSource->Token()));
  }
}

void PfhIdleState::Exit() { CancelUnlessCanceled(cancellationTokenSource); }

void PfhIdleState::OnTimedOut() { Machine().Enter<ShowResultPopupState>(); }
void PfhIdleState::OnUnpublish() { Machine().Enter<ClearResourcesState>(); }

Task<> PfhIdleState::ShowPendingMilestoneRewardPopupAsync(CancellationToken token) {
  co_await WaitForMenu(token);
  const BundlePtr bundle = co_await LoadStoredBalanceBundle(token);
  if (!bundle) {
    ShowSomethingWrong(PfhStateMachine::kBannerPlacement);
    // The reward stays pending on this path, so idle finds it again once the resources have been
    // loaded anew.
    Machine().Enter<LoadEventResourcesState>();
    co_return;
  }
  const auto config = bundleReader->GetBalanceConfig(bundle);
  if (!config) throw std::runtime_error("the stored balance does not read");
  // The pending value is an index into milestones; at() throws if the stored balance has fewer of
  // them than the progress expects.
  const Milestone& milestone = config->milestones.at(Progress().EventProgress().PendingMilestoneReward);
  // Nothing to present, but the milestone is still marked as viewed; otherwise each entry into
  // idle would load the bundle again for the same empty reward.
  if (!milestone.rewards || PfhRewards::IsEmpty(*milestone.rewards)) {
    Progress().SetPendingMilestoneRewardViewed();
    co_return;
  }
  const auto ui = bundleReader->GetUiResources(bundle);
  std::shared_ptr<Texture> picture;
  if (const auto& id = Progress().LastOpenedBonusPictureId(); id && imageProvider) {
    picture = co_await imageProvider->LoadImageAssetAsync(*id, token);
  }
  // The state may have been left while the picture loaded. Stopping here keeps the reward pending,
  // instead of opening a popup over another state and marking it as viewed.
  token.ThrowIfCanceled();
  if (rewardPopupService) {
    rewardPopupService->Show({.ButtonColor = ui ? ui->activeColor : Color::White(),
                              .ButtonShadowColor = kShadowColor,
                              .Rewards = *milestone.rewards,
                              .PictureTex = picture,
                              .IsEventComplete = false},
                             bundleReader->GetOneLanguageLockit(bundle));
  }
  Progress().SetPendingMilestoneRewardViewed();
}

// ---- The closing popup

PfhShowResultPopupState::PfhShowResultPopupState(IStateMachine& machine, ServicesContainer& services)
    : ShowResultPopupState(machine, services),
      PfhStateBase(machine),
      bundleReader(services.Single<PfhBundleReader>()),
      imageProvider(services.Single<IImageProvider>()),
      rewardPopupService(services.Single<IRewardPopupService>()) {
  if (!bundleReader) bundleReader = std::make_shared<PfhBundleReader>();
}

// Idle also comes here when no popup is owed, for instance for a completed event whose popup was
// seen; such a visit goes straight on to clearing.
void PfhShowResultPopupState::Enter() {
  cancellationTokenSource.emplace();
  if (!Machine().IsUnpublished() && Machine().IsNeedToShowAnyResultPopup()) {
    Routine::Start(this, WaitAndShowFinalPopupAsync(cancellationTokenSource->Token()));
  } else {
    Machine().Enter<ClearResourcesState>();
  }
}

void PfhShowResultPopupState::Exit() {
  CancelUnlessCanceled(cancellationTokenSource);
  // The bundle is a member so that it stays loaded while the popup built from it is on screen;
  // leaving the state lets it go.
  balanceBundle.reset();
}

void PfhShowResultPopupState::OnUnpublish() {
  if (cancellationTokenSource) cancellationTokenSource->Cancel();
  Machine().Enter<ClearResourcesState>();
}

Task<> PfhShowResultPopupState::WaitAndShowFinalPopupAsync(CancellationToken token) {
  balanceBundle = co_await LoadStoredBalanceBundle(token);
  // Thrown before ResultPopupShown is set, so the popup stays owed and can be tried at a later
  // start.
  if (!balanceBundle) throw std::runtime_error("the event's stored balance bundle is missing");
  co_await WaitForMenu(token);
  const Handle<BaseWindow> popup = co_await ShowRequiredPopupAsync(token);
  // Must follow the choice of the popup: all three rules require this flag to be false, so setting
  // it earlier would turn a completed event's reward into the lost popup. It is saved while the
  // popup is still open, so closing the game now does not bring it back.
  Progress().EventProgress().ResultPopupShown = true;
  Progress().SaveProgress();
  Machine().RequestBannerRemoval();
  // A popup destroyed while shown, by a scene change for one, ends the wait without the clearing.
  co_await WaitWhile([popup] { return popup && popup->GetNode()->IsActiveInTree(); }, token);
  // The handle turns empty when its popup is destroyed. A popup that was merely closed is still
  // there but inactive, and that leads on to clearing.
  if (!popup) co_return;
  Machine().Enter<ClearResourcesState>();
}

// Enter began this run because one of the three rules held, so when neither reward rule does, the
// lost popup is what remains. Rewards for completion and for a late milestone share one popup and
// differ in the milestone they show.
Task<Handle<BaseWindow>> PfhShowResultPopupState::ShowRequiredPopupAsync(CancellationToken token) {
  if (Machine().IsNeedToShowEventCompletedPopup() || Machine().IsNeedToShowPendingRewardPopup()) {
    co_return co_await ShowRewardPopupAsync(token);
  }
  co_return ShowEventLostPopup();
}

Task<Handle<BaseWindow>> PfhShowResultPopupState::ShowRewardPopupAsync(CancellationToken token) {
  const auto config = bundleReader->GetBalanceConfig(balanceBundle);
  if (!config || config->milestones.empty()) throw std::runtime_error("the stored balance does not read");
  const bool completed = Machine().IsNeedToShowEventCompletedPopup();
  const PfhEventProgress& progress = Progress().EventProgress();
  // A completed event shows its last milestone, so five milestones give index 4. Otherwise the
  // pending index is used, which the pending-reward rule has found to be set.
  const int index =
      progress.IsCompleted ? static_cast<int>(config->milestones.size()) - 1 : progress.PendingMilestoneReward;
  const Milestone& milestone = config->milestones.at(index);
  const auto ui = bundleReader->GetUiResources(balanceBundle);
  std::shared_ptr<Texture> picture;
  if (const auto& id = Progress().LastOpenedBonusPictureId(); id && imageProvider) {
    picture = co_await imageProvider->LoadImageAssetAsync(*id, token);
  }
  AnalyticsManager::Instance().SendPreparationScreen("g_event_win", "g_event_mainscreen");
  if (!rewardPopupService) co_return nullptr;
  // Unlike in idle, a milestone without rewards still opens the popup, because the player is owed
  // the closing message as well as the reward.
  co_return rewardPopupService->Show({.ButtonColor = ui ? ui->activeColor : Color::White(),
                                      .ButtonShadowColor = kShadowColor,
                                      .Rewards = milestone.rewards.value_or(Rewards{.picture = -1}),
                                      .PictureTex = picture,
                                      .IsEventComplete = completed},
                                     bundleReader->GetOneLanguageLockit(balanceBundle));
}

Handle<BaseWindow> PfhShowResultPopupState::ShowEventLostPopup() {
  const auto window = CreatePopup<PfhEventOverWindow>(UiElementType::PfhEventOverPopup);
  if (!window) return nullptr;
  const auto ui = bundleReader->GetUiResources(balanceBundle);
  LocalizationFabric texts(bundleReader->GetOneLanguageLockit(balanceBundle));
  using Keys = PfhLocalizationKeys;
  window->Init(texts.GetString(Keys::TitleKey, true), texts.GetString(Keys::CompletedTimeIsUpDescriptionKey, true),
               texts.GetString(Keys::TimeIsUpKey, true), texts.GetString(Keys::ButtonOkKey, true),
               ui ? ui->GetSprite(ui->endEventPopupIconName) : nullptr, ui ? ui->activeColor : Color::White());
  return window;
}

// ---- Clearing

PfhClearResourcesState::PfhClearResourcesState(IStateMachine& machine, ServicesContainer& services)
    : ClearResourcesState(machine, services),
      PfhStateBase(machine),
      localDataProvider(services.Single<ILocalDataProvider>()),
      libraryProvider(services.Single<ILibraryProvider>()) {
  if (!localDataProvider) localDataProvider = std::make_shared<LocalDataProvider>();
}

void PfhClearResourcesState::Enter() {
  Machine().RequestBannerRemoval();
  // A completed event that still runs keeps its files until its time is up.
  if (Machine().IsTimedOut() || Machine().IsUnpublished()) StartResourceCleanIfRequired();
}

// Resetting the source matters here, since StartResourceCleanIfRequired takes its presence to mean
// that a run has begun.
void PfhClearResourcesState::Exit() {
  if (cancellationTokenSource) cancellationTokenSource->Cancel();
  cancellationTokenSource.reset();
}

// The path for an event completed early: Enter removed only its banner, and the files go when the
// machine passes on the time-out.
void PfhClearResourcesState::OnTimedOut() { StartResourceCleanIfRequired(); }

void PfhClearResourcesState::StartResourceCleanIfRequired() {
  // Enter and OnTimedOut can both ask for the cleaning; the second request must not start another
  // deletion beside the first.
  if (cancellationTokenSource) return;
  cancellationTokenSource.emplace();
  Routine::Start(this, ClearResourcesAsync(cancellationTokenSource->Token()));
}

Task<> PfhClearResourcesState::ClearResourcesAsync(CancellationToken token) {
  // The pictures go before the folder, because finding their ids may need the library file on
  // disk. Finished is raised last, and the machine then leaves this state.
  co_await ClearLevelsAsync(token);
  co_await WaitFrames(kFramesBeforeFolder, token);
  // The name was checked when the config was read; checked again here, where it would delete what lies above.
  if (!IsSafeEventName(EventName())) co_return;
  localDataProvider->CheckAndDeleteDirectory(Machine().GetLocalFolderPath());
  m_finished.Raise();
}

Task<> PfhClearResourcesState::ClearLevelsAsync(CancellationToken token) {
  // After a start that went straight to clearing, nothing was loaded in memory, so the downloaded
  // library is read instead. Without either, no ids are known and the cached pictures stay.
  std::shared_ptr<ImagesInfo> library = Machine().Library();
  if (!library && libraryProvider) {
    library = co_await libraryProvider->LoadDownloadedLibraryAsync(
        Machine().GetPathToFile(OpsConstants::LibraryFilename), token);
  }
  if (!library) co_return;
  int deleted = 0;
  std::vector<std::string> ids;
  // The levels' pictures are listed without condition; only the bonus pictures are compared with
  // what the player has opened.
  for (const auto& level : library->Images()) ids.push_back(level->Id);
  const std::vector<std::string> opened = AppData::OpenedBonusPictures.Get();
  for (const auto& bonus : library->BonusImages()) {
    // Pictures the player has unlocked keep their cached files.
    if (std::ranges::find(opened, bonus->Id) == opened.end()) ids.push_back(bonus->Id);
  }
  // An id becomes part of a path, so one that fails the name check deletes nothing. Only files
  // that were really removed are counted.
  for (const std::string& id : ids) {
    if (IsSafeFileName(id) && localDataProvider->CheckAndDeleteFile(CachedPicturePath(id))) ++deleted;
    if (deleted % kFilesPerPause == 0) co_await WaitFrames(kPauseFrames, token);
  }
}

// ---- Levels

void PfhLoadWorkbookState::Enter(LoadWorkbookStateData payload) {
  Routine::Start(this, StartLevelAsync(std::move(payload)));
}

Task<> PfhLoadWorkbookState::StartLevelAsync(LoadWorkbookStateData payload) {
  const Handle<MainManager> manager = MainManager::Instance();
  if (!manager) co_return;
  // A level begun before resumes from its saved work; otherwise it starts from the picture's
  // record. The payload must carry one of the two.
  if (payload.SavedWorkData) {
    manager->StartWorkbook(payload.SavedWorkData, payload.ImageOpenType, {}, false);
  } else {
    manager->StartWorkbook(payload.ImageInfo, payload.ImageOpenType, MainMenuPage::None, {}, false);
  }
  // StartWorkbook does not give back the level's objects, so both are awaited before the next
  // state is entered, which subscribes to them in its Enter.
  co_await WaitUntil([] { return static_cast<bool>(NewWorkbookManager::Instance()); });
  co_await WaitUntil([] { return static_cast<bool>(NumberColoring::Instance()); });
  const Handle<NumberColoring> board = NumberColoring::Instance();
  // Subscribed here, though the event may come after WorkbookState has taken over; this state
  // object stays in the machine, so the handler can still run. It removes itself at the first
  // call, so one start is reported once.
  board->OnPreparationLevelStart.Add(
      this, [this, board](const std::shared_ptr<ImageInfo>& picture, const std::string& difficulty) {
        if (board) board->OnPreparationLevelStart.RemoveAll(this);
        AnalyticsManager::Instance().SendPreparationLevelStart(difficulty, picture ? picture->Id : "",
                                                               Progress().EventProgress().MilestoneIdx);
      });
  Machine().Enter<WorkbookState<WorkbookStateData>>(
      WorkbookStateData{payload.CurrentMilestone, payload.NextMilestone, payload.BonusPack});
}

// Subscribes to the level's exit, completion and finish events. Exit has to remove all three, or a
// later level would call the handlers twice.
void PfhWorkbookState::Enter(WorkbookStateData payload) {
  m_level = std::move(payload);
  m_workbook = NewWorkbookManager::Instance();
  if (m_workbook) m_workbook->ExitOverrideAction.Add(this, &PfhWorkbookState::GoToPfhScreen);
  if (const Handle<NumberColoring> board = NumberColoring::Instance()) {
    board->OnComplete.Add(this, &PfhWorkbookState::OnImageCompleted);
    board->OnPreparationLevelFinished.Add(this, &PfhWorkbookState::NumberColoringOnOnPreparationLevelFinished);
  }
}

void PfhWorkbookState::Exit() {
  // With the level dropped, a completion that still arrives finds no milestone in OnImageCompleted
  // and is ignored.
  m_level.reset();
  if (m_workbook) m_workbook->ExitOverrideAction.RemoveAll(this);
  // The board is looked up again because it may have gone with its scene by now; then there is
  // nothing to unsubscribe from.
  if (const Handle<NumberColoring> board = NumberColoring::Instance()) {
    board->OnComplete.RemoveAll(this);
    board->OnPreparationLevelFinished.RemoveAll(this);
  }
}

void PfhWorkbookState::NumberColoringOnOnPreparationLevelFinished(const std::shared_ptr<ImageInfo>& picture,
                                                                  const std::string& difficulty, int seconds, int bombs,
                                                                  int lassos) {
  AnalyticsManager::Instance().SendPreparationLevelFinish(difficulty, picture ? picture->Id : "", seconds, bombs,
                                                          lassos, Progress().EventProgress().MilestoneIdx);
}

void PfhWorkbookState::OnImageCompleted() {
  if (!m_level || !m_level->CurrentMilestone) return;
  // The next milestone is null after the last one, and the call takes that as a plain pointer. Its
  // result travels through the finish state to the event screen, as the sign that a scene change
  // is to be played.
  const bool milestoneCompleted =
      Progress().CompleteImage(*m_level->CurrentMilestone, m_level->NextMilestone.get(), m_level->BonusPack);
  // Saved at once, so a level counts even when the game is closed before the event screen returns.
  Progress().SetPendingImageCompletion();
  Progress().SaveProgress();
  Machine().Enter<WorkbookFinishState<PfhFinishWorkbookStateData>>(PfhFinishWorkbookStateData{milestoneCompleted});
}

// Leaving early records no completion. An exit with the status Error marks the current image as
// invalid for the event screen.
void PfhWorkbookState::GoToPfhScreen(NewWorkbookManager::ExitStatus status) {
  Machine().Enter<LoadEventScreenState<LoadEventScreenStateData>>(
      PfhStateMachine::VisitFrom("g_screen", status == NewWorkbookManager::ExitStatus::Error));
}

// Takes over the win screen's way out, so that it leads back to the event; the milestone result is
// kept until the player leaves it.
void PfhWorkbookFinishState::Enter(PfhFinishWorkbookStateData payload) {
  milestoneWasCompleted = payload.MilestoneWasCompleted;
  m_workbook = NewWorkbookManager::Instance();
  if (m_workbook) m_workbook->ShowWinScreenOverrideAction.Add(this, &PfhWorkbookFinishState::GoToPfhScreen);
}

void PfhWorkbookFinishState::Exit() {
  milestoneWasCompleted = false;
  if (m_workbook) m_workbook->ShowWinScreenOverrideAction.RemoveAll(this);
}

void PfhWorkbookFinishState::GoToPfhScreen() {
  // The visit is built before Enter runs, so it takes its copy of milestoneWasCompleted before
  // Exit sets it back to false.
  StateMachine->Enter<LoadEventScreenState<LoadEventScreenStateData>>(
      PfhStateMachine::VisitFrom("g_event_winscreen", false, milestoneWasCompleted));
}

}  // namespace dotloom
