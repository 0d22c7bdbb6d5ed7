/*
 * Puts the help desk's native screens and unread count behind TernZendesk, which makes a
 * persistent node with the Android component and forwards calls to it. Custom fields gather in an
 * ordered map and travel as JSON whenever a screen opens. A count request carries the node's name;
 * the answer returns as a message to that name, passes through the component's event and ends in
 * MessagesCount and the module's own event. Until Initialize has run, the screens and count
 * requests do nothing. The mock implements the same interface with a cover from a template and a
 * timed answer.
 */
#include "game/sdk/tern_zendesk.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "base/math.h"
#include "base/strings.h"
#include "engine/native/native_bridge.h"
#include "engine/render/screen.h"
#include "engine/scene/node.h"
#include "engine/scene/templates.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/sdk/screen_utils.h"
#include "game/sdk/sdk_infrastructure.h"
#include "game/sdk/tern_ab_controller.h"

namespace dotloom {
namespace {

constexpr int kCountUnavailable = -1;
constexpr int kByteMax = 255;
// Where the mock's close button sits, in the SDK's phone frame.
constexpr float kCloseRightInset = 25;
constexpr float kCloseTopGap = 20;

}  // namespace

void TernZendeskAndroid::OnCreate() {
  // The listener is filed under the node's name as it is now, and each count request hands that
  // name over as the return address, so the node must keep its name.
  NativeBridge::Messages(GetNode()->Name()).Add(this, [this](const std::string& name, const std::string& data) {
    if (name == kCountMessage) OnUnreadMessagesCount(data);
  });
}

void TernZendeskAndroid::ShowUserTickets(const std::optional<std::string>& json) {
  // Opening a screen drops the mark of an outstanding request, so a count can be asked for again
  // even if the last one went unanswered.
  _isRequested = false;
  NativeBridge::Call(_AndroidUtilsClass, "ShowUserTickets", json);
}

void TernZendeskAndroid::ShowHelpCenter(const std::optional<std::string>& json) {
  _isRequested = false;
  NativeBridge::Call(_AndroidUtilsClass, "ShowHelpCenter", json);
}

void TernZendeskAndroid::RequestUnreadMessagesCount() {
  if (_isRequested) return;
  // Set before the call: if the answer came during it, setting the mark afterwards would block
  // later requests.
  _isRequested = true;
  NativeBridge::Call(_AndroidUtilsClass, "CheckTicketsInZendeskFromOrrin", GetNode()->Name(), kCountMessage);
}

void TernZendeskAndroid::OnUnreadMessagesCount(const std::string& countText) {
  // Cleared before the text is parsed, so an unreadable answer also lets the next request through.
  _isRequested = false;
  const std::optional<int32_t> count = ParseNumber<int32_t>(countText);
  if (count && *count != kCountUnavailable) UpdateMessagesCount.Raise(*count);
}

void TernZendeskMock::Initialize() {
  const Handle<Node> overlay = Template::Load(kOverlayTemplate).Instantiate(GetNode());
  _canvas = overlay->GetComponent<Canvas>();
  _canvas->SetReferenceSize(ScreenUtils::IsTablet() ? ScreenUtils::TabletReferenceResolution
                                                    : ScreenUtils::PhoneReferenceResolution);
  _image = overlay->Find("Zendesk")->GetComponent<Image>();
  _title = overlay->Find("Zendesk/title")->GetComponent<Text>();
  // The close button sits below the status bar, measured in the phone frame the SDK's screens are drawn in.
  const Rect safeArea = ScreenUtils::SafeArea();
  const float frameHeight = ScreenUtils::PhoneReferenceResolution.y;
  const float screenHeight = static_cast<float>(Screen::Height());
  // safeArea.y + safeArea.height is the top edge counted from the bottom, scaled from pixels to
  // frame units. With a frame of 1200, a screen of 2400 and a top edge at 2280, the inset is 1200
  // - 1140 = 60, and the button lands at -80. A screen height of 0 gives no inset instead of a
  // division by zero.
  const float topInset =
      screenHeight > 0 ? frameHeight - (safeArea.y + safeArea.height) * frameHeight / screenHeight : 0;
  const Handle<Node> close = overlay->Find("Zendesk/CloseButton");
  close->SetAnchoredPosition({-kCloseRightInset, -(topInset + kCloseTopGap)});
  close->GetComponent<Button>()->OnClick.Add(this, &TernZendeskMock::Hide);
}

void TernZendeskMock::Show(const std::string& title) {
  // Before Initialize there is no cover, and the call does nothing; a missing title alone doesn't
  // stop the cover.
  if (!_image) return;
  if (_title) _title->SetText(title);
  _image->GetNode()->SetActive(true);
}

void TernZendeskMock::Hide() {
  if (_image) _image->GetNode()->SetActive(false);
}

void TernZendeskMock::RequestUnreadMessagesCount() {
  if (_isRequested) return;
  _isRequested = true;
  StartRoutine(AnswerLater());
}

Task<> TernZendeskMock::AnswerLater() {
  co_await WaitRealSeconds(kAnswerSeconds);
  // Cleared before the event, so a listener may ask for the count again from inside its handler.
  _isRequested = false;
  UpdateMessagesCount.Raise(0);
}

std::string TernZendesk::ColorText(Color color) {
  // Channels are expected in 0..1, as nothing clamps them and a larger one can print more than two
  // digits. 0.5 gives 127.5, rounded to 128 and written as 80.
  const auto channel = [](float value) { return RoundToInt(static_cast<double>(value) * kByteMax); };
  return fmt::format("#{:02X}{:02X}{:02X}{:02X}", channel(color.r), channel(color.g), channel(color.b),
                     channel(color.a));
}

bool TernZendesk::IsLog() { return TLog::IsLog(Tag); }

void TernZendesk::Initialize(TernAbController* abController) {
  if (_isInitialized) return;
  const Handle<Node> node = Node::Create("TernZendesk");
  node->MakePersistent();
  _implementation = node->AddComponent<TernZendeskAndroid>();
  _implementation->Initialize();
  // Joined before the first request at the end of this method, so that its answer is heard.
  _implementation->UpdateMessagesCount.Add(this, &TernZendesk::OnUpdateMessagesCount);
  _isInitialized = true;
  if (abController) {
    // The groups known now are taken at once, since the event tells only of later updates.
    SetAbGroups(abController->ActualGroups());
    abController->ActualGroupsUpdated.Add(this, &TernZendesk::SetAbGroups);
  }
  RequestUnreadMessagesCount();
}

void TernZendesk::SetAbGroups(const std::vector<std::string>& groups) {
  // The field is replaced whole: {"a", "b"} is stored as "a,b", and a group absent from the next
  // list is gone from it.
  SetCustomParameter(std::to_string(_AbGroupsKey), Join(groups, ","));
}

void TernZendesk::ShowUserTickets() {
  if (_isInitialized && _implementation) _implementation->ShowUserTickets(DictionaryToJson(_customKeys));
}

void TernZendesk::ShowHelpCenter() {
  if (_isInitialized && _implementation) _implementation->ShowHelpCenter(DictionaryToJson(_customKeys));
}

void TernZendesk::RequestUnreadMessagesCount() {
  if (_implementation) _implementation->RequestUnreadMessagesCount();
}

void TernZendesk::OnUpdateMessagesCount(int32_t count) {
  // An unavailable count keeps the last known number, yet listeners are still told.
  if (count != kCountUnavailable) MessagesCount = count;
  UpdateMessagesCount.Raise(MessagesCount);
}

std::optional<std::string> TernZendesk::DictionaryToJson(const OrderedMap<std::string, std::string>& map) {
  if (map.empty()) return std::nullopt;
  std::string json = "{";
  for (const auto& [key, value] : map) {
    // A length above 1 means an entry already follows the opening brace.
    if (json.size() > 1) json += ',';
    // dump() adds the quotes and escapes; it throws on text that is not valid UTF-8.
    json += Json(key).dump() + ':' + Json(value).dump();
  }
  return json + '}';
}

std::vector<TernZendesk::ZendeskTheme> TernZendesk::SetupThemes() {
  constexpr Color kBlack{0, 0, 0, 1};
  constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
  constexpr Color kWhite{1, 1, 1, 1};
  ZendeskTheme theme{.themeId = 1};
  theme.searchBar.style = 1;
  theme.searchBar.SetBackgroundColor(kBlack);
  theme.searchBar.SetTintColor(kGrey);
  theme.navigationBar.style = 1;
  theme.navigationBar.translucent = false;
  theme.navigationBar.SetBackgroundColor(kBlack);
  theme.navigationBar.SetTintColor(kGrey);
  theme.navigationBar.SetTextColor(kWhite);
  return {theme};
}

}  // namespace dotloom
