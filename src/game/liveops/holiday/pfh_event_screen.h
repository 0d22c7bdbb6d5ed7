// The holiday event's own screen: its canvas with the count-down, the milestones and the four buttons; the scene's
// change animations and the finger hint; the installer of the scene's items; and the two states that load the
// screen and run it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/color.h"
#include "base/date_time.h"
#include "engine/scene/templates.h"
#include "engine/tween/tween.h"
#include "game/liveops/holiday/pfh_states.h"
#include "game/liveops/holiday/pfh_view_element.h"

namespace dotloom {

class Animator;
class Button;
class CanvasGroup;
class CountDownTimer;
class FingerTutorial;
class IPrefabLoadService;
class Image;
class OneLanguageLockitInfo;
class ParticleEmitter;
struct ParticleSettings;
class ScrollRect;
class Text;
struct Sprite;
struct PfhItem;
class PfhTutorialPopup;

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

class PfhUiCanvas : public Component {
 public:
  using Theme = PfhUiTheme;
  struct ViewParams {
    DateTime EventFinishTs;
    bool IsEventCompleted = false;
    PfhUiCanvas::Theme Theme;
    std::shared_ptr<OneLanguageLockitInfo> LockitInfo;
    std::optional<MilestonesScrollView::ViewParams> MilestoneParams;
  };
  static constexpr float kPanelFade = 0.3f;
  static constexpr float kScrollFade = 0.6f;

  void Describe(Fields& fields) override;
  void SetView(const ViewParams& params);
  Task<> EnterAnimationAsync(int milestone, CancellationToken token);
  Task<> HideMilestonesScrollAsync(CancellationToken token);
  void SetButtonsEnabled(bool enabled);

  Handle<MilestonesScrollView> GetMilestonesScrollView() const { return milestonesScrollView; }
  Handle<CountDownTimer> GetCountDownTimer() const { return countDownTimer; }
  Handle<Image> TutorialFinger() const { return tutorialFinger; }
  Handle<Button> ColorNowButton() const { return colorNowBtn; }
  Handle<Button> GoToMainBtn() const { return goToMainBtn; }
  Handle<Button> BackButton() const { return backBtn; }
  Handle<Button> OpenTutorialBtn() const { return openTutorialBtn; }

  Event<> BackButtonClicked, OpenTutorialButtonClicked, ColorNowButtonClicked, GoToMainButtonClicked;
  Event<> Destroy;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Handle<Button> backBtn, openTutorialBtn, colorNowBtn, goToMainBtn;
  Handle<Text> eventNameLbl, completedLbl, colorNowLbl, goToMainLbl;
  Handle<CountDownTimer> countDownTimer;
  Handle<MilestonesScrollView> milestonesScrollView;
  Handle<CanvasGroup> topPanelCanvas, bottomPanelCanvas, milestonesScrollViewCanvasGroup;
  Handle<Image> tutorialFinger;
  std::vector<Handle<CustomizableButton>> allButtons;  // Back, tutorial, colour now, go to main.
};

// Particle systems that play as one effect: a burst made of several layers, say sparks over smoke.
class ParticlesSystemsContainer : public Component {
 public:
  void Describe(Fields& fields) override;
  // Every system starts, in list order.
  void Play();
  // Whether every system of the list plays; an empty list counts as playing.
  bool IsPlaying() const;
  // The systems' emission settings, in list order.
  std::vector<std::reference_wrapper<ParticleSettings>> Shapes() const;

 private:
  std::vector<Handle<ParticleEmitter>> particles;
};

// Sparks from the centre to each changing item, then each item bursting into particles of its own picture.
class ChangeSceneAnimations : public Component {
 public:
  static constexpr float kPathSeconds = 1;
  // The most the items' burst is waited for.
  static constexpr float kLongestBurst = 4;

  void Describe(Fields& fields) override;
  // Puts the present's burst over a point of the screen, the strip's present, which stands at another height of the
  // scene on each screen shape.
  void MovePresentExplosionTo(Vec2 screenPoint);
  void PlayPresentExplosion();
  Task<> PlayPathToObjectAnimationAsync(std::vector<Handle<PfhViewElement>> elements, CancellationToken token);
  // Ends once the first item's burst is over, so its emitters must not loop.
  Task<> PlayObjectParticlesAsync(std::vector<Handle<PfhViewElement>> elements, CancellationToken token);

 private:
  // The copy of a container for each further item, which stays in the scene.
  static Handle<ParticlesSystemsContainer> Container(const Handle<ParticlesSystemsContainer>& first, size_t index);

  Handle<ParticlesSystemsContainer> presentExplosions, pathParticleSystem, objectParticleSystem;
};

// The pointing finger that taps the colour-now button until the player first presses it.
class FingerTutorial {
 public:
  static constexpr float kFirstDelay = 3;
  static constexpr float kPause = 1;

  FingerTutorial(Handle<Image> finger, Handle<Node> colorNowButton)
      : _tutorialFinger(std::move(finger)), _colorNowBtnTransform(std::move(colorNowButton)) {}
  void StartTutorialFinger();
  void PauseFingerTutorial();
  void ResumeFingerTutorial();
  void StopTutorialFinger();

