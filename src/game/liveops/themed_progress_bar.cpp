/*
 * Drives the event bar from the state held by EventManager. OnFirstFrame subscribes to the
 * manager's signals and starts Build, which either draws the bar still or, on the win screen with
 * an animation pending, runs AnimateFill, then RewardSequence, then FlyBox with the rewards popup.
 * UpdateBoxView redraws the boxes and is the one place that switches the bar to the next stage,
 * reached from the popup's hide callback or from a clip event through UIAnimEvent. StageImageCout,
 * filled there, is what the still bar reads to choose its segment, so the boxes have to be updated
 * before the fill.
 */
#include "game/liveops/themed_progress_bar.h"

#include <fmt/format.h>
#include <algorithm>

#include "base/format.h"
#include "base/math.h"
#include "engine/render/render_assets.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/tasks/waits.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/core/scene_names.h"
#include "game/liveops/event_manager.h"
#include "game/liveops/themed_popups.h"
#include "game/liveops/themed_reward_popup.h"
#include "game/saves/saved_works_list.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/arabic_support_helper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/windows/base_window.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {
namespace {

constexpr char kNextStageClip[] = "next_stage";
constexpr char kPulseClip[] = "reward_box_pulse";
// Serves twice, as the pause after the pulse starts and as the length of the fill. Up to the
// rewards popup the waits add up to about 3.9 seconds: 0.1 + 0.1 + 2 + 0.2 + 1 + 0.5.
constexpr float kFillSeconds = 0.1f;
constexpr float kBeforeRewardSeconds = 2;
constexpr float kFlightSeconds = 1;
constexpr float kBeforeFlightSeconds = 0.2f;
constexpr float kAfterFlightSeconds = 0.5f;
constexpr float kBeforeReturnSeconds = 0.1f;
constexpr float kFlightStartScale = 0.7f;

// Separates the two uses of the bar: in the menu scene it is drawn still, fetches no reward and
// leaves the manager's progress alone when destroyed.
bool InMenu() { return World::IsActiveScene(scenes::kMenu); }

}  // namespace

// Targets split the bar unevenly, so the percentage is scaled to its own segment. Target 1 at half
// gives 0.34 + (0.67 - 0.34) * 0.5 = 0.505. Both inputs are clamped, so an out-of-range target
// falls on the first or last segment.
float UIEventProgress::FilledShare(int target, float percent) {
  target = std::clamp(target, 0, kTargetsInStage - 1);
  const float start = target == 0 ? 0 : kSegmentEnds[target - 1];
  return start + (kSegmentEnds[target] - start) * std::clamp(percent, 0.0f, 1.0f);
}

// Steps back once for each cumulative count equal to the completed pictures. With counts 3, 7, 12
// and 3 completed, current target 1 becomes 0, which Build then draws full, at 0.34. The check
// against zero keeps a count of 0 from giving a negative target, and an empty list leaves the
// current one.
int UIEventProgress::StaticTarget(int current, const std::vector<int>& cumulativeCounts, int completedInStage,
                                  bool complete) {
  if (complete) return current;
  int target = current;
  for (const int count : cumulativeCounts) {
    if (count == completedInStage && target > 0) --target;
  }
  return target;
}

void UIEventRewards::Describe(Fields& fields) {
  fields("topSprite", topSprite)("boxSprite", boxSprite)("checkObject", checkObject)("textImages", textImages)(
      "imageTop", imageTop)("imageOpen", imageOpen)("imageBox", imageBox);
}

// The lid's place and the number's colour are read here, before anything moves or fades them,
// because ResetPosition has no other source for them.
void UIEventRewards::OnCreate() {
  if (imageTop) {
    m_topPosition = imageTop->GetNode()->LocalPosition();
    m_topSize = imageTop->GetNode()->Size();
  }
  if (textImages) m_textColor = textImages->GetColor();
}

void UIEventRewards::SetRewardStage(int stage, int countImages) {
  // A stage outside the list, or an empty list, yields null, which leaves the present picture
  // alone.
  const auto of = [stage](const std::vector<std::shared_ptr<Sprite>>& sprites) {
    return stage >= 0 && stage < static_cast<int>(sprites.size()) ? sprites[stage] : nullptr;
  };
  // A box without pictures for its stages keeps the ones it was made with.
  if (const auto top = of(topSprite)) {
    if (imageTop) imageTop->SetSprite(top);
    if (imageOpen) imageOpen->SetSprite(top);
  }
  if (const auto box = of(boxSprite); box && imageBox) imageBox->SetSprite(box);
  // The number is a running total for the stage, not the target's own share: targets of 3, 4 and 5
  // pictures read 3, 7 and 12.
  if (textImages) textImages->SetText(std::to_string(countImages));
}

