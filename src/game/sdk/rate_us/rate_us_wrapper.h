// The game's side of the rate-us prompt: counts finished pictures, answers the advert rules whether the prompt is due,
// and reports what the player answered.
#pragma once

#include <memory>
#include <optional>

#include "base/date_time.h"
#include "engine/scene/component.h"
#include "game/sdk/rate_us/rate_us_analytics.h"
#include "game/sdk/rate_us/rate_us_logic_controller.h"

namespace dotloom {

// How long the freeze and crash reports of the native side go back.
class NativeRateUsProvider {
 public:
  // Seconds; -1 when there was none.
  static double SecondsFromLastAnr();
  static double SecondsFromLastCrash();
  // How long ago; zero when there was none.
  static TimeSpan GetLastAnrDateTime();
  static TimeSpan GetLastCrashDateTime();
};

class RateUsWrapper : public Component {
 public:
  // The first scene carries it; made on a node of its own when it does not.
  static Handle<RateUsWrapper> Instance();
  static RateUsConfig DefaultConfig();

  // Never throws: a fault in the counters holds the prompt back and is logged.
  bool NeedShowRateUs(RateUsAnalytics::Placement placement);
  bool IsCustomRate();
  void Success();
  void Failure();
  void OkClickEvent();
  void CancelClickEvent();
  void Init();
  bool IsInit() const { return m_isInit; }

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  Task<> InitWhenAbControllerExists();
  void Register(RateEventType eventType);
  void SendAction(RateUsAnalytics::Action action);
  static RateUsAnalytics::Type TypeOf(const RateUsLogicController::RateUsResponse& response);

  std::unique_ptr<RateUsLogicController> m_rateUs;
  bool m_isInit = false;
  RateUsAnalytics::Placement m_placement = RateUsAnalytics::Placement::core;
  std::optional<RateUsLogicController::RateUsResponse> m_config;
};

}  // namespace dotloom
