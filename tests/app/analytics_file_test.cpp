// Here, since only the whole program has both the game's analytics and the device that keeps them.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "base/strings.h"
#include "device/device.h"
#include "device/device_files.h"
#include "engine/platform/application.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/services/analytics_manager.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

// Gives the test a data folder of its own and a headless device, and reads back what the device
// logged.
class AnalyticsFileTest : public WorldTest {
 protected:
  // The device keeps its files in the data folder, so that is set first.
  AnalyticsFileTest() {
    Application::Configure({.dataFolder = folder.Path()});
    // Made here rather than as a plain member, which would be built before the constructor's body
    // sets the folder.
    device.emplace(DeviceSettings{.headless = true});
  }
  ~AnalyticsFileTest() override {
    // The device goes while its folder is still configured. The reset then drops the picture count
    // the test has set, so later tests do not see it.
    device.reset();
    AppData::Reset();
    Application::Configure({});
  }

  std::vector<Json> Lines() const {
    std::vector<Json> lines;
    for (const std::string& line : Split(ReadTextFile(DeviceFiles::Folder() / DeviceFiles::kAnalyticsLog), '\n')) {
      // Splitting after the last line break leaves an empty piece, which is not valid JSON.
      if (!line.empty()) lines.push_back(Json::parse(line));
    }
    return lines;
  }

  TempFolder folder;
  std::optional<Device> device;
  AnalyticsManager analytics;
};

TEST_F(AnalyticsFileTest, HoldsEachEventWithItsParametersInOrder) {
  analytics.GameDataError(GDE_Type::ContentFile, GDE_Mode::Main, GDE_ErrorType::no_file, "swl.swl", "", true);
  // The next picture is the 150th, which 5, 10, 30, 50 and 75 all divide, so one call reports all
  // five events.
  AppData::CompeleteImagesCount.Set(149);
  analytics.CompleteImageCount();
  analytics.AdsSetEnabled(true, "initialization");

  std::vector<std::string> names;
  for (const Json& line : Lines()) names.push_back(line.at("event"));
  EXPECT_THAT(names, ElementsAre("game_handled_exception", "every5game", "every10game", "every30game", "every50game",
                                 "every75game", "pa_ads_set_enabled"));
  const std::vector<Json> lines = Lines();
  // Comparing the text checks the order of the parameters too.
  EXPECT_EQ(lines[0].at("params").dump(),
            R"({"module":"game","source":"ContentFile_Main","reason":"no_file","object":"swl.swl",)"
            R"("message":"error swl.swl; type = ContentFile; mode = Main; errorType = no_file"})");
  // An event without parameters has no such key at all, rather than an empty object.
  EXPECT_FALSE(lines[1].contains("params"));
  EXPECT_EQ(lines[6].at("params").dump(), R"({"enabled":"1","reason":"initialization"})");
}

}  // namespace
}  // namespace dotloom
