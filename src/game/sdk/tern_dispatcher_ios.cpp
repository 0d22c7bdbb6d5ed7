/*
 * Keeps a process-wide list of listeners, keyed by owner and tag, and passes native messages to
 * them. Delivery is deferred: OnMessage queues the message with OrrinMainThreadDispatcher, and the
 * listeners run when that queue is drained. Native calls return no value, so ModuleVersion falls
 * back to its constant.
 */
#include "game/sdk/tern_dispatcher_ios.h"

#include "game/sdk/tern_native_android.h"

namespace dotloom {
namespace {

struct Listener {
  Owner owner;
  std::string tag;
  TernNativeMessageDelegate call;
};

std::vector<Listener>& Listeners() {
  static std::vector<Listener> listeners;
  return listeners;
}

}  // namespace

std::string TernDispatcherIos::ModuleVersion() {
  const std::string version = CallNativeMethod("TernCore_GetModuleVersion").value_or("");
  return version.empty() ? kFallbackVersion : version;
}

void TernDispatcherIos::RegisterListener(Owner owner, std::string tag, TernNativeMessageDelegate listener) {
  const bool known =
      std::ranges::any_of(Listeners(), [&](const Listener& each) { return each.owner == owner && each.tag == tag; });
  if (!known) Listeners().push_back({std::move(owner), std::move(tag), std::move(listener)});
}

void TernDispatcherIos::UnregisterListener(const Owner& owner, const std::string& tag) {
  std::erase_if(Listeners(), [&](const Listener& each) { return each.owner == owner && each.tag == tag; });
}

void TernDispatcherIos::OnMessage(const std::string& message, const std::string& data) {
  OrrinMainThreadDispatcher::EnqueueStatic([message, data] {
    // Walking a copy lets a listener register or unregister others without disturbing the loop.
    // One removed meanwhile is still called for this message if its owner lives.
    const std::vector<Listener> listeners = Listeners();
    for (const Listener& listener : listeners) {
      if (listener.owner.IsAlive()) listener.call(message, data);
    }
  });
}

std::optional<std::string> TernDispatcherIos::CallNativeMethod(const std::string&, const std::string&) {
  return std::nullopt;
}

}  // namespace dotloom
