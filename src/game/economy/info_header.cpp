/*
 * Decides whether the header shows the tab title or the coin badge, and keeps the balance, reward
 * and hint up to date. Initialize subscribes to tab, coin and popup events after a wait; coin and
 * network changes end in SetState, which reads the coin manager afresh instead of keeping a copy.
 * Popup events switch the view through SetCoinsAndTextView. The hint button fades the hint in
 * through ShowCoinHint, and InfoHeaderHint fades it out at a touch. Each of the two classes has
 * its own stateAnim flag, which keeps a second fade from starting over its running one.
 */
#include "game/economy/info_header.h"

#include "base/format.h"
#include "engine/input/input.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/core/scene_names.h"
#include "game/economy/coins_manager.h"
#include "game/economy/helper_coins.h"
#include "game/menu/main_menu.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/arabic_support_helper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

// A layout may leave a node unassigned; such a node is skipped.
void ShowNode(const Handle<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}
// The colouring session's picture once its texture is in; null elsewhere.
const ImageInfo* SessionPicture() {
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  // The texture is required as well as the record, because PictureReward takes the height from it.
  return session && session->GetImageInfo() && session->MTex() ? session->GetImageInfo().get() : nullptr;
}

std::string Number(int value) { return LocalizationManager::LocalizationNumber(std::to_string(value)); }

}  // namespace

// ---- The hint

void InfoHeaderHint::OnEnable() {
  if (!_canvasGroup) _canvasGroup = GetNode()->GetOrAddComponent<CanvasGroup>();
  // A fade cut short leaves stateAnim set, and OnUpdate would then ignore touches for good; both
  // are reset here and in OnDisable.
  _corutine.Stop();
  stateAnim = false;
}

void InfoHeaderHint::OnDisable() {
  _corutine.Stop();
  stateAnim = false;
}

void InfoHeaderHint::OnUpdate() {
  readyToClose = true;
  if (!Input::PointerWentDown() || stateAnim || !GetNode()->IsActiveSelf()) return;
  _corutine = StartRoutine(FadeOut());
}

Task<> InfoHeaderHint::FadeOut() {
  stateAnim = true;
  // The loop ends before the alpha gets to 0: 0.15 s into the 0.3 s it is 0.5, and the last step
  // may still be well above 0. The exact end value is therefore set after the loop.
  for (float elapsed = 0; elapsed < kFadeSeconds; elapsed += Time::Delta()) {
    _canvasGroup->SetAlpha(1 - elapsed / kFadeSeconds);
    co_await NextFrame();
  }
  _canvasGroup->SetAlpha(0);
  // Cleared before the node is switched off, since OnDisable stops this very routine.
  stateAnim = false;
  GetNode()->SetActive(false);
}

void InfoHeaderHint::Describe(Fields& fields) { fields("canvasGroup", _canvasGroup); }

// ---- The header

bool InfoHeader::IsCoinPartOn() {
  const CoinsManager& coins = CoinsManager::Instance();
  // Either variant is enough to turn the economy on, but the manager must be both initialised and
  // ready before its balance is shown.
  return (AbCoins::IsCoins() || AbCoins2::Instance().IsOn()) && coins.IsInit() && coins.IsReady();
}

int InfoHeader::ShownBalance() {
  const Coins& coins = CoinsManager::Instance().GetCoins();
  // With a value of 120 of which 20 is reward, the label reads 100.
  return coins.Value() - coins.Reward();
}

void InfoHeader::OnCreate() {
  if (m_hintButton) m_hintButton->OnClick.Add(this, &InfoHeader::ShowCoinHint);
  if (IsCoinPartOn()) {
    if (m_coinText) m_coinText->SetText(Number(ShownBalance()));
  } else {
    ShowNode(m_coinBadge, false);
  }
}

void InfoHeader::OnFirstFrame() { StartRoutine(Initialize()); }

