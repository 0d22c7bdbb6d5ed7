/*
 * Fills the meta popups, reports what the player does in them to analytics, and closes them
 * through the window manager. Paged popups share one path: Init activates the pages, draws their
 * dots, binds their buttons and hands the strip to MetaPagesLayout, which the popup's update steps
 * until OnPagesReady starts listening for page changes. Without a strip, the pages are switched on
 * and off in place. Init must run before a paged popup's buttons do anything, and it can run
 * again, because listeners are removed before they are added.
 */
#include "game/meta/meta_popups.h"

#include "base/format.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/text.h"
#include "game/core/main_manager.h"
#include "game/economy/meta_game_service.h"
#include "game/meta/meta_content.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/arabic_support_helper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/scroll/skein_scroll_rect.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/window_manager.h"
#include "game/winscreen/win_screen.h"

namespace dotloom {
namespace {

constexpr int kDebugStage = 1;
constexpr int kDebugStageCount = 4;
constexpr int kDebugReward = 2;

void ClickSound() {
  if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->PlayClick();
}

std::string Localized(std::string_view key) { return LocalizationManager::Instance().GetString(key); }

// The window manager closes the window when there is one; otherwise the window closes itself, so a
// popup still goes away in a scene without a manager.
void CloseWindow(BaseWindow* window) {
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMe(Handle<BaseWindow>(window));
  } else {
    window->Close();
  }
}

// Binds a page's button anew: the last page runs `last`, the others `next`.
void BindPageButton(const Handle<Button>& button, bool isLast, Object* owner, Action<> next, Action<> last) {
  if (!button) return;
  // Init can run more than once on the same page objects. Without this removal a second Init would
  // leave two listeners, and one press would turn two pages.
  button->OnClick.RemoveAll(Owner(owner));
  button->OnClick.Add(owner, [isLast, next, last] {
    ClickSound();
    if (isLast) {
      if (last) last();
    } else if (next) {
      next();
    }
  });
}

}  // namespace

// ---- Default popups

void MetaDefaultWindow::FillUIInfo(const std::string& title, std::shared_ptr<Sprite> sprite, const std::string& text) {
  // A null sprite leaves the icon that is already there, which the overload without a sprite
  // relies on. Only the body text goes through ArabicFixer; the title is set as it is.
  FillUIElementsInfo();
  if (_title) _title->SetText(title);
  if (_icon && sprite) _icon->SetSprite(std::move(sprite));
  if (_textInfo) ArabicFixer::SetText(*_textInfo, text);
}

void MetaDefaultWindow::DebugInit(int param) {
  // The not-enough-coins popup is made of the same window, and keeps its own texts.
  if (Type != UiElementType::MetaDefaultPopup) return;
  if (param == 1) {
    FillUIInfo(Localized("meta_complete_title"), Localized("meta_complete_info"));
  } else if (param == 0) {
    // Both cases share one title. Here the debug numbers fill the text's placeholders, stage 1 and
    // a count of 4.
    FillUIInfo(Localized("meta_complete_title"),
               Format(Localized("meta_complete_zone_info"), kDebugStage, kDebugStageCount));
  }
}

void MetaDefaultWindow::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("title", _title)("icon", _icon)("textInfo", _textInfo);
}

DOTLOOM_COMPONENT(MetaDefaultWindow)

// ---- End of time

void MetaEndTimePopup::FillUIInfo(std::shared_ptr<Sprite> sprite) {
  if (_icon && sprite) _icon->SetSprite(std::move(sprite));
}

void MetaEndTimePopup::SendScreenOpened() {
  // The general screen report goes out first, then the one that marks the meta game as finished by
  // time.
  WindowPopup::SendScreenOpened();
  AnalyticsManager::Instance().MetaFinish("timeup");
}

void MetaEndTimePopup::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("icon", _icon);
}

DOTLOOM_COMPONENT(MetaEndTimePopup)

// ---- Page dots

