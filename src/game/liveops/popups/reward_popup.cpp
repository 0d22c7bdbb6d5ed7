/*
 * Builds the paged reward popup and handles its buttons. RewardPopupService::Show creates the
 * window, lets RewardsPagesFabric instantiate the pages under its node, and passes them to Init,
 * which moves them into the content node if there is one. With both a strip and a content node,
 * pages turn by scrolling and the strip reports the index; otherwise OnContinue switches their
 * nodes on and off. The popup owns the page nodes and destroys them when it is disabled, so it
 * needs a new Init before it can show anything again.
 */
#include "game/liveops/popups/reward_popup.h"

#include "base/log.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/arabic_support_helper.h"
#include "game/ui/localization/lockit_info.h"
#include "game/ui/scroll/skein_scroll_rect.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {
namespace {

constexpr float kShadowAlpha = 0.4f;
constexpr char kScreenType[] = "g_event_win";
// The strip measures its pages once the popup's layout and opening have settled.
constexpr int kStripSettleFrames = 3;

// Cuts carriage returns and line feeds from both ends only; inner breaks and spaces stay. "\nGet
// it\r\n" becomes "Get it", and a text of nothing but breaks becomes empty.
std::string TrimLineBreaks(std::string_view text) {
  const size_t first = text.find_first_not_of("\r\n");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of("\r\n");
  return std::string(text.substr(first, last - first + 1));
}

void PlayClick() {
  if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->PlayClick();
}

}  // namespace

std::string LocalizationFabric::GetString(std::string_view key, bool fixArabic) {
  const std::string trimmed = TrimLineBreaks(key);
  if (!_lockit) return trimmed;
  // An exception from the table costs a log line, and the player sees the key in place of the
  // text.
  try {
    return TrimLineBreaks(_lockit->Item(trimmed, fixArabic));
  } catch (const std::exception& error) {
    Log::Error(error.what());
    return trimmed;
  }
}

void RewardPage::Describe(Fields& fields) {
  fields("activeColor", _activeColor)("inactiveColor", _inactiveColor)("title", title)("description", description)(
      "pointPrefab", pointPrefab)("pointsParent", pointsParent)("buttonBackground", buttonBackground)(
      "buttonBackgroundShadow", buttonBackgroundShadow)("acceptButtonText", acceptButtonText)("acceptButton",
                                                                                              acceptButton);
}

// Each widget is optional, so a page prefab may leave some unassigned. The alpha of the given
// shadow colour is ignored: kShadowAlpha replaces it.
void RewardPage::Customize(const std::string& titleText, const std::string& descriptionText,
                           const std::string& buttonText, Color buttonColor, Color shadowColor) {
  if (title) ArabicFixer::SetText(*title, titleText);
  if (description) ArabicFixer::SetText(*description, descriptionText);
  if (acceptButtonText) acceptButtonText->SetText(buttonText);
  if (buttonBackground) buttonBackground->SetColor(buttonColor);
  if (buttonBackgroundShadow) buttonBackgroundShadow->SetColor(shadowColor.WithAlpha(kShadowAlpha));
}

// Adds dots without clearing earlier ones, so it may run only once for a page. A count of 3 with
// index 1 gives inactive, active, inactive.
void RewardPage::SetPoints(int count, int index) {
  if (count <= 1 || !pointPrefab || !pointsParent) return;
  for (int i = 0; i < count; ++i) {
    const Handle<Node> point = pointPrefab->Clone(pointsParent);
    point->SetActive(true);
    if (const Handle<Image> dot = point->GetComponent<Image>())
      dot->SetColor(i == index ? _activeColor : _inactiveColor);
  }
}

void ImageRewardPage::Describe(Fields& fields) {
  RewardPage::Describe(fields);
  fields("image", image);
}

void ImageRewardPage::Set(std::shared_ptr<Texture> texture) {
  if (image) image->SetTexture(std::move(texture));
}

// Lets go of the picture as soon as the page is disabled; Set has to run again before the page can
// show one.
void ImageRewardPage::OnDisable() {
  if (image) image->SetTexture(nullptr);
}

void BoostersRewardPage::Describe(Fields& fields) {
  RewardPage::Describe(fields);
  fields("bombCountText", bombCountText)("wandCountText", wandCountText)("cellsFinderCountText", cellsFinderCountText)(
      "emptyArt", emptyArt);
}

void BoostersRewardPage::Set(int bombCount, int wandCount, int cellsFinderCount) {
  // The exact opposite of Rewards::HasBoosters, so a negative count also reads as nothing given.
  const bool none = bombCount <= 0 && wandCount <= 0 && cellsFinderCount <= 0;
  const auto show = [none](const Handle<Text>& text, int count) {
    if (!text) return;
    text->SetText(std::to_string(count));
    // Every booster shows its count, 0 included; only a reward of none gives way to the gift. The text sits in its
    // badge, on the booster.
    const Handle<Node> badge = text->GetNode()->Parent();
    if (const Handle<Node> booster = badge ? badge->Parent() : nullptr) booster->SetActive(!none);
  };
  show(bombCountText, bombCount);
  show(wandCountText, wandCount);
  show(cellsFinderCountText, cellsFinderCount);
  if (emptyArt) emptyArt->SetActive(none);
}

