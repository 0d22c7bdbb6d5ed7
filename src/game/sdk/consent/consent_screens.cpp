/*
 * Fills the consent windows with the SDK's texts and passes the player's answers back to it
 * through the consent manager. On enabling, a screen fetches its strings, puts link tags in place
 * of the numbered placeholders and hands the result to the link text; where the SDK has no string,
 * the template's text stays. Buttons are bound as named commands, and a tapped link reaches the
 * screen's OnLinkClick. The dialog kind also animates its way in and out, and destroys its node at
 * the end.
 */
#include "game/sdk/consent/consent_screens.h"

#include <fmt/format.h>

#include "base/strings.h"
#include "engine/native/native_bridge.h"
#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/app_paths_config.h"
#include "game/sdk/consent/hyperlink_text.h"
#include "game/sdk/consent_manager.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/sdk/tern_app_controller.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/localization/translatable_text.h"

namespace dotloom {
namespace {

using Methods = ConsentManager::Methods;
// Also serves as the sign of a missing translation: a lookup that gives back the key itself is
// ignored.
constexpr char kCloseKey[] = "terms_option_close_btn";

// Drops the native side's reply; a caller that needs the answer, as the vendor count does, calls
// the manager directly.
void Forward(Methods method, const std::string& data = {}) { ConsentManager::CallNativeMethod(method, data); }

// An empty link, as the SDK's texts carry them.
std::string EmptyLink(const std::string& link) { return fmt::format("<a href=\"{}\"></a>", link); }

}  // namespace

// ---- The base

void ConsentScreenBase::Describe(Fields& fields) {
  BaseWindow::Describe(fields);
  fields("waitingState", m_waitingState)("title", m_title)("message", m_message);
}

// Placeholders count from 1, so values[0] fills "%1$@": "%1$@ and %2$@" with A and B gives "A and
// B". Values go in one after another, so a placeholder inside an earlier value is filled by a
// later one. Numbers beyond the list stay in the text.
std::string ConsentScreenBase::FillPlaceholders(std::string text, const std::vector<std::string>& values) {
  for (size_t i = 0; i < values.size(); ++i) text = ReplaceAll(text, fmt::format("%{}$@", i + 1), values[i]);
  return text;
}

void ConsentScreenBase::InitUIHandlers() {
  BaseWindow::InitUIHandlers();
  // A template without a message has no links to listen for; this also lets the handlers below use
  // m_message unchecked.
  if (!m_message) return;
  m_message->LinkClicked.Add(Owner(this), [this](const std::string& link) { OnLinkClick(link); });
  // The message from the text table arrives after the screen is shown; its link tags become words to tap then.
  if (const auto translator = m_message->GetComponent<TranslatableText>()) {
    translator->changeStateText.Add(Owner(this), [this] {
      // Once the SDK has given the message, a change from the text table must not start another
      // pass over it.
      if (!m_sdkMessage) InitMessage(m_message->GetText());
    });
  }
}

// An empty title leaves the title alone, while an empty message still runs the template's own text
// through InitMessage so that its links work. The flag is set before that, and tells the
// translation handler whose text is showing.
void ConsentScreenBase::SetTexts(const std::string& title, const std::string& message) {
  if (m_title && !title.empty()) m_title->SetText(title);
  m_sdkMessage = !message.empty();
  if (m_message) InitMessage(m_sdkMessage ? message : m_message->GetText());
}

// Callers must have checked m_message. The locale flag goes in before Init so that it is already
// right when the text is built.
void ConsentScreenBase::InitMessage(const std::string& text) {
  m_message->IsArabian = LocalizationManager::Instance().IsArabicLocale();
  m_message->Init(text);
}

// ---- Terms

void ConsentTermsScreen::Describe(Fields& fields) {
  ConsentScreenBase::Describe(fields);
  fields("acceptButton", m_acceptButton)("acceptText", m_acceptText);
}

void ConsentTermsScreen::OnEnable() {
  ConsentScreenBase::OnEnable();
  // The order of the links is fixed by the placeholder numbers: 1 is the terms, 2 the privacy
  // page, 3 the options.
  SetTexts(ConsentManager::GetString("terms_title", false),
           FillPlaceholders(ConsentManager::GetString("terms_message", false),
                            {EmptyLink("terms"), EmptyLink("privacy"), EmptyLink("options")}));
  if (m_waitingState) m_waitingState->SetActive(false);
}

void ConsentTermsScreen::InitUIHandlers() {
  ConsentScreenBase::InitUIHandlers();
  // Neither command closes the window: they only report the press, and the screen stays up until
  // something else moves it on.
  Commands["accept"] = std::make_shared<SimpleActionClickCommand>(
      Bind(this, [] { Forward(Methods::TernGDPR_TermsScreenAcceptPressed); }));
  Commands["options"] =
      std::make_shared<SimpleActionClickCommand>(Bind(this, [] { Forward(Methods::TernGDPR_TermsOptionsPressed); }));
}

void ConsentTermsScreen::SetWaitingState() {
  if (m_waitingState) m_waitingState->SetActive(true);
  if (m_acceptText) m_acceptText->SetActive(false);
}

// ---- The sliding dialog

void DialogWindow::Describe(Fields& fields) {
  ConsentScreenBase::Describe(fields);
  fields("background", m_background);
}

void DialogWindow::OnEnable() {
  ConsentScreenBase::OnEnable();
  StartRoutine(Slide(true));
}

void DialogWindow::Dismiss() { StartRoutine(Slide(false)); }

// Moves the node and fades the background linearly over kSlideSeconds. With a parent 1920 high and
// the node at the origin, the way in starts at y -1920; after 0.05 seconds it is at -960 with
// alpha 0.15. With no parent the distance is 0.
Task<> DialogWindow::Slide(bool in) {
  const Handle<Node> node = GetNode();
  const float parentHeight = node->Parent() ? node->Parent()->GetRect().height : 0;
  // Taken only on the way in, while the node is still at its template position; the way out reuses
  // it as its target.
  if (in) m_outPosition = node->AnchoredPosition() - Vec2(0, parentHeight);
  const Vec2 from = in ? m_outPosition : Vec2(0, 0);
  const Vec2 to = in ? Vec2(0, 0) : m_outPosition;
  const Color clear{0, 0, 0, 0};
  const Color dark{0, 0, 0, kBackgroundAlpha};
  for (float passed = 0; passed < kSlideSeconds; passed += Time::Delta()) {
    const float t = passed / kSlideSeconds;
    node->SetAnchoredPosition(from + (to - from) * t);
    if (m_background) m_background->SetColor(in ? clear + (dark - clear) * t : dark + (clear - dark) * t);
    co_await NextFrame();
  }
  // The loop's last step falls short of t = 1, and one long frame can end it after a single step,
  // so the exact end state is set here.
  node->SetAnchoredPosition(to);
  if (m_background) m_background->SetColor(in ? dark : clear);
  // Destroying the node is the very last act, since the window goes with it and nothing of it may
  // be touched afterwards.
  if (!in) {
    SetActive(false);
    node->Destroy();
  }
}

// ---- Terms options

void ConsentTermsOptionsScreen::Describe(Fields& fields) {
  DialogWindow::Describe(fields);
  fields("closeText", m_closeText);
}

void ConsentTermsOptionsScreen::OnEnable() {
  DialogWindow::OnEnable();
  const std::string close = LocalizationManager::Instance().GetString(kCloseKey);
  if (m_closeText && close != kCloseKey) m_closeText->SetText(close);  // Else the template's own word stays.
  SetTexts({}, FillPlaceholders(ConsentManager::GetString("terms_options_message", false),
                                {EmptyLink("terms"), EmptyLink("privacy")}));
}

void ConsentTermsOptionsScreen::InitUIHandlers() {
  DialogWindow::InitUIHandlers();
  Commands["close"] = std::make_shared<SimpleActionClickCommand>(Bind(this, [this] {
    Forward(Methods::TernGDPR_TermsOptionsClosePressed);
    Dismiss();
  }));
}

// The same terms page as the settings' terms line: the game's web page when it has one, else the device's own.
void ConsentTermsOptionsScreen::OnLinkClick(const std::string&) {
  // The SDK hears of the tap first, whichever page opens. With neither a web page nor an app
  // controller, this report is all that happens.
  Forward(Methods::TernGDPR_TermsOptionsEndUserLicensePressed, AppPathsConfig::kTermsUrl);
  if (AppPathsConfig::HasPage(AppPathsConfig::kTermsUrl)) {
    NativeBridge::Call("Application", "OpenURL", std::string(AppPathsConfig::kTermsUrl));
  } else if (TernAppController* tern = CorvaLunePluginWrapper::Instance().AppController()) {
    tern->ShowTerms();
  }
}

// ---- Advertising

void ConsentAdsScreen::OnEnable() {
  ConsentScreenBase::OnEnable();
  // No reply counts as an empty string, so the message then shows just the two spaces that
  // surround the number.
  std::string vendors = ConsentManager::CallNativeMethod(Methods::TernGDPR_GetVendorsCount).value_or("");
  SetTexts({}, FillPlaceholders(ConsentManager::GetString("ads_message", false),
                                {EmptyLink(PartnersLink), " " + vendors + " ", EmptyLink(LegitimateInterestLink)}));
}

void ConsentAdsScreen::InitUIHandlers() {
  ConsentScreenBase::InitUIHandlers();
  // Accepting reports and closes, while seeMore only reports and leaves this window open.
  Commands["accept"] = std::make_shared<SimpleActionClickCommand>(Bind(this, [this] {
    Forward(Methods::TernGDPR_ConsentAdsScreenAcceptPressed);
    Close();
  }));
  Commands["seeMore"] = std::make_shared<SimpleActionClickCommand>(
      Bind(this, [] { Forward(Methods::TernGDPR_ConsentAdsScreenSeeMorePressed); }));
}

// ---- Explanation

void ConsentExplanationScreen::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  // The five slots must exist before the fields are bound to them by reference. Resizing the
  // vector later would move the elements, so its size stays at five.
  m_texts.resize(5);
  fields("header1", m_texts[0])("header2", m_texts[1])("description", m_texts[2])("allowText", m_texts[3])("footer",
                                                                                                           m_texts[4]);
}