void UIEventRewards::ResetPosition() {
  if (imageTop) {
    const Handle<Node> lid = imageTop->GetNode();
    lid->SetLocalPosition(m_topPosition);
    lid->SetSize(m_topSize);
    lid->SetLocalRotation(Quat());
  }
  if (textImages) textImages->SetColor(m_textColor);
}

// The closed look (lid and number) and the reached look (open box and check mark) are exact
// opposites, so one flag sets all four and they can't overlap.
void UIEventRewards::SetRewardComplete(bool state) {
  if (checkObject) checkObject->SetActive(state);
  if (imageTop) imageTop->GetNode()->SetActive(!state);
  if (imageOpen) imageOpen->GetNode()->SetActive(state);
  if (textImages) textImages->GetNode()->SetActive(!state);
}

DOTLOOM_COMPONENT(UIEventRewards)

void UIEventProgress::Describe(Fields& fields) {
  fields("sliderImage", sliderImage)("progressText", progressText)("progressTime", progressTime)(
      "_eventName", _eventName)("progressPanel", progressPanel)("completePanel", completePanel)(
      "completeInfo", completeInfo)("_lockedUI", _lockedUI)("rewards", rewards)("animations", animations)(
      "animChangeStage", animChangeStage)("iconImages", iconImages)("completePanelImage1", completePanelImage1)(
      "completePanelImage2", completePanelImage2)("backPlain", backPlain)("infoButton", m_infoButton);
}

// An index past the last target is clamped to it, but the scene may list fewer boxes than there
// are targets, so callers have to handle null.
Handle<UIEventRewards> UIEventProgress::Box(int target) const {
  target = std::clamp(target, 0, kTargetsInStage - 1);
  return target < static_cast<int>(rewards.size()) ? rewards[target] : nullptr;
}

Handle<Animator> UIEventProgress::BoxAnimation(int target) const {
  target = std::clamp(target, 0, kTargetsInStage - 1);
  return target < static_cast<int>(animations.size()) ? animations[target] : nullptr;
}

void UIEventProgress::OnCreate() {
  if (m_infoButton) m_infoButton->OnClick.Add(this, &UIEventProgress::OnBtnInfoClick);
}

void UIEventProgress::OnBtnInfoClick() {
  if (const auto popup = UIManager::Instance().CreateNewUIElement<UIPopupEventTutor>(UiElementType::EventTutor)) {
    popup->Init();
  }
}

void UIEventProgress::ShowIcon(const std::shared_ptr<Texture>& texture) {
  for (const Handle<RawImage>& icon : iconImages) ShowEventIcon(icon, texture);
}

void UIEventProgress::OnFirstFrame() {
  EventManager& event = EventManager::Instance();
  event.TimeUpdated.Add(this, &UIEventProgress::OnUpdatedTime);
  ShowIcon(event.EventIconTexture());
  // The icon was already shown once with whatever texture the manager had; this covers one that
  // arrives or changes later.
  event.EventIconTextureChanged.Add(this, &UIEventProgress::ShowIcon);
  if (const auto info = event.GetEventInfo()) {
    const Color back = Color::Parse(info->ColorBack).value_or(Color::White());
    for (const Handle<Graphic>& image : {completePanelImage1, completePanelImage2}) {
      if (image) image->SetColor(back);
    }
  }
  // Taken once and kept for the bar's whole life, so the fill, the reward and the boxes all go by
  // the same answer even if the manager's flag changes during the waits.
  isCanGetReward = event.isCanShowAnimationReward;
  // Stays active from here until FlyBox switches it off just before opening the rewards popup.
  if (_lockedUI) _lockedUI->SetActive(isCanGetReward && !InMenu());
  for (int k = 0; k < kTargetsInStage; ++k) {
    // Both anchors are the same point, so a box keeps its place on the bar whatever the bar's
    // width.
    if (const Handle<UIEventRewards> box = Box(k))
      box->GetNode()->SetAnchors({kSegmentEnds[k], 0.5f}, {kSegmentEnds[k], 0.5f});
  }
  // Until this is set OnEnable starts nothing, so the first Build comes from here alone and not
  // from an enable that precedes the first frame.
  m_built = true;
  StartRoutine(Build());
}

