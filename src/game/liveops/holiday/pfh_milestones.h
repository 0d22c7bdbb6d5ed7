// The holiday event screen's strip of milestones, with its milestones, and the themed button of the screen.
#pragma once

#include <memory>
#include <vector>

#include "base/color.h"
#include "engine/scene/component.h"
#include "engine/scene/templates.h"
#include "engine/tasks/task.h"
#include "engine/tween/tween.h"

namespace dotloom {

class Animator;
class Button;
class CanvasGroup;
class Image;
class ScrollRect;
class Text;
struct Sprite;

// The event's colours for its screen's buttons: those of a button that can be pressed and of one that cannot.
struct PfhUiTheme {
  Color ActiveColor, InActiveColor;
};

// A button of the event screen in the event's colours: its icon and label take the theme's colour of its state, and
// its shadow shows only while it can be pressed. Fields: icon and text (either may be absent), shadow, bg, button.
class CustomizableButton : public Component {
 public:
  static constexpr float OriginalShadowAlpha = 0.4f;
  static constexpr float kFadeSeconds = 0.3f;

  void Describe(Fields& fields) override;
  void SetTheme(const PfhUiTheme& theme);
  void SetText(const std::string& label);
  void SetColor(Color color);
  void SetEnabledView();
  void EnableButton();
  void DisableButton();
  void AnimateEnabling() {}
  Handle<dotloom::Button> Button() const { return button; }

 protected:
  void OnCreate() override;
  void OnDisable() override { _sequence.Kill(); }

 private:
  // Over the fade's time: the shadow to its alpha, the icon and label to the colour.
  void FadeTo(float shadowAlpha, Color color);

  Handle<Image> icon;
  Handle<Text> text;
  Handle<Image> shadow, bg;
  Handle<dotloom::Button> button;
  PfhUiTheme theme;
  Color originalBgColor;
  Tween _sequence;
};

// One milestone of the strip: done (a check), current (its levels' progress and a shaking present) or locked.
class MilestonesScrollItemView : public Component {
 public:
  enum class State { None = 0, Active = 1, Completed = 2, Locked = 3 };
  static constexpr float kShakeAngle = 15;
  static constexpr float kShakeSwing = 0.15f;
  static constexpr float kShakeRest = 4;
  static constexpr int kShakeSwings = 6;
  static constexpr float kStateFade = 0.3f;
  static constexpr float kAppearDelay = 0.5f;
  static constexpr float kAppearSeconds = 0.5f;
  static constexpr float kOpenSeconds = 1.25f;
  static constexpr float kFullTurn = 360;
  static constexpr char kOpenClip[] = "open";

  void Describe(Fields& fields) override;
  void InitActive(int completed, int total, std::shared_ptr<Sprite> present, Color color);
  void InitCompleted(std::shared_ptr<Sprite> picture);
  void InitLocked(std::shared_ptr<Sprite> picture);
  void SetViewState(State state);
  void SetAnimationsValues(int total, Color color);
  void EnableCompleteWithoutDisableActive(std::shared_ptr<Sprite> picture);
  void EnableActiveWithoutDisableLocked(int completed, int total, std::shared_ptr<Sprite> present, Color color);
  void StartPresentShakingAnimation();
  // The present grows in from nothing, after a moment.
  void StartPresentAppearAnimation();
  // The ring fills from empty to where it stands.
  void StartProgressBarAnimation();
  // The present's opening clip; the present is gone at its end.
  Task<> StartOpenAnimation(CancellationToken token);
  void SetConnectionLineVisible(bool visible);
  // Where the arc's end ball stands at that share of a full ring: from the top, clockwise.
  Vec3 CalcRoundEndPosition(float progress) const;
  State CurrentState() const { return m_state; }
  // The middle of its present on the screen, in pixels from the bottom left.
  Vec2 PresentScreenCentre() const;
  std::string CounterText() const;
  float Progress() const;

 protected:
  void OnDisable() override;

 private:
  void SetProgress(int completed, int total, Color color);
  void SetFill(float progress);
  void PlaceRoundEnd(float progress);
  Sequence FadeTogether(float alpha, Ease ringEase);
  void ResetPresent();

  Handle<Node> connectionLine, activeGroup, completedGroup, lockedGroup;
  Handle<Text> counterText;
  Handle<CanvasGroup> activeCanvasGroup;
  Handle<Image> progressBar, giftIcon, completedIconImage, lockedIconImage;
  Handle<Image> progressRoundStart, progressRoundEnd;
  Handle<CanvasGroup> progressCanvasGroup;  // The ring's own transparency, apart from its layout's.
  // Of the arc's middle line, in the ring's units: the ring's half width less half its thickness.
  float roundRadius = 0;
  Handle<Animator> openAnimation;
  Tween _sequence;
  Tween _appearTween, m_fillTween;
  Tween m_shaking;
  State m_state = State::None;
};

// The strip of milestones, a horizontal scroll. Only the milestones that reach into its window have a node; the
// nodes come from a pool and go back to it as they leave, so a long event costs no more than a short one.
class MilestonesScrollView : public Component {
 public:
  struct ViewParams {
    Color Color;
    int MilestonesCount = 0;
    int CurrentMilestoneIdx = 0;
    int CurrentMilestoneCompletedLevels = 0;
    int CurrentMilestoneTotalLevels = 0;
    std::shared_ptr<Sprite> GiftIcon, CompletedIcon, LockedIcon;
    bool PendingChangeSceneAnimation = false;
  };
  static constexpr float kScrollSeconds = 0.5f;
  static constexpr size_t kPoolCapacity = 10;
  static constexpr size_t kPoolLimit = 30;

  void Describe(Fields& fields) override;
  // With a milestone animation still to come, the nodes first built show the state before it.
  void Init(const ViewParams& params);
  // None for a milestone outside the window.
  Handle<MilestonesScrollItemView> GetItemView(int index) const;
  void ScrollToIndexImmediately(int index);
  void UpdateScrollItems();
  // A node's width back, then on to the current milestone.
  Task<> ScrollToCurrentMilestoneParamsAsync(int milestone, CancellationToken token);
  Task<> ScrollTo(int index, CancellationToken token);
  Task<> RunOpenNextAnimation(ViewParams params, CancellationToken token);
  Vec2 GetContentPositionForIndex(int index) const;
  bool IsVisible(int index) const;
  void DisableHorizontal();
  void EnableHorizontal();
  int NodeCount() const { return static_cast<int>(currentViews.size()); }

 protected:
  void OnCreate() override;

 private:
  // The content reaches half a view beyond the first and the last milestone, so that either can stand in the middle.
  float ContentX(float local) const { return m_padding + local; }
  void SetUpItem(int index, MilestonesScrollItemView& item) const;
  Handle<MilestonesScrollItemView> TakeFromPool();
  void ReleaseToPool(Handle<MilestonesScrollItemView> item);
  void ReleaseAll();

  Template itemPrefab;
  Handle<ScrollRect> scrollRect;
  Handle<Node> virtualizedWindow;
  Handle<Node> content;
  std::map<int, Handle<MilestonesScrollItemView>> currentViews;
  float itemWidth = 0;
  int currentMilestoneIdx = -1;
  std::vector<Handle<MilestonesScrollItemView>> itemsPool;
  ViewParams viewParams;
  float virtualizedWindowLeftBound = 0, virtualizedWindowRightBound = 0;
  float m_padding = 0;
};

}  // namespace dotloom
