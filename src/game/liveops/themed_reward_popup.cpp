/*
 * Turns one event reward into a row of pages and runs the popup that scrolls through them. Init
 * plans the pages as plain data, clones the template for each plan, fills each clone by its kind
 * and then wires dots and buttons, which need the final count. Pictures arrive later through a
 * callback, so a page can be on screen before its texture is. The last page's button and the back
 * button both end in CloseButtonClick, which closes the popup, may move on to the library and
 * resets the event's popup status.
 */
#include "game/liveops/themed_reward_popup.h"

#include "base/format.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/core/internet_reachability_controller.h"
#include "game/core/main_manager.h"
#include "game/economy/coins_manager.h"
#include "game/liveops/event_manager.h"
#include "game/menu/main_menu.h"
#include "game/sdk/ab_switches.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/arabic_support_helper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/scroll/skein_scroll_rect.h"
#include "game/ui/widgets/indicators.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

constexpr float kPictureTimeLimitSeconds = 10;
constexpr int kScrollerSettleFrames = 3;

// ShowKind compares these strings with the names of the art nodes, so a string changed here has to
// change in the scene too, or that kind's page shows no art. The empty return is reached only by a
// value outside the enum.
const char* KindName(EventRewardPageKind kind) {
  switch (kind) {
    case EventRewardPageKind::Picture: return "Picture";
    case EventRewardPageKind::Bomb: return "Bomb";
    case EventRewardPageKind::Wand: return "Wand";
    case EventRewardPageKind::CellsFinder: return "CellsFinder";
    case EventRewardPageKind::Nothing: return "Nothing";
  }
  return "";
}

}  // namespace

std::vector<EventRewardPagePlan> PlanEventRewardPages(const EventReward& reward,
                                                      const std::function<bool(const std::string&)>& isKnown) {
  const std::pair<EventRewardPageKind, int> boosters[] = {{EventRewardPageKind::Bomb, reward.Bombs()},
                                                          {EventRewardPageKind::Wand, reward.Wands()},
                                                          {EventRewardPageKind::CellsFinder, reward.CellsFinders()}};
  std::vector<EventRewardPagePlan> pages;
  // With an empty pack, 0 bombs, 2 wands and 1 cells finder this is false, and the loop below
  // returns a single Wand page with count 2. With an id in the pack, known or not, the same
  // boosters get a page each.
  const bool allBoosters = reward.Bombs() != 0 && reward.Wands() != 0 && reward.CellsFinders() != 0;
  if (reward.RewardBonusPack.empty() && !allBoosters) {
    // A lone booster page: the first kind the reward gives.
    for (const auto& [kind, count] : boosters) {
      if (count != 0) return {{kind, count}};
    }
    return {{EventRewardPageKind::Nothing}};
  }
  // A pack of a, b, c with b unknown gives pages c and a, then the non-zero boosters in array
  // order.
  for (auto id = reward.RewardBonusPack.rbegin(); id != reward.RewardBonusPack.rend(); ++id) {
    if (isKnown(*id)) pages.push_back({EventRewardPageKind::Picture, 0, *id});
  }
  for (const auto& [kind, count] : boosters) {
    if (count != 0) pages.push_back({kind, count});
  }
  // Reached with no boosters and only unknown pictures. The plan is thus never empty, and Init
  // relies on that for a last page whose button closes the popup.
  if (pages.empty()) pages.push_back({EventRewardPageKind::Nothing});
  return pages;
}

void UIPopupEventRewardPage::Describe(Fields& fields) {
  fields("point", m_point)("rootPoint", m_rootPoint)("activeColor", m_activeColor)("imageReward", m_imageReward)(
      "countLabel", m_countLabel)("caption", m_caption)("BtnClose", m_btnClose)("BtnCloseLabel", m_btnCloseLabel)(
      "waiter", m_waiter)("art", m_art);
}

void UIPopupEventRewardPage::ShowKind(EventRewardPageKind kind) {
  if (!m_art) return;
  for (const Handle<Node>& child : m_art->Children()) child->SetActive(child->Name() == KindName(kind));
}

void UIPopupEventRewardPage::InitSimple(int count) {
  if (m_countLabel) m_countLabel->SetText(std::to_string(count));
}

