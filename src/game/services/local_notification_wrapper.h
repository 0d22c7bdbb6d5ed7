// The game's way to the device's local notifications: rebuilds the schedule 5 s after the start, on the return
// from more than 30 s away, and once the themed event is complete; only while the game stays in front meanwhile.
#pragma once

#include <optional>
#include <vector>

#include "base/object.h"
#include "game/services/local_notification.h"

namespace dotloom {

class LocalNotificationWrapper : public Object {
 public:
  static LocalNotificationWrapper& Instance() {
    static LocalNotificationWrapper instance;
    return instance;
  }
  // Once the player allowed notifications.
  void Init();
  bool IsInit() const { return m_isInit; }
  // The saved works changed. The reminders show no pictures yet, so nothing else depends on it.
  void UpdateSavedWork() {}

  // Cancels everything and schedules the whole set afresh.
  void ScheduleNotifications();
  // Hands the records over, as ids from 0.
  void ScheduleNotifications(const LocalNotification::Records& records);
  void CancelAll();

  // With `force`, even when the game was not away for long.
  void SendNotifications(bool force);
  void OnPause(bool paused);
  // Counts down a requested rebuild; the app's clock calls it once a frame.
  void Update(float seconds);

  bool IsRebuildPending() const { return m_pending.has_value(); }

 private:
  void OnEventStateUpdated();

  bool m_isInit = false;
  NotificationHelper m_helper;
  std::vector<int> m_currentNotificationsIds;
  std::optional<float> m_pending;  // Seconds until the requested rebuild.
};

}  // namespace dotloom
