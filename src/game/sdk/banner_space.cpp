/*
 * Turns the banner's size into layout room and into the rectangle handed to the ads facade. Pixel
 * sizes come from the screen and its density, then become points for the layout or screen
 * fractions for the facade. Each space works out its height once, a frame after its first, and
 * from then on every banner change event switches between that height and zero.
 */
#include "game/sdk/banner_space.h"

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout/layout_element.h"
#include "game/core/my_system_info.h"
#include "game/sdk/ads_manager.h"
#include "game/sdk/ads_wrapper.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/sdk/safe_area_gp.h"
#include "game/sdk/screen_utils.h"
#include "game/services/screen_tool_wrapper.h"
#include "game/ui/layout/screen_format.h"
#include "game/ui/window_manager.h"

namespace dotloom {

namespace {

constexpr float kSquarishProportion = 1.6f;  // Height over width at or below which the banner has a fixed height.
// Above the 1.6 proportion this cap is over 0.24 of the width, while the 320 by 50 template needs
// about 0.156, so it would only bite with a taller template.
constexpr float kLargestShareOfHeight = 0.15f;
constexpr float kHalf = 0.5f;

}  // namespace

float AdaptiveBannerHelper::GetHeightForAdaptiveBanner() {
  const auto width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
  if (height / width <= kSquarishProportion) {
    // The fixed heights are in density-independent points; the answer is in pixels like the other branch's.
    const float dp =
        MySystemInfo::IsTablet() ? BannerSpace::kTabletBannerHeightDp : BannerSpace::kDefaultBannerHeightDp;
    return dp * ScreenToolWrapper::Density();
  }
  // A 1080 by 2400 screen gives 50 * 1080 / 320 = 168.75 pixels, under the cap of 360.
  return std::clamp(TemplateSize.y * width / TemplateSize.x, 0.0f, kLargestShareOfHeight * height);
}

float AdaptiveBannerHelper::GetDPHeightForAdaptiveBanner() {
  return GetHeightForAdaptiveBanner() / ScreenToolWrapper::Density();
}

// The vertical axis flips: a 168.75 pixel banner at the bottom of a 2400 pixel screen gets a top
// of 1 - 168.75 / 2400, about 0.93. A left edge past the middle snaps to 0 and a width under half
// snaps to 1.
Rect AdaptiveBannerHelper::GetNativeBannerRect(Rect rect) {
  const auto width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
  const float x = rect.x / width, w = rect.width / width;
  return {x > kHalf ? 0 : x, 1 - (rect.height + rect.y) / height, w < kHalf ? 1 : w, rect.height / height};
}

Rect AdaptiveBannerHelper::GetRect() {
  const Rect safeArea = ScreenUtils::SafeAreaDetector().SafeArea();
  const SafeAreaGP* switchOfSafeArea = SafeAreaGP::Instance();
  const float bottomDp = switchOfSafeArea ? switchOfSafeArea->SafeAreaBottomDP() : 0;
  // The banner stands above both insets: 20 points at density 3 plus a safe area starting at 60
  // put its lower edge at 120 pixels.
  return GetNativeBannerRect({0, bottomDp * ScreenToolWrapper::Density() + safeArea.y,
                              static_cast<float>(Screen::Width()), GetHeightForAdaptiveBanner()});
}

// ---- BannerSpace

void BannerSpace::Describe(Fields& fields) {
  Component::Describe(fields);
  fields("topPaddingDp", m_topPaddingDp)("child", m_child);
}

void BannerSpace::OnFirstFrame() { StartRoutine(Reserve()); }

void BannerSpace::OnDestroy() {
  // Instance() would create the wrapper if it were gone, hence the check first.
  if (AdsWrapper::Exists()) AdsWrapper::Instance().OnBannerEnableChanged.RemoveAll(this);
}

bool BannerSpace::IsBannerOnScreen() {
  const CorvaLunePluginWrapper& facade = CorvaLunePluginWrapper::Instance();
  AdsManager* module = facade.GetAdsManager();
  return facade.IsBannerVisible() && module && module->GetBannerHeight() > 0;
}

// The height is stored even without an ads module; only the rectangle needs one. A later call does
// not alter m_height, which Reserve alone computes.
void BannerSpace::EnableAdaptiveBanners() {
  _bannerHeightDp = AdaptiveBannerHelper::GetDPHeightForAdaptiveBanner();
  CorvaLunePluginWrapper& facade = CorvaLunePluginWrapper::Instance();
  if (facade.GetAdsManager()) facade.SetBannerNormalizedRect(AdaptiveBannerHelper::GetRect());
}

Task<> BannerSpace::Reserve() {
  m_layoutElement = GetComponent<LayoutElement>();
  if (MySystemInfo::IsTablet()) {
    _bannerHeightDp = kTabletBannerHeightDp;
  } else {
    EnableAdaptiveBanners();
  }
  co_await NextFrame();
  // The main canvas, or on a screen shown without the window manager, the canvas above.
  const Handle<Canvas> canvas =
      WindowManager::Instance() ? WindowManager::Instance()->GetCanvas() : GetNode()->GetComponentInParents<Canvas>();
  const float dp = _bannerHeightDp + m_topPaddingDp;
  m_height = static_cast<float>(canvas ? DimensionTool::DpToCanvasPx(dp, *canvas->Root()) : dp);
  UpdateVisibility();
  // Subscribing comes last, so an event never applies a height not yet computed. It is bound to
  // ApplyRoom because UpdateVisibility would move the node one sibling further each time.
  AdsWrapper::Instance().OnBannerEnableChanged.Add(this, &BannerSpace::ApplyRoom);
}

void BannerSpace::UpdateVisibility() {
  ApplyRoom();
  GetNode()->SetSiblingIndex(GetNode()->SiblingIndex() + 1);
}

void BannerSpace::ApplyRoom() {
  const bool reserved = IsBannerOnScreen();
  const float height = reserved ? m_height : 0;
  if (m_layoutElement) {
    // Preferred and minimum are set together, so the layout can neither squeeze the reserved room
    // nor keep any of it at zero.
    m_layoutElement->SetPreferred(Axis::Vertical, height);
    m_layoutElement->SetMinimum(Axis::Vertical, height);
  }
  if (m_child) m_child->SetActive(reserved);
}

// ---- ChangeColorDependsOnAds

void ChangeColorDependsOnAds::Describe(Fields& fields) {
  Component::Describe(fields);
  fields("colorWithBanner", m_colorWithBanner);
}

void ChangeColorDependsOnAds::OnCreate() { m_maskableGraphic = GetComponent<Graphic>(); }

void ChangeColorDependsOnAds::OnFirstFrame() { StartRoutine(Recolour()); }

Task<> ChangeColorDependsOnAds::Recolour() {
  co_await NextFrame();
  if (m_maskableGraphic) m_maskableGraphic->SetColor(m_colorWithBanner);
}

DOTLOOM_COMPONENT(BannerSpace)
DOTLOOM_COMPONENT(ChangeColorDependsOnAds)

}  // namespace dotloom
