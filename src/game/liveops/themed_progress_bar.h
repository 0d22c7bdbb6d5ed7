// The player's way through the themed event's current stage: a bar with a reward box for each target, the pictures
// coloured of the stage and the time left. On the win screen it also fills up to the new picture and hands out the
// target's reward; in the library it only shows where the player stands.
#pragma once

#include <vector>

#include "base/color.h"
#include "base/math.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "game/liveops/themed_event.h"

namespace dotloom {

class Animator;
class Button;
class Graphic;
class Image;
class Node;
class RawImage;
struct Sprite;
class Text;
class Texture;

// One target's reward box on the bar: the pictures needed up to it, or, once reached, its check mark and the open
// box. Fields: topSprite and boxSprite (a picture for each stage, both optional), checkObject, textImages (the
// number), imageTop (the lid), imageOpen (the open box), imageBox.
class UIEventRewards : public Component {
 public:
  void Describe(Fields& fields) override;
  // The stage's pictures, and the number of pictures needed up to this box.
  void SetRewardStage(int stage, int countImages);
  // Back from a flight: the lid in its place, the number in its colour.
  void ResetPosition();
  void SetRewardComplete(bool state);

 protected:
  void OnCreate() override;

 private:
  std::vector<std::shared_ptr<Sprite>> topSprite;
  std::vector<std::shared_ptr<Sprite>> boxSprite;
  Handle<Node> checkObject;
  Handle<Text> textImages;
  Handle<Image> imageTop;
  Handle<Image> imageOpen;
  Handle<Image> imageBox;
  // As the box was made.
  Vec3 m_topPosition;
  Vec2 m_topSize;
  Color m_textColor;
};

// Fields: sliderImage (the fill), progressText, progressTime, _eventName, progressPanel, completePanel, completeInfo,
// _lockedUI, rewards (the three boxes), animations (each box's animator, which beats with "reward_box_pulse" while
// the bar fills up to it), animChangeStage (its clip "next_stage" turns to the next stage through UIAnimEvent),
// iconImages (show the event's icon), completePanelImage1 and completePanelImage2 (take the event's background
// colour), backPlain (dims the window while a box flies to its middle), infoButton (opens the tutorial).
class UIEventProgress : public Component {
 public:
  // The box of target k sits at the end of its segment: a third, two thirds and the whole of the bar.
  static constexpr float kSegmentEnds[kTargetsInStage] = {0.34f, 0.67f, 1.0f};

  // How much of the bar is filled when target `target` has `percent` of its pictures.
  static float FilledShare(int target, float percent);
  // The target whose segment the still bar fills: one that was just completed shows full, not its successor empty.
  static int StaticTarget(int current, const std::vector<int>& cumulativeCounts, int completedInStage, bool complete);

  // A flying box grows to this scale, and its number to this font size.
  static constexpr float kFlightScale = 4;
  static constexpr float kFlightFontSize = 220;
  static constexpr float kBackPlainAlpha = 0.7f;

  void Describe(Fields& fields) override;
  // The boxes of the current stage, or with `forceClose` those of the next one over an empty bar.
  void UpdateBoxView(bool forceClose);
  void OnBtnInfoClick();

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Task<> Build();
  Task<> AnimateFill(float to);
  float FillShare() const;
  Task<> RewardSequence();
  Task<> FlyBox(Handle<Node> box);
  void ShowIcon(const std::shared_ptr<Texture>& texture);
  void SetFill(float share);
  float Share(bool before) const;
  void ShowCompletePanel(bool complete);
  void OnUpdatedTime(const std::string& left, const std::string& toStart);

  Handle<UIEventRewards> Box(int target) const;
  Handle<Animator> BoxAnimation(int target) const;

  Handle<Node> sliderImage;
  Handle<Text> progressText;
  Handle<Text> progressTime;
  Handle<Text> _eventName;
  Handle<Node> progressPanel;
  Handle<Node> completePanel;
  Handle<Text> completeInfo;
  Handle<Node> _lockedUI;
  std::vector<Handle<UIEventRewards>> rewards;
  std::vector<Handle<Animator>> animations;
  Handle<Animator> animChangeStage;
  std::vector<Handle<RawImage>> iconImages;
  Handle<Graphic> completePanelImage1;
  Handle<Graphic> completePanelImage2;
  Handle<Graphic> backPlain;
  Handle<Button> m_infoButton;

  bool isCanGetReward = false;
  bool isNeedUpdate = false;
  bool _forceClose = false;
  bool m_built = false;
  EventReward _reward;
  std::vector<int> StageImageCout;
};

// Turns the bar it names to the next stage when the stage-change clip of the animator on its node reaches its event
// "UpdateEventUI". Fields: eventProgress.
class UIAnimEvent : public Component {
 public:
  static constexpr char kEventName[] = "UpdateEventUI";

  void UpdateEventUI();
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  Handle<UIEventProgress> m_eventProgress;
};

}  // namespace dotloom
