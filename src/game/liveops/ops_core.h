// The live-ops core: admits the server's events and runs their state machines.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/component.h"

namespace dotloom {

class ServerConnector;

class OpsCore : public Component {
 public:
  // The host runs the core's routines.
  void InitOpsCore(ServerConnector* connector, Handle<Component> host) {
    // PENDING: load the configuration and start the events.
  }
  // Without an id, the active event that finishes last. Answers whether a window opened.
  bool TryOpenOpsWindow(const std::optional<std::string>& eventId, bool checkTiming) {
    // PENDING: open the event's window.
    return false;
  }
  bool IsOpsLevel(const std::string& imageId) const {
    // PENDING: whether the picture is a level of an active live-ops event.
    return false;
  }
};

}  // namespace dotloom
