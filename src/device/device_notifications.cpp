// The phone's local notifications, on a desktop: the schedule is kept in a file of the device's folder, and each
// notification that falls due while the game runs or is minimised is shown by the desktop's notifier, with its
// picture. Where the notifier reports a click, opening the notification hands its payload to the game and brings the
// window to the front, as a phone opens the app. A window without a person in front of it only writes them down.
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "base/clock.h"
#include "base/files.h"
#include "base/json.h"
#include "base/log.h"
#include "base/strings.h"
#include "device/device.h"
#include "device/device_files.h"
#include "engine/native/programs.h"
#include "engine/platform/application.h"
#include "engine/tasks/in_order.h"

namespace dotloom {
namespace {

constexpr char kService[] = "com.helpers.LocalNotifications";
// The game's object that hears of opened links and notifications, and its method for a local notification.
constexpr char kReceiver[] = "NotificationsAndDeepLinksReceiver";
constexpr char kOpenedMethod[] = "OnOpenLocalNotification";
constexpr char kScheduleFile[] = "notifications.json";
constexpr char kDeliveredLog[] = "notifications.jsonl";
constexpr char kPictureFolder[] = "notification_pictures";
constexpr char kNotifier[] = "notify-send";
constexpr char kAppName[] = "--app-name=Dotloom";
// The action that a click on the notification itself invokes; its label is shown by some desktops.
constexpr char kOpenAction[] = "--action=default=Dotloom";
constexpr char kOpenActionName[] = "default";
// Minimising stops the frames, so the schedule is watched from a thread of its own.
constexpr auto kPollInterval = std::chrono::seconds(1);

struct Scheduled {
  int id = 0;
  std::string title;
  std::string message;
  int64_t due = 0;  // Unix seconds.
  std::string payload;
  std::string picture;  // A PNG file in the device's folder; empty for none.
};

Json ToJson(const Scheduled& item) {
  return {{"id", item.id},   {"title", item.title},     {"message", item.message},
          {"due", item.due}, {"payload", item.payload}, {"picture", item.picture}};
}

std::filesystem::path PictureFolder() { return DeviceFiles::Folder() / kPictureFolder; }

// The notifier of an older desktop cannot report a click; it then only shows the notification.
bool NotifierReportsClicks() {
  const auto help = Programs::RunHere(kNotifier, {"--help"});
  return help && Contains(help->output, "--action") && Contains(help->output, "--wait");
}

// The words after the program's name. What comes from the game follows "--", so it never passes for an option.
std::vector<std::string> NotifierArguments(const Scheduled& item, bool reportsClicks) {
  std::vector<std::string> words = {kAppName};
  if (!item.picture.empty()) words.push_back("--icon=" + (PictureFolder() / item.picture).string());
  if (reportsClicks) words.insert(words.end(), {kOpenAction, "--wait"});
  words.insert(words.end(), {"--", item.title, item.message});
  return words;
}

class DeviceNotifications : public DevicePart {
 public:
  void Start(Device& device) override {
    m_device = &device;
    m_headless = device.Settings().headless;
    Load();
    device.Answer(kService, "Schedule",
                  [this](int id, const std::string& title, const std::string& message, int64_t delaySeconds,
                         const std::string& payload, const Bytes& picture) {
                    Schedule({id, title, message, Clock::UtcNow().ToUnixSeconds() + delaySeconds, payload,
                              StorePicture(id, picture)});
                  });
    device.Answer(kService, "Cancel", [this](int id) { Cancel(id); });
    m_watcher = std::jthread([this](std::stop_token stop) { Watch(stop); });
  }

  void OnQuit() override {
    m_watcher.request_stop();
    m_wake.notify_all();
    if (m_watcher.joinable()) m_watcher.join();
    // A notification still on the screen goes with the game, which can no longer be opened through it. The notifiers
    // are all told at once, as each may take a moment to take its notification away.
    for (Shown& shown : m_shown) shown.thread.request_stop();
    m_shown.clear();
    InOrder::Drain();  // The schedule and its pictures are on the disk for the next start.
  }

  ~DeviceNotifications() override { OnQuit(); }

 private:
  void Schedule(Scheduled item) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_items, [&](const Scheduled& other) { return other.id == item.id; });
    m_items.push_back(std::move(item));
    SaveLocked();
  }