 private:
  Handle<Image> _tutorialFinger;
  std::optional<Sequence> _tutorialSequence;
  Handle<Node> _colorNowBtnTransform;
  // Where the finger rests before its first tap, so that a hint paused mid-press starts again from there.
  std::optional<Vec3> m_restScale;
  std::optional<Vec2> m_restPosition;
};

namespace PFHSceneZoom {
// Scales the background, and with it the items, to fill the screen's height, and stretches its edges across the
// sides of a screen wider than it. It fits again whenever the screen's size changes, while the background lives.
void Resize(const Handle<PfhViewElement>& background);
}  // namespace PFHSceneZoom

// Makes the event screen's canvas, and a layer for popups over it; it stands on the template that the scene
// installer copies.
class PfhUiInstaller : public Component {
 public:
  void Describe(Fields& fields) override;
  Handle<PfhUiCanvas> InstallUiCanvas(Handle<Node> parent) const;
  Handle<Node> InstallPopupCanvas(Handle<Node> parent) const;

 private:
  Template uiCanvasPrefab;
  Template popupCanvasPrefab;
};

// Builds the event scene's objects from their templates. A missing template throws, which the screen's loading
// takes for a loading error.
class PfhInstaller {
 public:
  static constexpr char kUiInstaller[] = "Prefabs/PfhUIInstaller";
  static constexpr char kViewElement[] = "Prefabs/PfhViewElement";
  static constexpr char kChangeSceneAnimations[] = "Prefabs/ChangeSceneAnimations";

  explicit PfhInstaller(std::shared_ptr<IPrefabLoadService> prefabLoadService);
  Handle<PfhUiInstaller> InstallUiInstaller(Handle<Node> parent) const;
  Handle<PfhViewElement> CreateBackground(std::shared_ptr<Sprite> sprite, Handle<Node> parent) const;
  PfhElements CreatePfhElements(const std::vector<PfhItem>& items, Handle<Node> root) const;
  Handle<ChangeSceneAnimations> CreateChangeSceneAnimations(Handle<Node> parent) const;

 private:
  Template Load(const std::string& path) const;

  std::shared_ptr<IPrefabLoadService> _prefabLoadService;
};

class PfhLoadEventScreenState : public LoadEventScreenState<LoadEventScreenStateData>, private PfhStateBase {
 public:
  static constexpr float kCoverSeconds = 0.3f;

  PfhLoadEventScreenState(IStateMachine& machine, ServicesContainer& services);
  void Enter(LoadEventScreenStateData payload) override;

 private:
  Task<> LoadAssetBundlesFromMemoryAsync(LoadEventScreenStateData payload);
  void OnLoadingErrorOccured();

  std::shared_ptr<PfhBundleReader> bundleReader;
  std::shared_ptr<ISavesService> savesService;
  std::shared_ptr<IImageProvider> imageProvider;
  PfhInstaller pfhInstaller;
  MainMenuPage requestedFrom = MainMenuPage::None;
};

class PfhEventScreenState : public EventScreenState<EventScreenStateData>, private PfhStateBase {
 public:
  static constexpr char BackgroundElementId[] = "___background___";
  static constexpr float kFadeInSeconds = 0.3f;
  static constexpr float kGiftDelay = 0.5f;
  static constexpr float kLevelFade = 0.2f;

  PfhEventScreenState(IStateMachine& machine, ServicesContainer& services);
  ~PfhEventScreenState() override;
  void Enter(EventScreenStateData payload) override;
  void Exit() override;
  void OnConfigUpdated() override;
  void OnTimedOut() override;
  void OnUnpublish() override;

 private:
  void SubscribeUi();
  void UnSubscribeUi();
  void ProcessEventProgressChanges();
  Task<> DelayedUiUpdateAsync(CancellationToken token);
  void UpdateView();
  MilestonesScrollView::ViewParams MilestoneParams(int milestone) const;
  void RunEnterAnimation();
  Task<> RunEnterAnimationWithoutSceneChangeAsync(CancellationToken token);
  Task<> RunEnterAnimationWithSceneChangeAsync(CancellationToken token);
  Task<> ApplyGiftAnimationAsync(CancellationToken token);
  std::vector<Handle<PfhViewElement>> GetChangeItems(const Milestone& milestone) const;
  void ShowPendingRewardPopupIfRequired();
  Task<> ShowTutorialAsync(CancellationToken token);
  Handle<PfhTutorialPopup> OpenTutorial();
  void OnBackButtonClicked();
  void OnOpenTutorialButtonClicked();
  void OnColorNowButtonClicked();
  void OnGoToMainButtonClicked();
  void OnCanvasDestroyed();
  Task<> StartLevelAsync(std::shared_ptr<ISavedWorkData> savedWork, ImageOpenType openType, CancellationToken token,
                         bool reportPlay = false);
  Task<> GoToMainMenuAsync();
  void CancelAnimations();

  std::shared_ptr<PfhBundleReader> bundleReader;
  std::shared_ptr<ISavesService> savesService;
  std::shared_ptr<IImageProvider> imageProvider;
  std::shared_ptr<IRewardPopupService> rewardPopupService;
  std::optional<EventScreenStateData> m_data;
  std::unique_ptr<EnvironmentStateManager> environmentStateManager;
  std::shared_ptr<OneLanguageLockitInfo> _oneLanguageLockit;
  std::unique_ptr<FingerTutorial> _fingerTutorial;
  bool pendingChangeSceneAnimation = false;
  bool m_leaving = false;
  std::optional<CancellationSource> animationCancellationTokenSource;
};

}  // namespace dotloom
