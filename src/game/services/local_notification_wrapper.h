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
  // The saved works changed: the reminder of an unfinished picture is scheduled again.
  void UpdateSavedWork() {
    // PENDING: reschedule the unfinished-picture reminder.
  }
};

}  // namespace dotloom