  void Cancel(int id) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_items, [&](const Scheduled& item) { return item.id == id; });
    SaveLocked();
    InOrder::Post([id] {  // After a write of the same picture that is still due.
      std::error_code ignored;
      std::filesystem::remove(PictureFolder() / PictureName(id), ignored);
    });
  }

  static std::string PictureName(int id) { return std::to_string(id) + ".png"; }

  // Kept until the id is cancelled or scheduled again: the desktop may read it while it shows the notification. The
  // game schedules its reminders several at a time, so the file is written on the thread of in-order writes, before
  // the schedule that names it.
  static std::string StorePicture(int id, const Bytes& picture) {
    if (picture.empty()) return {};
    InOrder::Post([id, picture] {
      try {
        std::filesystem::create_directories(PictureFolder());
        WriteFileAtomically(PictureFolder() / PictureName(id), picture);
      } catch (const std::exception& error) {
        Log::Warning(std::string("A notification's picture was not kept: ") + error.what());
      }
    });
    return PictureName(id);
  }

  void Load() {
    const auto path = DeviceFiles::Folder() / kScheduleFile;
    if (!std::filesystem::exists(path)) return;
    try {
      for (const Json& item : ParseJson(ReadTextFile(path))) {
        std::string picture = item.value("picture", std::string());
        if (!picture.empty() && !IsSafeFileName(picture)) picture.clear();  // Only a file of the picture folder.
        m_items.push_back({RequireAs<int>(item.at("id")), item.at("title").get<std::string>(),
                           item.at("message").get<std::string>(), RequireAs<int64_t>(item.at("due")),
                           item.value("payload", std::string("null")), std::move(picture)});
      }
    } catch (const std::exception& error) {
      Log::Warning(std::string("The notification schedule does not read, and starts empty: ") + error.what());
      m_items.clear();
    }
    DropMissed();
  }

  // What fell due while the game was closed could not be shown then, and would only greet a player who is back.
  void DropMissed() {
    const int64_t now = Clock::UtcNow().ToUnixSeconds();
    for (const Scheduled& item : m_items) {
      if (item.due <= now) Note(Json{{"missed", ToJson(item)}});
    }
    if (std::erase_if(m_items, [now](const Scheduled& item) { return item.due <= now; }) > 0) SaveLocked();
  }

  // Written on the thread of in-order writes; a write still queued takes the newest schedule, so that a burst of
  // changes writes the file once.
  void SaveLocked() const {
    Json list = Json::array();
    for (const Scheduled& item : m_items) list.push_back(ToJson(item));
    const std::lock_guard lock(m_unwritten->mutex);
    const bool queued = m_unwritten->text.has_value();
    m_unwritten->text = ToJsonText(list);
    if (queued) return;
    InOrder::Post([unwritten = m_unwritten] {
      std::optional<std::string> text;
      {
        const std::lock_guard lock(unwritten->mutex);
        text = std::exchange(unwritten->text, std::nullopt);
      }
      if (text) DeviceFiles::Write(kScheduleFile, *text);
    });
  }

  void Watch(std::stop_token stop) {
    while (!stop.stop_requested()) {
      const std::vector<Scheduled> due = TakeDue();
      if (!due.empty()) InOrder::Drain();  // The schedule without them is written before they show.
      for (const Scheduled& item : due) Deliver(item);
      std::erase_if(m_shown, [](const Shown& shown) { return shown.done->load(); });
      std::unique_lock lock(m_mutex);
      m_wake.wait_for(lock, kPollInterval, [&] { return stop.stop_requested(); });
    }
  }

  std::vector<Scheduled> TakeDue() {
    std::lock_guard lock(m_mutex);
    const int64_t now = Clock::UtcNow().ToUnixSeconds();
    std::vector<Scheduled> due;
    for (const Scheduled& item : m_items) {
      if (item.due <= now) due.push_back(item);
    }
    if (due.empty()) return due;
    std::erase_if(m_items, [now](const Scheduled& item) { return item.due <= now; });
    SaveLocked();
    return due;
  }

  void Deliver(const Scheduled& item) {
    if (m_headless) {
      Note(Json{{"delivered", ToJson(item)}, {"shown", false}});
      return;
    }
    if (!m_reportsClicks) m_reportsClicks = NotifierReportsClicks();
    // A notifier that reports a click waits until the notification is gone, so each has a thread of its own.
    auto done = std::make_shared<std::atomic<bool>>(false);
    m_shown.push_back({done, std::jthread([this, item, done, clicks = *m_reportsClicks](std::stop_token stop) {
                         Show(item, clicks, stop);
                         *done = true;
                       })});
  }

  void Show(const Scheduled& item, bool reportsClicks, std::stop_token stop) const {
    const auto result = Programs::RunHere(kNotifier, NotifierArguments(item, reportsClicks), stop);
    // A notifier that waits ends well when the notification is clicked or dismissed, and is stopped when the game
    // quits first; one that finds no notification service fails at once.
    const bool shown = result && (result->exitCode == 0 || (reportsClicks && stop.stop_requested()));
    const bool opened = result && Trim(result->output) == kOpenActionName;
    Note(Json{{"delivered", ToJson(item)}, {"shown", shown}, {"opened", opened}});
    if (!opened) return;
    m_device->SendTo(kReceiver, kOpenedMethod, item.payload);
    Application::RequestFront();
  }

  // Notifications on the screen end on threads of their own.
  void Note(const Json& line) const {
    std::lock_guard lock(m_logMutex);
    DeviceFiles::Append(kDeliveredLog, line);
  }

  struct Shown {
    std::shared_ptr<std::atomic<bool>> done;
    std::jthread thread;  // Its stop takes the notification away.
  };

  Device* m_device = nullptr;
  bool m_headless = false;
  std::optional<bool> m_reportsClicks;  // Asked of the notifier on the first delivery; the watcher's only.
  std::list<Shown> m_shown;             // The watcher's, until it has ended.
  std::mutex m_mutex;
  mutable std::mutex m_logMutex;
  std::condition_variable m_wake;
  std::vector<Scheduled> m_items;  // Guarded by m_mutex, as the file is.
  struct Unwritten {
    std::mutex mutex;
    std::optional<std::string> text;  // The schedule to write, while a write is queued.
  };
  std::shared_ptr<Unwritten> m_unwritten = std::make_shared<Unwritten>();
  std::jthread m_watcher;
};
DOTLOOM_DEVICE_PART(DeviceNotifications)

}  // namespace
}  // namespace dotloom
