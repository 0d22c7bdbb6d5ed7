/*
 * Plays a popup's opening and closing as coroutines over a canvas group's alpha and a content
 * node's scale, and slides a separate message panel between two anchored positions. Both popup
 * openings raise OnOpen one frame after their last step; both closings first notify the window
 * manager, then animate, hide the node, restore full alpha and report themselves closed. The
 * message panel is put at its closed position and hidden by Init; Show starts the slide in, and a
 * button click, the show time or a direct Close starts the slide out.
 */
#include "game/ui/windows/window_popup.h"

#include <algorithm>

#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

constexpr float kFadeSeconds = 0.35f;
constexpr float kClosedFadeAlpha = 0.2f;  // A closing fade stops here, and the popup then disappears.
constexpr float kPopStartScale = 0.9f;
constexpr float kPopPeakScale = 1.15f;
constexpr float kPopHalfSeconds = 0.2f;
constexpr float kPopStartAlpha = 0.2f;
constexpr float kShrinkScale = 0.7f;
constexpr float kShrinkSeconds = 0.3f;
constexpr float kPanelSlideSeconds = 0.3f;

void PrepareClose() {
  if (const Handle<WindowManager> manager = WindowManager::Instance()) manager->OnPrepareChangePopupState();
}

}  // namespace

void WindowPopup::Describe(Fields& fields) {
  BaseWindow::Describe(fields);
  fields("alphaGroup", m_alphaGroup)("contentContainer", m_contentContainer);
}

// Falls back to the popup's own node and keeps it, so FadeScale then scales the whole popup.
Handle<Node> WindowPopup::ContentContainer() {
  if (!m_contentContainer) m_contentContainer = GetNode();
  return m_contentContainer;
}

void WindowPopup::SetAlpha(float alpha) {
  if (!m_alphaGroup) m_alphaGroup = GetNode()->GetOrAddComponent<CanvasGroup>();
  m_alphaGroup->SetAlpha(alpha);
}

// Progress comes from the time left, so the fade lasts the same at any frame rate: 0.14 s into a
// 0.35 s closing, progress is 0.4 and alpha 1 + 0.4 * (0.2 - 1) = 0.68.
Task<> WindowPopup::FadeAlpha(float from, float to, float seconds) {
  SetAlpha(from);
  const double end = Time::Now() + seconds;
  while (Time::Now() < end) {
    const float progress = std::clamp(1 - static_cast<float>(end - Time::Now()) / seconds, 0.0f, 1.0f);
    SetAlpha(from + progress * (to - from));
    co_await NextFrame();
  }
  // The last pass of the loop falls short of the end, so the target is set exactly here.
  SetAlpha(to);
}

Task<> WindowPopup::OpenFadeRoutine() {
  co_await FadeAlpha(0, 1, kFadeSeconds);
  co_await NextFrame();
  OnOpen.Raise();
}

Task<> WindowPopup::CloseFadeRoutine() {
  PrepareClose();
  co_await FadeAlpha(1, kClosedFadeAlpha, kFadeSeconds);
  SetActive(false);
  // Restored after hiding, so that the popup does not flash back to full opacity on screen.
  SetAlpha(1);
  ReportClosed();
}

Task<> WindowPopup::OpenFadeScaleRoutine() {
  const Handle<Node> content = ContentContainer();
  Tweens::KillAll(content);
  content->SetLocalScale({kPopStartScale, kPopStartScale, 0});
  // Must precede the fade below: SetAlpha finds or adds the canvas group that m_alphaGroup then
  // refers to.
  SetAlpha(kPopStartAlpha);
  Sequence(this)
      .Append(Tweens::Scale(content, Vec3(kPopPeakScale, kPopPeakScale, 0), kPopHalfSeconds))
      .Append(Tweens::Scale(content, Vec3(1), kPopHalfSeconds));
  Tweens::Fade(m_alphaGroup, 1, 2 * kPopHalfSeconds);
  co_await WaitSeconds(2 * kPopHalfSeconds);
  // The wait and the tweens are timed separately. Stopping the tweens and setting the end values
  // gives the same result whichever finished first.
  Tweens::KillAll(content);
  Tweens::KillAll(m_alphaGroup);
  content->SetLocalScale(Vec3(1));
  SetAlpha(1);
  co_await NextFrame();
  OnOpen.Raise();
}