DOTLOOM_COMPONENT(ImageRewardPage)
DOTLOOM_COMPONENT(BoostersRewardPage)

void OpsRewardPopup::Describe(Fields& fields) {
  OpsBaseWindow::Describe(fields);
  fields("skeinScrollRect", skeinScrollRect)("content", content);
}

void OpsRewardPopup::Init(std::vector<Handle<RewardPage>> pages, Rewards rewards, bool isCompleteEvent) {
  _rewardPages = std::move(pages);
  // Null pages go first, because the dots and the choice of the closing button depend on the
  // count. Three handles with a null in the middle leave two dots on each page, and the second
  // page's button closes.
  std::erase_if(_rewardPages, [](const Handle<RewardPage>& page) { return !page; });
  _rewards = rewards;
  _isCompleteEvent = isCompleteEvent;
  _currentIndex = 0;
  const int count = static_cast<int>(_rewardPages.size());
  for (int i = 0; i < count; ++i) {
    const Handle<RewardPage>& page = _rewardPages[i];
    page->SetPoints(count, i);
    if (content) page->GetNode()->SetParent(content, false);
    // Without a strip the pages are shown one at a time.
    page->GetNode()->SetActive(content || i == 0);
    if (const Handle<Button> accept = page->AcceptButton()) {
      // With three pages, the buttons of pages 0 and 1 continue and that of page 2 closes. A
      // single page gets the closing button straight away.
      if (i + 1 < count) {
        accept->OnClick.Add(this, &OpsRewardPopup::OnContinue);
      } else {
        accept->OnClick.Add(this, &OpsRewardPopup::OnClosePressed);
      }
    }
  }
  // The close button belongs to the window and not to a page, so it can meet a second Init;
  // AddUnique keeps one press from closing twice.
  if (BtnClose) BtnClose->OnClick.AddUnique(this, &OpsRewardPopup::OnClosePressed);
  if (!skeinScrollRect || !content) return;
  SizePages();
  // The handler from an earlier Init is dropped first, or each change of page would be handled
  // twice.
  skeinScrollRect->OnChangedIndex.RemoveAll(this);
  skeinScrollRect->OnChangedIndex.Add(this, [this](int index) { _currentIndex = index; });
  skeinScrollRect->Reinit(0, false);
  StartRoutine(ReinitStrip());
}

// Needs both the strip and its layout, which Init checks before the call. The first pass sets the
// width and reads the height each page prefers at that width; the second gives all pages the
// largest. At a width of 600, preferred heights of 420 and 510 make both pages 600 by 510.
void OpsRewardPopup::SizePages() {
  const Handle<Node> strip = skeinScrollRect->GetNode();
  // The strip's width is read right below, so the popup's layout has to be up to date by then.
  RebuildLayoutNow(*GetNode());
  const float width = strip->Size().x;
  float height = 0;
  for (const Handle<RewardPage>& page : _rewardPages) {
    const Handle<Node> node = page->GetNode();
    node->SetSize({width, node->Size().y});
    RebuildLayoutNow(*node);
    height = std::max(height, LayoutSizesOf(*node, Axis::Vertical).preferred);
  }
  for (const Handle<RewardPage>& page : _rewardPages) page->GetNode()->SetSize({width, height});
  Handle<LayoutElement> element = strip->GetComponent<LayoutElement>();
  if (!element) element = strip->AddComponent<LayoutElement>();
  // Minimum and preferred height together reserve the room in the surrounding layout, and the
  // rebuild that follows applies it in the same frame.
  element->SetMinimum(Axis::Vertical, height);
  element->SetPreferred(Axis::Vertical, height);
  RebuildLayoutNow(*GetNode());
}

Task<> OpsRewardPopup::ReinitStrip() {
  for (int frame = 0; frame < kStripSettleFrames; ++frame) co_await NextFrame();
  // The strip is tested again after the wait, since it may have gone during those frames.
  if (skeinScrollRect) skeinScrollRect->Reinit(0, false);
  // Reinit is given page 0, so the page that _currentIndex holds by now is asked for afterwards.
  if (skeinScrollRect) skeinScrollRect->SetIndex(_currentIndex);
}

