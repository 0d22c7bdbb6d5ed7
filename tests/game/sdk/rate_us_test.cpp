/*
 * Checks when the rating prompt may show, how its counters and settings cope with bad input, and
 * what its analytics events carry. The controller reads the fixture's remote table and crash and
 * freeze times through callbacks, so a test can change them after the controller is made. A
 * finished picture registers a success, asks whether to show and, if allowed, registers the
 * showing, in that order. A bare NeedShowRateUs asks without registering a showing.
 */
#include <gmock/gmock.h>

#include <map>

#include "base/clock.h"
#include "engine/assets/preferences.h"
#include "game/sdk/rate_us/rate_us_analytics.h"
#include "game/sdk/rate_us/rate_us_logic_controller.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Pair;

// Remote values from a table, and freeze and crash times set by the test.
class RateUsTest : public WorldTest {
 protected:
  // The callbacks hold this, not copies, so a controller sees later changes to the table and must
  // not outlive the fixture. A key missing from the table hands back the value passed in.
  // std::stoi throws on text that does not start with a number, so keys read as numbers need
  // numeric text.
  RateUsSources Sources() {
    return {
        .remoteInt =
            [this](std::string_view key, int value) {
              const auto found = remote.find(std::string(key));
              return found == remote.end() ? value : std::stoi(found->second);
            },
        .remoteText = [this](std::string_view key, std::optional<std::string> value) -> std::optional<std::string> {
          const auto found = remote.find(std::string(key));
          return found == remote.end() ? value : found->second;
        },
        .secondsFromLastAnr = [this] { return anrSeconds; },
        .secondsFromLastCrash = [this] { return crashSeconds; },
    };
  }
  RateUsLogicController Controller() { return RateUsLogicController(Sources(), defaults); }

  // What the game does when a picture is finished; true when the prompt shows.
  static bool FinishPicture(RateUsLogicController& rateUs) {
    // The success comes before the question, so the third picture is judged with itself counted.
    // The showing is registered only when the prompt is allowed, because it starts the
    // days_after_rate wait.
    rateUs.RegisterEvent(RateEventType::Success);
    if (!rateUs.NeedShowRateUs().Result) return false;
    rateUs.RegisterEvent(RateEventType::ShowingRateUs);
    return true;
  }

  // The zero days override the 2 in defaults; without that the second showing would be held back,
  // as the first test never moves the clock.
  std::map<std::string, std::string> remote{{"rate_us_impression", "10,3"},
                                            {"rate_us_interval", "5"},
                                            {"rate_us_days_after_rate", "0"},
                                            {"rate_us_days_after_crash", "0"},
                                            {"rate_us_days_after_anr", "0"}};
  RateUsConfig defaults{.Impressions = {4},
                        .Interval = 7,
                        .PrevLevelCounted = 1,
                        .ActualLevelError = -1,
                        .PrevLevelError = -1,
                        .DaysAfterRate = 2};
  double anrSeconds = -1;
  double crashSeconds = -1;
  ManualClock clock{DateTime(2025, 6, 1, 12)};
};

TEST_F(RateUsTest, ThePromptComesAtEachImpressionThenAtTheIntervalUntilAccepted) {
  RateUsLogicController rateUs = Controller();
  std::vector<int> shownAt;
  for (int picture = 1; picture <= 20; ++picture) {
    if (FinishPicture(rateUs)) shownAt.push_back(picture);
  }
  // The impressions are sorted to 3 and 10, and from 10 on the interval of 5 gives 15 and 20. The
  // defaults, 4 and an interval of 7, would give other numbers, so the remote values win.
  EXPECT_THAT(shownAt, ElementsAre(3, 10, 15, 20));

  rateUs.SetAlreadyRated();
  for (int picture = 21; picture <= 40; ++picture) EXPECT_FALSE(FinishPicture(rateUs)) << picture;
  // After a rating the answer is no without a reason, so empty reasons do not mean that the prompt
  // may show.
  EXPECT_TRUE(rateUs.LastFailedReasons().empty());
}

TEST_F(RateUsTest, ImpressionTextsThatDoNotReadWhollyGiveTheDefaults) {
  const std::vector<int> fallback = {7, 2};
  // A good text comes back sorted and without its spaces: " 4 , 2" gives 2, 4. One empty or
  // unreadable part, even after a last comma, discards the whole text, and the fallback 7, 2 comes
  // back sorted too.
  const std::vector<std::pair<std::optional<std::string>, std::vector<int>>> cases = {
      {"3,10", {3, 10}}, {"10,3", {3, 10}}, {" 4 , 2", {2, 4}}, {"3,10,", {2, 7}},
      {"3,,10", {2, 7}}, {"3,x", {2, 7}},   {"", {2, 7}},       {std::nullopt, {2, 7}},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_THAT(RateUsLogicController::GetArrayFromString(text, fallback), ElementsAreArray(expected))
        << text.value_or("(none)");
  }
  EXPECT_EQ(RateUsLogicController::GetStringFromArray({3, 10}), "3,10,");
  EXPECT_EQ(RateUsLogicController::GetStringFromArray({}), "");
}

