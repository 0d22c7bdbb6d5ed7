// The holiday event's own states, on the live-ops base states: loading its resources, resting, the closing popup,
// clearing its files, the event screen with its loading, and the three that carry a level through the colouring
// screen and back.
#pragma once

#include <memory>
#include <optional>

#include "engine/tasks/cancellation.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/liveops/holiday/pfh_state_machine.h"

namespace dotloom {

// Forward declarations are enough for types that appear here only behind pointers, references,
// handles or shared pointers. CancellationSource sits by value in an optional, so it needs its
// full definition.
class BaseWindow;
class IAssetBundlesProvider;
class IImageProvider;
class ILibraryProvider;
class IRewardPopupService;
class ISavesService;
class OpsRewardPopup;
class PfhBundleReader;
class ServerConnector;

// What the holiday states share: the machine as its own kind, and the event's bundle paths.
class PfhStateBase {
 public:
  // The cast is unchecked, so the machine passed in must be a PfhStateMachine; with any other
  // kind, using m_machine is undefined behaviour. The pointer does not own the machine, which has
  // to outlive the state.
  explicit PfhStateBase(IStateMachine& machine) : m_machine(static_cast<PfhStateMachine*>(&machine)) {}

 protected:
  PfhStateMachine& Machine() const { return *m_machine; }
  EventProgressManager& Progress() const { return m_machine->ProgressManager(); }
  std::string BalanceBundlePath() const;
  // The balance bundle stored on the device; none when it is missing or damaged.
  Task<BundlePtr> LoadStoredBalanceBundle(CancellationToken token) const;

 private:
  PfhStateMachine* m_machine;
};

// PfhStateBase is inherited privately, as a helper for the state's own code: outsiders cannot
// convert the state to it, while the public live-ops base stays the interface they use. The other
// states built on both bases do the same.
class PfhLoadEventResourcesState : public LoadEventResourcesState, private PfhStateBase {
 public:
  static constexpr int kParallelPictures = 5;
  static constexpr float kPictureTimeLimit = 10;
  static constexpr float kPictureRetryPause = 3;

  PfhLoadEventResourcesState(IStateMachine& machine, ServicesContainer& services);

  Event<std::shared_ptr<OpsBannerModel>>& BannerWasLoaded() override { return m_bannerWasLoaded; }
  void Enter() override;
  void Exit() override;
  void OnUnpublish() override;
  void OnOpsBannerWasClicked();

  // Null until a library has been set. The reference follows m_library if that is replaced later,
  // so copy the pointer to hold on to one particular library.
  const std::shared_ptr<ImagesInfo>& Library() const { return m_library; }

 private:
  Task<> InitAsync(CancellationToken token);
  Task<> DownloadAndShowBannerAsync(CancellationToken token);
  void SetBannerResources(const BundlePtr& bundle);
  Task<> LoadAllRequiredResourcesAsync(CancellationToken token);
  // The bundle, library and pictures go to these tasks by value: a coroutine keeps its parameters
  // in its frame, so they outlive the caller's copies while it is suspended. A reference parameter
  // could dangle there.
  Task<> LoadAllRequiredImagesAsync(BundlePtr balance, std::shared_ptr<ImagesInfo> library, CancellationToken token);
  Task<> LoadImagesBaseAsync(std::vector<std::shared_ptr<ImageInfo>> pictures, CancellationToken token);
  Task<> WaitForImageLoadingAsync(std::shared_ptr<ImageInfo> picture, CancellationToken token);
  void GoToNextState();
  void CheckPopupsOnErrorLoadingResources();
  void ShowNoInternetConnectionPopup();
  void ShowSomethingWrongPopup();
  void ShowResourcesIsLoadingPopup();
  bool IsLoadingPopupOpen() const;
  void Restart();

  ServerConnector* serverConnector = nullptr;
  std::shared_ptr<PfhBundleReader> bundleReader;
  // Starts without a source, so check for a value before dereferencing it. The optional also lets
  // a source be dropped or replaced while the state object lives on.
  std::optional<CancellationSource> cancellationTokenSource;
  // The flags start false when the object is built, not at each Enter(); a state entered again
  // sees the old values unless they are reset.
  bool openOpsWindowOnComplete = false;
  bool _bannerLoaded = false;
  bool _hasError = false;
  std::shared_ptr<ImagesInfo> m_library;
  Event<std::shared_ptr<OpsBannerModel>> m_bannerWasLoaded;
};

class PfhIdleState : public IdleState, private PfhStateBase {
 public:
  PfhIdleState(IStateMachine& machine, ServicesContainer& services);
  void Enter() override;
  void Exit() override;
  void OnTimedOut() override;
  void OnUnpublish() override;