void UIEventProgress::OnEnable() {
  // The flag is cleared even when one of the other checks returns. A bar already turned to the
  // next stage is not rebuilt, since Build would draw the manager's current stage over it.
  if (!std::exchange(isNeedUpdate, false) || _forceClose || !m_built) return;
  StartRoutine(Build());
}

void UIEventProgress::OnDisable() { isNeedUpdate = true; }

void UIEventProgress::OnDestroy() {
  EventManager& event = EventManager::Instance();
  event.TimeUpdated.RemoveAll(this);
  event.EventIconTextureChanged.RemoveAll(this);
  // The player's place moves on only once the win screen has shown the picture that earned it.
  if (!InMenu()) event.OnPictureComplete();
}

void UIEventProgress::OnUpdatedTime(const std::string& left, const std::string&) {
  const EventManager& event = EventManager::Instance();
  // A hidden bar skips the tick and picks up the time at the next one after it is shown.
  if (progressTime && GetNode()->IsActiveInTree() && event.IsInit() && event.IsEnableEvent()) {
    progressTime->SetText(left);
  }
}

float UIEventProgress::Share(bool before) const {
  const EventManager& event = EventManager::Instance();
  const auto info = event.GetEventInfo();
  const auto progress = event.GetEventProgress();
  if (!info || !progress) return 0;
  // The helper asks only for the current stage's completed count, which the manager answers from the saved works.
  return EventHelper::GetPercentCompleteByTarget(
      *info, *progress, [&event](const std::vector<std::string>& ids) { return event.GetCompletedCount(ids); }, before);
}

// The fill is the node's right anchor, and no field keeps a copy: FillShare reads the same anchor
// back, which is how AnimateFill knows where to start.
void UIEventProgress::SetFill(float share) {
  if (sliderImage) sliderImage->SetAnchors({0, 0}, {std::clamp(share, 0.0f, 1.0f), 1});
}

float UIEventProgress::FillShare() const { return sliderImage ? sliderImage->AnchorMax().x : 0; }

void UIEventProgress::ShowCompletePanel(bool complete) {
  if (completePanel) completePanel->SetActive(complete);
  if (progressPanel) progressPanel->SetActive(!complete);
}

Task<> UIEventProgress::Build() {
  EventManager& event = EventManager::Instance();
  const auto info = event.GetEventInfo();
  if (!event.IsInit() || !info) co_return;
  // Emptied so that counts from an earlier build can't steer StaticTarget; UpdateBoxView(false)
  // fills it again.
  StageImageCout.clear();
  const LocalizationManager& texts = LocalizationManager::Instance();
  if (_eventName) _eventName->SetText(texts.GetString(info->TitleStartEventKey));
  if (completeInfo) {
    ArabicFixer::SetText(*completeInfo, Format(texts.GetString("event_complete_info_progress"),
                                               texts.GetString(info->TitleCompletePanelEventKey)));
  }
  co_await NextFrame();
  if (isCanGetReward && !InMenu()) _reward = event.GetEventReward();
  // Starts from the share before the newest picture, so the animated path has something to fill;
  // the still path overwrites it below.
  SetFill(FilledShare(event.CurrentTargetInStage(), Share(true)));
  ShowCompletePanel(false);

  if (InMenu() || !event.GetEventAnimationShow()) {
    const bool complete = event.IsEventComplete();
    if (complete) ShowCompletePanel(true);
    // Has to come before StaticTarget, which compares the completed pictures with the totals this
    // call stores.
    UpdateBoxView(false);
    co_await NextFrame();
    const int target = StaticTarget(event.CurrentTargetInStage(), StageImageCout,
                                    event.GetSaveImageCountInStage(event.CurrentStage()), complete);
    // When StaticTarget stepped back, that segment is finished and drawn full; Share describes the
    // current target and would be wrong for it.
    SetFill(FilledShare(target, target == event.CurrentTargetInStage() ? Share(false) : 1.0f));
    co_return;
  }
  // Holds the bar's animation back for as long as the manager reports a meta reward on screen.
  co_await WaitUntil([] { return !EventManager::Instance().MetaRewardShowing; });
  UpdateBoxView(false);
  co_await NextFrame();
  const int target = event.CurrentTargetInStage();
  const Handle<UIEventRewards> box = Box(target);
  const Handle<Animator> pulse = BoxAnimation(target);
  // The pictures count as shown once their fill starts, even if the win screen is left while it runs.
  event.SetEventAnimationShow();
  if (pulse) pulse->Play(kPulseClip);
  co_await WaitSeconds(kFillSeconds);
  co_await AnimateFill(FilledShare(target, Share(false)));
  if (pulse) pulse->Stop();
  // Stopping the pulse can leave the box at whatever size the beat had reached, so its scale is
  // set back by hand.
  if (box) box->GetNode()->SetLocalScale(Vec3(1));
  co_await RewardSequence();
}

