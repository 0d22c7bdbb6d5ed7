// One live-ops event's state machine: its configuration, its state objects by state type, the active state, the
// event's folders, and the events through which it reports its banner and the end of its work.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "base/event.h"
#include "game/liveops/services/ops_server_config.h"
#include "game/liveops/states/state_contracts.h"

namespace dotloom {

class OpsBannerModel;
namespace LocalNotification {
struct NotificationData;
}

class IStateMachine : public Object {
 public:
  virtual const std::shared_ptr<OpsServerConfig>& GetOpsServerConfig() const = 0;
  virtual IExitableState* ActiveState() const = 0;
  virtual bool IsTimedOut() const = 0;
  virtual bool IsUnpublished() const = 0;

  Event<std::shared_ptr<OpsBannerModel>> OnBannerLoaded;
  Event<std::string> OnBannerShouldBeRemoved;
  Event<> OnAllResourcesLoaded;  // Part of the contract; nothing raises it.
  Event<> OnEventFinished;
  // The end of the machine's work. A machine may raise its own in place of this one.
  virtual Event<>& Finished() { return m_finished; }

  virtual void Start() = 0;
  virtual void SetConfig(std::shared_ptr<OpsServerConfig> config) = 0;
  virtual void SaveConfig() = 0;
  virtual std::string GetEventFolderPath() const = 0;
  virtual std::string GetLocalFolderPath() const = 0;
  virtual std::string GetPathToFile(std::string_view relativePath) const = 0;
  virtual bool TryOpenOpsWindow() = 0;
  virtual void GetNotificationsData(std::vector<LocalNotification::NotificationData>& output) = 0;
  virtual void OnTimedOut() = 0;
  virtual void OnConfigUpdated() = 0;
  virtual void Unpublish() = 0;
  virtual bool HasLevel(const std::string& imageId) const = 0;

  // The new state is active before its Enter runs, so a state that enters another inside its Enter is left at once.
  template <class T>
  void Enter() {
    if (T* state = ChangeState<T>()) state->Enter();
  }
  template <class T, class TPayload>
  void Enter(TPayload payload) {
    if (T* state = ChangeState<T>()) state->Enter(std::move(payload));
  }
  // Waits for the state's Enter; nothing when the state is already active.
  template <class T>
  Task<> EnterAsync() {
    if (T* state = ChangeState<T>()) co_await state->Enter();
  }
  template <class T, class TPayload>
  Task<> EnterAsync(TPayload payload) {
    if (T* state = ChangeState<T>()) co_await state->Enter(std::move(payload));
  }

  // Null when the object stored under T is not a T. An unregistered state type is the machine's fault and throws.
  template <class T>
  T* GetState() const {
    return dynamic_cast<T*>(StateObject(typeid(T)));
  }

 protected:
  template <class T>
  T* ChangeState() {
    T* state = GetState<T>();
    if (state && state == ActiveState()) return nullptr;
    if (IExitableState* active = ActiveState()) active->Exit();
    state = GetState<T>();
    SetActiveState(state);
    return state;
  }
  virtual IExitableState* StateObject(const std::type_info& type) const = 0;
  virtual void SetActiveState(IExitableState* state) = 0;

 private:
  Event<> m_finished;
};

// The shared part of every event type's machine; the derived machine builds its states and supplies the rest.
class OpsStateMachine : public IStateMachine {
 public:
  explicit OpsStateMachine(std::shared_ptr<OpsServerConfig> config) : _opsServerConfig(std::move(config)) {}
  ~OpsStateMachine() override;

  const std::shared_ptr<OpsServerConfig>& GetOpsServerConfig() const override { return _opsServerConfig; }
  IExitableState* ActiveState() const override { return _activeState; }
  void SetConfig(std::shared_ptr<OpsServerConfig> config) override { _opsServerConfig = std::move(config); }

  // "ops_events/<prefix>/<name>", also the event's folder on the content server.
  std::string GetEventFolderPath() const override;
  // The same under the downloads folder.
  std::string GetLocalFolderPath() const override;
  std::string GetPathToFile(std::string_view relativePath) const override;

  // For the states.
  void RequestBannerRemoval();
  // For derived machines, hooked to the loading state's banner event.
  void BannerWasLoadedInState(std::shared_ptr<OpsBannerModel> model);

 protected:
  // A derived state may be registered under the type of its base state.
  template <class Key>
  void AddState(std::unique_ptr<IExitableState> state) {
    States[typeid(Key)] = std::move(state);
  }
  IExitableState* StateObject(const std::type_info& type) const override;
  void SetActiveState(IExitableState* state) override { _activeState = state; }

  std::map<std::type_index, std::unique_ptr<IExitableState>> States;

 private:
  std::shared_ptr<OpsServerConfig> _opsServerConfig;
  IExitableState* _activeState = nullptr;
};

}  // namespace dotloom
