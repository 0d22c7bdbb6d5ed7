/*
 * Keeps the tab's number current in two ways: enabling shows the last known count at once, and a
 * polling loop asks the desk for news, whose answer returns through the change event to the same
 * handler.
 */
#include "game/services/zendesk_tab_badge.h"

#include "engine/tasks/waits.h"
#include "game/core/internet_reachability_controller.h"
#include "game/services/zen_desk_manager.h"

namespace dotloom {

// The subscription ends with the badge.
void ZendeskTabBadge::OnCreate() {
  ZenDeskManager::Instance()->OnCountChanged.Add(this, &ZendeskTabBadge::OnCountChanged);
}

void ZendeskTabBadge::OnEnable() {
  OnCountChanged(ZenDeskManager::Instance()->LastMessagesCount());
  StartRoutine(Listen());
}

Task<> ZendeskTabBadge::Listen() {
  while (true) {
    co_await WaitSeconds(kPollSeconds);
    IZenDeskWrapper* desk = ZenDeskManager::Instance();
    // Offline, or without a ticket, this turn is skipped and the loop waits again.
    if (InternetReachabilityController::IsAvailable() && desk->IsExistTickets()) desk->GetAllRequestsWithCallBack();
  }
}

void ZendeskTabBadge::OnCountChanged(int64_t count) { ShowTextBadge(count > 0, std::to_string(count)); }

DOTLOOM_COMPONENT(ZendeskTabBadge)

}  // namespace dotloom
