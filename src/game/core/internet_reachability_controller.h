// The one test of whether the internet can be reached, and an event when that changes.
#pragma once

#include "engine/net/network.h"
#include "engine/scene/component.h"

namespace dotloom {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class InternetReachabilityController : public Component {
 public:
  static constexpr float kPollSeconds = 2;

  // The first controller in the loaded scenes, or else a new persistent one. Kept once found.
  static Handle<InternetReachabilityController> Instance();
  // Read now, never cached.
  static bool IsAvailable() { return Network::IsReachable(); }
  // A desktop that reaches the network does so as over a local network.
  static NetworkReachability Current();

  // The first subscription starts the poll. A change and its reverse between two polls are not seen.
  void SubscribeToInternetStatusChange(Owner owner, Action<NetworkReachability> handler);
  void UnsubscribeFromInternetStatusChange(const Owner& owner);

  Event<NetworkReachability> InternetStatusChanged;

 protected:
  void OnDestroy() override { InternetStatusChanged.Clear(); }

 private:
  Task<> Poll();

  NetworkReachability m_lastSeen = NetworkReachability::NotReachable;
  Routine m_polling;
};

}  // namespace dotloom
