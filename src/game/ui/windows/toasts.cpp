/*
 * Shows two kinds of short message by fading a CanvasGroup in and out with frame-stepped routines.
 * In both, Show sets the text and starts a show routine, which fades in, waits and then calls
 * Hide, whose own routine fades out. The first kind keeps its node for the next message, so each
 * Show first undoes the place and page left by the last one; the second destroys its node after
 * the fade-out.
 */
#include "game/ui/windows/toasts.h"

#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/services/analytics_manager.h"
#include "game/ui/settings/audio_manager.h"

namespace dotloom {
namespace {

// Delays and show times are in seconds but fades are in frames: 12 frames take 0.2 s at 60 frames
// a second and 0.4 s at 30.
constexpr float kHintDelay = 0.7f;
constexpr int kHintFadeFrames = 12;
constexpr float kHintShowSeconds = 4;
constexpr int kPolyFadeFrames = 6;
constexpr float kPolyShowSeconds = 2;

// Fades a group over a number of frames, not seconds.
Task<> FadeByFrames(Handle<CanvasGroup> group, bool in, int frames) {
  // The start value is forced, so a half-faded group jumps to 0 or 1 before the fade begins.
  group->SetAlpha(in ? 0 : 1);
  for (int frame = 0; frame < frames; ++frame) {
    group->SetAlpha(group->Alpha() + (in ? 1.0f : -1.0f) / frames);
    co_await NextFrame();
  }
  // Adding 1/12 twelve times in floats may miss the end slightly, so the end value is set exactly.
  group->SetAlpha(in ? 1 : 0);
}

void PlayClick() {
  if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->PlayClick();
}

}  // namespace

// ---- HintToast

void HintToast::Describe(Fields& fields) {
  Component::Describe(fields);
  fields("uiText", uiText);
}

Handle<CanvasGroup> HintToast::Group() {
  m_canvasGroup = GetNode()->GetOrAddComponent<CanvasGroup>();
  return m_canvasGroup;
}

void HintToast::Show(const std::string& mess, Handle<Node> anchor, float offset) {
  if (uiText) uiText->SetText(mess);
  // Resting first keeps offsets from adding up: an offset of 50 shown twice ends at 50, not 100.
  ReturnToRest();
  m_below = nullptr;
  m_page = nullptr;
  m_hasPage = false;
  if (anchor) {
    const Vec3 own = GetNode()->Position();
    // Only the anchor's height is taken. The offset is in canvas units, so it is added to the
    // anchored position in a separate step.
    GetNode()->SetPosition({own.x, anchor->Position().y, own.z});
    GetNode()->SetAnchoredPosition(GetNode()->AnchoredPosition() + Vec2(0, offset));
  }
  StartRoutine(ShowRoutine());
}

void HintToast::ShowBelow(const std::string& mess, Handle<Node> over, Handle<Node> page) {
  // Show clears the list and the page, so both are set after it; the routine it started uses
  // m_below only after its delay.
  Show(mess);
  m_below = std::move(over);
  // Read before the move can empty `page`. The flag tells a message without a page from one whose
  // page handle has since become null.
  m_hasPage = page != nullptr;
  m_page = std::move(page);
}

bool HintToast::IsPageGone() const { return m_hasPage && (!m_page || !m_page->IsActiveInTree()); }

// A message placed by an anchor or a list is not left there for the next one.
void HintToast::ReturnToRest() {
  // Each call comes before the toast is moved, so the first one records the untouched place.
  if (!m_rest) m_rest = GetNode()->AnchoredPosition();
  GetNode()->SetAnchoredPosition(*m_rest);
}

void HintToast::RiseToBelow(const Node& over) {
  const Handle<Node> box = uiText ? uiText->GetNode()->Parent() : nullptr;
  if (!box) return;
  // The distance from the box's top edge up to the lower edge of `over`: edges at 320 and 500 give
  // a rise of 180, while 320 and 300 give -20 and no move.
  const float rise = over.WorldRect().y - box->WorldRect().Max().y;
  if (rise <= 0) return;
  const Vec3 own = GetNode()->Position();
  GetNode()->SetPosition({own.x, own.y + rise, own.z});
}

void HintToast::Hide() { StartRoutine(HideRoutine()); }

void HintToast::CloseButtonClick() {
  PlayClick();
  AnalyticsManager::Instance().ScreenAction("hide_pictures_popup", AppData::HideCompleted.Get() ? "True" : "False",
                                            false);
}

// A deactivation can cut a fade short; clearing the alpha keeps a half-shown message from
// reappearing with the node.
void HintToast::OnDisable() { Group()->SetAlpha(0); }

Task<> HintToast::ShowRoutine() {
  const auto waitOnPage = [this](float seconds) {
    const double end = Time::Now() + seconds;
    // Ends at the deadline or when the page goes, whichever is first. `end` is captured by value
    // because the condition outlives this call.
    return WaitUntil([this, end] { return Time::Now() >= end || IsPageGone(); });
  };
  co_await waitOnPage(kHintDelay);
  if (IsPageGone()) {
    Group()->SetAlpha(0);
    co_return;
  }
  // By now the list under which it goes has been laid out, and so has the message's box.
  if (m_below) RiseToBelow(*m_below);
  co_await FadeByFrames(Group(), true, kHintFadeFrames);
  co_await waitOnPage(kHintShowSeconds);
  // Reached after the full show time or early, when the page has gone; both end in the same fade.
  Hide();
}

Task<> HintToast::HideRoutine() { co_await FadeByFrames(Group(), false, kHintFadeFrames); }

DOTLOOM_COMPONENT(HintToast)

// ---- ToastPopup

void ToastPopup::Describe(Fields& fields) {
  Component::Describe(fields);
  fields("uiText", uiText);
}

Handle<CanvasGroup> ToastPopup::Group() {
  m_canvasGroup = GetNode()->GetOrAddComponent<CanvasGroup>();
  return m_canvasGroup;
}

void ToastPopup::Show(const std::string& mess) {
  if (uiText) uiText->SetText(mess);
  StartRoutine(ShowRoutine());
}

void ToastPopup::Hide() { StartRoutine(HideRoutine()); }

void ToastPopup::CloseButtonClick() { PlayClick(); }

Task<> ToastPopup::ShowRoutine() {
  co_await FadeByFrames(Group(), true, kPolyFadeFrames);
  co_await WaitSeconds(kPolyShowSeconds);
  Hide();
}

Task<> ToastPopup::HideRoutine() {
  co_await FadeByFrames(Group(), false, kPolyFadeFrames);
  // Comes after the awaited fade, so a direct call to Hide also ends the toast's life.
  GetNode()->Destroy();
}

DOTLOOM_COMPONENT(ToastPopup)

}  // namespace dotloom
