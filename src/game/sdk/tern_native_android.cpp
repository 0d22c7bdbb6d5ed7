/*
 * Keeps the process's link to the Java side and a queue of work for the main thread. Static calls
 * take their class name from GetClass, which fixes a handle per module on first use. The first
 * registration or removal of a listener starts the channel: the module version is compared with
 * two thresholds and decides which native call announces the handler. Messages then go from
 * JavaMessageHandler through OnMessage to the listeners, on the calling thread and under the
 * channel lock. The queue is separate: other threads may push actions, and one persistent
 * component runs them in OnUpdate.
 */
#include "game/sdk/tern_native_android.h"

#include <fmt/format.h>

#include <atomic>
#include <charconv>
#include <deque>
#include <optional>
#include <regex>
#include <thread>

#include "base/strings.h"
#include "engine/scene/sole.h"
#include "engine/scene/world.h"
#include "engine/tasks/workers.h"

namespace dotloom {
namespace {

// It has no anchors, so it is found anywhere in a text: "v3.16.2-rc" gives "3.16.2", and "4.17"
// matches without a third part.
constexpr char kVersionPattern[] = R"(\d{1,2}\.\d{1,2}(\.\d{1,3})?)";
constexpr char kLogsOff[] = "{\"logs\":False}";
constexpr char kFirstOrrinInit[] = "3.16";
constexpr char kFirstRegisterHandler[] = "3.12";
constexpr char kQueueWarning[] =
    "[OrrinMainThreadDispatcher] Not initialized! If there is OrrinMainThreadDispatcher instance on the scene, ignore "
    "this message";

// Indexed by the numeric value of AndroidModule, so the order must match the enumeration: Ads is 2
// and finds the third name. A new module needs an entry here and a larger kModuleCount.
constexpr std::array<std::string_view, TernNativeAndroid::kModuleCount> kClassNames = {
    "com.corvalune.lifecycle.orrin.LifecyclePlugin",
    "com.corvalune.consent2.orrin.ConsentPlugin",
    "com.corvalune.ads.orrin.AdsPlugin",
    "com.corvalune.abtest.orrin.AbTestPlugin",
    "com.corvalune.analytics.orrin.AnalyticsPlugin",
    "com.corvalune.rate.orrin.RateDialogPlugin",
    "com.corvalune.orrin.OrrinUtils",
    "com.corvalune.crosspromo.orrin.CrossPromoPlugin",
    "com.corvalune.config.orrin.ConfigPlugin",
    "com.corvalune.modules.orrin.OrrinPlugin",
    "com.corvalune.identification.orrin.IdentificationPlugin",
    "com.corvalune.stability.orrin.StabilityPlugin",
    "com.corvalune.wrappers.TernUtils",
    "com.corvalune.wrappers.Crashlytics",
};

// Owner and tag together are the key. The function is not compared, so registering another one
// under a known key leaves the first in place.
struct Listener {
  Owner owner;
  std::string tag;
  TernMessageListener call;
};

// The process's state of the bridge; World::Reset starts it afresh, as a new process would.
struct BridgeState {
  std::array<std::string, TernNativeAndroid::kModuleCount> classNames;
  // The class name each module was first called with; unset until GetClass fills it, and untouched
  // by a later change of classNames.
  std::array<std::optional<std::string>, TernNativeAndroid::kModuleCount> handles;
  std::string moduleVersion;
  bool channelInitialized = false;
  std::vector<Listener> listeners;
  Owner channelOwner = Owner::Forever();

