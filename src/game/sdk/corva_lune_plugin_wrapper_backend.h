// The platform back ends of the SDK facade: the app's own native class, or a stand-in that asks nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "game/sdk/ab_tests.h"

namespace dotloom {

class ICorvaLunePluginWrapper {
 public:
  virtual ~ICorvaLunePluginWrapper() = default;
  virtual void Init() = 0;
  virtual void SetAdsEnabled(bool value) = 0;
  virtual int CheckPlacement(const std::string& placement, int filter) = 0;
  virtual void UpdateSoundState() = 0;
  virtual bool IsAdShown() = 0;
  virtual std::optional<std::string> GetAnyABTestGroup(ABTests test) = 0;
  virtual void SetAnyABTestGroup(ABTests test, const std::string& group) = 0;
  virtual void SendNativeEvent(const std::string& eventName) = 0;
  virtual int GetReloadTimeout() = 0;
  virtual int GetBookLaunchDateInt() = 0;    // yyyyMMdd, or 0 when it cannot be had; asked again then.
  virtual DateTime GetBookLaunchDate() = 0;  // The earliest date when it cannot be had.
  virtual void ChancelNotification() = 0;
  virtual std::string GetEventConfig() = 0;
  virtual bool EnableEventByServer() = 0;
  virtual bool IsConfigLoaded() = 0;
  virtual void InitAdsModule() = 0;
  virtual void MopubInitialize() = 0;
  virtual void OnAcceptGdpr() = 0;
  virtual float GetSplashDelay() = 0;
  virtual bool GetSizeIndicatorEnable() = 0;
};

// The book launch date, cached once it is known.
class BookLaunchDate {
 public:
  // From a text of whole seconds since 1970 in UTC; failures give 0 or the earliest date and are asked again.
  int AsInt(const std::function<std::string()>& read);
  DateTime AsDate(const std::function<std::string()>& read);

 private:
  DateTime m_bookTime;
  int m_bookTimeInt = 0;
};

// Reaches the app's own native class "com.my.CorvaLuneWrapper".
class CorvaLunePluginWrapperAnroid : public ICorvaLunePluginWrapper {
 public:
  static constexpr char kClass[] = "com.my.CorvaLuneWrapper";
  static constexpr char kCodeName[] = "mirefold";

  void Init() override;
  void SetAdsEnabled(bool) override {}
  int CheckPlacement(const std::string&, int) override { return -1; }
  void UpdateSoundState() override;
  bool IsAdShown() override { return false; }
  std::optional<std::string> GetAnyABTestGroup(ABTests test) override;
  void SetAnyABTestGroup(ABTests test, const std::string& group) override;
  void SendNativeEvent(const std::string& eventName) override;
  int GetReloadTimeout() override { return kReloadTimeout; }
  int GetBookLaunchDateInt() override;
  DateTime GetBookLaunchDate() override;
  void ChancelNotification() override;
  std::string GetEventConfig() override;
  bool EnableEventByServer() override;
  bool IsConfigLoaded() override { return false; }
  void InitAdsModule() override {}
  void MopubInitialize() override {}
  void OnAcceptGdpr() override {}
  float GetSplashDelay() override { return 0; }
  bool GetSizeIndicatorEnable() override;

  static constexpr int kReloadTimeout = 1800;

 private:
  BookLaunchDate m_bookDate;
};

// For tools that run without the device: fixed answers.
class CorvaLunePluginWrapperEditor : public ICorvaLunePluginWrapper {
 public:
  void Init() override {}
  void SetAdsEnabled(bool) override {}
  int CheckPlacement(const std::string&, int) override { return -1; }
  void UpdateSoundState() override {}
  bool IsAdShown() override { return false; }
  std::optional<std::string> GetAnyABTestGroup(ABTests test) override;
  void SetAnyABTestGroup(ABTests test, const std::string& group) override;
  void SendNativeEvent(const std::string&) override {}
  int GetReloadTimeout() override { return CorvaLunePluginWrapperAnroid::kReloadTimeout; }
  int GetBookLaunchDateInt() override;
  DateTime GetBookLaunchDate() override;
  void ChancelNotification() override {}
  std::string GetEventConfig() override { return {}; }
  bool EnableEventByServer() override { return true; }
  bool IsConfigLoaded() override { return true; }
  void InitAdsModule() override {}
  void MopubInitialize() override {}
  void OnAcceptGdpr() override {}
  float GetSplashDelay() override { return 0; }
  bool GetSizeIndicatorEnable() override { return true; }

 private:
  BookLaunchDate m_bookDate;
};

}  // namespace dotloom