Task<> InfoHeader::Initialize() {
  // In the colouring scene the reward shown depends on the picture, which arrives with its texture.
  if (World::IsActiveScene(scenes::kWorkbook)) co_await WaitUntil([] { return SessionPicture() != nullptr; });
  co_await WaitSeconds(kStartDelay);
  if (m_coinHint) _canvasGroup = m_coinHint->GetOrAddComponent<CanvasGroup>();
  // The state is drawn once by hand, because changes made before the subscriptions below are not
  // reported to this header.
  SetState();
  // Must come before the tab subscription: TabUpdated ignores a page that the dictionary does not
  // hold.
  SetupPageDictionary();
  MainMenu::OnTabUpdated.Add(this, &InfoHeader::TabUpdated);
  CoinsManager::Instance().ChangeCoins.Add(this, [this](bool) { SetState(); });
  CoinsManager::Instance().ChangeState.Add(this, [this] { SetState(); });
  if ((AbCoins::IsCoins() || AbCoins2::Instance().IsOn()) && CoinsManager::Instance().IsInit() && isCanChangeState) {
    UIManager::Instance().PopupOpened.Add(this, &InfoHeader::PopupOpened);
    UIManager::Instance().PopupClosed.Add(this, &InfoHeader::PopupClosed);
    // Remembers that the popup events were subscribed to, so that OnDestroy undoes just that and
    // does not repeat a condition that may have changed since.
    m_followsPopups = true;
  }
}

bool InfoHeader::FollowsInternet() const {
  return m_coinBadge && (isPopupElement || World::IsActiveScene(scenes::kMenu));
}

void InfoHeader::OnEnable() {
  if (!FollowsInternet()) return;
  InternetReachabilityController::Instance()->SubscribeToInternetStatusChange(
      Owner(this), [this](NetworkReachability status) { SetState(status); });
}

void InfoHeader::OnDisable() {
  // The hint's fades end with the screen; left as they were, it would come back half faded and stay.
  ShowNode(m_coinHint, false);
  // A fade stopped halfway would leave the flag set, and ShowCoinHint would then not start
  // another.
  stateAnim = false;
  if (!FollowsInternet()) return;
  if (const Handle<InternetReachabilityController> internet = InternetReachabilityController::Instance()) {
    internet->UnsubscribeFromInternetStatusChange(Owner(this));
  }
}

void InfoHeader::OnDestroy() {
  // Set before anything is unsubscribed, so that a late event reaching SetState does not touch
  // nodes that are going away.
  m_destroying = true;
  MainMenu::OnTabUpdated.RemoveAll(Owner(this));
  CoinsManager::Instance().ChangeCoins.RemoveAll(Owner(this));
  CoinsManager::Instance().ChangeState.RemoveAll(Owner(this));
  if (m_followsPopups) {
    UIManager::Instance().PopupOpened.RemoveAll(Owner(this));
    UIManager::Instance().PopupClosed.RemoveAll(Owner(this));
  }
}

// True shows the title and hides the badge, false does the reverse.
void InfoHeader::SetCoinsAndTextView(bool state) {
  ShowNode(m_coinBadge, !state);
  if (m_tabText) m_tabText->SetEnabled(state);
}

int InfoHeader::PictureReward() const {
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  if (const ImageInfo* picture = SessionPicture()) {
    return CoinsManager::Instance().GetRewardOfCoins(picture, session->MTex()->Height());
  }
  // Without a picture the manager is asked with null and a height of 0, and it settles the amount.
  return CoinsManager::Instance().GetRewardOfCoins(nullptr, 0);
}