 private:
  Task<> ShowPendingMilestoneRewardPopupAsync(CancellationToken token);

  std::shared_ptr<PfhBundleReader> bundleReader;
  std::shared_ptr<IImageProvider> imageProvider;
  std::shared_ptr<IRewardPopupService> rewardPopupService;
  std::optional<CancellationSource> cancellationTokenSource;
};

class PfhShowResultPopupState : public ShowResultPopupState, private PfhStateBase {
 public:
  PfhShowResultPopupState(IStateMachine& machine, ServicesContainer& services);
  void Enter() override;
  void Exit() override;
  void OnUnpublish() override;

 private:
  Task<> WaitAndShowFinalPopupAsync(CancellationToken token);
  Task<Handle<BaseWindow>> ShowRequiredPopupAsync(CancellationToken token);
  // Comes through a task, so the window handle is there only once that has been awaited;
  // ShowEventLostPopup() returns its handle directly.
  Task<Handle<BaseWindow>> ShowRewardPopupAsync(CancellationToken token);
  Handle<BaseWindow> ShowEventLostPopup();

  std::shared_ptr<PfhBundleReader> bundleReader;
  std::shared_ptr<IImageProvider> imageProvider;
  std::shared_ptr<IRewardPopupService> rewardPopupService;
  std::optional<CancellationSource> cancellationTokenSource;
  BundlePtr balanceBundle;
};

class PfhClearResourcesState : public ClearResourcesState, private PfhStateBase {
 public:
  static constexpr int kFilesPerPause = 5;
  static constexpr int kPauseFrames = 3;
  static constexpr int kFramesBeforeFolder = 5;

  PfhClearResourcesState(IStateMachine& machine, ServicesContainer& services);
  void Enter() override;
  void Exit() override;
  void OnTimedOut() override;
  Event<>& Finished() override { return m_finished; }

 private:
  void StartResourceCleanIfRequired();
  Task<> ClearResourcesAsync(CancellationToken token);
  Task<> ClearLevelsAsync(CancellationToken token);

  std::shared_ptr<ILocalDataProvider> localDataProvider;
  std::shared_ptr<ILibraryProvider> libraryProvider;
  std::optional<CancellationSource> cancellationTokenSource;
  Event<> m_finished;
};

class PfhLoadWorkbookState : public LoadWorkbookState<LoadWorkbookStateData>, private PfhStateBase {
 public:
  PfhLoadWorkbookState(IStateMachine& machine, ServicesContainer& services)
      : LoadWorkbookState(machine, services), PfhStateBase(machine) {}
  void Enter(LoadWorkbookStateData payload) override;

 private:
  Task<> StartLevelAsync(LoadWorkbookStateData payload);
};

class PfhWorkbookState : public WorkbookState<WorkbookStateData>, private PfhStateBase {
 public:
  PfhWorkbookState(IStateMachine& machine, ServicesContainer& services)
      : WorkbookState(machine, services), PfhStateBase(machine) {}
  void Enter(WorkbookStateData payload) override;
  void Exit() override;

 private:
  // ExitStatus is nested in NewWorkbookManager, and a nested type cannot be named through a
  // forward declaration, hence the full include of that header.
  void GoToPfhScreen(NewWorkbookManager::ExitStatus status);
  void OnImageCompleted();
  // Three ints follow one another, so swapping seconds, bombs and lassos at a call would compile
  // without complaint; keep the order.
  void NumberColoringOnOnPreparationLevelFinished(const std::shared_ptr<ImageInfo>& picture,
                                                  const std::string& difficulty, int seconds, int bombs, int lassos);

  std::optional<WorkbookStateData> m_level;
  Handle<NewWorkbookManager> m_workbook;
};

// Unlike the states above, this one has no PfhStateBase, so Machine() and Progress() are not
// available in it. Its constructors are those of its base.
class PfhWorkbookFinishState : public WorkbookFinishState<PfhFinishWorkbookStateData> {
 public:
  using WorkbookFinishState::WorkbookFinishState;
  void Enter(PfhFinishWorkbookStateData payload) override;
  void Exit() override;

 private:
  void GoToPfhScreen();

  // The inherited constructors still run this initialiser, so a new state starts with false.
  bool milestoneWasCompleted = false;
  Handle<NewWorkbookManager> m_workbook;
};

}  // namespace dotloom
