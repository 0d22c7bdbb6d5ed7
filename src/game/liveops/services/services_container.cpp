/*
 * Fills the live-ops service slots at start-up, empties them again, and turns an event's config
 * into its state machine. Services that others need are built first and handed on as constructor
 * arguments. The first filling of a slot leaves a function behind, which Reset later runs to clear
 * it. State machines come from a table of creators by event type, where process-wide replacements
 * win over the built-in creator.
 */
#include "game/liveops/services/services_container.h"

#include "base/format.h"
#include "base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/sole.h"
#include "game/catalogue/server_connector.h"
#include "game/liveops/banners/ops_banner.h"
#include "game/liveops/holiday/pfh_bundle_reader.h"
#include "game/liveops/holiday/pfh_state_machine.h"
#include "game/liveops/popups/reward_popup.h"
#include "game/liveops/services/asset_bundles_provider.h"
#include "game/liveops/services/data_service.h"
#include "game/liveops/services/library_provider.h"
#include "game/liveops/services/local_data_provider.h"
#include "game/liveops/services/small_services.h"
#include "game/liveops/services/update_service.h"
#include "game/liveops/states/state_machine.h"

namespace dotloom {
namespace {

std::vector<std::function<void()>>& FilledSlots() {
  static std::vector<std::function<void()>> slots;
  return slots;
}

// The connector lives as long as the catalogue that owns it.
std::shared_ptr<ServerConnector> Borrowed(ServerConnector* connector) {
  // The empty deleter lets the connector sit in a shared slot without being owned: dropping the
  // last reference destroys nothing. A copy used past the connector's own life would dangle.
  return std::shared_ptr<ServerConnector>(connector, [](ServerConnector*) {});
}

}  // namespace

ServicesContainer& ServicesContainer::Container() { return PerProcess<ServicesContainer>(); }

void ServicesContainer::RememberSlot(std::function<void()> clear) { FilledSlots().push_back(std::move(clear)); }

void ServicesContainer::Reset() {
  // The list is moved out before clearing starts. Clearing a slot can destroy its service, and a
  // registration made from a destructor then lands in the new list instead of growing the one
  // being walked.
  auto slots = std::move(FilledSlots());
  FilledSlots().clear();
  for (const auto& clear : slots) clear();
}

namespace {

Handle<UpdateService> RegisterUpdateServiceNode() {
  const Handle<Node> node = Node::Create(UpdateService::kNodeName);
  node->MakePersistent();
  return ServicesContainer::Container().RegisterSingle<UpdateService>(node->AddComponent<UpdateService>());
}

}  // namespace

void ProjectInstaller::RegisterUpdateService() { _updateService = RegisterUpdateServiceNode(); }

DOTLOOM_COMPONENT(ProjectInstaller)

void ServicesRegisterer::RegisterServices(ServicesContainer& container, Handle<ProjectInstaller> projectInstaller,
                                          ServerConnector* serverConnector, Handle<Component> routineHost) {
  // Both branches register the service; going through the installer also leaves the handle with it
  // for GetUpdateService.
  if (projectInstaller) {
    projectInstaller->RegisterUpdateService();
  } else {
    RegisterUpdateServiceNode();
  }
  container.RegisterSingle<ServerConnector>(Borrowed(serverConnector));
  const auto server = container.RegisterSingle<IServerInteractionService>(
      std::make_shared<ServerInteractionService>(serverConnector, routineHost));
  const auto local = container.RegisterSingle<ILocalDataProvider>(std::make_shared<GPLocalDataProvider>());
  container.RegisterSingle<IAssetBundlesProvider>(std::make_shared<AssetBundlesProvider>(local, server));
  container.RegisterSingle<INotificationsService>(std::make_shared<NotificationsService>());
  container.RegisterSingle<IUITransitService>(std::make_shared<UITransitService>());
  container.RegisterSingle<IDataService>(std::make_shared<DataService>(server, local));
  const auto prefabs = container.RegisterSingle<IPrefabLoadService>(std::make_shared<PrefabLoadService>());
  container.RegisterSingle<ILibraryProvider>(std::make_shared<LibraryProvider>(server));
  container.RegisterSingle<ISavesService>(std::make_shared<SavesService>());
  const auto pages = container.RegisterSingle<RewardsPagesFabric>(std::make_shared<RewardsPagesFabric>(prefabs));
  container.RegisterSingle<PfhBundleReader>(std::make_shared<PfhBundleReader>());
  container.RegisterSingle<IImageProvider>(std::make_shared<ImageProvider>());
  container.RegisterSingle<IRewardPopupService>(std::make_shared<RewardPopupService>(pages));
  // These run last, so a replacement is what later Single calls return. The services built above
  // were already handed the earlier ones, as DataService was with server and local.
  for (const auto& extra : ExtraRegistrations()) extra(container);
}

std::vector<std::function<void(ServicesContainer&)>>& ServicesRegisterer::ExtraRegistrations() {
  static std::vector<std::function<void(ServicesContainer&)>> registrations;
  return registrations;
}

OpsFabric::OpsFabric(ServicesContainer& container, Handle<Component>) : _servicesContainer(&container) {
  // The built-in creator goes in first so that the loop below can overwrite it. The table is
  // filled only here, so a later AddCreator leaves this fabric as it is.
  _stateMachineCreator[OpsEventType::PFH] = &OpsFabric::CreatePfhEvent;
  // A creator put in place of the event type's own, for a test.
  for (const auto& [type, creator] : Creators()) _stateMachineCreator[type] = creator;
}

std::shared_ptr<IStateMachine> OpsFabric::CreatePfhEvent(ServicesContainer& container,
                                                         std::shared_ptr<OpsServerConfig> config) {
  return std::make_shared<PfhStateMachine>(container, std::move(config));
}

std::shared_ptr<IStateMachine> OpsFabric::GetEvent(const std::shared_ptr<OpsServerConfig>& config) const {
  if (!config) return nullptr;
  const auto creator = _stateMachineCreator.find(config->EventType);
  return creator == _stateMachineCreator.end() ? nullptr : creator->second(*_servicesContainer, config);
}

// The result tells whether a replacement is now in place: true after storing one, false after a
// null creator took it away.
bool OpsFabric::AddCreator(OpsEventType type, Creator creator) {
  if (!creator) {
    Creators().erase(type);
    return false;
  }
  Creators()[type] = std::move(creator);
  return true;
}

OpsFabric::Creator OpsFabric::CreatorOf(OpsEventType type) {
  const auto found = Creators().find(type);
  if (found != Creators().end()) return found->second;
  return type == OpsEventType::PFH ? Creator(&OpsFabric::CreatePfhEvent) : nullptr;
}

std::map<OpsEventType, OpsFabric::Creator>& OpsFabric::Creators() {
  static std::map<OpsEventType, Creator> creators;
  return creators;
}

std::optional<Template> PrefabLoadService::LoadPrefabByName(const std::string& path) {
  // Existence is tested first so that a missing name is an ordinary empty result, while an
  // exception means the template is there but did not load.
  if (!Template::Exists(path)) return std::nullopt;
  try {
    return Template::Load(path);
  } catch (const std::exception& error) {
    Log::Error(Format("Can't Load Prefab e = {0}", error.what()));
    // A bare throw passes on the same exception with its real type, where "throw error" would cut
    // it down to std::exception.
    throw;
  }
}

}  // namespace dotloom
