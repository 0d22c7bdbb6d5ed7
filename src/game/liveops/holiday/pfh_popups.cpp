/*
 * Fills, colours and closes the holiday event's windows and reports to analytics what the player
 * does in them. The three loading popups hook their close button on the first frame through one
 * shared helper, while the event-over window and the tutorial route theirs into their own
 * CloseButtonClick. Callers pass texts, sprites and colours through Init, and widget handles are
 * tested before use, so a layout may lack some of them. In the tutorial, taps and swipes both end
 * in OnSelect, which moves _currentIndex on and sends the page reports; Init sets it back to the
 * first page and has the strip rebuilt a frame later.
 */
#include "game/liveops/holiday/pfh_popups.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/exception_handler.h"
#include "game/services/analytics_manager.h"
#include "game/services/system_tools_wrapper.h"
#include "game/services/zen_desk_manager.h"
#include "game/ui/localization/arabic_support_helper.h"
#include "game/ui/scroll/skein_scroll_rect.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

// Used here by PfhEventOverWindow only: inside PfhTutorialPage the class's own constant of the
// same name hides this one, so a change to the shadow's strength has to be made in both.
constexpr float kShadowAlpha = 0.4f;
// Level 19 takes the e-mail way and level 20 already opens the desk.
constexpr int kHelpCentreApiLevel = 20;  // Below it the support desk cannot open; the log goes by e-mail.

void PlayClick() {
  if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->PlayClick();
}

// The window manager closes the window when there is one; without it the window closes itself.
void CloseWindow(BaseWindow& window) {
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMe(&window);
  } else {
    window.Close();
  }
}

// The texts come shaped for drawing; a node with an ArabicFixer puts its wrapped lines back in reading order.
void SetText(const Handle<Text>& text, const std::string& value) {
  if (text) ArabicFixer::SetText(*text, value);
}

// A close button handler that plays the click, reports and runs once.
void OnceOnClose(BaseWindow& window, std::string screen) {
  // The handler does not close the window, it only adds the click and the report to whatever else
  // the button does. With an empty screen name the click still plays but nothing is reported.
  if (!window.BtnClose) return;
  window.BtnClose->OnClick.Add(&window, [&window, screen] {
    PlayClick();
    window.BtnClose->OnClick.RemoveAll(&window);
    if (!screen.empty()) AnalyticsManager::Instance().SendPreparationScreenAction(screen, "ok");
  });
}

}  // namespace

void PfhResourcesIsLoadingPopup::OnFirstFrame() {
  WindowPopup::OnFirstFrame();
  AnalyticsManager::Instance().PreparationShowLoading();
  OnceOnClose(*this, "");
}

void PfhNoInternetConnectionPopup::OnFirstFrame() {
  WindowPopup::OnFirstFrame();
  OnceOnClose(*this, WindowName());
}

void PfhNoInternetConnectionPopup::SendScreenOpened() {
  WindowPopup::SendScreenOpened();
  // The placement is fixed here, unlike in PfhSomethingWrongPopup, whose caller names it.
  AnalyticsManager::Instance().SendPreparationScreen(WindowName(), "g_event_banner_active");
}

void PfhSomethingWrongPopup::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("contactUsBtn", contactUsBtn);
}

void PfhSomethingWrongPopup::OnFirstFrame() {
  WindowPopup::OnFirstFrame();
  OnceOnClose(*this, WindowName());
}

void PfhSomethingWrongPopup::InitUIHandlers() {
  WindowPopup::InitUIHandlers();
  if (contactUsBtn) contactUsBtn->OnClick.AddUnique(this, &PfhSomethingWrongPopup::OnContactUs);
}

// Sends the opening report, since the placement is known only to the caller. A popup shown without
// this call leaves that report out.
void PfhSomethingWrongPopup::Init(const std::string& placement) {
  AnalyticsManager::Instance().SendPreparationScreen(WindowName(), placement);
}

void PfhSomethingWrongPopup::OnContactUs() {
  // Either way out is followed by the same report and close, even when the handler or the desk is
  // absent. The click sounds only on the help desk's branch.
  if (SystemToolsWrapper::GetAndroidApiLevel() < kHelpCentreApiLevel) {
    if (const Handle<ExceptionHandler> handler = ExceptionHandler::Instance()) handler->SendToEmail();
  } else {
    if (IZenDeskWrapper* desk = ZenDeskManager::Instance()) desk->OpenHelp();
    PlayClick();
  }
  AnalyticsManager::Instance().SendPreparationScreenAction(WindowName(), "contact_us");
  // The qualified name calls the base version directly, past any override of CloseButtonClick.
  BaseWindow::CloseButtonClick();
}

