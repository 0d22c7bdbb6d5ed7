// The phone's local notifications, on a desktop: the schedule is kept in a file of the device's folder, and each
// notification that falls due while the game runs or is minimised is shown by the desktop's notifier. A window
// without a person in front of it only writes them down.
#include <spawn.h>
#include <sys/wait.h>

#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "base/clock.h"
#include "base/files.h"
#include "base/log.h"
#include "device/device.h"
#include "device/device_files.h"

extern char** environ;

namespace dotloom {
namespace {

constexpr char kService[] = "com.helpers.LocalNotifications";
constexpr char kScheduleFile[] = "notifications.json";
constexpr char kDeliveredLog[] = "notifications.jsonl";
constexpr char kNotifier[] = "notify-send";
constexpr char kAppName[] = "--app-name=Dotloom";
// Minimising stops the frames, so the schedule is watched from a thread of its own.
constexpr auto kPollInterval = std::chrono::seconds(1);

struct Scheduled {
  int id = 0;
  std::string title;
  std::string message;
  int64_t due = 0;  // Unix seconds.
  std::string payload;
};

Json ToJson(const Scheduled& item) {
  return {
      {"id", item.id}, {"title", item.title}, {"message", item.message}, {"due", item.due}, {"payload", item.payload}};
}

// Runs the notifier and waits for it, off the main thread. Arguments go as they are, through no shell.
bool Notify(const std::string& title, const std::string& message) {
  std::vector<std::string> words = {kNotifier, kAppName, "--", title, message};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, kNotifier, nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class DeviceNotifications : public DevicePart {
 public:
  void Start(Device& device) override {
    m_headless = device.Settings().headless;
    Load();
    device.Answer(kService, "Schedule",
                  [this](int id, const std::string& title, const std::string& message, int64_t delaySeconds,
                         const std::string& payload, const Bytes& picture) {
                    Schedule({id, title, message, Clock::UtcNow().ToUnixSeconds() + delaySeconds, payload});
                  });
    device.Answer(kService, "Cancel", [this](int id) { Cancel(id); });
    m_watcher = std::jthread([this](std::stop_token stop) { Watch(stop); });
  }

  void OnQuit() override {
    m_watcher.request_stop();
    m_wake.notify_all();
    if (m_watcher.joinable()) m_watcher.join();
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
  }

  void Load() {
    const auto path = DeviceFiles::Folder() / kScheduleFile;
    if (!std::filesystem::exists(path)) return;
    try {
      for (const Json& item : ParseJson(ReadTextFile(path))) {
        m_items.push_back({item.at("id").get<int>(), item.at("title").get<std::string>(),
                           item.at("message").get<std::string>(), item.at("due").get<int64_t>(),
                           item.value("payload", std::string("null"))});
      }
    } catch (const std::exception& error) {
      Log::Warning(std::string("The notification schedule does not read, and starts empty: ") + error.what());
      m_items.clear();
    }
  }

  void SaveLocked() const {
    Json list = Json::array();
    for (const Scheduled& item : m_items) list.push_back(ToJson(item));
    DeviceFiles::Write(kScheduleFile, ToJsonText(list));
  }

  void Watch(std::stop_token stop) {
    while (!stop.stop_requested()) {
      for (const Scheduled& item : TakeDue()) Deliver(item);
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

  void Deliver(const Scheduled& item) const {
    const bool shown = !m_headless && Notify(item.title, item.message);
    DeviceFiles::Append(kDeliveredLog, Json{{"delivered", ToJson(item)}, {"shown", shown}});
  }

  bool m_headless = false;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::vector<Scheduled> m_items;  // Guarded by m_mutex, as the file is.
  std::jthread m_watcher;
};
DOTLOOM_DEVICE_PART(DeviceNotifications)

}  // namespace
}  // namespace dotloom
