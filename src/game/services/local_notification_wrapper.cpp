/*
 * Keeps the device's local reminders in step with the game by cancelling the old set and building
 * a new one. SendNotifications starts a countdown that a component on its own node drives frame by
 * frame; when it runs out, the text rotation and the pictures are refreshed, and the records are
 * gathered, given images on a worker and handed over with ids. The pause handler drops a running
 * countdown and stores the moments by which the next return is judged. Init has to come first,
 * since requests, pauses and cancelling do nothing before it.
 */
#include "game/services/local_notification_wrapper.h"

#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "base/clock.h"
#include "base/log.h"
#include "engine/assets/image_codec.h"
#include "engine/native/native_bridge.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/sole.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/tasks/workers.h"
#include "game/catalogue/data_manager.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/main_manager.h"
#include "game/liveops/event_manager.h"
#include "game/liveops/ops_core.h"
#include "game/menu/main_menu.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/services/helpers.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/localization/localization_manager.h"

namespace dotloom {
namespace {

constexpr float kRebuildDelaySeconds = 5;
constexpr double kAwaySeconds = 30;  // A shorter absence keeps the schedule.
constexpr double kFrontSeconds = 5;  // A shorter visit keeps the older moment of leaving.
constexpr char kBackKey[] = "notification_back";
constexpr char kFrontKey[] = "notification_front";
constexpr int kLastApiLevelWithoutEmoji = 22;  // Android 5.1 shows them as boxes.
constexpr int kBoosterDay = 3;                 // Its text's rotation chooses the booster that the reminder shows.

// Counts a requested rebuild down with the frames and hears the app's pauses.
class LocalNotificationClock : public Component {
 protected:
  void OnUpdate() override { LocalNotificationWrapper::Instance().Update(Time::UnscaledDelta()); }
  void OnPause(bool paused) override { LocalNotificationWrapper::Instance().OnPause(paused); }
};
DOTLOOM_COMPONENT(LocalNotificationClock)

// True when the stored moment is missing, unreadable, or more than `seconds` ago.
bool OlderThan(const char* key, double seconds) {
  const std::optional<DateTime> moment = ReadStoredMoment(key);
  // The limit itself does not count: with 30, a moment exactly 30 s old gives false and one 31 s
  // old gives true.
  return !moment || (Clock::Now() - *moment).TotalSeconds() > seconds;
}
// Away long enough for the schedule to be rebuilt.
bool CheckNotificationInBack() { return OlderThan(kBackKey, kAwaySeconds); }
// In front long enough for its leaving to count.
bool CheckNotificationInFront() { return OlderThan(kFrontKey, kFrontSeconds); }

std::string Shown(const std::string& text, bool withoutEmoji) {
  return withoutEmoji ? LocalNotification::RemoveEmoji(text) : text;
}

// Null while there is no main manager; HasSave then answers false, so each picture counts as not
// yet started.
std::shared_ptr<SavedWorksList> SavedWorks() {
  const Handle<MainManager> main = MainManager::Instance();
  return main ? main->GetSavedWorksList() : nullptr;
}

bool HasSave(const std::string& pictureId) {
  const auto works = SavedWorks();
  return works && works->SaveOfImageIdExists(pictureId);
}

// As the table gives them: the desktop's notifier shapes and orders right-to-left text itself, and would turn text
// already shaped for the game's own drawing around again.
std::string Localized(const std::string& key) {
  return LocalizationManager::Instance().GetString(key, /*fixArabic=*/false);
}

// Empty facts until the event manager is ready and has an event. The info is a raw pointer into
// what the manager holds, so the result is for use at once, as ScheduleNotifications uses it, and
// not for keeping.
LocalNotification::ThemedEventFacts ThemedFacts() {
  const EventManager& event = EventManager::Instance();
  const Handle<MainManager> main = MainManager::Instance();
  const auto works = main ? main->GetSavedWorksList() : nullptr;
  if (!event.IsInit() || !event.GetEventInfo()) return {};
  return {.info = event.GetEventInfo().get(),
          .completedWorks = works ? works->GetSavedImagesCountComplete() : 0,
          .complete = event.IsEventComplete(),
          .savedInEvent = event.GetSaveImageInEvent(),
          .start = event.EventTimeStart(),
          .finish = event.EventTimeFinish()};
}

}  // namespace

LocalNotificationWrapper& LocalNotificationWrapper::Instance() { return PerWorld<LocalNotificationWrapper>(); }

void LocalNotificationWrapper::Init() {
  // A second pass would add the handlers again and make a second clock node, whose extra Update
  // calls would run the countdown at double speed.
  if (m_isInit) return;
  m_helper.LoadIndexForCurrentTextNotification();
  m_helper.SetIndexForNotificationMessage(Clock::Now());
  UpdatePushImage();
  GetTextureInSavedWorks();
  if (const auto works = SavedWorks()) works->OnWorksSaved.Add(this, &LocalNotificationWrapper::GetTextureInSavedWorks);
  DataManager::Instance().OnLibraryUpdated.Add(this, &LocalNotificationWrapper::UpdatePushImage);
  const Handle<Node> node = Node::Create("LocalNotificationWrapper");
  node->MakePersistent();
  node->AddComponent<LocalNotificationClock>();
  EventManager::Instance().UpdateEventState.Add(this, &LocalNotificationWrapper::OnEventStateUpdated);
  // Has to be set before the request below, which SendNotifications would otherwise turn down.
  m_isInit = true;
  SendNotifications(true);
}

// With the catalogue loaded the slots are chosen within this call; otherwise the same lambda runs
// when the data manager delivers it, and a null delivery leaves the pictures as they are.
void LocalNotificationWrapper::UpdatePushImage() {
  const auto show = [this](const std::shared_ptr<ImagesInfo>& catalogue) {
    if (catalogue)
      m_pictures.UpdatePushImage(PushPictures::GetCorrectImages(*catalogue, MainMenu::IsViewAsBook()), HasSave);
  };
  if (const auto catalogue = DataManager::Instance().GetLoadedImages()) return show(catalogue);
  DataManager::Instance().GetImages(false, Bind(this, show), true);
}

void LocalNotificationWrapper::UpdateSavedWork() {
  // Init calls GetTextureInSavedWorks directly because the flag is not yet set at that point.
  if (m_isInit) GetTextureInSavedWorks();
}

void LocalNotificationWrapper::GetTextureInSavedWorks() {
  const auto works = SavedWorks();
  const auto catalogue = DataManager::Instance().GetLoadedImages();
  // Without an unfinished work the slot takes a fresh free library picture, searched in catalogue order.
  const ImageList<> freePictures = catalogue ? PushPictures::GetCorrectImages(*catalogue, true) : ImageList<>();
  m_pictures.UpdateSavedWork(works ? works->GetLastUncompletedSave() : nullptr, freePictures, HasSave);
}

std::optional<Bitmap> LocalNotificationWrapper::PictureOfDay(int day) {
  // Day 3's text index is passed whatever the day, but only days 2 and 3 use it, so both show the
  // same booster.
  const auto picture = m_pictures.GetImageForNotification(day, m_helper.IndexOfDay(kBoosterDay));
  if (!picture) return std::nullopt;
  return picture->ToBitmap();
}

void LocalNotificationWrapper::OnEventStateUpdated() {
  // Forced, because a player who completes the event is in front of the game and would fail the
  // test for a long absence.
  if (m_isInit && EventManager::Instance().IsEventActiveButComplete()) SendNotifications(true);
}

void LocalNotificationWrapper::SendNotifications(bool force) {
  // A request during a countdown neither restarts nor extends it: asked for at 0 s and again at 3
  // s, the rebuild still runs at 5 s.
  if (!m_isInit || m_pending) return;
  if (!force && !CheckNotificationInBack()) return;
  m_pending = kRebuildDelaySeconds;
}

void LocalNotificationWrapper::Update(float seconds) {
  if (!m_pending) return;
  *m_pending -= seconds;
  if (*m_pending > 0) return;
  // Cleared before the rebuild, so that a request made from within it starts a new countdown
  // instead of being turned down as pending.
  m_pending.reset();
  DelayUpdatePushImage();
}

void LocalNotificationWrapper::DelayUpdatePushImage() {
  m_helper.LoadIndexForCurrentTextNotification();
  m_helper.SetIndexForNotificationMessage(Clock::Now());
  UpdatePushImage();
  ScheduleNotifications();
}

void LocalNotificationWrapper::OnPause(bool paused) {
  if (!m_isInit) return;
  if (!paused) {
    // Judged by the moment of leaving that the last pause stored.
    SendNotifications(false);
    SaveNotificationTime(kFrontKey, Clock::Now());
    return;
  }
  // A rebuild still waiting is dropped on leaving; after that it takes a new request to bring one
  // about.
  m_pending.reset();
  // Short visits do not reset the absence. Leaving at 0 s, returning at 20 s for 3 s and returning
  // again at 40 s measures 40 s away, not 17 s, and so rebuilds.
  if (CheckNotificationInFront()) SaveNotificationTime(kBackKey, Clock::Now());
  m_helper.SaveIndexForCurrentTextNotification();
}

void LocalNotificationWrapper::ScheduleNotifications() {
  // The old ids go first because the new records are numbered from 0 again and would mix with
  // them.
  CancelAll();
  const DateTime now = Clock::Now();
  LocalNotification::Records records;
  LocalNotification::ScheduleLiveops(records, ThemedFacts(), now, Localized);
  SchedulePfh(records);
  // The pictures' pixels are read here and made into PNGs on a worker, for the reminders that are handed over; those
  // go once their pictures are made, unless a later schedule has begun by then.
  std::map<int, Bitmap> pictures;
  m_helper.ScheduleDaily(records, now, Localized, [&](int day) -> std::optional<Bytes> {
    if (auto picture = PictureOfDay(day)) pictures.insert_or_assign(day, std::move(*picture));
    // No image is given yet; the pixels collected above are matched to their records below, by
    // day.
    return std::nullopt;
  });
  // An event's reminder of a day already gone would be shown at once.
  LocalNotification::PrepareForHandOver(records, now);
  struct Handover {
    LocalNotification::Records records;
    std::vector<std::pair<size_t, Bitmap>> pictures;  // By record.
  };
  auto handover = std::make_shared<Handover>();
  // Pictures are tied to positions in the list, so this has to follow PrepareForHandOver, and the
  // records may be moved out only after the loop has read their payloads.
  for (size_t i = 0; i < records.size(); ++i) {
    // Only the daily series carries a payload, which names its day.
    const std::optional<Json>& payload = records[i].UserData;
    if (!payload || !payload->is_object() || !payload->contains("day")) continue;
    const auto picture = pictures.find(payload->value("day", -1));
    if (picture != pictures.end()) handover->pictures.emplace_back(i, std::move(picture->second));
  }
  handover->records = std::move(records);
  // Each build takes the next number. If build 2 starts while build 1 is still encoding, build 1
  // finds 1 against 2 on the main thread and hands nothing over, so it can't add to the newer set.
  const uint64_t schedule = ++m_schedules;
  if (handover->pictures.empty()) return ScheduleNotifications(handover->records);
  Workers::Post([this, owner = Owner(this), schedule, handover] {
    for (auto& [index, picture] : handover->pictures) handover->records[index].Image = EncodePng(picture);
    MainThread::Post(owner, [this, schedule, handover] {
      if (schedule == m_schedules) ScheduleNotifications(handover->records);
    });
  });
}

void LocalNotificationWrapper::SchedulePfh(LocalNotification::Records& records) {
  const Handle<MainManager> main = MainManager::Instance();
  if (const Handle<OpsCore> core = main ? main->GetOpsCore() : Handle<OpsCore>())
    core->GetAllNotificationsData(records);
}

void LocalNotificationWrapper::ScheduleNotifications(const LocalNotification::Records& records) {
  const bool hasDevice = NativeBridge::HasMethod(Helpers::LocalNotifications, "Schedule");
  const bool withoutEmoji = SystemToolsWrapper::GetAndroidApiLevel() <= kLastApiLevelWithoutEmoji;
  const DateTime now = Clock::Now();
  for (size_t i = 0; i < records.size(); ++i) {
    const LocalNotification::NotificationData& record = records[i];
    const int id = static_cast<int>(i);
    try {
      // The device gets a delay in whole seconds, cut towards zero: 90.7 s becomes 90. It is
      // measured from the hand-over, not from the start of the build, so time spent encoding does
      // not push a reminder back.
      const auto delay = static_cast<int64_t>((record.DateTime - now).TotalSeconds());
      // The text "null" stands for no payload; when read back it is no object, so the receiver
      // reports nothing for it.
      const std::string payload = record.UserData ? ToJsonText(*record.UserData) : "null";
      if (hasDevice) {
        NativeBridge::Call(Helpers::LocalNotifications, "Schedule", id, Shown(record.Title, withoutEmoji),
                           Shown(record.Message, withoutEmoji), delay, payload, record.Image.value_or(Bytes()));
      }
    } catch (const std::exception& error) {
      // Caught for each record, so that one that fails does not keep the later ones from being
      // scheduled.
      Log::Warning(std::string("LocalNotificationWrapper = ") + error.what());
    }
    // Noted even when the call failed or there is no device method, so the ids stay an unbroken
    // run from 0 that CancelAll can go through.
    m_currentNotificationsIds.push_back(id);
  }
  AppData::LocalNotifications.Set(m_currentNotificationsIds);
}

void LocalNotificationWrapper::CancelAll() {
  if (!m_isInit) return;
  // In a new run the list in memory is empty, so the ids stored by the last hand-over are used to
  // cancel what an earlier run scheduled.
  if (m_currentNotificationsIds.empty()) {
    try {
      m_currentNotificationsIds = AppData::LocalNotifications.Get();
    } catch (const std::exception& error) {
      Log::Warning(std::string("LocalNotificationWrapper = ") + error.what());
    }
  }
  if (NativeBridge::HasMethod(Helpers::LocalNotifications, "Cancel")) {
    for (const int id : m_currentNotificationsIds) NativeBridge::Call(Helpers::LocalNotifications, "Cancel", id);
  }
  // Only the list in memory is emptied. The stored one stays until the next hand-over replaces it,
  // so a run that ends in between leaves its successor ids to cancel.
  m_currentNotificationsIds.clear();
}

}  // namespace dotloom
