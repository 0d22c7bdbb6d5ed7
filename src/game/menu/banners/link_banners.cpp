/*
 * Describes, filters and opens the banners that lead out of the game. Visibility is decided in
 * IsNeedToShow and a tap arrives at ClickInternal. For another app, the tap either launches it at
 * once or starts a routine that may send a tracking request first and then opens a link. One
 * pending flag spans that whole routine, so a second tap meanwhile does nothing.
 */
#include "game/menu/banners/link_banners.h"

#include <algorithm>

#include "engine/net/http.h"
#include "engine/scene/fields.h"
#include "game/core/app_data/app_data.h"
#include "game/core/session_data.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/coroutine_controller.h"

namespace dotloom {

DOTLOOM_COMPONENT(TopBannerOtherApp)
DOTLOOM_COMPONENT(TopBannerFbBonus)
DOTLOOM_COMPONENT(TopBannerUrl)

void TopBannerOtherApp::BaseSettings::Describe(Fields& fields) {
  fields("appId", AppId)("appLink", AppLink)("noAppLinks", NoAppLinks)("analyticsLink", AnalyticsLink)(
      "hideIfInstalled", HideIfInstalled);
}

void TopBannerOtherApp::AndroidSettings::Describe(Fields& fields) {
  BaseSettings::Describe(fields);
  fields("isOpenAppById", IsOpenAppById);
}

void TopBannerOtherApp::Settings::Describe(Fields& fields) { fields("ios", Ios)("android", Android); }

void TopBannerOtherApp::Describe(Fields& fields) {
  TopBanner::Describe(fields);
  fields("settings", m_settings)("isOpenOnlyIfAnalyticsSent", m_isOpenOnlyIfAnalyticsSent)("actualBanner",
                                                                                           m_actualBanner);
}

bool TopBannerOtherApp::IsNeedToShow() {
  if (!CheckAppVersion() || !m_actualBanner) return false;
  const AndroidSettings& settings = PlatformSettings();
  // The app lookup runs just when hideIfInstalled is set; without that setting the banner shows
  // whether or not the app is there.
  return !settings.HideIfInstalled || !SystemToolsWrapper::IsOtherAppInstalled(settings.AppId);
}

void TopBannerOtherApp::ClickInternal() {
  if (m_pending) return;
  const AndroidSettings& settings = PlatformSettings();
  // The link for a missing app is the default; an installed app replaces it only when appLink is
  // filled in.
  std::string link = settings.NoAppLinks;
  if (SystemToolsWrapper::IsOtherAppInstalled(settings.AppId)) {
    if (settings.IsOpenAppById) {
      SystemToolsWrapper::OpenOtherApp(settings.AppId);
      return;
    }
    if (!settings.AppLink.empty()) link = settings.AppLink;
  }
  m_pending = true;
  Task<> routine = OpenLink(std::move(link), settings.AnalyticsLink);
  // The shared controller is preferred as host, and the banner runs the routine itself only when
  // there is none.
  if (const Handle<RoutineController> host = RoutineController::Instance()) {
    Routine::Start(host, std::move(routine));
  } else {
    StartRoutine(std::move(routine));
  }
}

Task<> TopBannerOtherApp::OpenLink(std::string link, std::string analyticsLink) {
  // The banner can be destroyed during the wait, so the handle is tested before any member is
  // touched again. The strings are taken by value for the same reason.
  const Handle<TopBannerOtherApp> self = this;
  if (!analyticsLink.empty()) co_await SendTracking(analyticsLink);
  if (!self) co_return;
  if (!m_isOpenOnlyIfAnalyticsSent || analyticsLink.empty() || m_isAnalyticsSent) SystemToolsWrapper::OpenUrl(link);
  // A failed request frees the banner too, so that the player can try again.
  m_pending = false;
}

Task<> TopBannerOtherApp::SendTracking(std::string analyticsLink) {
  const Handle<TopBannerOtherApp> self = this;
  // Cleared before each request, so that an earlier success cannot count for this one.
  m_isAnalyticsSent = false;
  HttpRequest request;
  // The identifier is appended with no separator, so the configured link must end exactly where
  // the value belongs.
  request.url = analyticsLink + SystemToolsWrapper::GetIdfa();
  request.timeoutSeconds = kTrackingTimeout;
  request.maxBytes = kTrackingAnswerBytes;
  const HttpResponse response = co_await Http::Fetch(std::move(request));
  if (self) m_isAnalyticsSent = response.Succeeded();
}

void TopBannerFbBonus::Describe(Fields& fields) {
  TopBannerOtherApp::Describe(fields);
  fields("bonusPack", m_bonusPack);
}

bool TopBannerFbBonus::IsNeedToShow() {
  if (!CheckAppVersion() || !m_actualBanner) return false;
  const std::vector<std::string> opened = AppData::OpenedBonuses.Get();
  // The test is on the pack's id alone; whether the other app is installed plays no part here,
  // unlike in the base class.
  return std::ranges::find(opened, m_bonusPack) == opened.end();
}

void TopBannerFbBonus::FindActualBonusPack() {
  SessionData::ActualBonusPack = m_bonusPack;
  SessionData::ActualBonusLink = PlatformSettings().AppLink;
}

void TopBannerUrl::Describe(Fields& fields) {
  TopBanner::Describe(fields);
  fields("urlIos", m_urlIos)("urlAndroid", m_urlAndroid);
}

void TopBannerUrl::ClickInternal() { SystemToolsWrapper::OpenUrl(m_urlAndroid); }

}  // namespace dotloom
