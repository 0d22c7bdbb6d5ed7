// The SDK's social login module: logs the player in and out and fetches the account's basic data through its native
// plug-in. Nothing in the game uses it; it stays idle unless called.
#pragma once

#include <memory>
#include <string>

#include "base/enum_names.h"
#include "base/event.h"

namespace dotloom {

enum class FacebookResultType : int32_t { Success, Failed, Canceled };

struct FbLoginError {
  int Code = 0;
  std::string Message;
};

struct FbUserData {
  std::string id, name, url, email;
};

using FbLoginResultDelegate = Action<FacebookResultType, const FbLoginError&, const FbUserData&>;

class IFbLogin {
 public:
  virtual ~IFbLogin() = default;
  virtual void Initialize(bool isRestrictedByAge) = 0;
  virtual void Login(FbLoginResultDelegate callback) = 0;
  virtual void Logout() = 0;
  virtual bool IsLoggedIn() = 0;
  virtual void RequestUserData(FbLoginResultDelegate callback) = 0;
};

// The native plug-in's calls and messages.
class IFbLoginInternal {
 public:
  virtual ~IFbLoginInternal() = default;
  virtual void Initialize(bool isLogs) = 0;
  virtual void Login(FbLoginResultDelegate callback) = 0;
  virtual void Logout() = 0;
  virtual bool IsLoggedIn() = 0;
  virtual void RequestUserData(FbLoginResultDelegate callback) = 0;
};

class FbLoginAndroidInternal : public IFbLoginInternal, public Object {
 public:
  static constexpr char _AndroidFbClass[] = "com.corvalune.facebook.login.orrin.FacebookLoginPlugin";
  enum class Methods : int32_t {
    FacebookLoginInit,
    Facebook_Login,
    Facebook_Logout,
    Facebook_IsLoggedIn,
    Facebook_UserData
  };
  enum class Callbacks : int32_t {
    Facebook_LoginFinished,
    Facebook_LoginFailed,
    Facebook_LoginCancelled,
    Facebook_UserDataFinished,
    Facebook_UserDataFailed,
  };

  void Initialize(bool isLogs) override;
  void Login(FbLoginResultDelegate callback) override;
  void Logout() override;
  bool IsLoggedIn() override;
  void RequestUserData(FbLoginResultDelegate callback) override;
  // Answers the pending request on the thread that delivered the message.
  void OnMessage(const std::string& message, const std::string& data);

 private:
  FbLoginResultDelegate _loginCallback;
  FbLoginResultDelegate _userDataCallback;
};
DOTLOOM_ENUM_NAMES(FbLoginAndroidInternal::Methods, FacebookLoginInit, Facebook_Login, Facebook_Logout,
                   Facebook_IsLoggedIn, Facebook_UserData)
DOTLOOM_ENUM_NAMES(FbLoginAndroidInternal::Callbacks, Facebook_LoginFinished, Facebook_LoginFailed,
                   Facebook_LoginCancelled, Facebook_UserDataFinished, Facebook_UserDataFailed)

// The facade: refuses an age-restricted player and a module that was not initialised, else asks the plug-in.
class FbLogin : public IFbLogin {
 public:
  static constexpr char kLogTag[] = "[FbLogin]";
  static constexpr int kAgeGateCode = -2;
  static constexpr int kNotInitializedCode = -1;

  FbLogin();
  explicit FbLogin(std::unique_ptr<IFbLoginInternal> implementation);
  void Initialize(bool isRestrictedByAge) override;
  void Login(FbLoginResultDelegate callback) override;
  void Logout() override;
  bool IsLoggedIn() override;
  void RequestUserData(FbLoginResultDelegate callback) override;

 private:
  // True, having answered the callback, when the request may not go to the plug-in.
  bool Refused(const FbLoginResultDelegate& callback) const;

  std::unique_ptr<IFbLoginInternal> _implementation;
  bool _isInitialized = false;
  bool _isRestrictedByAge = false;
};

// The same facade, kept under the name that calls the plug-in directly.
class FbLoginAndroid : public FbLogin {
 public:
  FbLoginAndroid() : FbLogin(std::make_unique<FbLoginAndroidInternal>()) {}
};

// The module's log, which is off.
namespace FbLog {
inline void Log(const std::string&) {}
inline void Error(const std::string&) {}
}  // namespace FbLog

}  // namespace dotloom
