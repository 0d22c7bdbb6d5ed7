/*
 * Runs the login through the native plug-in behind a gate for age and initialization. A request
 * stores its callback, calls the plug-in and returns; the answer arrives later as a named message,
 * which is parsed and handed to the stored callback. The facade must be initialized first, and
 * until then, or under the age restriction, it answers requests itself with an error and never
 * reaches the plug-in.
 */
#include "game/sdk/fb_login.h"

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "engine/native/native_bridge.h"
#include "game/sdk/tern_native_android.h"

namespace dotloom {
namespace {

constexpr char kListenerTag[] = "FbLoginAndroidInternal";
constexpr char kAgeGate[] = "age gate";
constexpr char kNotInitialized[] = "not initialized";

using Methods = FbLoginAndroidInternal::Methods;
using Callbacks = FbLoginAndroidInternal::Callbacks;

// The enumerator's name is the native method's name, so renaming one changes which method is
// called.
template <class Result = void, class... Args>
Result Plugin(Methods method, Args&&... arguments) {
  return NativeBridge::Call<Result>(FbLoginAndroidInternal::_AndroidFbClass, EnumName(method),
                                    std::forward<Args>(arguments)...);
}

// A missing member becomes an empty string, so a partial record still counts as a success.
FbUserData ParseUserData(const std::string& data) {
  const Json record = ParseJson(data);
  return {GetMember<std::string>(record, "id").value_or(""), GetMember<std::string>(record, "name").value_or(""),
          GetMember<std::string>(record, "url").value_or(""), GetMember<std::string>(record, "email").value_or("")};
}

FbLoginError ParseError(const std::string& data) {
  const Json record = ParseJson(data);
  return {GetMember<int>(record, "code").value_or(0), GetMember<std::string>(record, "error").value_or("")};
}

}  // namespace

// ---- The plug-in

void FbLoginAndroidInternal::Initialize(bool isLogs) {
  // Listening starts before the plug-in does, so that no early message is lost.
  TernDispatcherAndroid::RegisterListener(
      Owner(this), kListenerTag,
      [this](const std::string& message, const std::string& data) { OnMessage(message, data); });
  Plugin(Methods::FacebookLoginInit, std::string(isLogs ? R"({"logs":"True"})" : R"({"logs":"False"})"));
}

void FbLoginAndroidInternal::Login(FbLoginResultDelegate callback) {
  // Stored before the native call so the answer can find it. There is one slot, so a second login
  // before the answer replaces the first caller's callback.
  _loginCallback = std::move(callback);
  Plugin(Methods::Facebook_Login);
}

void FbLoginAndroidInternal::Logout() { Plugin(Methods::Facebook_Logout); }

bool FbLoginAndroidInternal::IsLoggedIn() { return Plugin<bool>(Methods::Facebook_IsLoggedIn); }

void FbLoginAndroidInternal::RequestUserData(FbLoginResultDelegate callback) {
  // Has a slot of its own, so a data request does not disturb a pending login.
  _userDataCallback = std::move(callback);
  Plugin(Methods::Facebook_UserData);
}

void FbLoginAndroidInternal::OnMessage(const std::string& message, const std::string& data) {
  // Messages are matched by enumerator name, and unknown ones are dropped.
  const std::optional<Callbacks> callback = ParseEnum<Callbacks>(message);
  if (!callback) return;
  const auto answer = [](const FbLoginResultDelegate& to, FacebookResultType type, const FbLoginError& error,
                         const FbUserData& user) {
    // An empty callback is allowed, and the answer is then discarded. The slot is not cleared
    // afterwards.
    if (to) to(type, error, user);
  };
  switch (*callback) {
    case Callbacks::Facebook_LoginFinished:
      answer(_loginCallback, FacebookResultType::Success, {}, ParseUserData(data));
      break;
    case Callbacks::Facebook_LoginFailed:
      answer(_loginCallback, FacebookResultType::Failed, ParseError(data), {});
      break;
    // A cancelled login carries neither an error nor a user, and the message's data is not parsed.
    case Callbacks::Facebook_LoginCancelled: answer(_loginCallback, FacebookResultType::Canceled, {}, {}); break;
    case Callbacks::Facebook_UserDataFinished:
      answer(_userDataCallback, FacebookResultType::Success, {}, ParseUserData(data));
      break;
    case Callbacks::Facebook_UserDataFailed:
      answer(_userDataCallback, FacebookResultType::Failed, ParseError(data), {});
      break;
  }
}

// ---- The facade

FbLogin::FbLogin() : FbLogin(std::make_unique<FbLoginAndroidInternal>()) {}

FbLogin::FbLogin(std::unique_ptr<IFbLoginInternal> implementation) : _implementation(std::move(implementation)) {}

void FbLogin::Initialize(bool isRestrictedByAge) {
  // Only the first call counts: a later one cannot change the age restriction.
  if (_isInitialized) return;
  _isRestrictedByAge = isRestrictedByAge;
  _implementation->Initialize(false);
  // Set last, so an exception from the plug-in leaves the facade uninitialized and the call can be
  // repeated.
  _isInitialized = true;
}

// True means the request was turned down and its callback, if there is one, has already run with
// Failed, before the caller's request returns. The age gate comes first: a restricted player gets
// kAgeGateCode even before initialization.
bool FbLogin::Refused(const FbLoginResultDelegate& callback) const {
  if (!_isRestrictedByAge && _isInitialized) return false;
  const FbLoginError error =
      _isRestrictedByAge ? FbLoginError{kAgeGateCode, kAgeGate} : FbLoginError{kNotInitializedCode, kNotInitialized};
  if (callback) callback(FacebookResultType::Failed, error, {});
  return true;
}

void FbLogin::Login(FbLoginResultDelegate callback) {
  // The callback is moved on only after the check, which may still need to call it.
  if (!Refused(callback)) _implementation->Login(std::move(callback));
}

void FbLogin::RequestUserData(FbLoginResultDelegate callback) {
  if (!Refused(callback)) _implementation->RequestUserData(std::move(callback));
}

void FbLogin::Logout() {
  // Logs out only when the plug-in reports a login; otherwise nothing happens and nobody is told.
  if (!_isRestrictedByAge && _isInitialized && _implementation->IsLoggedIn()) _implementation->Logout();
}

// The flags are tested first, so a restricted or uninitialized facade answers false without a
// native call.
bool FbLogin::IsLoggedIn() { return !_isRestrictedByAge && _isInitialized && _implementation->IsLoggedIn(); }

}  // namespace dotloom
