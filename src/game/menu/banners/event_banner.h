// The themed event's banner in the top strip: shown while the event runs, with the time it has left, and a tap opens
// the event's page. Fields, beside a banner's: canShow, timeEvent.
#pragma once

#include "game/menu/top_banner.h"

namespace dotloom {

class Text;

class TopBannerEvent : public TopBanner {
 public:
  TopBannerTypes BannerType() const override { return TopBannerTypes::Event; }
  bool IsNeedToShow() override;
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void ClickInternal() override;

 private:
  void OnUpdatedTime(const std::string& left, const std::string& toStart);

  bool m_canShow = true;
  Handle<Text> m_timeEvent;
};

}  // namespace dotloom