void PfhEventOverWindow::Describe(Fields& fields) {
  OpsBaseWindow::Describe(fields);
  fields("titleText", titleText)("descriptionText", descriptionText)("timeIsUpText", timeIsUpText)(
      "acceptButtonText", acceptButtonText)("icon", icon)("acceptButton", acceptButton)("buttonBg", buttonBg)(
      "buttonShadow", buttonShadow);
}

void PfhEventOverWindow::OnCreate() {
  OpsBaseWindow::OnCreate();
  // The window's own close answers as its OK does.
  RouteCloseButtonToCloseButtonClick();
}

void PfhEventOverWindow::Init(const std::string& title, const std::string& description, const std::string& timeIsUp,
                              const std::string& button, std::shared_ptr<Sprite> iconSprite, Color color) {
  SetText(titleText, title);
  SetText(descriptionText, description);
  // Without a new sprite the icon keeps the picture it has.
  if (icon && iconSprite) icon->SetSprite(std::move(iconSprite));
  SetText(timeIsUpText, timeIsUp);
  SetText(acceptButtonText, button);
  if (acceptButton) acceptButton->OnClick.AddUnique(this, &PfhEventOverWindow::CloseButtonClick);
  if (buttonBg) buttonBg->SetColor(color);
  // The shadow takes the button's colour with its alpha replaced, so an opaque theme colour gives
  // a shadow at 0.4.
  if (buttonShadow) buttonShadow->SetColor(color.WithAlpha(kShadowAlpha));
  // The opening is reported from Init, so each call counts as one more showing.
  AnalyticsManager::Instance().SendPreparationScreen("g_event_time_out", "g_event_mainscreen");
}

// Reached from the accept button and from the window's own close button alike. Dropping the accept
// button's subscription at the end keeps a further tap on it from reporting a second "ok"; Init
// subscribes it again.
void PfhEventOverWindow::CloseButtonClick() {
  CloseWindow(*this);
  PlayClick();
  AnalyticsManager::Instance().SendPreparationScreenAction("g_event_time_out", "ok");
  if (acceptButton) acceptButton->OnClick.RemoveAll(this);
}

void PfhTutorialPage::Describe(Fields& fields) {
  fields("title", title)("acceptButton", acceptButton)("buttonBg", buttonBg)("buttonShadow", buttonShadow)(
      "icon", icon)("descriptionText", descriptionText)("buttonText", buttonText);
}

void PfhTutorialPage::Init(std::shared_ptr<Sprite> iconSprite, const std::string& titleText,
                           const std::string& description, const std::string& button) {
  if (icon && iconSprite) icon->SetSprite(std::move(iconSprite));
  SetText(descriptionText, description);
  SetText(buttonText, button);
  SetText(title, titleText);
}

void PfhTutorialPage::SetColor(Color color) {
  if (buttonBg) buttonBg->SetColor(color);
  if (buttonShadow) buttonShadow->SetColor(color.WithAlpha(kShadowAlpha));
}

void PfhTutorialPageWithLevels::Describe(Fields& fields) {
  PfhTutorialPage::Describe(fields);
  fields("progressBar", progressBar)("unlockedBoxIcon", unlockedBoxIcon)("lockedBoxIcon", lockedBoxIcon);
}

// Init of the popup calls this through a base handle, so the progress bar gets the event's colour
// together with the button.
void PfhTutorialPageWithLevels::SetColor(Color color) {
  PfhTutorialPage::SetColor(color);
  if (progressBar) progressBar->SetColor(color);
}

void PfhTutorialPageWithLevels::SetMilestonesIcons(std::shared_ptr<Sprite> open, std::shared_ptr<Sprite> locked) {
  if (unlockedBoxIcon && open) unlockedBoxIcon->SetSprite(std::move(open));
  if (lockedBoxIcon && locked) lockedBoxIcon->SetSprite(std::move(locked));
}

void PfhTutorialPopup::Describe(Fields& fields) {
  OpsBaseWindow::Describe(fields);
  fields("skeinScrollRect", skeinScrollRect)("pages", pages)("content", content);
}

void PfhTutorialPopup::OnCreate() {
  OpsBaseWindow::OnCreate();
  // The window's own close is a close like the last page's button: reported, and heard by the screen.
  RouteCloseButtonToCloseButtonClick();
  for (size_t i = 0; i < pages.size(); ++i) {
    const Handle<Button> accept = pages[i] ? pages[i]->AcceptButton() : nullptr;
    if (!accept) continue;
    // With three pages, the buttons of pages 0 and 1 continue and that of page 2 closes; a single
    // page closes at once. An empty slot is skipped but still counts towards which page is last.
    if (i + 1 < pages.size()) {
      accept->OnClick.AddUnique(this, &PfhTutorialPopup::OnContinue);
    } else {
      accept->OnClick.AddUnique(this, &PfhTutorialPopup::CloseButtonClick);
    }
  }
  OnOpen.AddUnique(this, &PfhTutorialPopup::OnOpened);
  // A swipe turns the strip as the buttons do.
  if (skeinScrollRect) skeinScrollRect->OnChangedIndex.AddUnique(this, &PfhTutorialPopup::OnSelect);
}

