/*
 * Turns the network's yes or no into a reachability state and tells subscribers when it changes.
 * Subscribing records the present state and starts a single polling routine, which compares a
 * fresh reading with the recorded one and raises the event on a difference.
 */
#include "game/core/internet_reachability_controller.h"

#include "engine/scene/sole.h"
#include "engine/scene/world.h"

namespace dotloom {

DOTLOOM_COMPONENT(InternetReachabilityController)

Handle<InternetReachabilityController> InternetReachabilityController::Instance() {
  return Sole<InternetReachabilityController>::GetOrMake(
      {.nodeName = "InternetReachabilityController", .findFirst = true});
}

NetworkReachability InternetReachabilityController::Current() {
  return IsAvailable() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void InternetReachabilityController::SubscribeToInternetStatusChange(Owner owner, Action<NetworkReachability> handler) {
  // The first poll then compares with the state at subscription, not with the initial
  // NotReachable. The handler isn't called for the present state.
  m_lastSeen = Current();
  InternetStatusChanged.Add(std::move(owner), std::move(handler));
  if (!m_polling.IsRunning()) m_polling = StartRoutine(Poll());
}

void InternetReachabilityController::UnsubscribeFromInternetStatusChange(const Owner& owner) {
  InternetStatusChanged.RemoveAll(owner);
}

// Has no end of its own: it goes on polling after the last handler is removed.
Task<> InternetReachabilityController::Poll() {
  while (true) {
    co_await WaitSeconds(kPollSeconds);
    const NetworkReachability now = Current();
    if (now == m_lastSeen) continue;
    m_lastSeen = now;
    InternetStatusChanged.Raise(now);
  }
}

}  // namespace dotloom
