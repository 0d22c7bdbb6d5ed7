/*
 * Asks the native A/B module for the group of each registered test and tells the app once when all
 * tests have an answer. TernAbController waits until TernAppInfo allows requests, then builds the
 * Android provider, hooks its two callbacks and hands over the test names. Native messages pass
 * through the provider to the controller, which keeps the groups and raises the public events.
 * Reading a group before AllTestsStarted throws.
 */
#include "game/sdk/tern_ab_controller.h"

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "base/log.h"
#include "game/sdk/tern_app_controller.h"
#include "game/sdk/tern_native_android.h"

namespace dotloom {
namespace {
constexpr char kListenerTag[] = "TernAbProviderAndroid";
constexpr char kFirstPlainInit[] = "3.16";
constexpr char kInitWithLogs[] = "{\"logs\":False}";
}  // namespace

void TernAbProviderAndroid::StartAbTests(const std::vector<std::string>& tests) {
  m_tests = tests;
  TernDispatcherAndroid::RegisterListener(
      Owner(this), kListenerTag,
      [this](const std::string& message, const std::string& data) { OnMessage(message, data); });
  if (ApplicationUtils::CompareVersions(TernDispatcherAndroid::ModuleVersion(), kFirstPlainInit) <= 0) {
    TernNativeAndroid::CallStatic(AndroidModule::Ab, "AbTestInit", false);
  } else {
    TernNativeAndroid::CallStatic(AndroidModule::Ab, "AbTestInit", false, kInitWithLogs);
  }
}

void TernAbProviderAndroid::OnMessage(const std::string& message, const std::string& data) {
  if (message != kUpdated) return;
  // A message that does not parse counts as one without groups: start-up waits for it, and must not wait forever.
  const std::optional<Json> parsed = TryParseJson(data);
  // Both text that does not parse and JSON that is no object, such as a list, end up as an empty
  // object here.
  const Json groups = parsed && parsed->is_object() ? *parsed : Json::object();
  if (!parsed || !parsed->is_object()) Log::Error("[ab] The A/B groups do not parse: " + data.substr(0, 200));
  for (const auto& [test, group] : groups.items()) {
    // A group that is no string, null included, is kept as an empty text, which readers take as no
    // group.
    const std::string text = group.is_string() ? group.get<std::string>() : std::string();
    m_groups[test] = text;
    if (const auto waiting = std::ranges::find(m_tests, test); waiting != m_tests.end()) m_tests.erase(waiting);
    if (GroupUpdated) GroupUpdated(test, text);
  }
  // Tests the module left out are reported with an empty group but not put in m_groups, so
  // GetGroup still asks the native side for them.
  for (auto test = m_tests.rbegin(); test != m_tests.rend(); ++test) {
    if (m_groups.contains(*test)) continue;
    // A copy, since the callback may change the list.
    const std::string name = *test;  // NOLINT(performance-unnecessary-copy-initialization)
    if (GroupUpdated) GroupUpdated(name, "");
  }
  // Later messages still update groups, but the exchange lets AllTestsStarted through only once.
  if (!std::exchange(m_isAllStarted, true) && AllTestsStarted) AllTestsStarted();
}

std::string TernAbProviderAndroid::GetGroup(const std::string& testName) {
  if (const auto found = m_groups.find(testName); found != m_groups.end()) return found->second;
  return TernNativeAndroid::CallStatic<std::string>(AndroidModule::Ab, "GetAbTestGroup", false, testName);
}

void TernAbProviderBase::StartAbTests(const std::vector<std::string>& tests) {
  notStarted = tests;
  // With no tests OnGroupArrived would never run, so the end is reported here.
  if (notStarted.empty()) {
    isAllStarted = true;
    if (AllTestsStarted) AllTestsStarted();
    return;
  }
  // The loop walks the argument, because OnGroupArrived erases from notStarted along the way.
  for (const std::string& test : tests) {
    const std::string group = GetGroup(test);
    if (group.empty()) {
      WaitForGroup(test);
    } else {
      OnGroupArrived(test, group);
    }
  }
}

std::string TernAbProviderBase::GetGroup(const std::string& testName) {
  if (const auto found = groups.find(testName); found != groups.end()) return found->second;
  return InternalGetGroup(testName);
}

void TernAbProviderBase::OnGroupArrived(const std::string& testName, const std::string& group) {
  groups[testName] = group;
  if (GroupUpdated) GroupUpdated(testName, group);
  // Removes every copy of the name, so a test registered twice needs one answer.
  std::erase(notStarted, testName);
  if (notStarted.empty() && !std::exchange(isAllStarted, true) && AllTestsStarted) AllTestsStarted();
}

void TernAbController::AddTests(const std::vector<std::string>& names) {
  m_tests.insert(m_tests.end(), names.begin(), names.end());
}

void TernAbController::Initialize() {
  if (std::exchange(m_isInitialized, true)) return;
  if (TernAppInfo::AllowRequests()) {
    Start();
    return;
  }
  // The app version changed and the module is not ready yet; the subscription removes itself so
  // that Start runs once.
  TernAppInfo::ModuleInitialized().Add(Owner(this), [this] {
    TernAppInfo::ModuleInitialized().RemoveAll(Owner(this));
    Start();
  });
}

void TernAbController::Start() {
  m_provider = std::make_unique<TernAbProviderAndroid>();
  m_provider->GroupUpdated = Bind(this, &TernAbController::OnGroupUpdated);
  m_provider->AllTestsStarted = Bind(this, &TernAbController::OnProviderAllTestsStarted);
  // Runs before the names are handed over, so tests added in this hook are still included.
  OnInitialize();
  m_provider->StartAbTests(m_tests);
}

void TernAbController::OnGroupUpdated(const std::string& test, const std::string& group) {
  m_actualGroups[test] = group;
  GroupUpdated.Raise(test, group);
  ActualGroupsUpdated.Raise(ActualGroups());
}

void TernAbController::OnProviderAllTestsStarted() {
  if (m_isAllTestsStarted) return;
  // Set before the hook and the event, so that their listeners can already call GetGroup.
  m_isAllTestsStarted = true;
  OnAllTestsStarted();
  AllTestsStarted.Raise();
}

void TernAbController::RequireStarted() const {
  if (!m_isAllTestsStarted) throw TernAbInitializationException(kNotStarted);
}

std::string TernAbController::GetGroup(const std::string& testName) {
  RequireStarted();
  if (const auto found = m_actualGroups.find(testName); found != m_actualGroups.end()) return found->second;
  std::string group = m_provider ? m_provider->GetGroup(testName) : std::string();
  // An empty answer is not stored, so the next call asks the provider again; a found group is kept
  // and announced through ActualGroupsUpdated alone.
  if (group.empty()) return {};
  m_actualGroups[testName] = group;
  ActualGroupsUpdated.Raise(ActualGroups());
  return group;
}

bool TernAbController::TryGetGroup(const std::string& testName, std::string& group) {
  group = GetGroup(testName);
  return !group.empty();
}

bool TernAbController::IsGroup(const std::string& testName) {
  std::string group;
  return TryGetGroup(testName, group);
}

std::vector<std::string> TernAbController::ActualGroups() const {
  std::vector<std::string> groups;
  for (const auto& [test, group] : m_actualGroups) {
    // Tests reported without a group stay in the map but are left out here.
    if (!group.empty()) groups.push_back(group);
  }
  return groups;
}

}  // namespace dotloom
