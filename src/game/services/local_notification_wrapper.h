// The game's way to the device's local notifications: rebuilds the schedule 5 s after the start, on the return
// from more than 30 s away, and once the themed event is complete; only while the game stays in front meanwhile.
#pragma once

#include <optional>
#include <vector>

#include "base/object.h"
#include "engine/assets/image_codec.h"
#include "engine/scene/sole.h"
#include "game/services/local_notification.h"
#include "game/services/push_pictures.h"

namespace dotloom {

class LocalNotificationWrapper : public Object {
 public:
  // A reset world starts with a new one, as a new start of the game does.
  static LocalNotificationWrapper& Instance();
  // Once the player allowed notifications.
  void Init();
  bool IsInit() const { return m_isInit; }
  // The saved works changed: the day-0 reminder shows the last unfinished work.
  void UpdateSavedWork();
  // The catalogue's pictures of the reminders.
  void UpdatePushImage();
  const PushPictures& Pictures() const { return m_pictures; }

  // Cancels everything and schedules the whole set afresh.
  void ScheduleNotifications();
  // The reminders of every running live-ops event.
  static void SchedulePfh(LocalNotification::Records& records);
  // The desktop lets the game schedule whenever it runs.
  bool IsLocalNotifEnabled() const { return true; }
  // Hands the records over, as ids from 0.
  void ScheduleNotifications(const LocalNotification::Records& records);
  void CancelAll();

  // With `force`, even when the game was not away for long.
  void SendNotifications(bool force);
  void OnPause(bool paused);
  // Counts down a requested rebuild; the app's clock calls it once a frame.
  void Update(float seconds);

 private:
  friend LocalNotificationWrapper& PerWorld<LocalNotificationWrapper>();
  LocalNotificationWrapper() = default;
  void OnEventStateUpdated();
  // What a requested rebuild does once its wait is over: the delivered texts move on, the catalogue's pictures are
  // refreshed, and the schedule is rebuilt with what the slots hold.
  void DelayUpdatePushImage();
  // The day-0 picture from the last unfinished work.
  void GetTextureInSavedWorks();
  std::optional<Bitmap> PictureOfDay(int day);

  bool m_isInit = false;
  NotificationHelper m_helper;
  PushPictures m_pictures;
  std::vector<int> m_currentNotificationsIds;
  std::optional<float> m_pending;  // Seconds until the requested rebuild.
  uint64_t m_schedules = 0;        // Schedules begun: only the last one's reminders are handed over.
};

}  // namespace dotloom
