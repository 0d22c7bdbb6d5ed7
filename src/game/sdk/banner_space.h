// Room for the bottom banner, which the device draws over the game: `BannerSpace` reserves the banner's height and a
// padding in a screen's layout and tells the ads module where the adaptive banner sits; `AdaptiveBannerHelper`
// computes that banner's size and place; `ChangeColorDependsOnAds` gives a graphic its colour for screens with one.
#pragma once

#include "base/color.h"
#include "base/math.h"
#include "engine/scene/component.h"

namespace dotloom {

class Graphic;
class LayoutElement;

namespace AdaptiveBannerHelper {
// The adaptive banner's proportions, width by height.
inline constexpr Vec2 TemplateSize{320, 50};

// In screen pixels.
float GetHeightForAdaptiveBanner();
// In density-independent points.
float GetDPHeightForAdaptiveBanner();
// Fractions of the screen, from the top left, as the ads module reads them.
Rect GetRect();
// From a pixel rectangle whose origin is the bottom left.
Rect GetNativeBannerRect(Rect rect);
}  // namespace AdaptiveBannerHelper

// Fields: topPaddingDp, child.
class BannerSpace : public Component {
 public:
  static constexpr float kDefaultBannerHeightDp = 50;
  static constexpr float kTabletBannerHeightDp = 90;

  float Height() const { return m_height; }
  void EnableAdaptiveBanners();
  void UpdateVisibility();
  void Describe(Fields& fields) override;

  // The ads module has a banner on screen: it was shown and the native side has one to draw.
  static bool IsBannerOnScreen();

 protected:
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  Task<> Reserve();
  // The layout keeps the room only while a banner is on screen, so a screen without one looks as it always did.
  void ApplyRoom();

  float m_height = 0;
  float _bannerHeightDp = kDefaultBannerHeightDp;
  Handle<LayoutElement> m_layoutElement;
  float m_topPaddingDp = 0;
  Handle<Node> m_child;
};

// Fields: colorWithBanner.
class ChangeColorDependsOnAds : public Component {
 public:
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  Task<> Recolour();

  Handle<Graphic> m_maskableGraphic;
  Color m_colorWithBanner;
};

}  // namespace dotloom
