/*
 * Follows reminders from the Schedule call to their delivery, through the files the device keeps:
 * notifications.json holds what is still to come, and notifications.jsonl gets a line for what was
 * delivered or missed. Due times follow a manual clock that the tests advance, while the device
 * looks at its schedule in real time, so tests move the clock and then wait a moment. The first
 * fixture runs without a desktop; the second puts a shell script in place of notify-send and reads
 * what the device passed to it.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "base/clock.h"
#include "base/files.h"
#include "base/strings.h"
#include "device/device.h"
#include "device/device_files.h"
#include "engine/assets/image_codec.h"
#include "engine/native/native_bridge.h"
#include "engine/platform/application.h"
#include "engine/tasks/in_order.h"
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
  // The data folder stays the same, so the new device finds the schedule and the log of the one
  // before.
  void Restart() {
    device.reset();
    device.emplace(DeviceSettings{.headless = true});
  }
  // Schedules without a picture, with the text "null" as the payload. The title carries the id, so
  // a test can tell from the log which reminder was delivered.
  static void Schedule(int id, int64_t delaySeconds) {
    NativeBridge::Call(kService, "Schedule", id, "title " + std::to_string(id), std::string("message"), delaySeconds,
                       std::string("null"), Bytes{});
  }
  // Reads as empty until the log exists, so tests can poll it from the start.
  static std::string Delivered() {
    const auto path = DeviceFiles::Folder() / "notifications.jsonl";
    return std::filesystem::exists(path) ? ReadTextFile(path) : std::string();
  }

  TempFolder folder;
  // Set by hand, so an hour's delay costs the test no time. Waits for the device still have to use
  // steady_clock, which this clock does not move.
  ManualClock clock{DateTime(2026, 12, 29, 9)};
  std::optional<Device> device;
};

TEST_F(DeviceNotificationsTest, AKeptScheduleDeliversWhatFallsDueAndNothingCancelled) {
  Schedule(0, 60);
  Schedule(1, 60);
  Schedule(2, 3600);
  NativeBridge::Call(kService, "Cancel", 1);
  Restart();  // The schedule outlives the run.

  // 61 seconds is past the 60 of reminders 0 and 1 and far short of the 3600 of reminder 2, so
  // only the cancelling can keep 1 out of the log.
  clock.Advance(TimeSpan::FromSeconds(61));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Ends as soon as something is logged. If nothing comes within five seconds, the loop gives up
  // and the check for "title 0" fails instead of the test hanging.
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

TEST_F(DeviceNotificationsTest, WhatFellDueWhileTheGameWasClosedIsNotShownAtTheNextStart) {
  Schedule(0, 60);
  Schedule(1, 3600);
  // No device is alive while the clock moves, so reminder 0 falls due, at 60 of the 120 seconds,
  // with nobody there to show it.
  device.reset();
  clock.Advance(TimeSpan::FromSeconds(120));
  Restart();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // A poll of the schedule or more.
  // Turns the log's lines into one JSON array: two lines {a} and {b} become [{a},{b}]. Trim takes
  // off the last newline, which would otherwise become a trailing comma; an empty log becomes [].
  const Json log = ParseJson("[" + ReplaceAll(Trim(Delivered()), "\n", ",") + "]");
  ASSERT_EQ(log.size(), 1u);
  // The entry sits under "missed", which sets it apart from a delivered one.
  EXPECT_EQ(log[0]["missed"]["title"], "title 0");
  const Json left = ParseJson(ReadTextFile(DeviceFiles::Folder() / "notifications.json"));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["id"], 1);
}

// A damaged schedule, whose numbers do not fit, is refused whole rather than read as some other moment.
TEST_F(DeviceNotificationsTest, AScheduleWithNumbersOutOfRangeStartsEmpty) {
  const Object hooks;
  std::vector<std::string> warnings;
  Log::AddHook(&hooks, [&warnings](const LogEntry& entry) {
    if (entry.level == LogLevel::Warning) warnings.push_back(entry.message);
  });
  // Each case has one number out of range beside one that is ordinary: 1e300 is beyond any 64-bit
  // integer, and 1e12 beyond a 32-bit id, whose largest value is 2147483647.
  for (const char* damaged : {R"({"id": 7, "due": 1e300})", R"({"id": 1e12, "due": 1798448400})"}) {
    SCOPED_TRACE(damaged);
    // Stopped before its files are replaced, so that the old device cannot write its own schedule
    // over the damaged one.
    device.reset();
    std::filesystem::remove(DeviceFiles::Folder() / "notifications.jsonl");
    Json item = ParseJson(damaged);
    // The other fields are well formed, which leaves the number as the only reason to refuse the
    // item.
    item.update({{"title", "damaged"}, {"message", "message"}, {"payload", "null"}});
    WriteFileAtomically(DeviceFiles::Folder() / "notifications.json", Json::array({item}).dump());
    warnings.clear();
    Restart();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // A poll of the schedule or more.
    EXPECT_EQ(Delivered(), "");
    EXPECT_THAT(warnings, testing::Contains(testing::HasSubstr("schedule does not read")));
    // A refused schedule must not block later ones: the new reminder is stored, and the file then
    // holds it alone, with nothing of the damaged item.
    Schedule(2, 3600);
    InOrder::Drain();  // The schedule is written on the thread of in-order writes.
    const Json left = ParseJson(ReadTextFile(DeviceFiles::Folder() / "notifications.json"));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["id"], 2);
  }
}

// The game schedules its reminders several at once; their pictures and the schedule land in the order asked, so that
// a cancelled reminder leaves no picture and the schedule names only pictures that are there.
TEST_F(DeviceNotificationsTest, ABurstOfRemindersLandsInOrderWithItsPictures) {
  const Bytes picture = EncodePng(Bitmap::Filled(2, 2, {108, 76, 241, 255}));
  for (int id = 1; id <= 6; ++id) {
    NativeBridge::Call(kService, "Schedule", id, std::string("title"), std::string("message"), int64_t{3600},
                       std::string("null"), picture);
  }
  // Comes with no wait after the burst, so the writes of reminder 3 may still be queued. Its
  // cancelling has to take effect after them, or the picture would be written again behind it.
  NativeBridge::Call(kService, "Cancel", 3);
  InOrder::Drain();
  const Json left = ParseJson(ReadTextFile(DeviceFiles::Folder() / "notifications.json"));
  ASSERT_EQ(left.size(), 5u);
  const auto pictures = DeviceFiles::Folder() / "notification_pictures";
  // The schedule keeps the picture's file name, which is looked up in the pictures folder.
  for (const Json& item : left) EXPECT_TRUE(std::filesystem::exists(pictures / item["picture"].get<std::string>()));
  EXPECT_FALSE(std::filesystem::exists(pictures / "3.png"));
}

// A desktop's notifier stands in: it writes down its words, and reports the notification opened when asked to wait.
// Its help tells whether it knows actions, as the notifier of an older desktop does not.
class DesktopNotificationsTest : public DeviceNotificationsTest {
 protected:
  // The base class has already started a headless device; the script and the PATH are ready before
  // StartOnDesktop builds one that may use them.
  DesktopNotificationsTest() {
    const auto bin = folder.Path() / "bin";
    std::filesystem::create_directories(bin);
    // Asked for help, the script prints the file beside it, so a test chooses which options it
    // seems to know. Otherwise it writes its arguments one to a line, replacing those of the call
    // before, and with --wait prints "default", which the device takes as a click.
    WriteFileAtomically(bin / "notify-send", std::string_view(R"(#!/bin/sh
if [ "$1" = "--help" ]; then cat "$0.help"; exit 0; fi
for word; do printf '%s\n' "$word"; done > "$0.words"
for word; do [ "$word" = "--wait" ] && echo default; done
exit 0
)"));
    std::filesystem::permissions(bin / "notify-send", std::filesystem::perms::owner_all);
    notifier = bin / "notify-send";
    m_path = std::getenv("PATH");
    // Put in front, so the script is found before a notifier installed on the machine.
    setenv("PATH", (bin.string() + ":" + m_path).c_str(), true);
    NativeBridge::Messages("NotificationsAndDeepLinksReceiver")
        .Add(Owner::Forever(),
             [this](const std::string& method, const std::string& data) { messages.push_back(method + " " + data); });
  }
  ~DesktopNotificationsTest() override {
    device.reset();  // Its threads read the PATH.
    // Added under Owner::Forever(), the handler goes only when removed by hand, and it captures
    // this, so it must not outlive the fixture.
    NativeBridge::Messages("NotificationsAndDeepLinksReceiver").RemoveAll(Owner::Forever());
    setenv("PATH", m_path.c_str(), true);
    // Takes a request a test may have left, so the next one does not find it.
    Application::TakeFrontRequest();
  }
  // The help text is in place before the device starts, so it is there whenever the device asks
  // for it.
  void StartOnDesktop(const std::string& help) {
    WriteFileAtomically(notifier.string() + ".help", help);
    device.reset();
    device.emplace(DeviceSettings{.headless = false});
  }
  // One element for each argument of the latest call, provided that no argument contains a
  // newline. Empty if the notifier was not run.
  std::vector<std::string> Words() const {
    const auto file = notifier.string() + ".words";
    return std::filesystem::exists(file) ? Split(ReadTextFile(file), '\n') : std::vector<std::string>();
  }

  std::filesystem::path notifier;
  std::vector<std::string> messages;

 private:
  std::string m_path;
};

TEST_F(DesktopNotificationsTest, ShowsThePictureAndHandsAnOpenedNotificationsPayloadToTheGame) {
  struct Case {
    const char* help;
    bool reportsClicks;
  };
  const std::string payload = R"({"day":1,"text":0,"type":"no_first"})";
  const Bytes picture = EncodePng(Bitmap::Filled(2, 2, {108, 76, 241, 255}));
  // The first help lists --action and --wait, the second neither. Both cases must show the
  // notification, but only the first may wait, hand over the payload and ask for the front.
  for (const Case& c : {Case{"  -A, --action=[NAME=]Text\n  -w, --wait\n", true}, Case{"  -i, --icon=ICON\n", false}}) {
    SCOPED_TRACE(c.help);
    messages.clear();
    StartOnDesktop(c.help);
    std::filesystem::remove(notifier.string() + ".words");
    std::filesystem::remove(DeviceFiles::Folder() / "notifications.jsonl");
    NativeBridge::Call(kService, "Schedule", 0, std::string("Come back"), std::string("-rf a message"), int64_t{60},
                       payload, picture);
    clock.Advance(TimeSpan::FromSeconds(61));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!Contains(Delivered(), "Come back") && std::chrono::steady_clock::now() < deadline) {
      // Frames are stepped while waiting, because messages reach the game's listeners on a frame.
      StepFrames();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The log line can appear after the loop's last step, so further frames let the message
    // through.
    StepFrames(2);

    const auto words = Words();
    const auto icon = std::ranges::find_if(words, [](const std::string& word) { return word.starts_with("--icon="); });
    ASSERT_NE(icon, words.end());
    // The icon is passed as a path, and the file there must hold the very bytes that were
    // scheduled.
    EXPECT_EQ(ReadFile(icon->substr(std::string("--icon=").size())), picture);
    const auto end = std::ranges::find(words, "--");
    ASSERT_NE(end, words.end());
    EXPECT_EQ(*(end + 2), "-rf a message");  // Behind "--", a text from the game is no option.
    EXPECT_EQ(std::ranges::count(words, "--wait"), c.reportsClicks ? 1 : 0);
    EXPECT_EQ(messages, c.reportsClicks ? std::vector<std::string>{"OnOpenLocalNotification " + payload}
                                        : std::vector<std::string>{});
    EXPECT_EQ(Application::TakeFrontRequest(), c.reportsClicks);
  }
}

// Whether a notification was shown is true to what the notifier did, and one still on the screen goes when the game
// quits, since a click on it could no longer reach the game.
TEST_F(DesktopNotificationsTest, QuittingTakesAShownNotificationAwayAndAMissingServiceShowsNothing) {
  struct Case {
    const char* notifier;
    bool shown;
  };
  // The trap is set before .up is written, so a test that sees .up knows an interrupt will be
  // caught. The sleeps are short because a shell runs its trap only once the current command has
  // ended.
  const char* kWaitsUntilInterrupted = R"(#!/bin/sh
if [ "$1" = "--help" ]; then printf -- '--action\n--wait\n'; exit 0; fi
trap 'echo > "$0.closed"; exit 0' INT
echo > "$0.up"
while :; do sleep 0.02; done
)";
  // Claims the same options but fails right after starting, as when there is nothing to show the
  // notification, and so never writes .closed.
  const char* kFindsNoService = R"(#!/bin/sh
if [ "$1" = "--help" ]; then printf -- '--action\n--wait\n'; exit 0; fi
echo > "$0.up"
exit 1
)";
  for (const Case& c : {Case{kWaitsUntilInterrupted, true}, Case{kFindsNoService, false}}) {
    SCOPED_TRACE(c.notifier);
    WriteFileAtomically(notifier, std::string_view(c.notifier));
    std::filesystem::permissions(notifier, std::filesystem::perms::owner_all);
    // Markers of the case before would end the wait too early or pass for a closing.
    for (const char* ending : {".up", ".closed"}) std::filesystem::remove(notifier.string() + ending);
    std::filesystem::remove(DeviceFiles::Folder() / "notifications.jsonl");
    // The help file goes unused here, since both scripts print their own help.
    StartOnDesktop("");
    Schedule(0, 60);
    clock.Advance(TimeSpan::FromSeconds(61));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(notifier.string() + ".up") && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The failing script writes .up just before it exits; the pause lets it end by itself, so that
    // its own failure and not the quitting decides the result.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    device.reset();

    EXPECT_EQ(std::filesystem::exists(notifier.string() + ".closed"), c.shown);
    // Parsed as a single object, so the log must hold exactly one line. It is read after the
    // device has gone, when the outcome of a notification still on the screen has been settled.
    const Json log = ParseJson(Trim(Delivered()));
    EXPECT_EQ(log["shown"], c.shown);
    EXPECT_EQ(log["opened"], false);
  }
}

}  // namespace
}  // namespace dotloom