void InfoHeader::SetState() {
  if (m_destroying) return;
  if (!IsCoinPartOn()) {
    SetCoinsAndTextView(true);
    return;
  }
  ShowNode(m_coinHint, false);
  if (m_tabText) m_tabText->GetNode()->SetActive(false);
  // The two badges are alternatives, one for online and one for offline; a layout that lacks
  // either of them is left alone.
  if (m_rewardBadge && m_rewardBadgeNoWiFi) {
    const bool online = InternetReachabilityController::IsAvailable();
    m_rewardBadge->SetActive(online);
    m_rewardBadgeNoWiFi->SetActive(!online);
  }
  if (m_coinText) m_coinText->SetText(Number(ShownBalance()));
  // A popup element does not bring its badge up here: PopupOpened does so when the window it
  // belongs to opens.
  if (!isPopupElement) SetCoinsAndTextView(false);
  if (m_rewardText) m_rewardText->SetText("+" + Number(PictureReward()));
}

void InfoHeader::PopupOpened(UiElementType type) {
  GetNode()->SetAsLastSibling();
  if (!IsCoinPartOn()) {
    SetCoinsAndTextView(true);
    return;
  }
  // A popup element answers to one window per scene: the unlocking popup in the menu, the win
  // window elsewhere. For another popup, and for a header that is no popup element, the badge
  // gives way to the title; the type None changes nothing.
  const UiElementType ownWindow = World::IsActiveScene(scenes::kMenu) ? UiElementType::Unlocking : UiElementType::Win;
  if (isPopupElement && type == ownWindow) {
    SetCoinsAndTextView(false);
  } else if (type != UiElementType::None) {
    SetCoinsAndTextView(true);
  }
}

void InfoHeader::PopupClosed(UiElementType) {
  if (isPopupElement) {
    // With popups stacked, closing the upper one must not change the view while another is still
    // open.
    if (UIManager::Instance().IsOpenedPopups()) return;
    SetCoinsAndTextView(true);
    return;
  }
  SetCoinsAndTextView(!IsCoinPartOn());
}

void InfoHeader::SetupPageDictionary() {
  // Several pages share a title: Event, Bonus and Books read as the library, and InProgress as my
  // works. The enumerators' names are themselves the text keys, so renaming one breaks its lookup.
  m_tabsLockitKeys = {
      {MainMenuPage::Library, LockitKeysTabs::library},     {MainMenuPage::Event, LockitKeysTabs::library},
      {MainMenuPage::Bonus, LockitKeysTabs::library},       {MainMenuPage::Books, LockitKeysTabs::library},
      {MainMenuPage::Daily, LockitKeysTabs::daily},         {MainMenuPage::MyWorks, LockitKeysTabs::my_works},
      {MainMenuPage::InProgress, LockitKeysTabs::my_works}, {MainMenuPage::Photos, LockitKeysTabs::create},
      {MainMenuPage::Settings, LockitKeysTabs::settings},   {MainMenuPage::About, LockitKeysTabs::about_title}};
  m_whiteBackPages.clear();
  for (const auto& [page, key] : m_tabsLockitKeys) m_whiteBackPages.push_back(page);
}

void InfoHeader::TabUpdated(MainMenuPage page) {
  const auto found = m_tabsLockitKeys.find(page);
  // A page without an entry keeps the title of the page before it.
  if (found == m_tabsLockitKeys.end() || !m_tabText) return;
  m_tabText->SetText(LocalizationManager::Instance().GetString(EnumName(found->second)));
}

// In the menu the placement is the last page's name unless the unlocking popup is on top;
// elsewhere the win and coin windows override that name, and with another window or none it
// stands.
std::string InfoHeader::HintPlacement() const {
  std::string placement = MainMenu::LastPage == MainMenuPage::Photos ? "Create" : EnumName(MainMenu::LastPage);
  const Handle<BaseWindow> top = UIManager::Instance().GetTopPopup();
  const UiElementType type = top ? top->Type : UiElementType::None;
  if (!World::IsActiveScene(scenes::kMenu)) {
    if (type == UiElementType::Win) placement = "win_screen";
    if (type == UiElementType::CoinsWinscreen || type == UiElementType::CoinsWinscreenAuto) {
      placement = "get_coins_popup";
    }
  } else if (type == UiElementType::Unlocking) {
    placement = "premium_picture_popup";
  }
  return placement;
}

