/*
 * Builds an event's folder paths from its configuration, raises the banner events and finds state
 * objects for the header's templated transitions. Paths and the banner's name are read from the
 * configuration on each call, so they follow a SetConfig at once.
 */
#include "game/liveops/states/state_machine.h"

#include <stdexcept>

#include "game/core/app_paths_config.h"
#include "game/liveops/banners/ops_banner.h"

namespace dotloom {

OpsStateMachine::~OpsStateMachine() = default;

std::string OpsStateMachine::GetEventFolderPath() const {
  const std::string& name = GetOpsServerConfig()->NameEvent;
  return std::string(OpsConstants::OpsFolderName) + "/" + EventPrefix(name) + "/" + name;
}

std::string OpsStateMachine::GetLocalFolderPath() const {
  return AppPathsConfig::DownloadsPath() + GetEventFolderPath();
}

std::string OpsStateMachine::GetPathToFile(std::string_view relativePath) const {
  return GetLocalFolderPath() + "/" + std::string(relativePath);
}

void OpsStateMachine::RequestBannerRemoval() { OnBannerShouldBeRemoved.Raise(GetOpsServerConfig()->NameEvent); }

void OpsStateMachine::BannerWasLoadedInState(std::shared_ptr<OpsBannerModel> model) {
  OnBannerLoaded.Raise(std::move(model));
}

// The map keeps ownership: the pointer is good only while its entry stands.
IExitableState* OpsStateMachine::StateObject(const std::type_info& type) const {
  const auto found = States.find(type);
  if (found == States.end()) throw std::logic_error(std::string("No state is registered as ") + type.name());
  return found->second.get();
}

}  // namespace dotloom
