/*
 * Keeps the default content host and the offline switch, and answers from them whether content can
 * be fetched. IsReachable tests the switch first, then whether the host is on this machine, and
 * looks at the network interfaces only when both leave the question open. The state is one
 * settings object, which a reset of the world replaces with its defaults without raising
 * WentOffline.
 */
#include "engine/net/network.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <chrono>

#include "engine/net/built_in_host.h"
#include "engine/scene/world.h"

namespace dotloom::Network {
namespace {

struct Settings {
  bool offline = false;
  std::string host{BuiltInHost::kUrl};
} settings;

// An address that curl cannot parse, such as one without a scheme, gives an empty name, which
// matches none of the loopback names.
std::string HostName(std::string_view url) {
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  char* name = nullptr;
  if (curl_url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), CURLU_ALLOW_SPACE) != CURLUE_OK ||
      curl_url_get(parsed.get(), CURLUPART_HOST, &name, 0) != CURLUE_OK) {
    return {};
  }
  return std::unique_ptr<char, decltype(&curl_free)>(name, curl_free).get();
}

bool AnyInterfaceIsConnected() {
  ifaddrs* first = nullptr;
  if (getifaddrs(&first) != 0) return true;  // Not knowing must not keep requests from being tried.
  const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> list(first, freeifaddrs);
  for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
    const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
    const bool isRunning = (entry->ifa_flags & (IFF_RUNNING | IFF_LOOPBACK)) == IFF_RUNNING;
    if (isRunning && (family == AF_INET || family == AF_INET6)) return true;
  }
  return false;
}

// Listing the interfaces is a system call, so its answer is kept for a second; a lost or regained
// network can go unnoticed that long. The first call looks, as nextLook starts at the clock's
// epoch.
bool MachineHasNetwork() {
  static std::chrono::steady_clock::time_point nextLook;
  static bool connected = false;
  if (const auto now = std::chrono::steady_clock::now(); now >= nextLook) {
    connected = AnyInterfaceIsConnected();
    nextLook = now + std::chrono::seconds(1);
  }
  return connected;
}

[[maybe_unused]] const bool kJoinedWorld = [] {
  World::WasReset().Add(Owner::Forever(), [] { settings = {}; });
  return true;
}();

}  // namespace

void SetOffline(bool offline) {
  // Raised only on the change from online to offline: setting it twice tells listeners once, and
  // going online tells them nothing.
  if (!std::exchange(settings.offline, offline) && offline) WentOffline().Raise();
}

bool IsOffline() { return settings.offline; }

Event<>& WentOffline() {
  static Event<> wentOffline;
  return wentOffline;
}

const std::string& DefaultContentHost() { return settings.host; }

void SetDefaultContentHost(std::string url) {
  if (url.empty()) url = BuiltInHost::kUrl;
  if (!url.ends_with('/')) url += '/';
  settings.host = std::move(url);
}

bool IsReachable() { return !settings.offline && (IsOnThisMachine(settings.host) || MachineHasNetwork()); }

bool IsOnThisMachine(std::string_view url) {
  if (BuiltInHost::Serves(url)) return true;
  const std::string name = HostName(url);
  // curl leaves the brackets around an IPv6 host, so the name is compared with them.
  return name == "localhost" || name == "127.0.0.1" || name == "[::1]";
}

}  // namespace dotloom::Network
