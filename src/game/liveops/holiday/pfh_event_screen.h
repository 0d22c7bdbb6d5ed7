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
#include "game/liveops/holiday/pfh_milestones.h"
#include "game/liveops/holiday/pfh_states.h"
#include "game/liveops/holiday/pfh_view_element.h"

namespace dotloom {

class Button;
class CanvasGroup;
class CountDownTimer;
class FingerTutorial;
class IPrefabLoadService;
class Image;
class OneLanguageLockitInfo;
class ParticleEmitter;
struct ParticleSettings;
class Text;
struct Sprite;
struct PfhItem;
class PfhTutorialPopup;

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