void OpsRewardPopup::OnContinue() {
  PlayClick();
  const int next = _currentIndex + 1;
  // Nothing follows the last page: with two pages and index 1, next is 2 and the press ends here,
  // with its click sound but no analytics.
  if (next >= static_cast<int>(_rewardPages.size())) return;
  if (skeinScrollRect && content) {
    // The index moves on when the scroll arrives or the strip reports a change. Until then a
    // second press asks for the same page instead of skipping one.
    skeinScrollRect->MoveToIndex(next, [this, next] { _currentIndex = next; });
  } else {
    _rewardPages[_currentIndex]->GetNode()->SetActive(false);
    _currentIndex = next;
    _rewardPages[_currentIndex]->GetNode()->SetActive(true);
  }
  AnalyticsManager::Instance().SendPreparationScreenAction(kScreenType, "continue");
}

void OpsRewardPopup::OnClosePressed() {
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMe(this);
  } else {
    Close();
  }
  PlayClick();
  // Only the popup of a completed event reports a claim; one for a milestone closes without it.
  if (_isCompleteEvent) AnalyticsManager::Instance().SendPreparationScreenAction(kScreenType, "claim");
}

void OpsRewardPopup::OnDisable() {
  OpsBaseWindow::OnDisable();
  for (const Handle<RewardPage>& page : _rewardPages) {
    // The handles can outlive their pages, so each is tested before its node is destroyed.
    if (page) page->GetNode()->Destroy();
  }
  _rewardPages.clear();
}

void OpsRewardPopup::OnDestroy() {
  // The handler captures this popup, so it must be gone from the strip before the popup is.
  if (skeinScrollRect) skeinScrollRect->OnChangedIndex.RemoveAll(this);
  OpsBaseWindow::OnDestroy();
}

DOTLOOM_COMPONENT(OpsRewardPopup)

template <class T>
Handle<T> RewardsPagesFabric::MakePage(const char* name, Handle<Node> parent) {
  const auto prefab = _prefabLoadService->LoadPrefabByName(name);
  if (!prefab) return nullptr;
  const Handle<Node> node = prefab->Instantiate(std::move(parent));
  return node->GetComponent<T>();
}

std::vector<Handle<RewardPage>> RewardsPagesFabric::GetRewardPages(const RewardPopupData& data,
                                                                   std::shared_ptr<OneLanguageLockitInfo> lockit,
                                                                   Handle<Node> parent) {
  // Each call brings its own text table, so the lookup is rebuilt before the first text is read.
  _localizationFabric = std::make_unique<LocalizationFabric>(std::move(lockit));
  const bool complete = data.IsEventComplete;
  const std::string titleText =
      _localizationFabric->GetString(complete ? "um_holiday_finish_title" : "um_holiday_reward_title", true);
  const std::string bodyText =
      _localizationFabric->GetString(complete ? "um_holiday_finish_body" : "um_holiday_reward_body", true);
  const bool boosters = data.Rewards.HasBoosters();
  std::vector<Handle<RewardPage>> pages;
  const auto add = [&](Handle<RewardPage> page, std::string_view buttonKey) {
    // A page whose prefab is missing is left out, and the rest of the popup still works.
    if (!page) return;
    page->Customize(titleText, bodyText, _localizationFabric->GetString(buttonKey, true), data.ButtonColor,
                    data.ButtonShadowColor);
    pages.push_back(page);
  };
  // Picture 7 with 2 bombs gives two pages, the first with the continue button. Picture 7 alone
  // gives one page, whose button already reads as getting the reward.
  if (data.Rewards.picture > 0) {
    const Handle<ImageRewardPage> page = MakePage<ImageRewardPage>(kImagePage, parent);
    if (page) page->Set(data.PictureTex);
    add(page, boosters ? "um_holiday_button_continue" : "um_holiday_button_get_reward");
  }
  // A reward of neither kind still gets the booster page, with nothing on it, so that a button closes the popup.
  if (boosters || pages.empty()) {
    // A picture reward whose image page could not be made also lands here; with all counts at 0 it
    // shows the empty art.
    const Handle<BoostersRewardPage> page = MakePage<BoostersRewardPage>(kBoostersPage, parent);
    if (page) page->Set(data.Rewards.bomb, data.Rewards.wand, data.Rewards.cellsFinder);
    add(page, "um_holiday_button_get_reward");
  }
  return pages;
}

Handle<OpsRewardPopup> RewardPopupService::Show(const RewardPopupData& data,
                                                std::shared_ptr<OneLanguageLockitInfo> lockit) {
  const Handle<OpsRewardPopup> popup =
      UIManager::Instance().CreateNewUIElement<OpsRewardPopup>(UiElementType::OpsRewardPopup);
  if (!popup) return nullptr;
  // The pages start under the popup's own node, and Init moves them on to the content node if it
  // is set.
  popup->Init(rewardsPagesFabric->GetRewardPages(data, std::move(lockit), popup->GetNode()), data.Rewards,
              data.IsEventComplete);
  return popup;
}

}  // namespace dotloom