// Each frame blends from where the fill stands towards the target.
Task<> UIEventProgress::AnimateFill(float to) {
  float elapsed = 0;
  while (elapsed < kFillSeconds) {
    // The fraction is applied to the current fill, not to the starting one, so progress runs ahead
    // of a straight line. The first pass has a fraction of 0 and changes nothing.
    SetFill(std::lerp(FillShare(), to, std::min(1.0f, elapsed / kFillSeconds)));
    co_await NextFrame();
    elapsed += Time::Delta();
  }
  // The loop can end before a fraction of 1 is applied, so the exact share is set here.
  SetFill(to);
}

Task<> UIEventProgress::RewardSequence() {
  EventManager& event = EventManager::Instance();
  co_await WaitSeconds(kBeforeRewardSeconds);
  // Without a reward the sequence ends here, and the complete panel appears only if the whole
  // event is done.
  if (!isCanGetReward) {
    if (event.IsEventComplete()) ShowCompletePanel(true);
    co_return;
  }
  AnalyticsManager::Instance().LiveopsStageFinish();
  co_await WaitSeconds(kBeforeFlightSeconds);
  const Handle<UIEventRewards> box = Box(event.CurrentTargetInStage());
  co_await FlyBox(box ? box->GetNode() : nullptr);
}

// The box and its number leave the bar for the middle of the window, over a dimmed backdrop, and grow; the rewards
// popup opens over them, and they go back to the bar.
Task<> UIEventProgress::FlyBox(Handle<Node> box) {
  EventManager& event = EventManager::Instance();
  const Handle<BaseWindow> window = GetNode()->GetComponentInParents<BaseWindow>();
  // Outside any window the bar's own node serves as the stage for the flight.
  const Handle<Node> stage = window ? window->GetNode() : GetNode();
  const Handle<Node> plain = backPlain ? backPlain->GetNode() : nullptr;
  const Handle<Node> number = box ? box->Find("number") : nullptr;
  const Handle<Text> numberText = number ? number->GetComponent<Text>() : nullptr;
  // Where everything goes back to.
  const Handle<Node> boxParent = box ? box->Parent() : nullptr;
  const int boxIndex = box ? box->SiblingIndex() : 0;
  const Vec3 boxPlace = box ? box->LocalPosition() : Vec3();
  const float fontSize = numberText ? numberText->FontSize() : 0;
  const Handle<Node> plainParent = plain ? plain->Parent() : nullptr;
  const Color oldColor = backPlain ? backPlain->GetColor() : Color();
  if (plain) {
    plain->SetParent(stage);
    plain->SetAnchors({0, 0}, {1, 1});
    plain->SetOffsets({0, 0}, {0, 0});
    // The backdrop goes last first and the box after it, which puts the box in front of the
    // dimming.
    plain->SetAsLastSibling();
    plain->SetActive(true);
    backPlain->SetColor(oldColor.WithAlpha(0));
  }
  if (box) {
    box->SetLocalScale(Vec3(kFlightStartScale));
    box->SetParent(stage, true);
    box->SetAsLastSibling();
    // Valid as a target only because the box is already a child of the stage, so its local
    // position is measured in the same space.
    const Vec2 middle = stage->GetRect().Center();
    for (float elapsed = 0; elapsed < kFlightSeconds; elapsed += Time::Delta()) {
      const float f = std::clamp(elapsed / kFlightSeconds, 0.0f, 1.0f);
      // Each step blends from where the last one left off, so the flight slows as it arrives.
      if (backPlain) {
        backPlain->SetColor(Lerp(backPlain->GetColor(), oldColor.WithAlpha(kBackPlainAlpha), 2 * f));
      }
      box->SetLocalScale(Vec3(std::lerp(box->LocalScale().x, kFlightScale, f)));
      const Vec3 place = box->LocalPosition();
      box->SetLocalPosition({std::lerp(place.x, middle.x, f), std::lerp(place.y, middle.y, f), place.z});
      if (numberText) {
        // The number sits under the box and grows with it, so its own size heads for 220 / 4 = 55,
        // which reads as 220 at the box's full scale. Each step is rounded down to a whole size.
        numberText->SetFontSize(
            std::floor(numberText->FontSize() + (kFlightFontSize / kFlightScale - numberText->FontSize()) * f));
      }
      co_await NextFrame();
    }
  }
  co_await WaitSeconds(kAfterFlightSeconds);
  if (_lockedUI) _lockedUI->SetActive(false);
  const Handle<UIPopupEventRewards> popup =
      UIManager::Instance().CreateNewUIElement<UIPopupEventRewards>(UiElementType::EventReward);
  const auto putBack = [=, this] {
    if (plain) {
      plain->SetActive(false);
      plain->SetParent(plainParent);
    }
    if (backPlain) backPlain->SetColor(oldColor);
    if (box && boxParent) {
      // The parent comes first: the saved index and local position only mean something under the
      // original parent.
      box->SetParent(boxParent);
      box->SetSiblingIndex(boxIndex);
      box->SetLocalPosition(boxPlace);
      box->SetLocalScale(Vec3(1));
    }
    if (numberText) numberText->SetFontSize(fontSize);
  };
  if (!popup) {
    // Without the popup nothing could hand the reward out: the win screen must still go on.
    putBack();
    event.ResetRewardPopupStatus();
    co_return;
  }
  popup->Init(_reward);
  popup->PopupHide.Add(this, [this, oldColor] {
    if (backPlain) backPlain->SetColor(oldColor);
    const EventManager& manager = EventManager::Instance();
    // The bar turns only when the stage's last target is done and another stage follows; after an
    // ordinary target it stays as it is.
    if (manager.IsEventComplete() || !manager.IsLastTargetInStagesComplete()) return;
    // The clip shows the next stage at its moment; without one the bar turns at once.
    if (animChangeStage) {
      animChangeStage->Play(kNextStageClip);
    } else {
      UpdateBoxView(true);
    }
  });
  co_await WaitSeconds(kBeforeReturnSeconds);
  putBack();
}

