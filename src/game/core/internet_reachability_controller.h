// The one test of whether the internet can be reached.
#pragma once

#include "engine/net/network.h"
#include "engine/scene/component.h"

namespace dotloom {

// PENDING: the instance, which polls and reports changes to its subscribers.
class InternetReachabilityController : public Component {
 public:
  static bool IsAvailable() { return Network::IsReachable(); }
};

}  // namespace dotloom
