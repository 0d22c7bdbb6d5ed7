/*
 * Connects the game to the native consent, identity and session modules, and remembers which
 * versions the last run used. TernAppControllerAndroid, a component on a persistent node, makes
 * the native calls and turns native messages into events; TernAppController, of which one may
 * exist, creates it and raises those events again for the game. TernAppInfo holds state for the
 * whole process: it compares stored and current versions once, and after an app update holds
 * requests back until the component's Initialize marks the module as initialized.
 */
#include "game/sdk/tern_app_controller.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "base/json.h"
#include "engine/assets/preferences.h"
#include "engine/platform/application.h"
#include "engine/scene/sole.h"
#include "engine/scene/world.h"
#include "game/sdk/tern_native_android.h"

namespace dotloom {
namespace {

constexpr char kListenerTag[] = "TernAppControllerAndroid";
constexpr char kFirstDeleteUserData[] = "4.2.2";
constexpr char kOnlyAgeGateVersion[] = "4.2.2";
constexpr char kFirstPrivacyPreferences[] = "4.17";
constexpr char kVersionEntry[] = "version";
constexpr char kModuleVersionEntry[] = "ModuleVersion";
constexpr int64_t kNoInstallDate = -1;

bool ModuleVersionAtLeast(std::string_view threshold) {
  // A result of zero or below, with the module version as first argument, counts as having reached
  // the threshold, so a module exactly at the threshold passes.
  return ApplicationUtils::CompareVersions(TernDispatcherAndroid::ModuleVersion(), threshold) <= 0;
}

// When the folder was made, in seconds since 1970. A file system that keeps no birth time gives the last change of
// the folder instead, which is the nearest it knows.
std::optional<int64_t> FolderCreationSeconds(const std::filesystem::path& folder) {
  struct statx status{};
  if (statx(AT_FDCWD, folder.c_str(), 0, STATX_BTIME | STATX_MTIME, &status) != 0) return std::nullopt;
  // statx can succeed without filling in every field that was asked for; the mask tells which ones
  // are valid.
  if (status.stx_mask & STATX_BTIME) return status.stx_btime.tv_sec;
  if (status.stx_mask & STATX_MTIME) return status.stx_mtime.tv_sec;
  return std::nullopt;
}

using Methods = TernAppControllerAndroid::Methods;
using Life = TernAppControllerAndroid::LifeCycleMethods;
using Ids = TernAppControllerAndroid::IdMethods;

// Result defaults to void, so a plain Consent(...) is a command and Consent<bool>(...) a question
// with an answer.
template <class Result = void, class... Args>
Result Consent(Methods method, Args&&... arguments) {
  return TernNativeAndroid::CallStatic<Result>(AndroidModule::Consent, method, false, std::forward<Args>(arguments)...);
}

template <class Result = void, class... Args>
Result Id(Ids method, Args&&... arguments) {
  return TernNativeAndroid::CallStatic<Result>(AndroidModule::Id, method, false, std::forward<Args>(arguments)...);
}

}  // namespace

// ---- The native side

int TernAppControllerAndroid::SessionNumber() {
  return TernNativeAndroid::CallStatic<int>(AndroidModule::Lifecycle, Life::GetCurrentSessionId, false);
}

// The kind of the result depends on its source: the native time comes back as Utc, the folder time
// as Local, and the current time stands in when neither is known. A native answer of 1500 gives
// 1.5 seconds past the start of 1970.
DateTime TernAppControllerAndroid::InstallDate() {
  const auto milliseconds = TernNativeAndroid::CallStatic<int64_t>(AndroidModule::TernUtils, "GetInstallDate", false);
  if (milliseconds == kNoInstallDate) {
    const std::optional<int64_t> seconds = FolderCreationSeconds(Application::DataFolder());
    if (!seconds) return Clock::Now();
    const DateTime utc = DateTime::FromUnixSeconds(*seconds);
    // The offset is the one in force at that moment, not today's, and is added before the value is
    // marked Local: 10:00 with an offset of two hours becomes 12:00.
    return (utc + Clock::UtcOffset(utc)).WithKind(DateTimeKind::Local);
  }
  return (DateTime::UnixEpoch() + TimeSpan::FromMilliseconds(static_cast<double>(milliseconds)))
      .WithKind(DateTimeKind::Utc);
}

std::string TernAppControllerAndroid::Tuid() { return Id<std::string>(Ids::GetTuid); }
void TernAppControllerAndroid::SetTuid(const std::string& tuid) { Id(Ids::SetTuid, tuid); }
std::string TernAppControllerAndroid::Taid() { return Id<std::string>(Ids::GetTernAppId); }
std::string TernAppControllerAndroid::InstallationId() { return Id<std::string>(Ids::GetInstallationId); }
std::string TernAppControllerAndroid::AdvertisingId() { return Id<std::string>(Ids::GetAdvertisingId); }
bool TernAppControllerAndroid::IsConsentAccepted() { return Consent<bool>(Methods::HasConsent); }
void TernAppControllerAndroid::ShowPrivacyRights() { Consent(Methods::ShowPrivacySettings); }
void TernAppControllerAndroid::ShowPrivacyPolicy() { Consent(Methods::ShowPrivacyPolicy); }
void TernAppControllerAndroid::ShowTerms() { Consent(Methods::ShowTerms); }

void TernAppControllerAndroid::ShowPrivacyPreferences() {
  // On older modules the call does nothing.
  if (ModuleVersionAtLeast(kFirstPrivacyPreferences)) Consent(Methods::ShowPrivacyPreferences);
}

bool TernAppControllerAndroid::IsEuRegion() {
  // An older module is never asked; the answer is then false.
  return ModuleVersionAtLeast(kFirstPrivacyPreferences) && Consent<bool>(Methods::IsEuRegion);
}

void TernAppControllerAndroid::SendEventWithConsentParams(const std::string& eventId) {
  Consent(Methods::SendEventWithConsentParams, eventId);
}

bool TernAppControllerAndroid::IsAgeRestrictedUser() {
  // The native answer is trusted for that one module version alone.
  return ApplicationUtils::CompareVersions(TernDispatcherAndroid::ModuleVersion(), kOnlyAgeGateVersion) == 0 &&
         Consent<bool>(Methods::IsAgeRestrictedUser);
}

void TernAppControllerAndroid::Initialize() {
  if (m_isInitialized) return;
  // Raises ModuleInitialized inside this call, so whoever waits for it, such as the A/B
  // controller, starts before the steps below.
  TernAppInfo::SetModuleInitialized();
  // The listener has to be in place before ConsentInit and the subscriptions, or an early message
  // would find no receiver.
  TernDispatcherAndroid::RegisterListener(
      Owner(this), kListenerTag,
      [this](const std::string& message, const std::string& data) { OnMessage(message, data); });
  // ConsentShown is raised from here and not by a native message; OnMessage has no case for it.
  if (ConsentShown.HasListeners()) ConsentShown.Raise();
  Consent(Methods::ConsentInit);
  TernNativeAndroid::CallStatic(AndroidModule::Lifecycle, Life::LifecycleInit, false);
  Consent(Methods::SubscribeOnConsentChanges);
  if (ModuleVersionAtLeast(kFirstDeleteUserData)) Consent(Methods::SubscribeOnDeleteUserData);
  m_isInitialized = true;
}

ConsentState ConsentState::Parse(const std::string& data) { return {RequireMember<bool>(ParseJson(data), "consent")}; }

AppStateMessage AppStateMessage::Parse(const std::string& data) {
  return {RequireMember<std::string>(ParseJson(data), "state")};
}

SessionStateMessage SessionStateMessage::Parse(const std::string& data) {
  const Json record = ParseJson(data);
  // The state is required, while a missing id becomes 0: {"state":"started"} gives "started" and
  // 0.
  return {RequireMember<std::string>(record, "state"), GetMember<int>(record, "id").value_or(0)};
}

// Messages are matched by the names of the Callbacks values, and unknown ones are dropped. Data is
// parsed at once, in the caller; only the raising of some events is put off to the main thread's
// queue.
void TernAppControllerAndroid::OnMessage(const std::string& message, const std::string& data) {
  const std::optional<Callbacks> callback = ParseEnum<Callbacks>(message);
  if (!callback) return;
  switch (*callback) {
    case Callbacks::TConsent: {
      const bool accepted = ConsentState::Parse(data).consent;
      OrrinMainThreadDispatcher::EnqueueStatic(Bind(this, [this, accepted] {
        if (ConsentAccepted.HasListeners()) ConsentAccepted.Raise(accepted);
      }));
      break;
    }
    case Callbacks::TLApplicationStateChanged: {
      const auto state = ParseEnum<TernAppState>(AppStateMessage::Parse(data).state);
      // Without listeners at this moment the message is dropped; one added later does not get it.
      if (!state || !AppStateChanged.HasListeners()) return;
      // The background state is raised within this call, so its listeners run on the thread that
      // delivered the message and do not wait for the queue. The other states go through the main
      // thread.
      if (*state == TernAppState::background) {
        AppStateChanged.Raise(*state);
      } else {
        OrrinMainThreadDispatcher::EnqueueStatic(Bind(this, [this, state] { AppStateChanged.Raise(*state); }));
      }
      break;
    }
    case Callbacks::TLSessionStateChanged: {
      const auto state = ParseEnum<TernSessionState>(SessionStateMessage::Parse(data).state);
      if (!state || !SessionStateChanged.HasListeners()) return;
      // Only started and merged go through the queue; the remaining session states are raised at
      // once, in the caller.
      if (*state == TernSessionState::started || *state == TernSessionState::merged) {
        OrrinMainThreadDispatcher::EnqueueStatic(Bind(this, [this, state] { SessionStateChanged.Raise(*state); }));
      } else {
        SessionStateChanged.Raise(*state);
      }
      break;
    }
    case Callbacks::TContactSupport: ContactSupport.Raise(); break;
    case Callbacks::TDeleteUserData:
      if (RemoveUserData.HasListeners()) {
        // The listener receives a callback that reports the deletion as finished to the native
        // side, and must call it when the data is gone.
        RemoveUserData.Raise([] { Consent(Methods::DeleteUserDataFinished); });
      }
      break;
  }
}

DOTLOOM_COMPONENT(TernAppControllerAndroid)

// ---- The controller

TernAppController::TernAppController() {
  // A throwing constructor means the destructor does not run, so a refused second controller does
  // not call Forget and the first registration stays.
  if (!Sole<TernAppController>::Register(this)) throw TernMultipleControllerException("TernAppController");
}

TernAppController::~TernAppController() { Sole<TernAppController>::Forget(this); }

TernAppController* TernAppController::ExistingInstance() { return Sole<TernAppController>::Get().Get(); }

Handle<TernAppControllerAndroid> TernAppController::GetImplementation() {
  const Handle<Node> node = Node::Create(kObjectName);
  // The node must survive scene changes, since native messages can come at any time.
  node->MakePersistent();
  return node->AddComponent<TernAppControllerAndroid>();
}

void TernAppController::Initialize() {
  // The handle doubles as the guard: a second call would otherwise create another node and
  // subscribe twice.
  if (m_implementation) return;
  m_implementation = GetImplementation();
  m_implementation->ConsentAccepted.Add(this, &TernAppController::OnConsentAccepted);
  m_implementation->ConsentShown.Add(this, &TernAppController::OnConsentShown);
  m_implementation->SessionStateChanged.Add(this, &TernAppController::OnSessionStateChanged);
  m_implementation->AppStateChanged.Add(this, &TernAppController::OnAppStateChanged);
  m_implementation->RemoveUserData.Add(this, &TernAppController::OnRemoveUserData);
  m_implementation->ContactSupport.Add(this, &TernAppController::OnContactSupport);
  m_implementation->TuidUpdated.Add(this, &TernAppController::OnTuidUpdated);
  m_implementation->FocusChanged.Add(Owner(this), [this](bool focused) { OrrinFocusChanged.Raise(focused); });
  // Comes after the subscriptions, because ConsentShown is already raised during this call.
  m_implementation->Initialize();
  m_ePrivacy.Initialize();
}

void TernAppController::OnContactSupport() { ContactSupport.Raise(); }
void TernAppController::OnAppStateChanged(TernAppState state) { AppStateChanged.Raise(state); }
void TernAppController::OnSessionStateChanged(TernSessionState state) { SessionStateChanged.Raise(state); }
void TernAppController::OnConsentAccepted(bool accepted) { ConsentAccepted.Raise(accepted); }
void TernAppController::OnConsentShown() { ConsentShown.Raise(); }
void TernAppController::OnTuidUpdated(const std::string& tuid) { TuidUpdated.Raise(tuid); }

void TernAppController::OnRemoveUserData(RemoveUserDataEvent callback) {
  if (!RemoveUserData.HasListeners()) {
    // Nobody has data to remove, so the request is answered at once and the native side is not
    // left waiting.
    if (callback) callback();
    return;
  }
  // A newer request takes the place of one that is still waiting.
  m_userDataRemoved = std::move(callback);
  // Counted before raising, since a listener may answer while the event is still being raised.
  // Each listener has to answer exactly once.
  m_removeUserDataListeners = static_cast<int>(RemoveUserData.ListenerCount());
  RemoveUserData.Raise(Bind(this, &TernAppController::OnUserDataRemoved));
}

void TernAppController::OnUserDataRemoved() {
  // Only the last answer passes. With two listeners the first call sees 2 and leaves 1, the second
  // sees 1 and goes on; any further call sees 0 or less and returns.
  if (m_removeUserDataListeners-- != 1) return;
  // The callback is taken out before it runs, so it cannot run twice for one request.
  if (RemoveUserDataEvent callback = std::exchange(m_userDataRemoved, nullptr)) callback();
}

// ---- What the last run left

namespace TernAppInfo {
namespace {

// The two changed flags are settled once per run and keep their value, even though the stored
// record is brought up to date straight away.
struct InfoState {
  bool loaded = false;
  bool appVersionChanged = false;
  bool moduleVersionChanged = false;
  bool moduleInitialized = false;
  std::string previousAppVersion;
  std::string previousModuleVersion;
  Event<> moduleInitializedEvent;
};

InfoState& Info() {
  // Made on first use, so code that runs during static initialization can reach it in any order.
  static InfoState state;
  return state;
}

// The stored record: {"_entries": [{"Key": 1, "Value": "..."}]}; one that does not parse counts as empty.
std::vector<AppInfoEntry> ReadEntries(const std::string& text) {
  std::vector<AppInfoEntry> entries;
  const std::optional<Json> record = TryParseJson(text);
  const Json* list = record ? FindMember(*record, "_entries") : nullptr;
  if (!list || !list->is_array()) return entries;
  for (const Json& entry : *list) {
    // An entry without a whole-number key is skipped; one without a value is kept with an empty
    // text.
    if (const std::optional<int> key = GetMember<int>(entry, "Key")) {
      entries.push_back({*key, GetMember<std::string>(entry, "Value").value_or("")});
    }
  }
  return entries;
}

std::string WriteEntries(const std::vector<AppInfoEntry>& entries) {
  Json list = Json::array();
  // Entries under other keys are written back as they were read, so they survive an update.
  for (const AppInfoEntry& entry : entries) list.push_back(Json{{"Key", entry.Key}, {"Value", entry.Value}});
  return ToJsonText(Json{{"_entries", list}});
}

// Stores the value under the entry of that name, and answers whether it changed, with the old value.
bool UpdateEntry(std::vector<AppInfoEntry>& entries, std::string_view name, const std::string& value,
                 std::string& previous) {
  const int32_t key = EntryKey(name);
  const auto found = std::ranges::find(entries, key, &AppInfoEntry::Key);
  if (found == entries.end()) {
    entries.push_back({key, value});
    return true;  // A first run: there was no value.
  }
  // With "1.0" stored and "1.1" running, previous becomes "1.0" and the answer is true; with equal
  // versions previous is still filled in, but the answer is false.
  previous = std::exchange(found->Value, value);
  return previous != value;
}

void InitializeData() {
  InfoState& state = Info();
  if (state.loaded) return;
  // Set first, so the comparison is made once; a second pass would read the record just written
  // and find nothing changed.
  state.loaded = true;
  std::vector<AppInfoEntry> entries = ReadEntries(Preferences::GetString(kPreferenceKey, ""));
  state.appVersionChanged = UpdateEntry(entries, kVersionEntry, Application::Version(), state.previousAppVersion);
  // Both entries are updated before either flag is tested, so one write stores both versions.
  state.moduleVersionChanged =
      UpdateEntry(entries, kModuleVersionEntry, TernDispatcherAndroid::ModuleVersion(), state.previousModuleVersion);
  if (state.appVersionChanged || state.moduleVersionChanged)
    Preferences::SetString(kPreferenceKey, WriteEntries(entries));
}

// The constant exists for its initializer, which registers the reset during static initialization.
[[maybe_unused]] const bool kResetsWithWorld = ResetWithWorld([] { ResetForTests(); });

}  // namespace

Event<>& ModuleInitialized() { return Info().moduleInitializedEvent; }

bool AllowRequests() {
  InitializeData();
  // Only a changed app version holds requests back, a first run included; a changed module version
  // alone does not.
  return !Info().appVersionChanged || Info().moduleInitialized;
}

bool IsAppVersionChanged() {
  InitializeData();
  return Info().appVersionChanged;
}

bool IsModuleVersionChanged() {
  InitializeData();
  return Info().moduleVersionChanged;
}

// Needs no InitializeData, since this flag does not come from the stored record.
bool IsModuleInitialized() { return Info().moduleInitialized; }

std::string PreviousAppAppVersion() {
  InitializeData();
  // Empty on a first run, and equal to the current version when nothing changed.
  return Info().previousAppVersion;
}

std::string PreviousModuleVersion() {
  InitializeData();
  return Info().previousModuleVersion;
}

std::string ModuleVersion() { return TernDispatcherAndroid::ModuleVersion(); }

void SetModuleInitialized() {
  // Set before the event, so a listener that asks AllowRequests gets true.
  Info().moduleInitialized = true;
  Info().moduleInitializedEvent.Raise();
}

int32_t EntryKey(std::string_view name) {
  // FNV-1a: stable across runs and builds, which is all the record needs.
  uint32_t hash = 2166136261u;
  // Unsigned arithmetic wraps by definition, and the cast to uint8_t gives bytes above 127 the
  // same value whether char is signed or not. A changed constant or entry name would miss the
  // stored entries, and the next start would look like a first run.
  for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  // Hashes above 2147483647 become negative keys; an empty name, for example, gives -2128831035.
  return static_cast<int32_t>(hash);
}

void ResetForTests() {
  // The listeners are moved to a local first, so they are destroyed when the function ends, after
  // the state has been reset.
  Event<> subscribers = std::move(Info().moduleInitializedEvent);
  Info() = {};
}

}  // namespace TernAppInfo

}  // namespace dotloom