void UIPopupEventRewardPage::InitNothing() {
  if (m_countLabel) m_countLabel->GetNode()->SetActive(false);
  if (m_caption) ArabicFixer::SetText(*m_caption, LocalizationManager::Instance().GetString("event_reward_empty"));
}

void UIPopupEventRewardPage::InitImage(const std::shared_ptr<ImageInfo>& picture) {
  if (!picture) return;
  if (m_countLabel) m_countLabel->GetNode()->SetActive(false);
  // Offline, the picture is asked for again once the network is back.
  if (!InternetReachabilityController::IsAvailable()) {
    if (const Handle<InternetReachabilityController> internet = InternetReachabilityController::Instance()) {
      // Removing first keeps a single subscription if this runs again on the same page. The
      // handler holds a bare this, so OnDestroy has to take it off the event before the page goes.
      internet->InternetStatusChanged.RemoveAll(this);
      internet->InternetStatusChanged.Add(this, [this, picture](NetworkReachability status) {
        if (status != NetworkReachability::NotReachable) RequestImage(picture);
      });
    }
  }
  // Each picture page's button gets a command name of its own.
  if (m_btnClose) m_btnClose->GetNode()->SetName(picture->Id);
  RequestImage(picture);
}

void UIPopupEventRewardPage::RequestImage(std::shared_ptr<ImageInfo> picture) {
  if (!m_imageReward) return;
  if (m_waiter) m_waiter->SetActive(true);
  // The reply can come after the page is gone, so the callback tests a handle instead of using
  // this. The waiter is hidden only when a texture is there to take its place.
  DataManager::Instance().GetImageAsset(
      picture,
      [page = Handle<UIPopupEventRewardPage>(this)](bool, std::optional<std::string>,
                                                    std::shared_ptr<Texture> texture) {
        if (!page || !texture || !page->m_imageReward) return;
        if (page->m_waiter) page->m_waiter->SetActive(false);
        page->m_imageReward->SetTexture(std::move(texture));
      },
      kPictureTimeLimitSeconds);
}

void UIPopupEventRewardPage::SetPoints(int count, int current) {
  if (!m_point) return;
  // The dot is a template: it stays hidden and its clones are turned on. Count 3 with current 2
  // gives three dots, the third tinted, and since 2 is 3 - 1 the button reads
  // event_btn_get_reward. Count 1 makes no dots but still sets the button's text.
  m_point->SetActive(false);
  for (int i = 0; count > 1 && i < count; ++i) {
    const Handle<Node> dot = m_point->Clone(m_rootPoint ? m_rootPoint : m_point->Parent());
    dot->SetActive(true);
    if (i == current) {
      if (const auto image = dot->GetComponent<Graphic>()) image->SetColor(m_activeColor);
    }
  }
  if (m_btnCloseLabel) {
    m_btnCloseLabel->SetText(LocalizationManager::Instance().GetString(current == count - 1 ? "event_btn_get_reward"
                                                                                            : "event_btn_cont_reward"));
  }
}

void UIPopupEventRewardPage::OnDestroy() {
  if (const Handle<InternetReachabilityController> internet = InternetReachabilityController::Instance()) {
    internet->InternetStatusChanged.RemoveAll(this);
  }
}

void UIPopupEventRewards::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("skeinScrollRect", m_skeinScrollRect)("pageTemplate", m_pageTemplate)("pagesRoot", m_pagesRoot)("title",
                                                                                                         m_title);
}

void UIPopupEventRewards::OnCreate() {
  WindowPopup::OnCreate();
  AnalyticsManager::Instance().SendLiveopsPopupOpen(kPopupType);
  if (m_pageTemplate) m_pageTemplate->SetActive(false);
}

// Stage and target count from 0 and are shown from 1: target 0 of a stage with 3 targets passes 1
// and 3 to the format. Without event info the title keeps the text it has.
void UIPopupEventRewards::FillTitle() {
  const EventManager& event = EventManager::Instance();
  const auto info = event.GetEventInfo();
  if (!m_title || !info) return;
  const LocalizationManager& texts = LocalizationManager::Instance();
  const int stage = event.CurrentStage();
  const int target = event.CurrentTargetInStage();
  // The third target closes its stage, so its title counts stages rather than targets.
  m_title->SetText(event.IsLastTargetInStagesComplete()
                       ? Format(texts.GetString("event_reward_title_2"), stage + 1, info->Stages.size())
                       : Format(texts.GetString("event_reward_title_1"), target + 1, info->GetTargets(stage).size()));
}