void MetaPageDots::SetPoints(Handle<Node> point, Handle<Node> rootPoint, Color activeColor, int count, int current) {
  // The template itself stays hidden and only its clones are seen. Clones are kept in _points and
  // reused, so all are hidden first: going from 4 pages to 2 leaves the last two dots off.
  if (point) point->SetActive(false);
  for (const Handle<Node>& dot : _points) {
    if (dot) dot->SetActive(false);
  }
  // A single page needs no dots, so this returns after the hiding above.
  if (count <= 1 || !point || !rootPoint) return;
  for (int index = 0; index < count; ++index) {
    if (index >= static_cast<int>(_points.size())) _points.push_back(point->Clone(rootPoint));
    const Handle<Node>& dot = _points[index];
    dot->SetActive(true);
    if (const Handle<Image> image = dot->GetComponent<Image>()) {
      // The inactive colour is read from the template, which is never recoloured. With count 3 and
      // current 1, dots 0 and 2 take the template's colour and dot 1 the active one. A dot with an
      // image implies a template with one, since dots are its clones.
      image->SetColor(index == current ? activeColor : point->GetComponent<Image>()->GetColor());
    }
  }
}

// ---- Pages in a strip

void MetaPagesLayout::Start(Handle<SkeinScrollRect> strip, std::vector<Handle<Node>> pages, Action<> ready) {
  // Starting again during a run replaces the pages and goes back to the first stage. Frame 0 means
  // armed, and -1 means idle or done.
  m_strip = std::move(strip);
  m_pages = std::move(pages);
  m_ready = std::move(ready);
  m_frame = 0;
}

void MetaPagesLayout::Step() {
  if (m_frame < 0) return;
  // A missing strip ends the run without calling ready, which is why the OnPagesReady methods can
  // use their strip unchecked.
  if (!m_strip) {
    m_frame = -1;
    return;
  }
  // The counter rises before the choice, so the three calls after Start see 1, 2 and 3: widths,
  // height, handover. Each stage needs sizes that the layout works out from the one before, so
  // they can't be merged into one call.
  switch (++m_frame) {
    case 1: {
      const float width = m_strip->GetNode()->Size().x;
      for (const Handle<Node>& page : m_pages) {
        if (!page) continue;
        const Handle<LayoutElement> element = page->GetOrAddComponent<LayoutElement>();
        // Minimum and preferred are both set, so the layout neither squeezes a page below the
        // strip's width nor sizes it by its content.
        element->SetMinimum(Axis::Horizontal, width);
        element->SetPreferred(Axis::Horizontal, width);
      }
      break;
    }
    case 2: {
      const float height = m_strip->Content() ? m_strip->Content()->Size().y : 0;
      m_strip->GetNode()->GetOrAddComponent<LayoutElement>()->SetPreferred(Axis::Vertical, height);
      break;
    }
    default: {
      // Marked as done before the callbacks, so a WhenReady call made inside them runs at once
      // instead of joining a queue that is already being emptied.
      m_frame = -1;
      if (m_ready) m_ready();
      // The queue is moved to a local first, so an action that queues another one can't change the
      // vector being walked.
      std::vector<Action<>> waiting = std::move(m_waiting);
      m_waiting.clear();
      for (const Action<>& action : waiting) action();
    }
  }
}

void MetaPagesLayout::WhenReady(Action<> action) {
  if (m_frame < 0) return action();
  m_waiting.push_back(std::move(action));
}

// ---- Boosters

void UIPopupMetaRewards::Init(int wands, int bombs, int zone) {
  _zone = zone;
  // The list is rebuilt from the counts, bombs before wands. Init(2, 0, zone) hides the bomb page
  // and leaves one wand page, which is then the last one: its button closes the popup and it has
  // no dots.
  pages.clear();
  for (const auto& [count, page] : {std::pair{bombs, multiPageBoomb}, std::pair{wands, multiPageWand}}) {
    if (page) page->GetNode()->SetActive(false);
    if (count == 0 || !page) continue;
    page->SetCount(count);
    pages.push_back(page);
  }
  if (multiReward) multiReward->SetActive(true);
  std::vector<Handle<Node>> nodes;
  for (int index = 0; index < PageCount(); ++index) {
    const bool last = index + 1 == PageCount();
    pages[index]->GetNode()->SetActive(true);
    pages[index]->SetPoints(PageCount(), index);
    BindPageButton(
        pages[index]->BtnClose, last, this,
        [this, index] {
          // With a strip, the turn waits for the layout to finish, and _pagesInd follows through
          // OnSelectIndex. Without one, the page is switched directly.
          if (!m_skeinScrollRect) return ShowPage(index + 1);
          m_layout.WhenReady([this] { m_skeinScrollRect->NextButtonClick(); });
        },
        [this] { ClosePopup(); });
    nodes.push_back(pages[index]->GetNode());
  }
  _pagesInd = 0;
  if (!m_skeinScrollRect) ShowPage(0);
  m_layout.Start(m_skeinScrollRect, std::move(nodes), [this] { OnPagesReady(); });
}