  BridgeState() { std::ranges::copy(kClassNames, classNames.begin()); }
};

BridgeState& Bridge() {
  static BridgeState state;
  return state;
}

// Re-entrant because OnMessage holds it while listeners run, and a listener may register or
// unregister on the same thread; a plain mutex would block there.
std::recursive_mutex& ChannelLock() {
  static std::recursive_mutex lock;
  return lock;
}

// The mutex guards the actions alone; the two flags are atomic and are read without it.
struct QueueState {
  std::mutex lock;
  std::deque<std::function<void()>> actions;
  // Read by every thread that queues, written on the main thread.
  std::atomic<bool> initialized = false;
  std::atomic<bool> quitting = false;
};

QueueState& Queue() {
  static QueueState state;
  return state;
}

// Static initialisation runs on the main thread, the one thread that may make the dispatcher's node.
const std::thread::id kMainThread = std::this_thread::get_id();

[[maybe_unused]] const bool kResetsWithWorld = ResetWithWorld([] {
  TernNativeAndroid::ResetForTests();
  TernDispatcherAndroid::ResetForTests();
  std::scoped_lock lock(Queue().lock);
  Queue().actions.clear();
  Queue().initialized = false;
  Queue().quitting = false;
});

// Reads one part of a version as a whole number: "16" and "+16" give 16, while "16b", an empty
// part or a number too large for int gives nothing. The plus is cut off by hand because from_chars
// does not accept one.
std::optional<int> ParseVersionPart(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string TernNativeAndroid::GetClass(AndroidModule module) {
  const auto index = static_cast<size_t>(module);
  // A negative value becomes a very large size_t in the cast, so this one comparison rejects both
  // ends of the range.
  if (index >= kModuleCount) {
    throw std::invalid_argument(fmt::format("Wrong android module type: {}", static_cast<int>(module)));
  }
  std::optional<std::string>& handle = Bridge().handles[index];
  if (!handle) handle = Bridge().classNames[index];
  return *handle;
}

std::string TernNativeAndroid::GetModuleType(AndroidModule module) {
  const auto index = static_cast<size_t>(module);
  if (index >= kModuleCount) throw std::out_of_range("androidModule");
  return Bridge().classNames[index];
}

std::string TernNativeAndroid::GetModuleVersion(AndroidModule module) {
  // Needs a name of its own: the match refers into this string until match.str() copies the text
  // out.
  const auto text = CallStatic<std::string>(module, "GetModuleVersion", false);
  std::smatch match;
  if (std::regex_search(text, match, std::regex(kVersionPattern))) return match.str();
  return text;
}

// Changes the name only. GetModuleType sees it at once, but GetClass keeps returning a handle that
// was made earlier.
void TernNativeAndroid::ReplaceClassName(AndroidModule module, std::string name) {
  Bridge().classNames.at(static_cast<size_t>(module)) = std::move(name);
}

void TernNativeAndroid::ResetForTests() {
  BridgeState& state = Bridge();
  std::ranges::copy(kClassNames, state.classNames.begin());
  state.handles.fill(std::nullopt);
  state.moduleVersion.clear();
}

// Compares part by part as numbers, with missing parts read as 0: "3.9" against "3.12" gives 1
// because 9 is below 12, and "3.16" against "3.16.0" gives 0. An empty version counts as lower
// than one with text.
int ApplicationUtils::CompareVersions(std::string_view first, std::string_view second) {
  if (first.empty() || second.empty()) return first.empty() == second.empty() ? 0 : (first.empty() ? 1 : -1);
  const std::vector<std::string> a = Split(first, '.');
  const std::vector<std::string> b = Split(second, '.');
  for (size_t index = 0; index < std::max(a.size(), b.size()); ++index) {
    const std::optional<int> left = ParseVersionPart(index < a.size() ? a[index] : "0");
    const std::optional<int> right = ParseVersionPart(index < b.size() ? b[index] : "0");
    // A part that is no number counts as lower than one that is. If both are unreadable the
    // versions are taken as equal here, and later parts are not looked at.
    if (!left || !right) return left ? -1 : (right ? 1 : 0);
    if (*left != *right) return *left < *right ? 1 : -1;
  }
  return 0;
}

std::string TernDispatcherAndroid::ModuleVersion() {
  BridgeState& state = Bridge();
  // Empty text stands for "not known yet", so an empty answer is asked for again on the next call.
  if (state.moduleVersion.empty()) {
    std::optional<std::string>& handle = state.handles[static_cast<size_t>(AndroidModule::OrrinPlugin)];
    // Only a handle made by the attempt below is dropped on failure. One that existed before
    // stays, and GetClass goes on returning its class name.
    const bool hadHandle = handle.has_value();
    try {
      state.moduleVersion = TernNativeAndroid::GetModuleVersion(AndroidModule::OrrinPlugin);
    } catch (const std::exception&) {
      // A class that is missing yields no handle, so the older name is used from the next call on.
      if (!hadHandle) handle.reset();
      TernNativeAndroid::ReplaceClassName(AndroidModule::OrrinPlugin, kOldPluginClass);
      // The Ads module supplies the version in this case. If this call throws as well, the error
      // reaches the caller and the cached version stays empty.
      state.moduleVersion = TernNativeAndroid::GetModuleVersion(AndroidModule::Ads);
    }
  }
  return state.moduleVersion;
}

void JavaMessageHandler::onMessage(const std::string& message, const std::string& data) {
  TernDispatcherAndroid::OnMessage(message, data);
}

bool TernDispatcherAndroid::IsInitialized() { return Bridge().channelInitialized; }

void TernDispatcherAndroid::Initialize() {
  BridgeState& state = Bridge();
  if (state.channelInitialized) return;
  state.channelInitialized = true;  // A failed registration is not tried again.
  // The receiver is in place before the native side is told its name, so a message sent during
  // registration already has somewhere to go.
  NativeBridge::Messages(kHandlerName).AddUnique(Owner::Forever(), &JavaMessageHandler::onMessage, kHandlerName);
  const std::string version = ModuleVersion();
  // The higher threshold must be tested first, since a version that passes it passes the lower one
  // too. "4.2" takes OrrinInit, "3.14" takes RegisterMessageHandler, and "3.9" goes to the
  // separate registration class.
  if (ApplicationUtils::CompareVersions(version, kFirstOrrinInit) <= 0) {
    TernNativeAndroid::CallStatic(AndroidModule::OrrinPlugin, "OrrinInit", false, kLogsOff, kHandlerName);
  } else if (ApplicationUtils::CompareVersions(version, kFirstRegisterHandler) <= 0) {
    TernNativeAndroid::CallStatic(AndroidModule::OrrinPlugin, "RegisterMessageHandler", false, kHandlerName);
  } else {
    NativeBridge::Call(kAltRegistrationClass, "registerMessageHandler", kHandlerName);
  }
}

void TernDispatcherAndroid::RegisterListener(Owner owner, std::string tag, TernMessageListener listener) {
  Initialize();
  std::scoped_lock lock(ChannelLock());
  std::vector<Listener>& listeners = Bridge().listeners;
  const bool known =
      std::ranges::any_of(listeners, [&](const Listener& each) { return each.owner == owner && each.tag == tag; });
  if (!known) listeners.push_back({std::move(owner), std::move(tag), std::move(listener)});
}

// Starts the channel too, if nothing has done so before.
void TernDispatcherAndroid::UnregisterListener(const Owner& owner, const std::string& tag) {
  Initialize();
  std::scoped_lock lock(ChannelLock());
  std::erase_if(Bridge().listeners, [&](const Listener& each) { return each.owner == owner && each.tag == tag; });
}

void TernDispatcherAndroid::OnMessage(const std::string& message, const std::string& data) {
  std::scoped_lock lock(ChannelLock());
  std::vector<Listener>& listeners = Bridge().listeners;
  // The count is read again at every step: a listener may register another, which then hears this message too.
  for (size_t index = 0; index < listeners.size(); ++index) {
    if (!listeners[index].owner.IsAlive()) continue;
    // The function is copied because a registration inside the call may reallocate the vector and
    // destroy the element being run.
    const TernMessageListener call = listeners[index].call;
    call(message, data);
  }
}

void TernDispatcherAndroid::ResetForTests() {
  std::scoped_lock lock(ChannelLock());
  Bridge().channelInitialized = false;
  Bridge().listeners.clear();
}

Handle<OrrinMainThreadDispatcher> OrrinMainThreadDispatcher::Instance() {
  Initialize();
  return Sole<OrrinMainThreadDispatcher>::Get();
}

void OrrinMainThreadDispatcher::Initialize() {
  QueueState& queue = Queue();
  if (queue.initialized || queue.quitting) return;
  if (std::this_thread::get_id() != kMainThread) {
    // The scene is the main thread's alone: what another thread queues meanwhile waits for the dispatcher it makes.
    MainThread::Post(Owner::Forever(), [] { Initialize(); });
    return;
  }
  if (Sole<OrrinMainThreadDispatcher>::Get()) return;
  const Handle<Node> node = Node::Create(kObjectName);
  node->MakePersistent();
  node->AddComponent<OrrinMainThreadDispatcher>();
}

bool OrrinMainThreadDispatcher::IsInitialized() { return Queue().initialized; }

bool OrrinMainThreadDispatcher::ApplicationQuitting() { return Queue().quitting; }

void OrrinMainThreadDispatcher::EnqueueStatic(std::function<void()> action) {
  // An empty function would throw when OnUpdate called it.
  if (!action) return;
  Initialize();
  // Only a warning: the action is still queued and waits for a dispatcher's update. This is the
  // usual path for a first call from another thread, where Initialize merely posts the creation.
  if (!Queue().initialized) Log::Warning(kQueueWarning);
  std::scoped_lock lock(Queue().lock);
  Queue().actions.push_back(std::move(action));
}

void OrrinMainThreadDispatcher::OnCreate() {
  QueueState& queue = Queue();
  // A second dispatcher removes itself. Its OnDestroy then finds that it is not the registered one
  // and leaves the initialized flag alone.
  if (!Sole<OrrinMainThreadDispatcher>::Register(this)) {
    Destroy();
    return;
  }
  queue.initialized = true;
  GetNode()->MakePersistent();
}

void OrrinMainThreadDispatcher::OnUpdate() {
  QueueState& queue = Queue();
  // A throwing action ends this frame's drain; it is gone already, and the rest run in the next frame.
  std::unique_lock lock(queue.lock);
  while (!queue.actions.empty()) {
    std::function<void()> action = std::move(queue.actions.front());
    queue.actions.pop_front();
    if (!action) continue;
    // The lock is not held while the action runs, so that it may queue more; those run in this frame too.
    lock.unlock();
    action();
    lock.lock();
  }
}

// Queued actions are kept. With the flag cleared, the next Initialize can make a new dispatcher to
// run them, unless the game is quitting.
void OrrinMainThreadDispatcher::OnDestroy() {
  if (Sole<OrrinMainThreadDispatcher>::Get().Get() == this) {
    Sole<OrrinMainThreadDispatcher>::Forget(this);
    Queue().initialized = false;
  }
}

void OrrinMainThreadDispatcher::OnQuit() { Queue().quitting = true; }

DOTLOOM_COMPONENT(OrrinMainThreadDispatcher)

}  // namespace dotloom