TEST_F(RateUsTest, AShowingACrashOrAFreezeHoldsThePromptBackForTheirDays) {
  remote["rate_us_impression"] = "1,2";
  remote["rate_us_days_after_rate"] = "2";
  RateUsLogicController rateUs = Controller();
  EXPECT_TRUE(FinishPicture(rateUs));
  clock.Advance(TimeSpan::FromMinutes(10));
  EXPECT_FALSE(FinishPicture(rateUs));
  EXPECT_THAT(rateUs.LastFailedReasons(), ElementsAre(RateFailedReason::days_after_rate));
  // With the ten minutes before it, this passes the two days. The count still stands at the second
  // picture, and 2 is an impression, so the question can be repeated without finishing another
  // picture.
  clock.Advance(TimeSpan::FromDays(2.01));
  EXPECT_TRUE(rateUs.NeedShowRateUs().Result);

  constexpr double kOneDay = 24 * 60 * 60;
  anrSeconds = kOneDay;
  crashSeconds = kOneDay;
  // The crash is as recent as the freeze, but its days are 0, so anr is the sole reason given.
  remote["rate_us_days_after_anr"] = "3";
  EXPECT_FALSE(rateUs.NeedShowRateUs().Result);
  EXPECT_THAT(rateUs.LastFailedReasons(), ElementsAre(RateFailedReason::anr));
  remote["rate_us_days_after_anr"] = "0";
  EXPECT_TRUE(rateUs.NeedShowRateUs().Result) << "a freeze is ignored without its days";
  anrSeconds = 3.5 * kOneDay;
  remote["rate_us_days_after_anr"] = "3";
  EXPECT_TRUE(rateUs.NeedShowRateUs().Result) << "the freeze is past its days";
}

TEST_F(RateUsTest, TheCountersAreStoredAsTextAndTheFailureCounterFollowsItsSize) {
  RateUsLogicController rateUs = Controller();
  rateUs.RegisterEvent(RateEventType::Success);
  EXPECT_EQ(Preferences::GetString("rate_showing_count"), "2");
  EXPECT_EQ(Preferences::GetString("rate_actual_level_fail_array"), R"({"Array":[0,0,0]})");

  rateUs.RegisterEvent(RateEventType::Failure);
  rateUs.RegisterEvent(RateEventType::Failure);
  rateUs.RegisterEvent(RateEventType::Success);
  EXPECT_THAT(rateUs.Failed().Array, ElementsAre(0, 2, 0));
  // The array has two places more than the counted levels: 1 from the defaults gives 3, and 3
  // gives 5. The new size is taken up when the question is asked, with the old counts kept in
  // front.
  remote["rate_us_prev_level_counted"] = "3";
  rateUs.NeedShowRateUs();
  EXPECT_EQ(Preferences::GetString("rate_actual_level_fail_array"), R"({"Array":[0,2,0,0,0]})");
}

TEST_F(RateUsTest, DamagedStoredValuesAndRemoteSizesOutOfRangeGiveDefaults) {
  Preferences::SetString("rate_showing_count", "lots");
  Preferences::SetString("rate_actual_impression_index", "1.5");
  Preferences::SetString("rate_actual_level_fail_array", "[broken");
  Preferences::SetString("rate_time", "yesterday");
  // Both sizes fit an int, so std::stoi passes them on and the controller has to turn them down;
  // the default of 1 then gives the 3 places checked below.
  for (const char* size : {"-3", "2000000000"}) {
    Preferences::SetString("rate_showing_count", "lots");
    remote["rate_us_prev_level_counted"] = size;
    RateUsLogicController rateUs = Controller();
    EXPECT_EQ(rateUs.SuccessCounter(), 0);
    EXPECT_NO_THROW(rateUs.RegisterEvent(RateEventType::Success));
    EXPECT_EQ(rateUs.Failed().Array.size(), 3u) << size;
    EXPECT_NO_THROW(rateUs.NeedShowRateUs());
  }
}

TEST_F(RateUsTest, TheEventsCarryTheirParametersInOrder) {
  // The reasons go in with anr first and come out with days_after_rate first, so the text does not
  // follow the order of the call.
  const CorvaLuneAnalytics failed =
      RateUsAnalytics::FailedEvent(7, RateUsAnalytics::Type::standart, RateUsAnalytics::Placement::dc,
                                   {RateFailedReason::anr, RateFailedReason::days_after_rate});
  EXPECT_EQ(failed.EventId(), "rate_us_failed");
  EXPECT_THAT(failed.Parameters(),
              ElementsAre(Pair("game_number_complete", "7"), Pair("reason", "[days_after_rate,anr]"),
                          Pair("type", "standart"), Pair("placement", "dc"), Pair("module_ver", "1.3.4")));
  EXPECT_EQ(RateUsAnalytics::ReasonsText({}), "[]");
  const CorvaLuneAnalytics action = RateUsAnalytics::ActionEvent(
      3, RateUsAnalytics::Type::custom, RateUsAnalytics::Placement::liveops, RateUsAnalytics::Action::yes);
  EXPECT_THAT(action.Parameters(),
              ElementsAre(Pair("game_number_complete", "3"), Pair("type", "custom"), Pair("action", "yes"),
                          Pair("placement", "liveops"), Pair("module_ver", "1.3.4")));
}

}  // namespace
}  // namespace dotloom
