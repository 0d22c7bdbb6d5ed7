// Schedules the game's local notifications.
#pragma once

namespace dotloom {

class LocalNotificationWrapper {
 public:
  static LocalNotificationWrapper& Instance() {
    static LocalNotificationWrapper instance;
    return instance;
  }
  void Init() {
    // PENDING: schedule the notifications.
  }
};

}  // namespace dotloom
