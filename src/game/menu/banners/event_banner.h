// The themed event's banner in the top strip: shown while the event runs, and a tap opens the event's page.
// Fields, beside a banner's: canShow.
#pragma once

#include "game/menu/top_banner.h"

namespace dotloom {

class TopBannerEvent : public TopBanner {
 public:
  TopBannerTypes BannerType() const override { return TopBannerTypes::Event; }
  bool IsNeedToShow() override;
  void Describe(Fields& fields) override;

 protected:
  void ClickInternal() override;

 private:
  bool m_canShow = true;
};

}  // namespace dotloom
