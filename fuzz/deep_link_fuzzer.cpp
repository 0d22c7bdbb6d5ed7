// Links reach the game from anyone: on its command line, handed over by a second start, or in a notification's
// payload. Any text must be ignored or read into parameters that name their host and survive the game's handling.
// A push notification's payload is not read here: it is only handed on, as a ticket, to the help desk.
#include <cstdlib>

#include "game/services/notifications_and_deep_links_receiver.h"
#include "game_setup.h"

namespace dotloom {
namespace {

using Receiver = NotificationsAndDeepLinksReceiver;

void Require(bool holds) {
  if (!holds) std::abort();
}

void Open(const std::string& link) {
  const auto parsed = Receiver::Parse(link);
  if (parsed) {
    Require(parsed->contains("host"));
    std::optional<DateTime> expiry;
    if (!Receiver::ReadExpiry(*parsed, expiry)) Require(!expiry);
  }
  Receiver::OnOpenWithUrl(link);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetup::Game();
  const std::string text(AsText({data, size}));
  Open(text);
  // The same behind each of the game's own hosts, where its parameters are read.
  for (const char* prefix : {"zeraduv://bonus?", "zeraduv://main?localType=", "zeraduv://preparation?eventId="}) {
    Open(prefix + text);
  }
  Receiver::OnOpenLocalNotification(text);
  World::Step();  // What the handling posted runs, as in the game's next frame.
  return 0;
}

}  // namespace dotloom