void UIPopupMetaRewards::OnPagesReady() {
  // The listener is off while the strip is rebuilt and set to page 0, so an index change raised by
  // the reset isn't taken for the player's. Removing before adding also keeps a single listener
  // after another Init.
  m_skeinScrollRect->OnChangedIndex.RemoveAll(this);
  m_skeinScrollRect->Reinit(0, true);
  m_skeinScrollRect->SetIndex(0);
  m_skeinScrollRect->OnChangedIndex.Add(this, &UIPopupMetaRewards::OnSelectIndex);
}

void UIPopupMetaRewards::ShowPage(int index) {
  // Besides having nothing to show, an empty list would give clamp an upper bound of -1, below its
  // lower bound, which is undefined.
  if (pages.empty()) return;
  _pagesInd = std::clamp(index, 0, PageCount() - 1);
  for (int page = 0; page < PageCount(); ++page) pages[page]->GetNode()->SetActive(page == _pagesInd);
}

void UIPopupMetaRewards::ClosePopup() {
  AnalyticsManager::Instance().ScreenAction(kWindowName, "get_reward", false);
  // Listeners hear of the hiding before the window is closed. The back button, the close button
  // and the last page's button all come through here.
  OnPopupHide(UiElementType::MetaReward);
  CloseWindow(this);
}

void UIPopupMetaRewards::DebugInit(int param) {
  if (param == 0) Init(kDebugReward, kDebugReward, 0);
  ShowPage(param);
}

void UIPopupMetaRewards::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("scrollRect", m_skeinScrollRect)("multiPageBoomb", multiPageBoomb)("multiPageWand", multiPageWand)(
      "multiReward", multiReward);
}

DOTLOOM_COMPONENT(UIPopupMetaRewards)

// ---- Colour tutorial

void UIPopupMetaTutorialPage::Describe(Fields& fields) {
  fields("point", point)("rootPoint", rootPoint)("activeColor", activeColor)("btnClose", BtnClose);
}

DOTLOOM_COMPONENT(UIPopupMetaTutorialPage)

void UIPopupMetaTutorial::Init(UiElementType type) {
  _popupType = type;
  if (tutorial) tutorial->SetActive(true);
  std::vector<Handle<Node>> nodes;
  for (int index = 0; index < PageCount(); ++index) {
    const bool last = index + 1 == PageCount();
    pages[index]->GetNode()->SetActive(true);
    pages[index]->SetPoints(PageCount(), index);
    BindPageButton(
        pages[index]->BtnClose, last, this,
        [this, index] {
          if (!m_skeinScrollRect) return OnPageChanged(index + 1);
          m_layout.WhenReady([this] { m_skeinScrollRect->NextButtonClick(); });
        },
        [this] { CloseButtonClick(); });
    nodes.push_back(pages[index]->GetNode());
  }
  // Ready doesn't run inside Start but from a later Step, so the page index and the opening report
  // below are set before the strip's listener is added.
  m_layout.Start(m_skeinScrollRect, std::move(nodes), [this] { OnPagesReady(); });
  _pagesInd = 0;
  if (!m_skeinScrollRect) ShowPage(0);
  AnalyticsManager::Instance().TutorOpened(kTutorType, 0);
}

void UIPopupMetaTutorial::OnPagesReady() {
  // The listener is off during the reset for the same reason as in the rewards popup; here a stray
  // index change would also send a false page report.
  m_skeinScrollRect->OnChangedIndex.RemoveAll(this);
  m_skeinScrollRect->Reinit(0, true);
  m_skeinScrollRect->SetIndex(0);
  m_skeinScrollRect->OnChangedIndex.Add(this, &UIPopupMetaTutorial::OnPageChanged);
}

void UIPopupMetaTutorial::ShowPage(int index) {
  for (int page = 0; page < PageCount(); ++page) pages[page]->GetNode()->SetActive(page == index);
}

void UIPopupMetaTutorial::OnPageChanged(int index) {
  if (pages.empty()) return;
  // Clamping lets the callers pass index + 1 freely; with 3 pages, 5 becomes 2.
  index = std::clamp(index, 0, PageCount() - 1);
  if (index != _pagesInd) {
    // The action names the page being left, so _pagesInd is updated only afterwards. Going from
    // page 0 to 1 reports "continue" with 0, then page 1 as opened. The same index again reports
    // nothing.
    AnalyticsManager::Instance().TutorAction(index > _pagesInd ? "continue" : "back", kTutorType, _pagesInd);
    _pagesInd = index;
    AnalyticsManager::Instance().TutorOpened(kTutorType, index);
  }
  // Without a strip the pages take turns in place.
  if (!m_skeinScrollRect) ShowPage(index);
}

