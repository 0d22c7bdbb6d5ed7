/*
 * Checks how the event builder turns typed parameters into JSON text and which native class
 * receives the finished event. Parameters are chained onto the object that Create returns, and
 * nothing goes out until Send, whose flag chooses between the plain analytics class and the
 * consent module. SendEvent does the same in one call from a list of pairs.
 */
#include "game/services/corva_lune_analytics.h"

#include <gmock/gmock.h>

#include "engine/native/native_bridge.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::Pair;

class MakerAnalyticsTest : public WorldTest, public Object {
 protected:
  MakerAnalyticsTest() {
    NativeBridge::Register(
        this, AnalyticsAndroid::_nativeClass, "AnalyticsSendEvent",
        [this](const std::string& event, const std::string& json) { sent.emplace_back(event, json); });
  }

  std::vector<std::pair<std::string, std::string>> sent;
};

TEST_F(MakerAnalyticsTest, TheBuilderWritesTypedValuesAsTheyAreAdded) {
  // An event without parameters still carries an object, "{}".
  CorvaLuneAnalytics::Create("empty").Send(false);
  // The bool true stays bare while the string "True" is quoted. The float 1.1f is written as 1.1,
  // without the digits that widening to double would show. Validation removes the quotes and the
  // line break, giving "say hi". Raw JSON goes in unquoted, and an empty optional leaves its key
  // out.
  CorvaLuneAnalytics::Create("typed")
      .AddParam("flag", true)
      .AddParam("text", std::string("True"))
      .AddParam("ratio", 1.5)
      .AddParam("share", 1.1f)
      .AddParam("count", 3)
      .AddParam("letter", 'Q')
      .AddParam("path", "a/b\fc\"d\\e\tf")
      .AddParamWithValidation("clean", "say \"hi\"\n")
      .AddJson("raw", R"({"x":1})")
      .AddJson("none", std::nullopt)
      .Send(false);
  EXPECT_THAT(sent,
              ElementsAre(Pair("empty", "{}"),
                          Pair("typed",
                               "{\"flag\":true,\"text\":\"True\",\"ratio\":1.5,\"share\":1.1,\"count\":3,\"letter\":q,"
                               "\"path\":\"a/b\fc\\\"d\\\\e\\tf\",\"clean\":\"say hi\",\"raw\":{\"x\":1}}")));
  EXPECT_THROW(CorvaLuneAnalytics::Create("bad").AddParam(nullptr, 1), std::invalid_argument);
}

TEST_F(MakerAnalyticsTest, ConsentParametersGoToTheConsentModuleWithTheEventAlone) {
  std::vector<std::string> consented;
  NativeBridge::Register(this, "com.corvalune.consent2.orrin.ConsentPlugin", "SendEventWithConsentParams",
                         [&](const std::string& event) { consented.push_back(event); });
  // The consent handler receives the name alone, so the "type" parameter does not travel with it.
  CorvaLuneAnalytics::Create("rate_us_display").AddParam("type", "custom").Send(true);
  EXPECT_THAT(consented, ElementsAre("rate_us_display"));
  EXPECT_TRUE(sent.empty());
  CorvaLuneAnalytics::SendEvent("map", {});
  // A dictionary is written in the order its keys were added.
  CorvaLuneAnalytics::SendEvent("ordered", {{"zone", "2"}, {"area", "1"}});
  EXPECT_THAT(sent, ElementsAre(Pair("map", "{}"), Pair("ordered", R"({"zone":"2","area":"1"})")));
}

}  // namespace
}  // namespace dotloom
