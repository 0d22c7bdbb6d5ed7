/*
 * Drives the themed event's banner: it fills the localized texts, picks a face in the first frame,
 * keeps the time left current and tells the strip whether to show it. The event manager supplies
 * the state. OnUpdate copies its completion flag at intervals, and OnUpdatedTime reads that copy
 * on each time event. The subscription lasts from the first frame to destruction.
 */
#include "game/menu/banners/event_banner.h"

#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/ui/text.h"
#include "game/liveops/event_manager.h"
#include "game/menu/banners/top_banners_controller.h"
#include "game/ui/localization/localization_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(TopBannerEvent)

namespace {

void Show(const Handle<Node>& face, bool shown) {
  if (face) face->SetActive(shown);
}

// An empty key leaves the text as the template has it, so a template may omit keys.
void Fill(const Handle<Text>& text, const std::string& key) {
  if (text && !key.empty()) text->SetText(LocalizationManager::Instance().GetString(key));
}

}  // namespace

void TopBannerEvent::Describe(Fields& fields) {
  TopBanner::Describe(fields);
  fields("canShow", m_canShow)("keyHeaders", _keyHeaders)("txtHeaders", _txtHeaders)("keyEventEnds", _keyEventEnds)(
      "keyEventEndsComingSoon", _keyEventEndsComingSoon)("txtEventEnds", _txtEventEnds)(
      "txtEventEndsComingSoon", _txtEventEndsComingSoon)("keyComplete", _keyComplete)("txtComplete", _txtComplete)(
      "keyBtnPlay", _keyBtnPlay)("txtBtnPlay", _txtBtnPlay)("timeEvent", _timeEvent)("active", _active)("complete",
                                                                                                        _complete);
}

void TopBannerEvent::TranslateTexts() {
  TopBanner::TranslateTexts();
  for (const Handle<Text>& text : _txtHeaders) Fill(text, _keyHeaders);
  for (const Handle<Text>& text : _txtEventEnds) Fill(text, _keyEventEnds);
  for (const Handle<Text>& text : _txtEventEndsComingSoon) Fill(text, _keyEventEndsComingSoon);
  Fill(_txtComplete, _keyComplete);
  Fill(_txtBtnPlay, _keyBtnPlay);
}

// Chooses the face once: the strip builds its banners again whenever the event's state changes.
void TopBannerEvent::OnFirstFrame() {
  TopBanner::OnFirstFrame();
  // Both faces are hidden first and stay hidden when the event is not enabled; otherwise exactly
  // one of them is shown.
  Show(_active, false);
  Show(_complete, false);
  TranslateTexts();
  EventManager& event = EventManager::Instance();
  event.TimeUpdated.AddUnique(this, &TopBannerEvent::OnUpdatedTime);
  if (!event.IsEnableEvent()) return;
  const bool complete = event.IsEventComplete();
  Show(_active, !complete);
  Show(_complete, complete);
}

void TopBannerEvent::OnUpdate() {
  const EventManager& event = EventManager::Instance();
  if (!event.IsInit()) return;
  // The flag is renewed when the count-down runs out. With timeToCheck at 5, a completion just
  // after one look is noticed about five seconds later. The count-down stands still until the
  // manager is initialized.
  if (timer <= 0) {
    savedIsEventComplete = event.IsEventComplete();
    timer = timeToCheck;
  }
  timer -= Time::Delta();
}

void TopBannerEvent::OnDestroy() {
  EventManager::Instance().TimeUpdated.RemoveAll(this);
  TopBanner::OnDestroy();
}

void TopBannerEvent::OnUpdatedTime(const std::string& left, const std::string&) {
  const EventManager& event = EventManager::Instance();
  // Relies on the saved flag, so after a completion the time text can go on changing until the
  // next look in OnUpdate.
  if (_timeEvent && GetNode()->IsActiveInTree() && event.IsInit() && !savedIsEventComplete && event.IsEnableEvent()) {
    _timeEvent->SetText(left);
  }
}

bool TopBannerEvent::IsNeedToShow() {
  const EventManager& event = EventManager::Instance();
  return m_canShow && CheckAppVersion() && event.IsInit() && !event.IsEventComplete() && event.IsEnableEvent();
}

void TopBannerEvent::ClickInternal() { BannerClickActions::Liveops(); }

}  // namespace dotloom
