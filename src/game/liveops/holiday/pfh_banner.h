// The holiday event's banner in the library's strip: the model its resource loading builds from the banner bundle,
// and the banner itself, which counts down to the event's end and opens the event.
#pragma once

#include "game/liveops/banners/ops_banner.h"

namespace dotloom {

class CountDownTimer;

class PfhBannerModel : public OpsBannerModel {
 public:
  PfhBannerModel(std::string header, std::string analyticName, Color topColor, Color bottomColor,
                 DateTime eventFinishDate, std::shared_ptr<Sprite> icon, std::shared_ptr<Sprite> bottomBackground,
                 std::string endsInText, std::string buttonText)
      : OpsBannerModel(std::move(header), std::move(analyticName), topColor, bottomColor, eventFinishDate,
                       std::move(icon), std::move(bottomBackground), std::move(endsInText), std::move(buttonText)) {}
};

class PfhBanner : public OpsBanner {
 public:
  static constexpr char kShownSuffix[] = "_ops_started";

  void Describe(Fields& fields) override;
  TopBannerTypes BannerType() const override { return TopBannerTypes::Pfh; }
  bool IsNeedToShow() override { return true; }
  void ShowedAnalytics(const std::string& lastActionOverride = {}) override;
  void SetTimer(DateTime finish);
  void SetBottomBackground(std::shared_ptr<Sprite> picture);

 protected:
  // The strip's live-ops action, which asks the live-ops core to open this event.
  void ClickInternal() override;

 private:
  Handle<Image> bottomBackground;
  Handle<CountDownTimer> countDownTimer;
};

}  // namespace dotloom
