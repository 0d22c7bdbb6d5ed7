// The one test of whether the internet can be reached.
#pragma once

#include "engine/net/network.h"
#include "engine/scene/component.h"

namespace dotloom {

// PENDING: the instance, which polls and reports changes to its subscribers.
class InternetReachabilityController : public Component {
 public:
  static bool IsAvailable() { return Network::IsReachable(); }

  // The handler hears the reachability (0 none, 1 carrier, 2 local network) each time it changes.
  static void SubscribeToInternetStatusChange(Owner owner, Action<int> handler) {
    // PENDING: poll every 2 s; until then, going offline and coming back are heard from the network layer.
    StatusChanged().Add(owner, std::move(handler));
  }
  static Event<int>& StatusChanged() {
    static Event<int> changed;
    return changed;
  }
};

}  // namespace dotloom
