#include "game/menu/banners/event_banner.h"

#include "engine/scene/fields.h"
#include "engine/ui/text.h"
#include "game/liveops/event_manager.h"
#include "game/menu/banners/top_banners_controller.h"

namespace dotloom {

DOTLOOM_COMPONENT(TopBannerEvent)

void TopBannerEvent::Describe(Fields& fields) {
  TopBanner::Describe(fields);
  fields("canShow", m_canShow)("timeEvent", m_timeEvent);
}

void TopBannerEvent::OnCreate() {
  TopBanner::OnCreate();
  EventManager::Instance().TimeUpdated.Add(this, &TopBannerEvent::OnUpdatedTime);
}

void TopBannerEvent::OnDestroy() {
  EventManager::Instance().TimeUpdated.RemoveAll(this);
  TopBanner::OnDestroy();
}

void TopBannerEvent::OnUpdatedTime(const std::string& left, const std::string&) {
  const EventManager& event = EventManager::Instance();
  if (m_timeEvent && GetNode()->IsActiveInTree() && event.IsInit() && !event.IsEventComplete() &&
      event.IsEnableEvent()) {
    m_timeEvent->SetText(left);
  }
}

bool TopBannerEvent::IsNeedToShow() {
  const EventManager& event = EventManager::Instance();
  return m_canShow && CheckAppVersion() && event.IsInit() && !event.IsEventComplete() && event.IsEnableEvent();
}

void TopBannerEvent::ClickInternal() { BannerClickActions::Liveops(); }

}  // namespace dotloom