void UIPopupEventRewards::Init(const EventReward& reward) {
  FillTitle();
  for (const Handle<UIPopupEventRewardPage>& page : m_pages) {
    if (page) page->GetNode()->Destroy();
  }
  m_pages.clear();
  if (!m_pageTemplate || !m_pagesRoot) return;
  const DataManager& data = DataManager::Instance();
  const auto plans =
      PlanEventRewardPages(reward, [&](const std::string& id) { return data.GetAnyImageInfo(id) != nullptr; });
  // Every page takes the strip's size, once the layout has given it one.
  const Vec2 pageSize = m_pagesRoot->Parent() ? m_pagesRoot->Parent()->Size() : Vec2();
  for (const EventRewardPagePlan& plan : plans) {
    const Handle<Node> node = m_pageTemplate->Clone(m_pagesRoot);
    node->SetActive(true);
    if (pageSize.x > 0 && pageSize.y > 0) node->SetSize(pageSize);
    const Handle<UIPopupEventRewardPage> page = node->GetComponent<UIPopupEventRewardPage>();
    if (!page) continue;
    page->ShowKind(plan.kind);
    if (plan.kind == EventRewardPageKind::Picture) {
      page->InitImage(data.GetAnyImageInfo(plan.pictureId));
    } else if (plan.kind == EventRewardPageKind::Nothing) {
      page->InitNothing();
    } else {
      page->InitSimple(plan.count);
    }
    m_pages.push_back(page);
  }
  // Counted from m_pages and not from the plans, because a clone without the page component was
  // skipped above. With 3 pages, buttons 0 and 1 scroll on and button 2 closes.
  const int count = static_cast<int>(m_pages.size());
  for (int i = 0; i < count; ++i) {
    m_pages[i]->SetPoints(count, i);
    if (const Handle<Button> button = m_pages[i]->GetBtnClose()) {
      if (i == count - 1) {
        button->OnClick.Add(this, &UIPopupEventRewards::CloseButtonClick);
      } else {
        button->OnClick.Add(this, [this] {
          if (m_skeinScrollRect) m_skeinScrollRect->NextButtonClick();
        });
      }
    }
  }
  StartRoutine(ReinitScroller());
}

Task<> UIPopupEventRewards::ReinitScroller() {
  // The wait gives the new pages time to be laid out before the scroller is set up again from
  // them.
  for (int frame = 0; frame < kScrollerSettleFrames; ++frame) co_await NextFrame();
  if (m_skeinScrollRect) m_skeinScrollRect->Reinit();
}

void UIPopupEventRewards::CloseButtonClick() {
  // The exchange returns the old value, so a second tap, or the back button after the page's own,
  // does nothing: one hide event, one close report, one status reset.
  if (std::exchange(m_closed, true)) return;
  PopupHide.Raise();
  AnalyticsManager& analytics = AnalyticsManager::Instance();
  analytics.SendLiveopsPopupClose(kPopupType, "get reward");
  // After this close the method uses only the managers and no member, so the remaining steps do
  // not depend on the popup outliving it. Keep to that when adding steps.
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMe(Handle<BaseWindow>(this));
  } else {
    Close();
  }
  EventManager& event = EventManager::Instance();
  // The event's last reward ends the win screen's business when no coins are handed out after it.
  const CoinsManager& coins = CoinsManager::Instance();
  // Coins that are switched on but not yet ready count as not in use, so a completed event then
  // goes straight to the library.
  const bool coinsInUse = (AbCoins::IsCoins() || AbCoins2::Instance().IsOn()) && coins.IsInit() && coins.IsReady();
  if (event.IsEventActiveButComplete() && !coinsInUse) {
    analytics.ScreenAction("win_screen", "library", false);
    if (const Handle<MainManager> main = MainManager::Instance()) {
      main->StartLibrary(MainMenu::LastPage, kLibraryFromGame);
    }
  }
  event.ResetRewardPopupStatus();
}

DOTLOOM_COMPONENT(UIPopupEventRewardPage)
DOTLOOM_COMPONENT(UIPopupEventRewards)

}  // namespace dotloom
