/*
 * Places the rate-us logic behind a persistent scene component, and logs the faults of its
 * decisions and counters instead of passing them on. The logic object is made once, either by the
 * routine that waits for the AB controller or by the first public call that needs it, whichever
 * comes first. A decision leaves its response and placement in the component, and the later answer
 * is reported with both.
 */
#include "game/sdk/rate_us/rate_us_wrapper.h"

#include "base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/sole.h"
#include "game/sdk/ab_tests.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/sdk/tern_utils.h"

namespace dotloom {

double NativeRateUsProvider::SecondsFromLastAnr() {
  return static_cast<double>(CorvaLunePluginWrapper::Instance().GetTernUtils()->SecondsFromLastAnr());
}

double NativeRateUsProvider::SecondsFromLastCrash() {
  return static_cast<double>(CorvaLunePluginWrapper::Instance().GetTernUtils()->SecondsFromLastCrash());
}

namespace {
// A negative count means there was no such event and becomes a zero span: -1 gives zero, 90 gives
// a minute and a half.
TimeSpan SpanOf(double seconds) { return seconds < 0 ? TimeSpan() : TimeSpan::FromSeconds(seconds); }
}  // namespace

TimeSpan NativeRateUsProvider::GetLastAnrDateTime() { return SpanOf(SecondsFromLastAnr()); }

TimeSpan NativeRateUsProvider::GetLastCrashDateTime() { return SpanOf(SecondsFromLastCrash()); }

RateUsConfig RateUsWrapper::DefaultConfig() {
  // Designated initializers must keep the order in which RateUsConfig declares its fields.
  return {.IsEnabled = true,
          .Impressions = {5, 12},
          .Interval = 8,
          .PrevLevelCounted = 1,
          .ActualLevelError = -1,
          .PrevLevelError = -1,
          .DaysAfterRate = 2,
          .DaysAfterCrash = 3,
          .DaysAfterAnr = 3,
          .CustomUiForAndroid = true};
}

Handle<RateUsWrapper> RateUsWrapper::Instance() {
  return Sole<RateUsWrapper>::GetOrMake({.nodeName = "RateUsWrapper"});
}

void RateUsWrapper::OnCreate() {
  Sole<RateUsWrapper>::Register(this, IfOneLives::Replace);
  if (GetNode()->GetScene()) GetNode()->MakePersistent();
}

void RateUsWrapper::OnDestroy() { Sole<RateUsWrapper>::Forget(this); }

void RateUsWrapper::OnFirstFrame() { StartRoutine(InitWhenAbControllerExists()); }

Task<> RateUsWrapper::InitWhenAbControllerExists() {
  co_await WaitUntil([] { return ABGroups::AbController() != nullptr; });
  // A public call may have run Init during the wait. A second run would replace m_rateUs and lose
  // what it holds in memory, such as the last failed reasons.
  if (!m_isInit) Init();
}

void RateUsWrapper::Init() {
  const CorvaLunePluginWrapper& facade = CorvaLunePluginWrapper::Instance();
  // The lambdas hold the facade by reference, so it must outlive m_rateUs.
  RateUsSources sources{
      .remoteInt = [&facade](std::string_view key, int value) { return facade.GetConfigParamInt(key, value); },
      .remoteText = [&facade](std::string_view key,
                              std::optional<std::string> value) { return facade.GetConfigParamString(key, value); },
      .secondsFromLastAnr = &NativeRateUsProvider::SecondsFromLastAnr,
      .secondsFromLastCrash = &NativeRateUsProvider::SecondsFromLastCrash,
  };
  m_rateUs = std::make_unique<RateUsLogicController>(std::move(sources), DefaultConfig());
  // Set last: if making the logic throws, the next call tries again.
  m_isInit = true;
}

RateUsAnalytics::Type RateUsWrapper::TypeOf(const RateUsLogicController::RateUsResponse& response) {
  return response.Config.CustomUiForAndroid ? RateUsAnalytics::Type::custom : RateUsAnalytics::Type::standart;
}

namespace {

// A report that cannot go must not change the decision or the answer it reports.
template <class F>
void Report(F&& send) {
  try {
    std::forward<F>(send)();
  } catch (const std::exception& error) {
    Log::Error(std::string("A rate-us report was not sent: ") + error.what());
  }
}

}  // namespace

bool RateUsWrapper::NeedShowRateUs(RateUsAnalytics::Placement placement) {
  if (!m_isInit) Init();
  m_placement = placement;
  try {
    // The whole response is kept, so that SendAction can report the answer with the same UI type
    // as this decision.
    m_config = m_rateUs->NeedShowRateUs();
    const RateUsAnalytics::Type type = TypeOf(*m_config);
    // Sent for each decision reached, a refusal included, and before a showing is registered.
    Report([&] { RateUsAnalytics::SendDisplayEvent(m_rateUs->SuccessCounter(), type, placement); });
    if (m_config->Result) {
      // The showing is counted here and not when a window opens, so a caller that gets true is
      // expected to show the prompt.
      m_rateUs->RegisterEvent(RateEventType::ShowingRateUs);
      return true;
    }
    // A player who has already rated gets a plain false with no failure report.
    if (!m_rateUs->AlreadyRated()) {
      Report([&] {
        RateUsAnalytics::SendFailedEvent(m_rateUs->SuccessCounter(), type, placement, m_rateUs->LastFailedReasons());
      });
    }
  } catch (const std::exception& error) {
    Log::Error(std::string("The rate-us decision failed: ") + error.what());
  }
  return false;
}

bool RateUsWrapper::IsCustomRate() {
  if (!m_isInit) Init();
  try {
    // Makes a fresh decision just to read the merged configuration. It leaves m_config alone and
    // registers no showing, so asking for the UI kind does not count as a prompt.
    return m_rateUs->NeedShowRateUs().Config.CustomUiForAndroid;
  } catch (const std::exception& error) {
    Log::Error(std::string("The rate-us configuration failed: ") + error.what());
    return DefaultConfig().CustomUiForAndroid;
  }
}

void RateUsWrapper::Register(RateEventType eventType) {
  if (!m_isInit) Init();
  try {
    m_rateUs->RegisterEvent(eventType);
  } catch (const std::exception& error) {
    Log::Error(std::string("A rate-us event was not counted: ") + error.what());
  }
}

void RateUsWrapper::Success() { Register(RateEventType::Success); }

void RateUsWrapper::Failure() { Register(RateEventType::Failure); }

void RateUsWrapper::SendAction(RateUsAnalytics::Action action) {
  if (!m_isInit) Init();
  try {
    // An answer can arrive with no decision kept before it. The response is then fetched here for
    // its UI type, while m_placement stays at the last one requested, or core.
    if (!m_config) m_config = m_rateUs->NeedShowRateUs();
    // Stored before the report, whose own failures are swallowed, so a yes is kept even when
    // analytics fails. A no only gets reported.
    if (action == RateUsAnalytics::Action::yes) m_rateUs->SetAlreadyRated();
    Report(
        [&] { RateUsAnalytics::SendActionEvent(m_rateUs->SuccessCounter(), TypeOf(*m_config), m_placement, action); });
  } catch (const std::exception& error) {
    Log::Error(std::string("The rate-us answer was not kept: ") + error.what());
  }
}

void RateUsWrapper::OkClickEvent() { SendAction(RateUsAnalytics::Action::yes); }

void RateUsWrapper::CancelClickEvent() { SendAction(RateUsAnalytics::Action::no); }

DOTLOOM_COMPONENT(RateUsWrapper)

}  // namespace dotloom