// Each text's node name is the key of its SDK string, so renaming a node in the template cuts it
// off from its text. A missing text is skipped, and one without an SDK string keeps its wording.
void ConsentExplanationScreen::Init() {
  for (const Handle<Text>& text : m_texts) {
    const std::string sdkText = ConsentManager::GetString(text ? text->GetNode()->Name() : "", false);
    if (text && !sdkText.empty()) text->SetText(sdkText);
  }
}

void ConsentExplanationScreen::InitUIHandlers() {
  WindowPopup::InitUIHandlers();
  Commands["allow"] = std::make_shared<SimpleActionClickCommand>(Bind(this, [this] {
    // The manager's closing step runs before the window closes itself.
    ConsentManager::ExecuteExplanationClose();
    Close();
  }));
}

// ---- The message with links

std::vector<std::string> CorvaLune::GdprV2::TernTextWithLinks::Urls() const {
  std::vector<std::string> keys;
  for (const TernUrl& url : urls) keys.push_back(url.key);
  return keys;
}

// With the message "Read Terms" and the url value " Terms ", the result is "Read <a>Terms</a>". A
// value that does not occur in the text changes nothing.
std::string CorvaLune::GdprV2::TernTextWithLinks::Message() const {
  std::string text = message;
  for (const TernUrl& url : urls) {
    const std::string value(Trim(url.value));
    // A blank value is ruled out first, because searching for an empty string succeeds at position
    // 0 and would put an empty link at the start.
    if (const size_t at = value.empty() ? std::string::npos : text.find(value); at != std::string::npos) {
      text.replace(at, value.size(), fmt::format("<a>{}</a>", value));
    }
  }
  return text;
}

DOTLOOM_COMPONENT(ConsentTermsScreen)
DOTLOOM_COMPONENT(ConsentTermsOptionsScreen)
DOTLOOM_COMPONENT(ConsentAdsScreen)
DOTLOOM_COMPONENT(ConsentExplanationScreen)

}  // namespace dotloom