Task<> WindowPopup::CloseFadeScaleRoutine() {
  PrepareClose();
  const Handle<Node> content = ContentContainer();
  // A scale tween left over from the opening would otherwise compete with the shrink.
  Tweens::KillAll(content);
  content->SetLocalScale(Vec3(1));
  SetAlpha(1);
  Tweens::Fade(m_alphaGroup, 0, kShrinkSeconds);
  Tweens::Scale(content, kShrinkScale, kShrinkSeconds);
  co_await WaitSeconds(kShrinkSeconds);
  Tweens::KillAll(content);
  Tweens::KillAll(m_alphaGroup);
  SetActive(false);
  SetAlpha(1);
  content->SetLocalScale(Vec3(1));
  ReportClosed();
}

// ---- Popup

void Popup::Describe(Fields& fields) {
  Component::Describe(fields);
  fields("messagePanel", m_messagePanel)("message", m_message)("button1Text", m_button1Text)(
      "button2Text", m_button2Text)("blockPlane", m_blockPlane)("messageOpenedPos", m_messageOpenedPos)(
      "messageClosedPos", m_messageClosedPos)("showTime", m_showTime);
}

void Popup::Init() {
  if (!m_messagePanel) return;
  m_messagePanel->SetAnchoredPosition(m_messageClosedPos);
  m_messagePanel->SetActive(false);
}

// Each caption sits on its button.
void Popup::OnCreate() {
  for (const auto& [caption, click] :
       {std::pair{m_button1Text, &Popup::FirstButtonClick}, std::pair{m_button2Text, &Popup::SecondButtonClick}}) {
    // A message may lack either button; a missing caption is skipped.
    if (!caption) continue;
    if (const Handle<Button> button = caption->GetNode()->GetComponentInParents<Button>()) {
      button->OnClick.AddUnique(this, click);
    }
  }
}

void Popup::Show(const std::string& text) {
  if (!GetNode() || !m_message || !m_messagePanel) return;
  try {
    m_message->SetText(text);
    m_messagePanel->SetActive(true);
    // An inactive parent leaves the text and the panel set but starts no slide.
    if (GetNode()->IsActiveInTree()) StartRoutine(ShowRoutine());
  } catch (const std::exception& error) {
    Log::Warning(std::string("A message could not be shown: ") + error.what());
  }
}

void Popup::Show(const std::string& text, Action<> firstButtonClick, Action<> secondButtonClick) {
  if (!GetNode()) return;
  if (m_message) m_message->SetText(text);
  m_firstButtonClick = std::move(firstButtonClick);
  m_secondButtonClick = std::move(secondButtonClick);
  if (m_messagePanel) m_messagePanel->SetActive(true);
  StartRoutine(ShowRoutine());
}

// The caller's action runs before the slide out starts, while the panel is still open.
void Popup::FirstButtonClick() {
  if (m_firstButtonClick) m_firstButtonClick();
  Close();
}

void Popup::SecondButtonClick() {
  if (m_secondButtonClick) m_secondButtonClick();
  Close();
}

void Popup::Close() { StartRoutine(CloseRoutine()); }

Task<> Popup::ShowRoutine() {
  co_await NextFrame();
  if (m_blockPlane) m_blockPlane->SetActive(true);
  m_messagePanel->SetAnchoredPosition(m_messageClosedPos);
  co_await SlidePanel(m_messageClosedPos, m_messageOpenedPos);
  // A show time of zero or less keeps the panel open until something calls Close. The default 4 s
  // count from the end of the slide in.
  if (m_showTime > 0) {
    co_await WaitSeconds(m_showTime);
    Close();
  }
}

Task<> Popup::CloseRoutine() {
  if (m_blockPlane) m_blockPlane->SetActive(false);
  co_await SlidePanel(m_messageOpenedPos, m_messageClosedPos);
  m_messagePanel->SetActive(false);
}

// The first step is taken in the frame the slide starts, so that a close moves the panel in the frame of its click.
Task<> Popup::SlidePanel(Vec2 from, Vec2 to) {
  // `from` sets just the speed; each step is added to where the panel is now.
  const Vec2 velocity = (to - from) / kPanelSlideSeconds;
  float remaining = kPanelSlideSeconds;
  for (;;) {
    const float delta = Time::Delta();
    // The step that would reach or pass the end is replaced by the exact landing. With frames of
    // 0.12 s the time left goes 0.3, 0.18, 0.06, and the third pass lands.
    if (delta >= remaining) break;
    remaining -= delta;
    m_messagePanel->SetAnchoredPosition(m_messagePanel->AnchoredPosition() + velocity * delta);
    co_await NextFrame();
  }
  m_messagePanel->SetAnchoredPosition(to);
}

DOTLOOM_COMPONENT(Popup)

}  // namespace dotloom
