// The states from which an event type builds its machine. Waiting for the player, the state after a failed banner
// and the resource loading work here; the others are frames whose behaviour the event type supplies.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "base/json.h"
#include "engine/tasks/cancellation.h"
#include "game/liveops/services/asset_bundles_provider.h"
#include "game/liveops/states/state_machine.h"

namespace dotloom {

class ServicesContainer;
class IAssetBundlesProvider;
class ILocalDataProvider;
class ILibraryProvider;
class ImagesInfo;

class BaseState : public Object {
 public:
  BaseState(IStateMachine& stateMachine, ServicesContainer&) : StateMachine(&stateMachine) {}

 protected:
  const std::string& EventName() const { return StateMachine->GetOpsServerConfig()->NameEvent; }

  IStateMachine* StateMachine;
};

class ClearResourcesState;
class LoadEventResourcesState;

// Waits until the player has finished a picture, deleted ones counted.
class PendingToStartState : public BaseState, public IState, public IUnpublishedReceiver {
 public:
  using BaseState::BaseState;
  void OnUnpublish() override;
  void Enter() override;
  void Exit() override;

 private:
  bool TryActivate();
};

// When each resource of the event was last stored on the device.
struct LastDateUpdateContainer {
  DateTime BannerBundleLastUpdate = DateTime::Min();
  DateTime BalanceBundleLastUpdate = DateTime::Min();
  DateTime LibraryLastUpdate = DateTime::Min();

  Json ToJson() const;
  // Fresh dates for a field that is missing or not a date.
  static LastDateUpdateContainer FromJson(const Json& json);
};

class LoadEventResourcesState : public BaseState, public IState, public ITimeOutReceiver, public IUnpublishedReceiver {
 public:
  // Creates the event's folder.
  LoadEventResourcesState(IStateMachine& stateMachine, ServicesContainer& container);

  // Raised by the derived state when the event's banner is ready.
  virtual Event<std::shared_ptr<OpsBannerModel>>& BannerWasLoaded() = 0;
  void Exit() override {}
  void Enter() override;
  void OnTimedOut() override {}
  void OnUnpublish() override {}

  const std::optional<LastDateUpdateContainer>& LastFilesUpdateDates() const { return _lastFilesUpdateDates; }

 protected:
  // With the retry policy of the banner bundle.
  Task<BundlePtr> GetBannerAssetBundle(CancellationToken token, std::function<void()> onTryFailed);
  Task<BundlePtr> FetchBalanceAssetBundleAsync(CancellationToken token);
  Task<std::shared_ptr<ImagesInfo>> FetchEventLibraryAsync(CancellationToken token);
  void SaveDates();

  std::shared_ptr<IAssetBundlesProvider> _assetBundlesProvider;
  std::shared_ptr<ILocalDataProvider> _localDataProvider;
  std::shared_ptr<ILibraryProvider> _libraryProvider;
  std::string _serverFolderPath;
  std::string _localFolderPath;
  std::optional<LastDateUpdateContainer> _lastFilesUpdateDates;

 private:
  std::function<void()> FreshCopyAction(DateTime LastDateUpdateContainer::* date);
  std::string BundleFileName(std::string_view format) const;
};

// Waits for the end of the event after its banner could not be had.
class EventBannerLoadingFailedState : public BaseState,
                                      public IState,
                                      public ITimeOutReceiver,
                                      public IUnpublishedReceiver {
 public:
  using BaseState::BaseState;
  void Exit() override {}
  void Enter() override {}
  void OnTimedOut() override;
  void OnUnpublish() override;
};

// Abstract: the event type supplies what its idle state does.
class IdleState : public BaseState, public IState, public ITimeOutReceiver, public IUnpublishedReceiver {
 public:
  using BaseState::BaseState;
  ~IdleState() override = 0;
  void OnTimedOut() override {}
  void Enter() override {}
  void Exit() override {}
  void OnUnpublish() override {}
};
inline IdleState::~IdleState() = default;

class ShowResultPopupState : public BaseState, public IState, public IUnpublishedReceiver {
 public:
  using BaseState::BaseState;
  void Enter() override {}
  void Exit() override {}
  void OnUnpublish() override {}
};

class ClearResourcesState : public BaseState, public IState, public ITimeOutReceiver {
 public:
  using BaseState::BaseState;
  // The derived state raises it once the event's files are gone.
  virtual Event<>& Finished() { return m_finished; }
  void Enter() override {}
  void Exit() override {}
  void OnTimedOut() override {}

 private:
  Event<> m_finished;
};

// Abstract, as are the frames below: the event type supplies their behaviour.
template <class T>
class EventScreenState : public BaseState,
                         public IPayloadState<T>,
                         public IConfigUpdatedReceiver,
                         public ITimeOutReceiver,
                         public IUnpublishedReceiver {
 public:
  using BaseState::BaseState;
  ~EventScreenState() override = 0;
  void Exit() override {}
  void Enter(T) override {}
  void OnConfigUpdated() override {}
  void OnTimedOut() override {}
  void OnUnpublish() override {}
};

// The frames of the remaining states, entered with their payload.
template <class T>
class PayloadFrameState : public BaseState, public IPayloadState<T> {
 public:
  using BaseState::BaseState;
  void Enter(T) override {}
  void Exit() override {}
};

template <class T>
EventScreenState<T>::~EventScreenState() = default;

template <class T>
class LoadEventScreenState : public PayloadFrameState<T> {
 public:
  using PayloadFrameState<T>::PayloadFrameState;
  ~LoadEventScreenState() override = 0;
};
template <class T>
LoadEventScreenState<T>::~LoadEventScreenState() = default;
template <class T>
class LoadWorkbookState : public PayloadFrameState<T> {
 public:
  using PayloadFrameState<T>::PayloadFrameState;
  ~LoadWorkbookState() override = 0;
};
template <class T>
LoadWorkbookState<T>::~LoadWorkbookState() = default;
template <class T>
class WorkbookState : public PayloadFrameState<T> {
 public:
  using PayloadFrameState<T>::PayloadFrameState;
  ~WorkbookState() override = 0;
};
template <class T>
WorkbookState<T>::~WorkbookState() = default;
template <class T>
class WorkbookFinishState : public PayloadFrameState<T> {
 public:
  using PayloadFrameState<T>::PayloadFrameState;
  ~WorkbookFinishState() override = 0;
};
template <class T>
WorkbookFinishState<T>::~WorkbookFinishState() = default;

}  // namespace dotloom
