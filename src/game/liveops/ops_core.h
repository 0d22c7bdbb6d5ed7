// The live-ops core: admits the server's events and runs their state machines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace dotloom {

class ServerConnector;
namespace LocalNotification {
struct NotificationData;
}

class OpsCore : public Component {
 public:
  // The live-ops banners on offer changed. PENDING: raised as events start and end.
  static inline Event<> OnBannersUpdated;
  // How many live-ops banners are on offer, in the core's order.
  static int BannersModelsCount() {
    // PENDING: the banner models of the active live-ops events.
    return 0;
  }
  // The host runs the core's routines.
  void InitOpsCore(ServerConnector* connector, Handle<Component> host) {
    // PENDING: load the configuration and start the events.
  }
  // Without an id, the active event that finishes last. Answers whether a window opened.
  bool TryOpenOpsWindow(const std::optional<std::string>& eventId, bool checkTiming) {
    // PENDING: open the event's window.
    return false;
  }
  // Each running event adds the reminders it wants scheduled.
  void GetAllNotificationsData(std::vector<LocalNotification::NotificationData>& output) {
    // PENDING: the reminders of the running live-ops events.
  }
  bool IsOpsLevel(const std::string& imageId) const {
    // PENDING: whether the picture is a level of an active live-ops event.
    return false;
  }
};

}  // namespace dotloom
