// Where the game's own links and the taps on its notifications come in. While the game starts it only notes where to
// open; once it runs it goes there at once, and a bonus link unlocks its pack or picture.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "base/enum_names.h"
#include "base/event.h"
#include "engine/tasks/task.h"

namespace dotloom {

enum class EntryPoint { Default = 0, Meta = 1, Liveops = 2, MetaOrLiveops = 3, Library = 4, Ops = 5 };
DOTLOOM_ENUM_NAMES(EntryPoint, Default, Meta, Liveops, MetaOrLiveops, Library, Ops)

using DeeplinkData = std::map<std::string, std::string>;

class NotificationsAndDeepLinksReceiver {
 public:
  // Set from the deep link that opened the game, and read by the start.
  static inline dotloom::EntryPoint EntryPoint = dotloom::EntryPoint::Default;
  // The last accepted link's parameters, "host" among them.
  static inline DeeplinkData LastDeeplinkData;
  // A pack and a picture id; the id is empty when the link opened a whole pack.
  static inline Event<const std::string&, const std::string&> OnNewBonusOpened;

  // Listens to the links that the program is started with or handed later. Once, at the start.
  static void Install();

  static void OnOpenWithUrl(const std::string& link);
  static void OnOpenLocalNotification(const std::string& payload);
  static void OnOpenPushNotification(const std::string& payload);

  // The link's parameters with "host", or none for a link that is ignored.
  static std::optional<DeeplinkData> Parse(const std::string& link);
  // The last day a link works on: "exp_date" as yyyyMMdd, none without one. False for a malformed value.
  static bool ReadExpiry(const DeeplinkData& data, std::optional<DateTime>& expiry);

  // Each answers whether it took the request.
  static bool TryOpenLibrary();
  static bool TryOpenMeta();
  static bool TryOpenEvent();
  static bool TryOpenOps(const std::optional<std::string>& eventId);

  // Unlocks the pack or picture that a bonus link names, once the catalogue is there.
  static Task<> GetBonus(DeeplinkData data);
  // Runs the bonus link's handler as if the link had opened the game.
  static void DebugGetBonus(const std::string& link);
};

}  // namespace dotloom
