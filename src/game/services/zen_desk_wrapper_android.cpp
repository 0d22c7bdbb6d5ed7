/*
 * Opens the support desk's native screens and keeps the count of unread answers, calling one Java
 * class through CallJava. Counts come back as named messages to OnMessage, are stored in AppData
 * and are announced through OnCountChanged. Opening help or the player's requests goes through
 * WhenOnline, which tries the connection a second time after a pause, and then initialises the
 * desk if that has not happened yet. The flags isInit, waitOperation, waitFocus and isOpenHelp
 * carry the state between these calls.
 */
#include "game/services/zen_desk_wrapper_android.h"

#include "base/log.h"
#include "base/strings.h"
#include "engine/native/native_bridge.h"
#include "engine/scene/node.h"
#include "engine/scene/sole.h"
#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/exception_handler.h"
#include "game/core/internet_reachability_controller.h"
#include "game/core/main_manager.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_tests.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/sdk/tern_app_controller.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/settings/audio_manager.h"

namespace dotloom {
namespace {

constexpr char kActivity[] = "com.my.Activity";

template <class Result = void, class... Args>
Result CallJava(std::string_view method, Args&&... arguments) {
  return NativeBridge::Call<Result>(ZenDeskWrapperAndroid::kJavaClass, method, std::forward<Args>(arguments)...);
}

std::string SdkUserId() {
  TernAppController* controller = CorvaLunePluginWrapper::Instance().AppController();
  return controller ? controller->Tuid() : std::string();
}

}  // namespace

// The node bears the same name under which OnCreate listens for native messages.
IZenDeskWrapper* ZenDeskManager::Instance() {
  return Sole<ZenDeskWrapperAndroid>::GetOrMake({.nodeName = kObjectName}).Get();
}

void ZenDeskWrapperAndroid::OnCreate() {
  NativeBridge::Messages(ZenDeskManager::kObjectName).Add(this, &ZenDeskWrapperAndroid::OnMessage);
}

void ZenDeskWrapperAndroid::OnMessage(const std::string& name, const std::string& data) {
  if (name == "getUpdatesForDevice") {
    getUpdatesForDevice(data);
  } else if (name == "getAllRequest") {
    getAllRequest(data);
  }
}

void ZenDeskWrapperAndroid::OnUpdate() {
  // Nothing is started from here; the timer only keeps its own pace.
  if (isInit && Time::RealNow() > NextTime) NextTime += PauseTime;
}

void ZenDeskWrapperAndroid::Init() {
  try {
    CallJava("Init");
    SetCustomFields();
    // Set only after both calls above succeed. If one throws, the flag stays false, and the next
    // opening of help or requests runs Init again.
    isInit = true;
  } catch (const std::exception& error) {
    Log::Error(std::string("hadle exeption zendesk init ") + error.what());
  }
  GetAllRequestsWithCallBack();
  if (AppData::UpdateTo5_2_GP.Get()) {
    AppData::PrevZenDeskCount.Set(0);
    AppData::ZenDeskCount.Set(0);
  }
}

void ZenDeskWrapperAndroid::SetCustomFields() {
  const Handle<MainManager> main = MainManager::Instance();
  // The save count is left out when there is no main manager or no list yet; the other fields are
  // still sent.
  if (main && main->GetSavedWorksList()) CallJava("SetSaveCount", main->GetSavedWorksList()->m_savedWorksByType);
  CallJava("SetZendeskTUIDFields", SdkUserId());
  // Before the tests have started there are no groups to tell, and support must still open.
  CallJava("setABTestsString", ABGroups::IsInit() ? ABGroups::GetAllGroups() : std::string());
}

// Further clicks are ignored until ReleaseHelpButton clears isOpenHelp after kHelpButtonPause
// seconds, whether or not help opened. Devices below kHelpCentreApiLevel get an e-mail instead of
// the help centre.
void ZenDeskWrapperAndroid::HelpButtonClick() {
  if (isOpenHelp) return;
  isOpenHelp = true;
  StartRoutine(ReleaseHelpButton());
  if (SystemToolsWrapper::GetAndroidApiLevel() < kHelpCentreApiLevel) {
    ExceptionHandler::Instance()->SendToEmail();
    return;
  }
  OpenHelp();
  if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->PlayClick();
}

Task<> ZenDeskWrapperAndroid::ReleaseHelpButton() {
  co_await WaitSeconds(kHelpButtonPause);
  isOpenHelp = false;
}

void ZenDeskWrapperAndroid::OpenHelp() {
  // A request is already waiting for the connection. This one is dropped, not queued, and the flag
  // is shared with OpenAnswer, so either blocks the other.
  if (waitOperation) return;
  StartRoutine(WhenOnline([this] { ShowHelpCentre(); }));
}

void ZenDeskWrapperAndroid::ShowHelpCentre() {
  if (!isInit) Init();
  // Makes the next online UpdateMessagesIfWaiting ask for the requests, once.
  waitFocus = true;
  SetCustomFields();
  CallJava("showHelpCenterActivity", kUserSegment);
}

void ZenDeskWrapperAndroid::OpenAnswer() {
  if (waitOperation) return;
  StartRoutine(WhenOnline([this] { ShowRequestList(); }));
}

void ZenDeskWrapperAndroid::ShowRequestList() {
  if (!isInit) Init();
  AppData::PrevZenDeskCount.Set(0);
  AppData::ZenDeskCount.Set(0);
  TellCount(0);
  SetCustomFields();
  CallJava("showRequestListActivity", kUserSegment);
}

// Runs the action if online; otherwise waits kInternetRetry seconds and checks once more, dropping
// the action silently if there is still no connection. The action is taken by value because it
// must survive the wait.
Task<> ZenDeskWrapperAndroid::WhenOnline(std::function<void()> action) {
  if (!InternetReachabilityController::IsAvailable()) {
    waitOperation = true;
    co_await WaitSeconds(kInternetRetry);
    // Cleared before the second check, so that new requests are accepted again even when this one
    // is given up.
    waitOperation = false;
    if (!InternetReachabilityController::IsAvailable()) co_return;
  }
  action();
}

// Unlike ShowRequestList, this keeps the stored count: with 3 unread, the previous count becomes
// 3, LastMessagesCount still returns 3, and listeners are told 0.
void ZenDeskWrapperAndroid::ShowAllRequest() {
  AppData::PrevZenDeskCount.Set(AppData::ZenDeskCount.Get());
  TellCount(0);
  waitFocus = true;
  CallJava("showRequestListActivity", kUserSegment);
}

// No result is read here; a count reaches the game as the message of the same name in OnMessage.
void ZenDeskWrapperAndroid::GetAllRequestsWithCallBack() {
  if (InternetReachabilityController::IsAvailable()) CallJava("getUpdatesForDevice");
}

void ZenDeskWrapperAndroid::UpdateMessagesIfWaiting() {
  // Being offline leaves waitFocus set, so a later call can still ask.
  if (!InternetReachabilityController::IsAvailable() || !waitFocus) return;
  waitFocus = false;
  CallJava("getAllRequest");
}

void ZenDeskWrapperAndroid::getUpdatesForDevice(const std::optional<std::string>& count) {
  if (!count) return;
  try {
    const std::optional<int32_t> parsed = ParseNumber<int32_t>(*count);
    // Text that is not a number leaves the stored count as it was and tells listeners nothing.
    if (!parsed) return;
    AppData::ZenDeskCount.Set(*parsed);
    TellCount(AppData::ZenDeskCount.Get());
  } catch (const std::exception& error) {
    Log::Warning(std::string("The unread count of the support desk was not taken: ") + error.what());
  }
}

void ZenDeskWrapperAndroid::TellCount(int64_t count) { OnCountChanged.Raise(count); }

int ZenDeskWrapperAndroid::LastMessagesCount() const { return AppData::ZenDeskCount.Get(); }

// A yes is stored and ends the native calls; a no is asked again each time.
bool ZenDeskWrapperAndroid::IsExistTickets() {
  if (!AppData::IsExistTickets.Get() && CallJava<bool>("IsExistTickets")) AppData::IsExistTickets.Set(true);
  return AppData::IsExistTickets.Get();
}

void ZenDeskWrapperAndroid::SetIsExistTickets(bool exist) { AppData::IsExistTickets.Set(exist); }

void ZenDeskWrapperAndroid::WaitInitializingAndOpenTicket(const std::string& ticketId) {
  StartRoutine(OpenTicketOnceInitialized(ticketId));
}

// Takes the id by value, since the caller's string may be gone by the time the wait ends.
Task<> ZenDeskWrapperAndroid::OpenTicketOnceInitialized(std::string ticketId) {
  // Waits for an Init started elsewhere and does not start one itself. If the device is offline
  // once the wait ends, the ticket is not opened and there is no second try.
  co_await WaitUntil([this] { return isInit; });
  if (InternetReachabilityController::IsAvailable()) CallJava("OpenTicket", kActivity, ticketId);
}

}  // namespace dotloom
