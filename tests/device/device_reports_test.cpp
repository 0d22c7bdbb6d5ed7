#include <gmock/gmock.h>

#include <atomic>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"
#include "device/device.h"
#include "device/device_files.h"
#include "engine/native/native_bridge.h"
#include "engine/platform/application.h"
#include "engine/tasks/in_order.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

class DeviceReportsTest : public WorldTest {
 protected:
  // The device keeps its files in the data folder, so that is set first.
  DeviceReportsTest() {
    Application::Configure({.dataFolder = folder.Path()});
    device.emplace(DeviceSettings{.headless = true});
  }
  ~DeviceReportsTest() override {
    device.reset();
    Application::Configure({});
  }

  static std::vector<std::string> Lines(const std::string& name) {
    std::vector<std::string> lines = Split(ReadTextFile(DeviceFiles::Folder() / name), '\n');
    std::erase(lines, "");
    return lines;
  }

  TempFolder folder;
  std::optional<Device> device;
};

TEST_F(DeviceReportsTest, EachReportIsALineAndTheFilesStayWithinTheirCap) {
  const std::vector<std::string> frames{"Board.Tap", "World.Step"};
  NativeBridge::Call("com.corvalune.wrappers.Crashlytics", "LogOrrinException", "NullHandle : gone", frames);
  NativeBridge::Call("com.corvalune.wrappers.Crashlytics", "LogOrrinException", "[spam] NullHandle : gone", frames);
  const std::vector<std::string> crashes = Lines(DeviceFiles::kCrashLog);
  ASSERT_EQ(crashes.size(), 2u);
  EXPECT_EQ(Json::parse(crashes[1]).at("non_fatal"), "[spam] NullHandle : gone");

  const std::string text(1000, 'x');
  const size_t events = DeviceFiles::kLogCap / text.size() + 10;
  for (size_t i = 0; i < events; ++i) {
    NativeBridge::Call("com.my.CorvaLuneWrapper", "SendAnalyticEvent", "game_log", R"({"message":")" + text + "\"}");
  }
  const auto size = [](const std::string& name) { return std::filesystem::file_size(DeviceFiles::Folder() / name); };
  EXPECT_LT(size(DeviceFiles::kAnalyticsLog), DeviceFiles::kLogCap);
  EXPECT_LE(size(std::string(DeviceFiles::kAnalyticsLog) + ".1"), DeviceFiles::kLogCap + 2 * text.size());
  EXPECT_EQ(Json::parse(Lines(DeviceFiles::kAnalyticsLog).back()).at("params").at("message"), text);
}

// The session count and the ids are written on the thread of in-order writes, and only when their text changed; the
// next start of the device reads them as those writes leave them.
TEST_F(DeviceReportsTest, SessionsAndIdsAreWrittenInOrderAndReadByTheNextStart) {
  constexpr char kLifecycle[] = "com.corvalune.lifecycle.orrin.LifecyclePlugin";
  constexpr char kIds[] = "com.corvalune.identification.orrin.IdentificationPlugin";
  const auto install = NativeBridge::Call<std::string>(kIds, "GetInstallationId");
  InOrder::Drain();  // The first start's files.
  std::map<std::string, int> writes;
  std::atomic<int> onTheMainThread = 0;
  const auto main = std::this_thread::get_id();
  const ScopedWriteFault watch([&](const std::filesystem::path& target, WriteStep step) {
    if (step != WriteStep::Write || target.parent_path() != DeviceFiles::Folder()) return 0;
    ++writes[target.filename().string()];
    if (std::this_thread::get_id() == main) ++onTheMainThread;
    return 0;
  });
  for (int start = 2; start <= 3; ++start) {
    device.reset();
    device.emplace(DeviceSettings{.headless = true});
    EXPECT_EQ(NativeBridge::Call<int>(kLifecycle, "GetCurrentSessionId"), start);
    EXPECT_EQ(NativeBridge::Call<std::string>(kIds, "GetInstallationId"), install);
  }
  InOrder::Drain();
  EXPECT_EQ(writes, (std::map<std::string, int>{{"sessions.json", 2}})) << "the same ids written again";
  EXPECT_EQ(onTheMainThread, 0);
  EXPECT_EQ(Json::parse(ReadTextFile(DeviceFiles::Folder() / "sessions.json")).at("last"), 3);
}

// A disk that takes nothing, here a file standing where the device's folder belongs, costs the device its stored ids
// and sessions but never stops the game with an exception.
TEST_F(DeviceReportsTest, AFolderThatCannotBeWrittenIsAnErrorAndNoException) {
  InOrder::Drain();  // The device's start writes its files in order: let them land before the folder goes.
  std::filesystem::remove_all(DeviceFiles::Folder());
  WriteFileAtomically(DeviceFiles::Folder(), "not a folder");
  const int exceptions = Log::ExceptionCount();
  DeviceFiles::Write("ids.json", "{}");
  DeviceFiles::WriteInOrder("sessions.json", "{}");
  InOrder::Drain();
  DeviceFiles::AppendAnalytics(DeviceFiles::AnalyticsEvent("game_log", std::nullopt));
  EXPECT_EQ(Log::ExceptionCount(), exceptions);
  EXPECT_TRUE(std::filesystem::is_regular_file(DeviceFiles::Folder()));
}

}  // namespace
}  // namespace dotloom
