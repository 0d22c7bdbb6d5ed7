// Runs the themed event.
#pragma once

#include <memory>
#include <string>

namespace dotloom {

struct EventInfo {
  std::string rewardPack;
  // PENDING: the rest of the description.
};

class EventManager {
 public:
  static EventManager& Instance() {
    static EventManager instance;
    return instance;
  }

  std::shared_ptr<EventInfo> GetEventInfo() const {
    // PENDING: the loaded event.
    return nullptr;
  }

  // False before the event is initialised.
  bool IsEventImage(const std::string& imageId) const {
    // PENDING: whether the picture is one of the event's pictures.
    return false;
  }
};

}  // namespace dotloom
