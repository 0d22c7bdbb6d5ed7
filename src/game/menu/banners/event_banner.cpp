#include "game/menu/banners/event_banner.h"

#include "engine/scene/fields.h"
#include "game/liveops/event_manager.h"
#include "game/menu/banners/top_banners_controller.h"

namespace dotloom {

DOTLOOM_COMPONENT(TopBannerEvent)

void TopBannerEvent::Describe(Fields& fields) {
  TopBanner::Describe(fields);
  fields("canShow", m_canShow);
}

bool TopBannerEvent::IsNeedToShow() { return m_canShow && EventManager::Instance().IsEnableEvent(); }

void TopBannerEvent::ClickInternal() { BannerClickActions::Liveops(); }

}  // namespace dotloom