void InfoHeader::ShowCoinHint() {
  if (!m_coinBadge) return;
  // A hint already up beside a visible badge is left as it is, and no second analytics event is
  // sent.
  if (m_coinHint && m_coinHint->IsActiveSelf() && m_coinBadge->IsActiveSelf()) return;
  // Through the fixer, so that a text in a language read from the right keeps its lines in reading order.
  if (m_coinHintText) ArabicFixer::SetText(*m_coinHintText, HintText());
  if (!stateAnim && m_coinHint) StartRoutine(FadeHintIn());
  AnalyticsManager::Instance().CoinsHint(HintPlacement(), "how_to");
}

// What the picture in hand pays; with none, as in the menu, what a picture pays from the smallest to the largest.
std::string InfoHeader::HintText() const {
  const bool online = InternetReachabilityController::IsAvailable();
  LocalizationManager& texts = LocalizationManager::Instance();
  if (m_rewardText || World::IsActiveScene(scenes::kGame) || SessionPicture()) {
    // The label's text is taken as it stands, plus sign included, so that the hint quotes what the
    // player sees: "+20" from the label, "20" when the number is worked out here.
    const std::string reward = m_rewardText ? m_rewardText->GetText() : Number(PictureReward());
    return Format(texts.GetString(online ? "coint_hint_rewarded" : "coint_hint_rewarded_nointernet"), reward);
  }
  const auto [least, most] = HelperCoins::GetRewardRange();
  return Format(texts.GetString(online ? "coins_hint_menu" : "coins_hint_menu_nointernet"), Number(least),
                Number(most));
}

Task<> InfoHeader::FadeHintIn() {
  stateAnim = true;
  // The node is switched on before the first alpha is set; no frame passes in between, so the old
  // alpha does not show.
  m_coinHint->SetActive(true);
  for (float elapsed = 0; elapsed < kHintFadeSeconds; elapsed += Time::Delta()) {
    if (_canvasGroup) _canvasGroup->SetAlpha(elapsed / kHintFadeSeconds);
    co_await NextFrame();
  }
  if (_canvasGroup) _canvasGroup->SetAlpha(1);
  stateAnim = false;
}

void InfoHeader::LockitUpdated(const std::string& locale) {
  if (!IsCoinPartOn() || !m_coinText) return;
  m_coinText->SetText(
      LocalizationManager::LocalizationNumber(std::to_string(CoinsManager::Instance().GetCoins().Value()), locale));
}

void InfoHeader::SetForceCoinValue(int value) {
  // Bypasses the coin manager and the localised digits; the next SetState with the economy on
  // overwrites the value.
  if (m_coinText) m_coinText->SetText(std::to_string(value));
}

void InfoHeader::DebugHintView(bool shown) { ShowNode(m_coinHint, shown); }

void InfoHeader::Describe(Fields& fields) {
  // The quoted names tie the members to the scene's data and differ from the member names, so a
  // member can be renamed but its string cannot.
  fields("coinHint", m_coinHint)("coinHintText", m_coinHintText)("coinBadge", m_coinBadge);
  fields("rewardBadge", m_rewardBadge)("rewardBadgeNoWiFi", m_rewardBadgeNoWiFi)("coinText", m_coinText);
  fields("tabText", m_tabText)("rewardText", m_rewardText)("hintButton", m_hintButton);
  fields("isPopupElement", isPopupElement);
  fields("isCanChangeState", isCanChangeState);
}

void UICoinsElements::SetReward(const std::string& reward) {
  if (text) text->SetText(reward);
}

void UICoinsElements::Describe(Fields& fields) { fields("text", text); }

DOTLOOM_COMPONENT(InfoHeaderHint)
DOTLOOM_COMPONENT(InfoHeader)
DOTLOOM_COMPONENT(UICoinsElements)

}  // namespace dotloom
