// The reminders as the device gets them: 5 s after the start the daily series is scheduled, each day with its
// picture beside the schedule, and in Arabic as the text table writes it.
#include <gmock/gmock.h>

#include "base/files.h"
#include "base/json.h"
#include "base/utf8.h"
#include "engine/assets/image_codec.h"
#include "engine/render/texture.h"
#include "engine/tasks/in_order.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/services/local_notification_wrapper.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

// The letters of the Arabic presentation forms, which only text shaped for the game's own drawing holds.
bool HoldsPresentationForms(const std::string& text) {
  return std::ranges::any_of(Utf8::Decode(text),
                             [](char32_t c) { return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF); });
}

TEST_F(ScenarioTest, TheDailyRemindersAreScheduledWithTheirPicturesAndTextsAsWritten) {
  m_options.game.application.locale = "ar";
  Driver& game = Start();
  game.UntilScene("MenuScene");
  game.Wait(6);
  const auto device = m_options.game.application.dataFolder / "device";
  InOrder::Drain();  // The schedule and its pictures are written on the thread of in-order writes.
  const Json schedule = ParseJson(ReadTextFile(device / "notifications.json"));
  ASSERT_EQ(schedule.size(), 6u);  // Days 0, 1, 3, 5, 8 and 12.
  for (const Json& item : schedule) {
    const std::string title = item["title"];
    EXPECT_FALSE(title.empty());
    EXPECT_FALSE(HoldsPresentationForms(title)) << title;
    EXPECT_FALSE(HoldsPresentationForms(item["message"])) << item["message"];
    const auto picture = DecodeImage(ReadFile(device / "notification_pictures" / item["picture"].get<std::string>()));
    ASSERT_TRUE(picture) << item["payload"];
  }
  EXPECT_EQ(ParseJson(schedule[0]["payload"].get<std::string>())["day"], 0);
}

// A schedule's pictures are made into PNGs off the main thread: its reminders are handed over a frame or more after
// it begins, the pictures' bytes as the encoder makes them, and a schedule begun meanwhile replaces it whole.
TEST_F(ScenarioTest, AScheduleHandsItsRemindersOverOnceTheirPicturesAreMade) {
  Driver& game = Start();
  game.UntilScene("MenuScene");
  game.Wait(6);
  const auto device = m_options.game.application.dataFolder / "device";
  const auto schedule = [&] {
    InOrder::Drain();
    return ParseJson(ReadTextFile(device / "notifications.json"));
  };
  ASSERT_EQ(schedule().size(), 6u);
  LocalNotificationWrapper& reminders = LocalNotificationWrapper::Instance();
  reminders.ScheduleNotifications();
  EXPECT_TRUE(schedule().empty()) << "the reminders went before their pictures were made";
  reminders.ScheduleNotifications();
  game.Wait(1);
  const Json items = schedule();
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(AppData::LocalNotifications.Get().size(), 6u) << "the first schedule was handed over too";
  const auto& slot = reminders.Pictures().Slot(PushPictures::kWorkSlot);
  ASSERT_TRUE(slot);
  EXPECT_EQ(ReadFile(device / "notification_pictures" / items[0]["picture"].get<std::string>()),
            EncodePng(slot->ToBitmap()));
}

// When the day-0 reminder falls, which moves with each rebuild of the schedule.
int64_t FirstDue(const DriveOptions& options) {
  InOrder::Drain();
  return ParseJson(ReadTextFile(options.game.application.dataFolder / "device" / "notifications.json"))[0]["due"];
}

TEST_F(ScenarioTest, AReturnRebuildsTheScheduleOnlyAfterHalfAMinuteAwayAndFiveSecondsBack) {
  Driver& game = Start();
  game.UntilScene("MenuScene");
  game.Wait(6);
  const int64_t first = FirstDue(m_options);
  game.Run("pause 20\nwait 6\n");
  EXPECT_EQ(FirstDue(m_options), first) << "20 s away keep the schedule";

  game.Run("pause 31\nwait 2\npause 1\nwait 4\n");
  EXPECT_EQ(FirstDue(m_options), first) << "a pause within the five seconds puts the rebuild off";
  game.Run("wait 2\n");
  EXPECT_GT(FirstDue(m_options), first);
}

}  // namespace
}  // namespace dotloom
