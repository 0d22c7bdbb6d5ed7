// Which content host is the default, and whether it can be reached. World::Reset restores both.
#pragma once

#include <string>
#include <string_view>

#include "base/event.h"

namespace dotloom::Network {

// While offline every request fails, also those under way and those to the built-in host.
void SetOffline(bool offline);
bool IsOffline();
Event<>& WentOffline();

// It ends in a slash. At first, and after the empty text is set, it is the built-in host.
const std::string& DefaultContentHost();
void SetDefaultContentHost(std::string url);

// Unless offline: the default host is on this machine, or the machine has a network. Cheap enough for every frame.
bool IsReachable();
// Whether an address is the built-in host's or a loopback one. Safe on any thread.
bool IsOnThisMachine(std::string_view url);

}  // namespace dotloom::Network
