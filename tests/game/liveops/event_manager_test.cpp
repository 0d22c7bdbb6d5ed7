// The themed event's time texts, whatever the sign of the span they are given.
#include "game/liveops/event_manager.h"

#include <gtest/gtest.h>
#include <atomic>
#include <future>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "engine/assets/embedded_files.h"
#include "engine/platform/application.h"
#include "engine/tasks/in_order.h"
#include "game/analytics_stand_in.h"
#include "game/core/app_paths_config.h"
#include "game/core/storage/saves_in_order.h"
#include "game/liveops/themed_event.h"
#include "game/sdk/facade_fixture.h"
#include "game/ui/localization/localization_fixture.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

class EventTimeTextTest : public LocalizationTest {};

TEST_F(EventTimeTextTest, ShowsTheTwoLargestPartsAndZeroOnceThePastIsReached) {
  Speak(
      "en-US",
      {{"event_format_date", "{0}d {1}h"}, {"event_format_hours", "{0}h {1}m"}, {"event_format_minuts", "{0}m {1}s"}});
  const auto span = [](double days, double hours, double minutes, double seconds) {
    return TimeSpan::FromDays(days) + TimeSpan::FromHours(hours) + TimeSpan::FromMinutes(minutes) +
           TimeSpan::FromSeconds(seconds);
  };
  struct Case {
    TimeSpan left;
    const char* text;
  };
  const Case cases[] = {
      {span(2, 3, 0, 0), "2d 3h"},
      {span(0, 5, 7, 0), "5h 7m"},
      {span(0, 0, 4, 9), "4m 9s"},
      {TimeSpan(), "0m 0s"},
      // Past the end every part is negative or nought, yet the text never counts below 0 nor changes its form.
      {span(0, 0, 0, -1), "0d 0h"},
      {span(0, 0, -4, 0), "0d 0h"},
      {span(-1, -2, 0, 0), "0d 0h"},
      {span(-40, 0, 0, 0), "0d 0h"},
  };
  for (const Case& c : cases) EXPECT_EQ(EventManager::GetTimeFormat(c.left), c.text) << c.left.TotalSeconds();
}

class EventLoaderTest : public FacadeTest {
 protected:
  EventLoaderTest() {
    Application::Configure({.dataFolder = folder.Path()});
    std::filesystem::create_directories(AppPathsConfig::DownloadsPath());
    StartFacade();
  }
  ~EventLoaderTest() override { Application::Configure({}); }

  static Json Shipped() {
    const auto file = TryReadFile(EmbeddedFiles::Root() / "event.bin");
    return file ? Json::parse(std::string(file->begin(), file->end())) : Json::object();
  }
  static void Remote(const std::string& definition) { SendConfig(ToJsonText(Json{{"event_config", definition}})); }
  int Errors() const { return static_cast<int>(std::ranges::count(sentAnalytics.Names(), "game_handled_exception")); }
  static std::string Copy() { return AppPathsConfig::DownloadsPath() + AppPathsConfig::EventFile; }

  TempFolder folder;
  AnalyticsStandIn sentAnalytics;
};

TEST_F(EventLoaderTest, TheRemoteDefinitionComesFirstAndIsKeptElseTheShippedOneAfterOneReport) {
  const std::string shippedName = Shipped().value("NameEvent", "");
  ASSERT_FALSE(shippedName.empty());

  // No remote definition: one report, however often it is asked, and the shipped definition.
  for (int i = 0; i < 2; ++i) {
    const auto info = EventLoader::LoadEvent();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->NameEvent, shippedName);
  }
  EXPECT_EQ(Errors(), 1);
  EXPECT_FALSE(std::filesystem::exists(Copy()));

  // One that does not parse is reported and passed over.
  Remote("{ not json");
  const auto fallback = EventLoader::LoadEvent();
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->NameEvent, shippedName);
  EXPECT_EQ(Errors(), 2);

  // The remote definition is kept in the downloads folder on the thread of in-order writes, and a read of the copy
  // waits for it; the same definition again is not written again.
  Json remote = Shipped();
  remote["NameEvent"] = "remote_event";
  Remote(ToJsonText(remote));
  std::atomic<int> writes = 0;
  const ScopedWriteFault count([&](const std::filesystem::path& target, WriteStep step) {
    if (step == WriteStep::Write && target.filename() == AppPathsConfig::EventFile) ++writes;
    return 0;
  });
  std::future<std::optional<Bytes>> kept;
  std::shared_ptr<EventInfo> info;
  {
    const InOrder::Hold writer;
    info = EventLoader::LoadEvent();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->NameEvent, "remote_event");
    EXPECT_FALSE(std::filesystem::exists(Copy())) << "written at once";
    kept = std::async(std::launch::async, [] {
      SavesInOrder::WaitFor(Copy());
      return TryReadFile(Copy());
    });
  }
  const std::optional<Bytes> copy = kept.get();
  ASSERT_TRUE(copy) << "the read did not wait for the write on its way";
  EXPECT_EQ(*copy, Nrbf::Write(*info));
  ASSERT_TRUE(EventLoader::LoadEvent());
  InOrder::Drain();
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(Errors(), 2);
}

}  // namespace
}  // namespace dotloom
