// Stands in for the app's native analytics class while it lives, and keeps what the game sent: a test fixture whose
// code reports analytics holds one, since a native call that nothing answers is an error.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/native/native_bridge.h"

namespace dotloom {

class AnalyticsStandIn : public Object {
 public:
  struct Sent {
    std::string name;
    std::optional<std::string> json;  // None for an event without parameters.
  };

  AnalyticsStandIn() {
    NativeBridge::Register(
        this, "com.my.CorvaLuneWrapper", "SendAnalyticEvent",
        [this](const std::string& name, const std::optional<std::string>& json) { events.push_back({name, json}); });
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Sent& event : events) names.push_back(event.name);
    return names;
  }

  std::vector<Sent> events;
};

}  // namespace dotloom
