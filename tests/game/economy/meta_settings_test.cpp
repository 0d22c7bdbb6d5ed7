#include <gmock/gmock.h>

#include "coins_fixture.h"
#include "game/economy/meta_game_service.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

class MetaSettingsTest : public CoinsTest {};

// The start session is read wherever a season may begin; a bad remote value is reported once a run, and kept.
TEST_F(MetaSettingsTest, ANegativeSessionStartIsReportedOnceAndUsedAsGiven) {
  Remote(R"({"meta_session_start":-2})");
  EXPECT_EQ(MetaDataSettings::MetaSessionStart(), -2);
  EXPECT_EQ(MetaDataSettings::MetaSessionStart(), -2);
  ASSERT_THAT(sentAnalytics.Names(), ElementsAre("game_handled_exception"));
  EXPECT_EQ(sentAnalytics.events[0].json,
            R"({"module":"game","source":"GameConfig_Meta","reason":"invalid_value","object":"meta_session_start",)"
            R"("message":"Value must be greater or equal to 0. Actual: -2"})");
}

}  // namespace
}  // namespace dotloom