void UIEventProgress::UpdateBoxView(bool forceClose) {
  _forceClose = forceClose;
  const EventManager& event = EventManager::Instance();
  // The manager still reports the finished stage at this point, so the next one is reached by
  // adding one.
  const int stage = event.CurrentStage() + (forceClose ? 1 : 0);
  const bool complete = event.IsEventComplete();
  int sum = 0;
  // A turn to the next stage leaves the stored totals of the current stage untouched.
  if (!forceClose) StageImageCout.clear();
  for (int k = 0; k < kTargetsInStage; ++k) {
    sum += event.GetCountImageInTarget(stage, k);
    if (!forceClose) StageImageCout.push_back(sum);
    const Handle<UIEventRewards> box = k < static_cast<int>(rewards.size()) ? rewards[k] : nullptr;
    if (box) box->SetRewardStage(stage, sum);
    bool done = event.IsCurrentTargetComplete(k, isCanGetReward);
    if (forceClose) {
      if (box) box->ResetPosition();
      done = false;
    }
    // A completed event overrides the checks above: every box shows as reached, except the last
    // one while its reward is still to be handed out.
    if (complete) done = !(k == kTargetsInStage - 1 && isCanGetReward);
    if (box) box->SetRewardComplete(done);
  }
  // The new stage starts from an empty bar.
  if (forceClose) SetFill(0);
  if (progressText) {
    progressText->SetText(
        fmt::format("{}/{}", event.GetSaveImageCountInStage(stage), event.GetCountImageInStage(stage)));
  }
}

void UIAnimEvent::Describe(Fields& fields) { fields("eventProgress", m_eventProgress); }

void UIAnimEvent::OnCreate() {
  if (const auto animator = GetNode()->GetComponent<Animator>()) {
    // Clips may raise other events too, so only the one with the matching name turns the bar.
    // Without an Animator on this node nothing is subscribed.
    animator->OnClipEvent.Add(this, [this](const std::string& name) {
      if (name == kEventName) UpdateEventUI();
    });
  }
}

void UIAnimEvent::UpdateEventUI() {
  if (m_eventProgress) m_eventProgress->UpdateBoxView(true);
}

DOTLOOM_COMPONENT(UIEventProgress)
DOTLOOM_COMPONENT(UIAnimEvent)

}  // namespace dotloom