void UIPopupMetaTutorial::CloseButtonClick() {
  // Raised with the type given to Init, before the base class handles the press.
  InvokePopupHide(_popupType);
  WindowPopup::CloseButtonClick();
}

void UIPopupMetaTutorial::ReportClosing() {
  // Counts as closed only from the last page: with 3 pages, _pagesInd must be 2. Leaving earlier
  // sends no such report, nor does an empty tutorial.
  if (_pagesInd + 1 == PageCount()) AnalyticsManager::Instance().TutorClosed(kTutorType, _pagesInd);
}

bool UIPopupMetaTutorial::Close() {
  ReportClosing();
  return WindowPopup::Close();
}

bool UIPopupMetaTutorial::Close(WindowOpenStyle style) {
  ReportClosing();
  return WindowPopup::Close(style);
}

void UIPopupMetaTutorial::DebugInit(int param) {
  if (param == 0) Init(_popupType);
  OnPageChanged(param);
  ShowPage(param);
}

void UIPopupMetaTutorial::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("scrollRect", m_skeinScrollRect)("tutorial", tutorial)("pages", pages);
}

DOTLOOM_COMPONENT(UIPopupMetaTutorial)

// ---- The coins popup's completed state

void MetaCoinsPopupStateComplete::InitState(int reward) {
  if (const Handle<WinScreen> win = WinScreen::Instance(); win && m_congratulationText) {
    m_congratulationText->SetText(win->TitleMessage());
  }
  // The plus sign is added outside the localized number, so only the digits are handed to
  // localization.
  if (m_coinsReward) m_coinsReward->SetText("+" + LocalizationManager::LocalizationNumber(std::to_string(reward)));
}

void MetaCoinsPopupStateComplete::SetAnimatingState(Color disabled) {
  if (!m_claimButton) return;
  m_claimButton->SetInteractable(false);
  if (const Handle<Image> image = m_claimButton->GetNode()->GetComponent<Image>()) image->SetColor(disabled);
}

std::string MetaCoinsPopupStateComplete::GetText() const {
  return m_congratulationText ? m_congratulationText->GetText() : std::string();
}

void MetaCoinsPopupStateComplete::Describe(Fields& fields) {
  fields("congratulationText", m_congratulationText)("coinsReward", m_coinsReward)("claimButton", m_claimButton);
}

DOTLOOM_COMPONENT(MetaCoinsPopupStateComplete)

// ---- Welcome

void MetaWelcomeWindow::OnCreate() {
  WindowPopup::OnCreate();
  if (m_playButton) m_playButton->OnClick.Add(this, &MetaWelcomeWindow::PlayClick);
  if (m_laterButton) m_laterButton->OnClick.Add(this, &MetaWelcomeWindow::LaterClick);
}

void MetaWelcomeWindow::Init() {
  const Handle<MetaContent> content = MetaGameService::Content();
  // Each link is checked in turn, so with no content, no zones or no preview the image keeps the
  // picture it already has.
  if (content && !content->Zones().empty() && content->Zones().front().ZonePreview && m_mainImage) {
    m_mainImage->SetSprite(content->Zones().front().ZonePreview);
  }
  if (m_daysText) m_daysText->SetText(Format(Localized("meta_welcome_days"), MetaGameService::DurationDays()));
}

void MetaWelcomeWindow::PlayClick() {
  ClickSound();
  AnalyticsManager::Instance().ScreenAction(kWindowName, "play", false);
  AnalyticsManager::Instance().MetaGameOpened();
  // The window is closed before the meta game starts, and nothing after the close touches a member
  // of this window.
  CloseWindow(this);
  if (const Handle<MainManager> main = MainManager::Instance()) main->StartMetaGame();
}

void MetaWelcomeWindow::LaterClick() {
  ClickSound();
  AnalyticsManager::Instance().ScreenAction(kWindowName, "later", false);
  CloseWindow(this);
}

void MetaWelcomeWindow::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("mainImage", m_mainImage)("daysText", m_daysText)("playButton", m_playButton)("laterButton", m_laterButton);
}

DOTLOOM_COMPONENT(MetaWelcomeWindow)

}  // namespace dotloom
