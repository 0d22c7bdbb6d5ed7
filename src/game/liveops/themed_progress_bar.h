// The player's way through the themed event's current stage: a bar with a reward box for each target, the pictures
// coloured of the stage and the time left. On the win screen it also fills up to the new picture and hands out the
// target's reward; in the library it only shows where the player stands.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "game/liveops/themed_event.h"

namespace dotloom {

class Animator;
class Button;
class Graphic;
class Node;
class RawImage;
class Text;
class Texture;

// Fields: fill, progressText, progressTime, eventName, progressPanel, completePanel, completeInfo, lockedUI, box0,
// box1, box2 (each with the children "number" and "check"), animChangeStage (its clip "next_stage" turns to the next
// stage through UIAnimEvent), iconImages (show the event's icon), completePanelImages (take the event's background
// colour), backPlain (dims the window while a box flies to its middle), infoButton (opens the tutorial). A box's own
// animator beats with "reward_box_pulse" while the bar fills up to it.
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
  Task<> AnimateFill(float from, float to);
  Task<> RewardSequence();
  Task<> FlyBox(Handle<Node> box);
  void ShowIcon(const std::shared_ptr<Texture>& texture);
  void SetFill(float share);
  float Share(bool before) const;
  void ShowCompletePanel(bool complete);
  void OnUpdatedTime(const std::string& left, const std::string& toStart);

  Handle<Node> m_fill;
  Handle<Text> m_progressText;
  Handle<Text> m_progressTime;
  Handle<Text> m_eventName;
  Handle<Node> m_progressPanel;
  Handle<Node> m_completePanel;
  Handle<Text> m_completeInfo;
  Handle<Node> m_lockedUI;
  Handle<Node> m_boxes[kTargetsInStage];
  Handle<Animator> m_animChangeStage;
  std::vector<Handle<RawImage>> iconImages;
  std::vector<Handle<Graphic>> completePanelImages;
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
