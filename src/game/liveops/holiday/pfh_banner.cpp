/*
 * Fills the holiday banner's own two parts, its lower background and its countdown, on top of what
 * OpsBanner does, and passes clicks to the live-ops click action under the banner's analytic name.
 */
#include "game/liveops/holiday/pfh_banner.h"

#include "engine/assets/preferences.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "game/liveops/services/small_services.h"
#include "game/menu/banners/top_banners_controller.h"

namespace dotloom {

void PfhBanner::Describe(Fields& fields) {
  OpsBanner::Describe(fields);
  fields("bottomBackground", bottomBackground)("countDownTimer", countDownTimer);
}

void PfhBanner::ShowedAnalytics(const std::string& lastActionOverride) {
  OpsBanner::ShowedAnalytics(lastActionOverride);
  // A mark that this device has shown the event's banner.
  const std::string key = AnalyticName() + kShownSuffix;
  // Written on the first showing only; the analytic name is part of the key, so each name has its
  // own mark.
  if (!Preferences::HasKey(key)) Preferences::SetInt(key, 1);
}

void PfhBanner::ClickInternal() { BannerClickActions::Ops(AnalyticName()); }

void PfhBanner::SetTimer(DateTime finish) {
  if (countDownTimer) countDownTimer->Init(finish);
}

void PfhBanner::SetBottomBackground(std::shared_ptr<Sprite> picture) {
  if (bottomBackground) bottomBackground->SetSprite(std::move(picture));
}
DOTLOOM_COMPONENT(PfhBanner)

}  // namespace dotloom
