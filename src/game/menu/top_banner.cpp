/*
 * Runs what the banners of the library strip have in common: translated texts, clicks, analytics
 * and the look of the status bar. OnCreate wires the button and the locale event, and each locale
 * update translates the texts again and, for Arabic, starts routines that re-break the lines over
 * later frames. The flag _arabicFixCompleted is shared by those routines and stops them. A click
 * is reported first and then passed to ClickInternal, while OnSelected adapts the status bar and
 * the pagination to a dark or light banner.
 */
#include "game/menu/top_banner.h"

#include <vector>

#include "engine/scene/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/core/session_data.h"
#include "game/menu/banners/top_banners_controller.h"
#include "game/menu/main_menu.h"
#include "game/menu/tabs/book_window.h"
#include "game/services/analytics_manager.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/localization/arabic_support_helper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

constexpr int kDarkStatusBar = 1;
constexpr int kLightStatusBar = 4;
constexpr float kPressedShade = 200.0f / 255.0f;
constexpr char kNoAction[] = "None";
constexpr float kWhiteLuminance = 0.95f;

}  // namespace

// Without a window manager no popup counts as shown.
bool IsFullScreenPopupShown() {
  const Handle<WindowManager> windows = WindowManager::Instance();
  return windows && windows->IsAnyFullPopupActive();
}

// Both ends are included, and a maximum of 0 means no upper limit. A range of 120 to 130 admits
// 130 but not 131, while 120 to 0 admits 120 and everything up to kNoUpperVersion. The Android
// pair alone is tested.
bool PlatformVersion::Admits(int version) const {
  const int most = AndroidMaxVersion == 0 ? TopBanner::kNoUpperVersion : AndroidMaxVersion;
  return AndroidMinVersion <= version && version <= most;
}

void PlatformVersion::Describe(Fields& fields) {
  fields("androidMin", AndroidMinVersion)("androidMax", AndroidMaxVersion)("iosMin", IosMinVersion)("iosMax",
                                                                                                    IosMaxVersion);
}

void TopBanner::Describe(Fields& fields) {
  fields("isActive", m_isActive)("bannerId", m_bannerId)("analyticName", m_analyticName)("header", m_header)(
      "description", m_description)("headerString", m_headerString)("descriptionString", m_descriptionString)(
      "isDarkBanner", m_isDarkBanner)("order", m_order)("platformVersion", m_platformVersion)(
      "isTabletVersion", m_isTabletVersion)("index", m_index);
}

// Adds a button to the node if it has none and keeps it for later calls.
Handle<Button> TopBanner::ButtonPtr() {
  if (!m_button) m_button = GetNode()->GetOrAddComponent<Button>();
  return m_button;
}

void TopBanner::OnCreate() {
  // Must be filled before TranslateTexts, because the Arabic routines walk this list.
  _localizableTexts = {m_header, m_description};
  TranslateTexts();
  if (const Handle<Button> button = ButtonPtr()) {
    button->OnClick.Add(this, &TopBanner::Click);
    button->SetPressedLook({kPressedShade, kPressedShade, kPressedShade, 1}, 1);
  }
  LocalizationManager::Instance().LockitUpdated.Add(this, &TopBanner::TranslateTexts);
}

// Pairs with the subscription in OnCreate; the localization manager would otherwise keep a handler
// for a destroyed banner.
void TopBanner::OnDestroy() { LocalizationManager::Instance().LockitUpdated.RemoveAll(this); }

// A text with an empty key keeps what it already shows. The Arabic fix comes after both texts are
// set, since new text brings new line breaks.
void TopBanner::TranslateTexts() {
  try {
    const LocalizationManager& texts = LocalizationManager::Instance();
    if (m_header && !m_headerString.empty()) m_header->SetText(texts.GetString(m_headerString));
    if (m_description && !m_descriptionString.empty()) m_description->SetText(texts.GetString(m_descriptionString));
    FixArabicLinesIfNeed();
  } catch (const std::exception&) {
    // A text table that fails leaves the texts as they are.
  }
}

void TopBanner::FixArabicLinesIfNeed() {
  if (!LocalizationManager::Instance().IsArabicLocale()) {
    // Also ends routines still waiting from an earlier Arabic locale, as their loops check this
    // flag.
    _arabicFixCompleted = true;
    return;
  }
  if (!m_header && !m_description) return;
  _arabicFixCompleted = false;
  // On an inactive banner no routine starts, and the flag stays false until a later call.
  if (GetNode() && GetNode()->IsActiveInTree()) StartRoutine(FixArabicLines());
}

