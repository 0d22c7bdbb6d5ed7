#include "game/sdk/corva_lune_plugin_wrapper_backend.h"

#include "base/log.h"
#include "base/strings.h"
#include "engine/native/native_bridge.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"

namespace dotloom {

namespace {

// The SDK's A/B group of an active test: the cached one, else the native answer, cached when there is one.
std::optional<std::string> CachedOrNativeGroup(ABTests test, const std::function<std::optional<std::string>()>& ask) {
  CorvaLunePluginWrapper& facade = CorvaLunePluginWrapper::Instance();
  // A test outside the active list gets nothing, and neither the map nor the native side is
  // touched for it.
  if (std::ranges::find(facade.ActiveAbtests(), test) == facade.ActiveAbtests().end()) return std::nullopt;
  // The lookup adds an empty entry for a test not seen before; empty means not known yet, so the
  // next call asks again. The reference survives the ask because std::map does not move its
  // entries.
  std::optional<std::string>& cached = facade.Abgroups()[test];
  if (cached) return cached;
  if (!ask) return std::nullopt;
  std::optional<std::string> answer = ask();
  if (answer) cached = answer;
  return answer;
}

std::optional<DateTime> ParseBookDate(const std::string& text) {
  const std::optional<int64_t> seconds = ParseNumber<int64_t>(text);
  if (!seconds) return std::nullopt;
  return DateTime::UnixEpoch() + TimeSpan::FromSeconds(static_cast<double>(*seconds));
}

}  // namespace

// The day number doubles as the cache flag, with 0 for not known. A good read also fills the date
// AsDate returns. For example, 1594555639 falls on 12 July 2020 in UTC and gives 20200712.
int BookLaunchDate::AsInt(const std::function<std::string()>& read) {
  if (m_bookTimeInt > 0) return m_bookTimeInt;
  try {
    const std::optional<DateTime> date = ParseBookDate(read());
    if (!date) return 0;
    m_bookTime = *date;
    m_bookTimeInt = date->ToDayNumber();
    return m_bookTimeInt;
  } catch (const std::exception& error) {
    // A throwing read ends here as 0 with nothing stored, so callers need no handler of their own.
    Log::Warning(std::string("The book launch date could not be read: ") + error.what());
    return 0;
  }
}

// Leaves the day number alone, so a later first AsInt still reads the text itself.
DateTime BookLaunchDate::AsDate(const std::function<std::string()>& read) {
  if (m_bookTime > DateTime::Min()) return m_bookTime;
  try {
    if (const std::optional<DateTime> date = ParseBookDate(read())) m_bookTime = *date;
  } catch (const std::exception& error) {
    Log::Warning(std::string("The book launch date could not be read: ") + error.what());
  }
  return m_bookTime;
}

// ---- The app's own native class

void CorvaLunePluginWrapperAnroid::Init() { NativeBridge::Call(kClass, "Init", kCodeName, AppData::IsOldUser.Get()); }

void CorvaLunePluginWrapperAnroid::UpdateSoundState() {
  // The native side takes the muted flag, the opposite of the stored setting.
  NativeBridge::Call(kClass, "ClAdsSetSoundMuted", !AppData::SoundsEnabled.Get());
}

std::optional<std::string> CorvaLunePluginWrapperAnroid::GetAnyABTestGroup(ABTests test) {
  return CachedOrNativeGroup(test, [test] {
    return NativeBridge::Call<std::optional<std::string>>(kClass, "GetABTestGroup", EnumName(test));
  });
}

void CorvaLunePluginWrapperAnroid::SetAnyABTestGroup(ABTests test, const std::string& group) {
  NativeBridge::Call(kClass, "SetABTestGroup", EnumName(test), group);
}

void CorvaLunePluginWrapperAnroid::SendNativeEvent(const std::string& eventName) {
  NativeBridge::Call(kClass, "LogSettingsEvent", eventName);
}

int CorvaLunePluginWrapperAnroid::GetBookLaunchDateInt() {
  // The read runs only while no day number is cached, which spares later calls the trip to the
  // native side.
  return m_bookDate.AsInt([] { return NativeBridge::Call<std::string>(kClass, "GetBookLaunchDate"); });
}

DateTime CorvaLunePluginWrapperAnroid::GetBookLaunchDate() {
  return m_bookDate.AsDate([] { return NativeBridge::Call<std::string>(kClass, "GetBookLaunchDate"); });
}

void CorvaLunePluginWrapperAnroid::ChancelNotification() {
  // The app's activity, which the native side knows better than the game: nothing is passed for it.
  NativeBridge::Call(kClass, "ChancelNotification", NativeValue());
}

std::string CorvaLunePluginWrapperAnroid::GetEventConfig() {
  return NativeBridge::Call<std::string>(kClass, "GetConfigEvent");
}

bool CorvaLunePluginWrapperAnroid::EnableEventByServer() {
  // The native answer is a number, and any value but 1 counts as off.
  return NativeBridge::Call<int>(kClass, "GetEventEnable") == 1;
}

bool CorvaLunePluginWrapperAnroid::GetSizeIndicatorEnable() {
  return NativeBridge::Call<bool>(kClass, "GetSizeIndicatorEnable");
}

// ---- The stand-in

std::optional<std::string> CorvaLunePluginWrapperEditor::GetAnyABTestGroup(ABTests test) {
  const auto& active = CorvaLunePluginWrapper::Instance().ActiveAbtests();
  // An inactive test gives an empty string here, where the native back end gives nothing.
  if (std::ranges::find(active, test) == active.end()) return std::string();
  return CorvaLunePluginWrapper::Instance().Abgroups()[test];
}

void CorvaLunePluginWrapperEditor::SetAnyABTestGroup(ABTests test, const std::string& group) {
  // Stored even for an inactive test, but the getter returns it only while the test is active.
  CorvaLunePluginWrapper::Instance().Abgroups()[test] = group;
}

int CorvaLunePluginWrapperEditor::GetBookLaunchDateInt() {
  return m_bookDate.AsInt([] { return std::string("1594555639"); });
}

DateTime CorvaLunePluginWrapperEditor::GetBookLaunchDate() {
  return m_bookDate.AsDate([] { return std::string("1591660740"); });
}

}  // namespace dotloom
