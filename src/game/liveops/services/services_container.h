// The live-ops services, found by type: one slot for each service type, filled once at start-up.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "base/object.h"
#include "engine/scene/component.h"
#include "engine/scene/templates.h"

namespace dotloom {

class ServerConnector;
class IStateMachine;
class OpsServerConfig;
class UpdateService;
enum class OpsEventType : int32_t;

// The marker of every live-ops service interface.
class IService {
 public:
  virtual ~IService() = default;
};

// A component is held by handle, since its scene owns it; any other service is shared.
template <class T>
using ServiceRef = std::conditional_t<std::is_base_of_v<Component, T>, Handle<T>, std::shared_ptr<T>>;

class ServicesContainer {
 public:
  static ServicesContainer& Container();

  // The slot belongs to the type, so every container reads the same one.
  template <class TService>
  struct Implementation {
    static inline ServiceRef<TService> ServiceInstance;
  };

  // Replaces what the slot held, for every reader.
  template <class TService>
  ServiceRef<TService> RegisterSingle(ServiceRef<TService> implementation) {
    if (!Implementation<TService>::ServiceInstance)
      RememberSlot([] { Implementation<TService>::ServiceInstance = {}; });
    Implementation<TService>::ServiceInstance = implementation;
    return implementation;
  }
  // Null when the type was never registered.
  template <class TService>
  ServiceRef<TService> Single() const {
    return Implementation<TService>::ServiceInstance;
  }

  // Empties every slot that was filled, as a new process would have them.
  static void Reset();

 private:
  static void RememberSlot(std::function<void()> clear);
};

// Creates the frame-update service; it sits on the live-ops core's template.
class ProjectInstaller : public Component {
 public:
  Handle<UpdateService> GetUpdateService() const { return _updateService; }
  void RegisterUpdateService();
  void InstallBindings() { RegisterUpdateService(); }

 private:
  Handle<UpdateService> _updateService;
};

namespace ServicesRegisterer {

// Fills every slot, in a fixed order; each service receives those registered before it.
void RegisterServices(ServicesContainer& container, Handle<ProjectInstaller> projectInstaller,
                      ServerConnector* serverConnector, Handle<Component> routineHost);
// Services registered after the shared ones, in place of theirs, for a test.
std::vector<std::function<void(ServicesContainer&)>>& ExtraRegistrations();

}  // namespace ServicesRegisterer

// Makes the state machine of an event's type.
class OpsFabric {
 public:
  using Creator = std::function<std::shared_ptr<IStateMachine>(ServicesContainer&, std::shared_ptr<OpsServerConfig>)>;

  OpsFabric(ServicesContainer& container, Handle<Component> routineHost);
  // None for a type without a creator.
  std::shared_ptr<IStateMachine> GetEvent(const std::shared_ptr<OpsServerConfig>& config) const;

  // Puts a creator in place of the type's own for the fabrics made after it; a null creator gives the type's own back.
  static bool AddCreator(OpsEventType type, Creator creator);
  static Creator CreatorOf(OpsEventType type);

 private:
  static std::shared_ptr<IStateMachine> CreatePfhEvent(ServicesContainer& container,
                                                       std::shared_ptr<OpsServerConfig> config);
  static std::map<OpsEventType, Creator>& Creators();

  ServicesContainer* _servicesContainer;
  std::map<OpsEventType, Creator> _stateMachineCreator;
};

// Loads the game's own templates by name.
class IPrefabLoadService : public IService {
 public:
  // None when no template has that name. A template that fails to load is logged and its error thrown.
  virtual std::optional<Template> LoadPrefabByName(const std::string& path) = 0;
};

class PrefabLoadService : public IPrefabLoadService {
 public:
  std::optional<Template> LoadPrefabByName(const std::string& path) override;
};

}  // namespace dotloom
