#include <gmock/gmock.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "base/clock.h"
#include "base/files.h"
#include "device/device.h"
#include "device/device_files.h"
#include "engine/native/native_bridge.h"
#include "engine/platform/application.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

constexpr char kService[] = "com.helpers.LocalNotifications";

class DeviceNotificationsTest : public WorldTest {
 protected:
  DeviceNotificationsTest() {
    Application::Configure({.dataFolder = folder.Path() / "data"});
    Restart();
  }
  ~DeviceNotificationsTest() override {
    device.reset();
    Application::Configure({});
  }
  void Restart() {
    device.reset();
    device.emplace(DeviceSettings{.headless = true});
  }
  static void Schedule(int id, int64_t delaySeconds) {
    NativeBridge::Call(kService, "Schedule", id, "title " + std::to_string(id), std::string("message"), delaySeconds,
                       std::string("null"), Bytes{});
  }
  static std::string Delivered() {
    const auto path = DeviceFiles::Folder() / "notifications.jsonl";
    return std::filesystem::exists(path) ? ReadTextFile(path) : std::string();
  }

  TempFolder folder;
  ManualClock clock{DateTime(2026, 12, 29, 9)};
  std::optional<Device> device;
};

TEST_F(DeviceNotificationsTest, AKeptScheduleDeliversWhatFallsDueAndNothingCancelled) {
  Schedule(0, 60);
  Schedule(1, 60);
  Schedule(2, 3600);
  NativeBridge::Call(kService, "Cancel", 1);
  Restart();  // The schedule outlives the run.

  clock.Advance(TimeSpan::FromSeconds(61));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Delivered().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const std::string delivered = Delivered();
  EXPECT_THAT(delivered, testing::HasSubstr("title 0"));
  EXPECT_THAT(delivered, testing::Not(testing::HasSubstr("title 1")));
  EXPECT_THAT(delivered, testing::Not(testing::HasSubstr("title 2")));
  const Json left = ParseJson(ReadTextFile(DeviceFiles::Folder() / "notifications.json"));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["id"], 2);
}

}  // namespace
}  // namespace dotloom