void PfhTutorialPopup::Init(const std::string& title, const std::vector<TutorialPageData>& data,
                            std::shared_ptr<Sprite> openBox, std::shared_ptr<Sprite> lockedBox, Color activeColor) {
  // Both are reset so that a popup filled again starts at its first page and can be closed again.
  _currentIndex = 0;
  _closed = false;
  // Every page is as large as the strip's view, side by side on its content.
  const Handle<Node> strip = skeinScrollRect ? skeinScrollRect->GetNode() : nullptr;
  const Vec2 size = strip ? strip->Size() : Vec2();
  // Stops at the shorter list: with three pages and two entries, the third page keeps its own
  // texts, colour and size.
  for (size_t i = 0; i < pages.size() && i < data.size(); ++i) {
    if (!pages[i]) continue;
    // A strip that is absent or has no extent yet must not shrink the pages to nothing, so they
    // keep their size then.
    if (size.x > 0 && size.y > 0) pages[i]->GetNode()->SetSize(size);
    pages[i]->Init(data[i].Sprite, title, data[i].Description, data[i].ButtonText);
    pages[i]->SetColor(activeColor);
  }
  if (!pages.empty()) {
    // The cast gives nothing for a plain first page, which has no boxes to fill.
    if (const auto first = pages.front().As<PfhTutorialPageWithLevels>()) first->SetMilestonesIcons(openBox, lockedBox);
  }
  StartRoutine(ReinitStrip());
}

// The strip counts its pages once the layout has placed them.
Task<> PfhTutorialPopup::ReinitStrip() {
  co_await NextFrame();
  // Index 0 agrees with the _currentIndex set in Init, so if the strip reports that page, OnSelect
  // ignores it.
  if (skeinScrollRect) skeinScrollRect->Reinit(0, false);
}

void PfhTutorialPopup::OnContinue() {
  PlayClick();
  const int next = _currentIndex + 1;
  // Without a strip there is no move to wait for, and the page is selected at once.
  if (!skeinScrollRect) return OnSelect(next);
  skeinScrollRect->MoveToIndex(next, [this, next] { OnSelect(next); });
}

// The strip's jump reports the page it reaches, which selects it.
void PfhTutorialPopup::DebugInit(int index) {
  if (skeinScrollRect) skeinScrollRect->SetIndex(index);
}

// A page reached by its button or by a swipe; the strip's own report of a button's move finds it chosen already.
void PfhTutorialPopup::OnSelect(int index) {
  // The range check also stops a continue past the last page: with three pages, index 3 is dropped
  // and nothing is reported.
  if (index == _currentIndex || index < 0 || index >= static_cast<int>(pages.size())) return;
  // The old index must be read before it is overwritten, as it decides the direction. Going from
  // index 2 to 1 reports "back" with page 2, from 0 to 1 "continue" with page 2, since reports
  // count pages from one.
  const int old = _currentIndex;
  _currentIndex = index;
  AnalyticsManager::Instance().TutorAction(index < old ? "back" : "continue", kTutorType, index + 1, kPlacement);
}

void PfhTutorialPopup::OnOpened() {
  AnalyticsManager::Instance().TutorOpened(kTutorType, static_cast<int>(pages.size()), kPlacement);
}

void PfhTutorialPopup::CloseButtonClick() {
  // The last page's button and the window's own close both lead here, and the flag lets only the
  // first of them close and report.
  if (_closed) return;
  _closed = true;
  CloseWindow(*this);
  PlayClick();
  // Subscribers hear of the close after it has been requested, and must be raised before the list
  // is cleared or none would run.
  OnCloseButtonClick.Raise();
  OnCloseButtonClick.Clear();
  AnalyticsManager::Instance().TutorClosed(kTutorType, _currentIndex + 1, kPlacement);
}

void PfhTutorialPopup::OnDestroy() {
  // The strip holds a subscription to this popup, which must go before the popup does.
  if (skeinScrollRect) skeinScrollRect->OnChangedIndex.RemoveAll(this);
  OpsBaseWindow::OnDestroy();
}

// Each component class of the header has its line here; TutorialPageData, a plain struct, has
// none.
DOTLOOM_COMPONENT(PfhResourcesIsLoadingPopup)
DOTLOOM_COMPONENT(PfhNoInternetConnectionPopup)
DOTLOOM_COMPONENT(PfhSomethingWrongPopup)
DOTLOOM_COMPONENT(PfhEventOverWindow)
DOTLOOM_COMPONENT(PfhTutorialPage)
DOTLOOM_COMPONENT(PfhTutorialPageWithLevels)
DOTLOOM_COMPONENT(PfhTutorialPopup)

}  // namespace dotloom