// Both texts are tried together, each once a frame until its lines can be re-broken; a switch to another locale ends
// the wait.
Task<> TopBanner::FixArabicLines() {
  // The banner may be destroyed while the routine waits. The handle is then empty, and the flag is
  // not touched.
  const Handle<TopBanner> self = this;
  std::vector<Routine> fixes;
  for (const Handle<Text>& text : _localizableTexts) {
    // All fixes are started before the first is awaited, so a slow header does not hold up the
    // description.
    if (text) fixes.push_back(StartRoutine(FixArabicText(text)));
  }
  for (const Routine& fix : fixes) co_await fix;
  if (self) _arabicFixCompleted = true;
}

Task<> TopBanner::FixArabicText(Handle<Text> text) {
  const Handle<TopBanner> self = this;
  co_await NextFrame();
  // The order of the tests matters: the banner must still exist before its flag is read, and the
  // text before it is passed on.
  while (self && text && !_arabicFixCompleted && !ArabicSupportHelper::TryFixArabicLinesImmediate(*text))
    co_await NextFrame();
}

// The separator is switched both ways, so a template that turns from white to coloured hides it
// again. A background child without a Graphic is treated like a missing one, and a missing
// separator is reported only when a white background needs it.
void TopBanner::OnTemplateUpdatedHandler() {
  const Handle<Node> background = GetNode()->Find("background");
  const Handle<Graphic> image = background ? background->GetComponent<Graphic>() : nullptr;
  if (!image) return Log::Error("child 'background' not found!");
  const Color color = image->GetColor();
  // Weighted brightness from 0 to 1, with green counting most. Pure white gives 1 and passes, a
  // grey of 0.9 does not, and full yellow gives 0.299 + 0.587 = 0.886 and counts as coloured.
  const bool white = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b > kWhiteLuminance;
  if (const Handle<Node> separator = GetNode()->Find("separator")) {
    separator->SetActive(white);
  } else if (white) {
    Log::Error("'background' is white but child 'separator' not found!");
  }
}

// The event goes out before the click acts, so the action it names is the one before this click.
// With no controller or no earlier action, "None" is sent.
void TopBanner::Click() {
  const std::string action = m_controller ? m_controller->LastAction() : std::string();
  AnalyticsManager::Instance().SendLibraryBannerAction(AnalyticName(), m_index, action.empty() ? kNoAction : action);
  ClickWithoutAnalitics();
}

// The entry for clicks that must not be reported here; Click itself goes through it after sending
// its event.
void TopBanner::ClickWithoutAnalitics() {
  if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->PlayClick();
  ClickInternal();
}

// A given override wins, then the controller's last action, and "None" is used when there is no
// controller. Event banners send a second, live-ops event as well.
void TopBanner::ShowedAnalytics(const std::string& lastActionOverride) {
  std::string action = lastActionOverride;
  if (action.empty()) action = m_controller ? m_controller->LastAction() : std::string(kNoAction);
  AnalyticsManager::Instance().SendLibraryBannerDisplayed(AnalyticName(), m_index, action);
  if (BannerType() == TopBannerTypes::Event) AnalyticsManager::Instance().LiveopsShowBanner();
}

// `isForce` skips the tests for an opened controller and an active banner, but the library page
// must be open in either case.
void TopBanner::OnSelected(bool isForce) {
  if (!isForce && (!m_controller || !m_controller->IsOpened() || !IsActiveAndEnabled())) return;
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<MainMenu> menu = windows ? windows->GetMainMenu() : nullptr;
  if (!menu || !MainMenu::IsOpenedLibraryPage(menu)) return;
  // Behind a full-screen popup the status bar is left alone, so a change of banner does not
  // recolour it over the popup.
  if (!IsFullScreenPopupShown()) {
    SystemToolsWrapper::SetStatusBarStyle(m_isDarkBanner ? kDarkStatusBar : kLightStatusBar, true);
  }
  // Needed again because a forced call can get this far without a controller.
  if (!m_controller) return;
  m_controller->SetPaginationDark(m_isDarkBanner);
  m_controller->OnSelectBanner(this);
}

// Tests the running app's version against the range set for this banner.
bool TopBanner::CheckAppVersion() const { return m_platformVersion.Admits(SessionData::GetCurrentAppVersion()); }

}  // namespace dotloom
