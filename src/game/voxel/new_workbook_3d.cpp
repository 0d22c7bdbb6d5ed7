/*
 * Runs the 3D colouring screen as event handlers and frame-spanning routines around
 * GameController, which raises the gameplay events, and ProgressManager, which holds the saved
 * record. Open subscribes to the controller and starts the settling routine; Init then either
 * wires up completion and the palette or sends a finished work straight to the win window. An
 * in-game interstitial passes a readiness check, hides the panels, requests the ad and restores
 * the panels once the ad has closed or failed to start, with isHidePanel marking the time between.
 * Leaving ends in Exit, which goes through once per window, while a completed work goes through
 * OpenWinWindow.
 */
#include "game/voxel/new_workbook_3d.h"

#include <algorithm>
#include <cmath>

#include "base/clock.h"
#include "engine/input/event_system.h"
#include "engine/scene/fields.h"
#include "engine/scene/templates.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/tasks/waits.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/palette/colors_panel.h"
#include "game/coloring/session/game_screen_shared.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/main_manager.h"
#include "game/core/navigation/back_button_manager.h"
#include "game/economy/coins_manager.h"
#include "game/menu/main_menu.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_work_info.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_switches.h"
#include "game/sdk/ads_manager.h"
#include "game/sdk/ads_wrapper.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/sdk/pre_inter/game_screen_inter_emoji_animation.h"
#include "game/sdk/rate_us/rate_us_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/ui_manager.h"
#include "game/voxel/camera_manager_3d.h"
#include "game/voxel/game_controller.h"
#include "game/voxel/game_scene.h"
#include "game/voxel/number_coloring_3d.h"
#include "game/voxel/progress_manager.h"
#include "game/winscreen/win_screen.h"
#include "game/winscreen/win_window.h"

namespace dotloom {

DOTLOOM_COMPONENT(NewWorkbook3D)

using game_screen::FirstRow;
using game_screen::PlayClick;

namespace {

constexpr char kInterEmojiTemplate[] = "ui/inter_emoji";
constexpr int kStatusBarStyle = 4;
constexpr char kCompletedPlateOk[] = "ok";
constexpr char kCompletedPlateClose[] = "plate_close";

// Either switch is enough for OnComplete to credit the reward.
bool CoinsOn() { return AbCoins::IsCoinReward() || AbCoins2::Instance().IsOn(); }

// Looked up at each call and never kept, so a caller has to allow for null when the scene has no
// such camera manager.
Handle<CameraManager3D> Camera3D() { return CameraManager3D::Instance(); }

}  // namespace

void NewWorkbook3D::Describe(Fields& fields) {
  BaseWindow::Describe(fields);
  fields("content", m_content)("topPanels", m_topPanels)("bottomPanels", m_bottomPanels)(
      "colorPanelAnimator", m_colorPanelAnimator)("colorsPanel", m_colorsPanel)("blockPlane", m_blockPlane)(
      "videoWaiter", m_videoWaiter)("completedPlane", m_completedPlane)(
      "completePlateElements", m_completePlateElements)("coloringPanel", m_coloringPanel)("topPanel", m_topPanel)(
      "congratulationText", m_congratulationText)("numberColoring", m_numberColoring3D);
}

// The screen stands in the scene from its start, so that the scene reaches its palette and frame while it loads the
// model; until it is opened it is neither seen nor touched, as a closed window is not.
void NewWorkbook3D::OnCreate() {
  // Registered before the base class sets itself up, so that Current() already answers while
  // BaseWindow::OnCreate runs.
  Sole<NewWorkbook3D>::Register(this, IfOneLives::Replace);
  BaseWindow::OnCreate();
  ShowFrame(false);
}

// The back button leaves the work as the back key does: once, not while the panels are away, saving and reporting.
// The completed plate's buttons go on to the win window or put the plate away.
void NewWorkbook3D::InitUIHandlers() {
  BaseWindow::InitUIHandlers();
  RouteCloseButtonToCloseButtonClick();
  Commands[kCompletedPlateOk] = std::make_shared<SimpleActionClickCommand>(Bind(this, &NewWorkbook3D::OkButtonClick));
  Commands[kCompletedPlateClose] =
      std::make_shared<SimpleActionClickCommand>(Bind(this, &NewWorkbook3D::CloseCompletedPlateButtonClick));
}

void NewWorkbook3D::OnDestroy() {
  Sole<NewWorkbook3D>::Forget(this);
  // These handlers were added only if in-game interstitials were on when the screen opened. The
  // flag remembers that, so taking them off does not depend on the switch still having the value
  // it had then.
  if (m_interHandlers) {
    if (const Handle<GameController> game = GameController::Instance()) {
      game->OnColorCompleteInterstitial.Remove(this, &NewWorkbook3D::OnCompleteColorInterstitial);
      game->OnRightColor.Remove(this, &NewWorkbook3D::OnRightColor);
      game->OnChangeColor.Remove(this, &NewWorkbook3D::OnChangeColor);
    }
    // Outside the check on the controller on purpose: the controller may be gone by now, but this
    // handler sits on the plugin wrapper and has to be removed either way.
    CorvaLunePluginWrapper::Instance().OnInterStateChange.Remove(this, &NewWorkbook3D::OnInterStateChange);
  }
  BaseWindow::OnDestroy();
}

// Gives the first child of the colouring panel, or null when the panel is missing or has no
// children, so Child(0) is not asked of an empty node.
Handle<Node> NewWorkbook3D::ColorPanelContent() const {
  return m_coloringPanel && m_coloringPanel->ChildCount() > 0 ? m_coloringPanel->Child(0) : nullptr;
}

Handle<Node> NewWorkbook3D::CentrateButton() const {
  const Handle<CameraManager3D> camera = Camera3D();
  return camera ? camera->CentrateButton() : nullptr;
}

void NewWorkbook3D::Open() {
  gameScene = World::FindComponent<GameScene>(true);
  // A component set through the numberColoring field is kept; the live one is taken only when that
  // field is empty.
  if (!m_numberColoring3D) m_numberColoring3D = NumberColoring3D::Instance();
  isBackClick = false;
  ShowFrame(true);
  BaseWindow::Open(WindowOpenStyle::None);
  if (const Handle<BackButtonManager> back = BackButtonManager::Instance()) {
    // AddUnique keeps a second Open from attaching the handler again, which would make one key
    // press arrive twice. The same holds for OnColorComplete below.
    back->BackButtonAction.AddUnique(this, &NewWorkbook3D::OnBackKey);
  }
  const Handle<GameController> game = GameController::Instance();
  if (game) game->OnColorComplete.AddUnique(this, &NewWorkbook3D::CompleteColor);
  // Plain Add is used for this group, so m_interHandlers is what stops a second Open from doubling
  // the handlers. If the switch is off at opening, nothing is attached and the gameplay events
  // bring no ad.
  if (game && !m_interHandlers && AdsWrapper::Instance().GamescreenInterEnable()) {
    m_interHandlers = true;
    game->OnColorCompleteInterstitial.Add(this, &NewWorkbook3D::OnCompleteColorInterstitial);
    game->OnRightColor.Add(this, &NewWorkbook3D::OnRightColor);
    game->OnChangeColor.Add(this, &NewWorkbook3D::OnChangeColor);
    CorvaLunePluginWrapper::Instance().OnInterStateChange.Add(this, &NewWorkbook3D::OnInterStateChange);
  }
  StartRoutine(OpeningRoutine());
  AdsWrapper::Instance().SetLastInterDelay();
}

// While a popup is on top the key is ignored here, so a press meant for the popup does not also
// leave the work.
void NewWorkbook3D::OnBackKey() {
  if (!UIManager::Instance().GetTopPopup()) CloseButtonClick();
}

// isHidePanel starts as true, so on the first opening the close button does nothing and no in-game
// interstitial starts until this routine clears it near its end. m_opening covers the same span
// and lets OnInterStateChange tell panels that are away because of the opening from panels hidden
// for an ad.
Task<> NewWorkbook3D::OpeningRoutine() {
  m_opening = true;
  SendActiveScreenEvent();
  co_await WaitSeconds(kOpenDelay);
  SetBlockPlaneEnable(false);
  if (m_content) {
    const game_screen::SettleStart start = game_screen::SettleStartFor(m_topPanels, m_bottomPanels);
    // The resting place and size are the goal of the settling animation, so they have to be read
    // before SettleContent starts to move the node; read later, they would be some point on the
    // way.
    m_contentRestPos = m_content->AnchoredPosition();
    m_contentRestSize = m_content->SizeDelta();
    // The callback has the camera update its view, since the node being moved is the one that
    // CameraSpace hands out as the model's frame. It looks the camera up anew and does nothing if
    // there is none.
    co_await game_screen::SettleContent(m_content, start, m_contentRestPos, m_contentRestSize, kMaxFrameTime, [] {
      if (const Handle<CameraManager3D> camera = Camera3D()) camera->UpdateCameraView();
    });
  }
  // The palette's animator is switched on only for a player who has completed the tutorial and has
  // not yet opened the spec page, going by the two stored flags.
  if (!AppData::SpecPageOpened.Get() && AppData::TutorialCompleted.Get() && m_colorPanelAnimator) {
    m_colorPanelAnimator->SetEnabled(true);
  }
  isHidePanel = false;
  m_opening = false;
  // The scene is told last, when IsOpening and IsHidePanel both answer false, so anything it asks
  // of the screen in return finds it ready.
  if (gameScene) gameScene->OnWorkbookWindowOpened();
}

void NewWorkbook3D::Init(const std::vector<Color>& colors) {
  MainMenu::LastBookImage = nullptr;
  SystemToolsWrapper::SetStatusBarStyle(kStatusBarStyle, true);
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  const Handle<GameController> game = GameController::Instance();
  // A missing progress manager counts as an unfinished work. The finished branch returns before
  // OnComplete is attached, so reopening a completed work does not itself lead to the completion
  // reward.
  if (progress && progress->IsCompleted()) {
    // A finished work opens straight on the win window, its cubes coloured so that its saves keep its counts.
    const std::shared_ptr<SavedWorkData3D> work = progress->GetSaveWorkData();
    if (game) game->ShowCompletedWork(work ? work->Progress : std::vector<bool>{});
    // The callback is empty and the win window opens without waiting for an answer, which is why
    // its Init is given ResponseResult::None. OpenWinWindow works the other way round and opens
    // the window only from the answer.
    AdsWrapper::Instance().ShowInterOrRate(InterstitialPlacementType::EndLevel, RateUsAnalytics::Placement::core, true,
                                           {});
    if (const Handle<WindowManager> windows = WindowManager::Instance()) {
      if (const Handle<WinWindow> win = windows->OpenWinWindow(nullptr)) {
        win->SetSavedWork(work);
        win->Init(work, kDifficulty, true, kFullProgress, true, ResponseResult::None);
      }
    }
    return;
  }
  if (game) game->OnComplete.AddUnique(this, &NewWorkbook3D::OnComplete);
  if (m_colorsPanel) {
    m_colorsPanel->Init(colors, 0, false, false);
    const auto update = [] {
      if (const Handle<CameraManager3D> camera = Camera3D()) camera->UpdateCameraView();
    };
    m_colorsPanel->OnColorPageOpened.Add(this, update);
    m_colorsPanel->OnSpecPageOpened.Add(this, update);
  }
}

void NewWorkbook3D::OnComplete() {
  if (CoinsOn()) CreditCompletionReward();
  // With a WinScreen in the scene its animation takes over from here; without one the win window
  // opens directly, so the player still moves on from the finished model.
  if (const Handle<WinScreen> completion = WinScreen::Instance()) {
    completion->AnimateWin();
  } else {
    OpenWinWindow();
  }
  // Sending also resets the long-tap counts, so the report made later on leaving carries only what
  // was added after this one.
  if (m_numberColoring3D) m_numberColoring3D->SendLongtapsUsedEvent(true);
}

void NewWorkbook3D::CreditCompletionReward() {
  const Handle<GameController> game = GameController::Instance();
  const std::shared_ptr<ImageInfo> picture = game ? game->GetImageInfo() : nullptr;
  // Without a picture record, or before the coin manager is initialised, nothing is credited.
  if (!picture || !CoinsManager::Instance().IsInit()) return;
  game_screen::CreditCompletionCoins(*picture, 0);
}

// ---- In-game interstitials

bool NewWorkbook3D::CheckInterReady(InterstitialPlacementType placement) const {
  // Changes nothing in the screen, so it can also be asked from outside:
  // NumberColoring3D::OnPointerUp uses it to choose between a booster offer and an ad.
  AdsWrapper& ads = AdsWrapper::Instance();
  const Handle<GameController> game = GameController::Instance();
  if (!game || !ads.IsInterstitialReady(placement)) return false;
  // The limit keeps ads away from the last stretch of a model. With the default of 50 and a
  // MaxVoxCount of 400, a colorsCounter of 350 leaves 50 and passes, while 351 leaves 49 and does
  // not.
  const int limit = CorvaLunePluginWrapper::Instance().GetConfigParamInt(kCellsLimitKey, kDefaultCellsLimit);
  return ads.GamescreenInterEnable() && ads.IsReadyToShowInterOnProgress(kDifficulty) &&
         game->MaxVoxCount - game->colorsCounter >= limit;
}

// One lift of the finger can raise both the right-colour and the colour-complete event. Whichever
// first starts the hiding sets isHidePanel, and ShowInterOnProgress drops a request that comes
// while it is set.
void NewWorkbook3D::OnRightColor() { ShowInterOnProgress(InterstitialPlacementType::GameScreenCell); }
void NewWorkbook3D::OnChangeColor() { ShowInterOnProgress(InterstitialPlacementType::GameScreenColor); }
void NewWorkbook3D::OnCompleteColorInterstitial() {
  ShowInterOnProgress(InterstitialPlacementType::GameScreenProgress);
}

void NewWorkbook3D::ShowInterOnProgress(InterstitialPlacementType placement) {
  if (!CheckInterReady(placement)) return;
  AdsWrapper& ads = AdsWrapper::Instance();
  const bool zoom = ads.IsGameProgressInterZoomAnimationEnable();
  if (!ads.IsInterstitialReady(placement)) {
    ads.ShowInterOnProgress(kDifficulty, placement);
    return;
  }
  // Panels that are away mean that the screen is still opening or another ad is under way, so a
  // second request must not start the hiding again.
  if (isHidePanel) return;
  if (zoom) {
    if (const Handle<CameraManager3D> camera = Camera3D()) camera->CamMoveInterCenter(true);
  }
  // The ad is requested only after the hiding animation has ended. If it does not start, there is
  // no closing to wait for, so the zoom and the panels are restored here; if it starts,
  // OnInterStateChange restores them.
  AnimateBeforeGsInter(Bind(this, [this, placement] {
    if (!AdsWrapper::Instance().ShowInterOnProgress(kDifficulty, placement)) {
      ZoomBack();
      AnimateAfterGsInter({});
    }
  }));
}

void NewWorkbook3D::ZoomBack() {
  // Asks the same switch as the move towards the centre in ShowInterOnProgress, so the camera is
  // not sent back from a move it was not asked to make.
  if (!AdsWrapper::Instance().IsGameProgressInterZoomAnimationEnable()) return;
  if (const Handle<CameraManager3D> camera = Camera3D()) camera->CamMoveInterCenter(false);
}

void NewWorkbook3D::OnInterStateChange(AdState state) {
  // The state carries no placement, so isHidePanel is what ties a closing ad to this screen. An ad
  // that closes while the panels stand in place is ignored, and so is one during the opening, when
  // the flag is set for another reason.
  if (state != AdState::closed || !isHidePanel || m_opening) return;
  ZoomBack();
  AnimateAfterGsInter({});
}

Handle<GameScreenInterEmojiAnimation> NewWorkbook3D::InterEmojiAnimation() {
  return game_screen::EnsureInterEmoji(gsInterEmojiAnimation, GetNode(), kInterEmojiTemplate);
}

void NewWorkbook3D::AnimateBeforeGsInter(Action<> endAction) {
  // The event system is switched off as a whole, not for this window alone, so each call has to be
  // followed by AnimateAfterGsInter, which switches it on again.
  isHidePanel = true;
  EventSystem::SetEnabled(false);
  // Whichever animation is chosen, endAction has to be handed to it: that action requests the ad,
  // and without it nothing would go on to restore the input.
  if (AbGsEmotions::IsOn()) {
    if (const Handle<GameScreenInterEmojiAnimation> emoji = InterEmojiAnimation()) {
      emoji->Show(std::move(endAction));
      return;
    }
  }
  StartRoutine(HidePanelsRoutine(std::move(endAction)));
}

void NewWorkbook3D::AnimateAfterGsInter(Action<> endAction) {
  // The flag and the input come back before endAction is called, so whatever follows the animation
  // finds the screen usable.
  Action<> done = Bind(this, [this, endAction] {
    isHidePanel = false;
    EventSystem::SetEnabled(true);
    if (endAction) endAction();
  });
  if (AbGsEmotions::IsOn()) return done();
  StartRoutine(ShowPanelsRoutine(std::move(done)));
}

namespace {

void SetPanelAlpha(Handle<Node> panel, float alpha) {
  if (!panel) return;
  // A group is added on first use, so a panel can be faded without the scene preparing it. Alpha 0
  // makes the panel transparent but leaves the node active.
  Handle<CanvasGroup> group = panel->GetComponent<CanvasGroup>();
  if (!group) group = panel->AddComponent<CanvasGroup>();
  group->SetAlpha(alpha);
}

}  // namespace

Task<> NewWorkbook3D::HidePanelsRoutine(Action<> endAction) {
  if (m_coloringPanel) {
    // pos keeps the resting height for ShowPanelsRoutine, so it is stored before the first move.
    // The target lies the panel's own height plus kPanelDrop lower: from y = 0 with a height of
    // 400 it is -700.
    pos = m_coloringPanel->AnchoredPosition().y;
    const Vec2 target{m_coloringPanel->AnchoredPosition().x, pos - (m_coloringPanel->Size().y + kPanelDrop)};
    float t = 0;
    while (glm::distance(m_coloringPanel->AnchoredPosition(), target) > kArrived) {
      // The fade runs at twice the slide's rate and reaches 0 when t is 1 / 0.6, about 1.7 s. The
      // slide covers a growing share, t * 0.3, of the distance still left in each frame, so it
      // starts gently and speeds up.
      SetPanelAlpha(m_topPanel, 1 - std::min(1.0f, std::max(0.0f, t * kHideSpeed * 2)));
      const Vec2 current = m_coloringPanel->AnchoredPosition();
      m_coloringPanel->SetAnchoredPosition(current + (target - current) * Clamp01(t * kHideSpeed));
      t += Time::Delta();
      co_await NextFrame();
    }
    // The loop stops within kArrived of the target; setting the exact place keeps small errors
    // from adding up over repeated hiding and showing.
    m_coloringPanel->SetAnchoredPosition(target);
  }
  // The slide can arrive before the fade has run out, so the end value is set here. This also
  // serves a screen without a colouring panel: the loop is skipped, and endAction still runs.
  SetPanelAlpha(m_topPanel, 0);
  if (endAction) endAction();
}

Task<> NewWorkbook3D::ShowPanelsRoutine(Action<> endAction) {
  if (m_coloringPanel) {
    // pos is the height stored by the last HidePanelsRoutine and is 0 before the first, so this
    // routine may only follow that one.
    const Vec2 target{m_coloringPanel->AnchoredPosition().x, pos};
    float t = 0;
    while (glm::distance(m_coloringPanel->AnchoredPosition(), target) > kArrived) {
      // t advances five times as fast as frame time and is divided by 3, so k goes from 0 to 1 in
      // 0.6 s. It serves both as the alpha and as the share of the remaining distance covered in a
      // frame.
      const float k = Clamp01(t / kShowDuration);
      SetPanelAlpha(m_topPanel, k);
      const Vec2 current = m_coloringPanel->AnchoredPosition();
      m_coloringPanel->SetAnchoredPosition(current + (target - current) * k);
      t += Time::Delta() * kShowSpeed;
      co_await NextFrame();
    }
    m_coloringPanel->SetAnchoredPosition(target);
  }
  SetPanelAlpha(m_topPanel, 1);
  if (endAction) endAction();
}

// ---- Leaving

void NewWorkbook3D::CloseButtonClick() {
  if (isBackClick || isHidePanel) return;
  // Only Open clears this flag, so further presses are ignored while a save is still on its way to
  // Exit.
  isBackClick = true;
  InnerCloseButtonClick(true, true, MainMenuPage::None);
}

// Unlike CloseButtonClick, both overloads leave without asking isBackClick or isHidePanel; the
// check in Exit still keeps the leaving single.
void NewWorkbook3D::BackButtonClickFadeIn(bool isNeedFadeIn) {
  InnerCloseButtonClick(isNeedFadeIn, true, MainMenuPage::None);
}

void NewWorkbook3D::BackButtonClickFadeIn(bool isNeedFadeIn, bool isShowInter, MainMenuPage forcePage) {
  InnerCloseButtonClick(isNeedFadeIn, isShowInter, forcePage);
}

// Reports nothing unless the controller, its picture and the analytics counts are all there.
// OnPause passes true for markQuit, while InnerCloseButtonClick passes false because it has
// already marked the row itself.
void NewWorkbook3D::ReportLeaving(bool markQuit) {
  const Handle<GameController> game = GameController::Instance();
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  GameController::AnalyticsData data;
  if (!game || !game->GetImageInfo() || !game->TryGetAnalyticsData(data)) return;
  FirstRow(game->GetImageInfo()->Id, markQuit);
  const std::optional<AnalyticsManager::WorkValues> values =
      game_screen::WorkValuesOf(progress ? progress->GetSaveWorkData().get() : nullptr);
  AnalyticsManager::Instance().GameScreenBack(*game->GetImageInfo(), data.cubes, data.colors, values, data.coloredCubes,
                                              data.doneColors, std::nullopt, std::nullopt, kDifficulty);
}

void NewWorkbook3D::InnerCloseButtonClick(bool isNeedFadeIn, bool isShowInter, MainMenuPage forcePage) {
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  if (progress) progress->onExit = true;
  // The work is dated as quit even when there is nothing to report.
  if (const Handle<GameController> game = GameController::Instance(); game && game->GetImageInfo()) {
    FirstRow(game->GetImageInfo()->Id, true);
  }
  ReportLeaving(false);
  // With some progress, Exit waits for the save to call back. A work at 0 percent is not saved
  // here, so opening a picture and leaving it untouched goes straight out.
  if (progress && progress->Percent() > 0) {
    progress->SaveShown(
        Bind(this, [this, isNeedFadeIn, isShowInter,
                    forcePage](std::shared_ptr<SavedWorkData3D>) { Exit(isNeedFadeIn, isShowInter, forcePage); }),
        false);
  } else {
    Exit(isNeedFadeIn, isShowInter, forcePage);
  }
  PlayClick();
}

bool NewWorkbook3D::Close() {
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  if (progress) {
    progress->onExit = true;
    // Saves whatever the percentage and passes an empty callback, so the Exit below does not wait
    // for an answer as it does in InnerCloseButtonClick.
    progress->SaveShown({}, false);
  }
  Exit(true, true, MainMenuPage::None);
  return false;
}

void NewWorkbook3D::Exit(bool isNeedFadeIn, bool isShowInter, MainMenuPage forcePage) {
  // Several paths end here, some through a save callback, and only the first gets past this check.
  // Nothing in this class clears the flag, so one window can leave only once.
  if (m_exiting) return;
  m_exiting = true;
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  if (progress) progress->onExit = true;
  // When a save is due, the remembered positions of these two pages go back to 0, so the menu does
  // not return to where they stood before.
  if (progress && progress->IsNeedToSave()) {
    MainMenu::PageLastPositions[MainMenuPage::MyWorks] = Vec2(0);
    MainMenu::PageLastPositions[MainMenuPage::InProgress] = Vec2(0);
  }
  StartRoutine(ExitRoutine(isNeedFadeIn, isShowInter, forcePage));
  SendLongtapsUsed();
}

// Finished only for a saved record that is completed.
void NewWorkbook3D::SendLongtapsUsed() {
  if (!m_numberColoring3D) return;
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  const std::shared_ptr<SavedWorkData3D> work = progress ? progress->GetSaveWorkData() : nullptr;
  m_numberColoring3D->SendLongtapsUsedEvent(work && work->Completed);
}

// The exit ad needs both flags. A page given in forcePage wins; otherwise a fade-in leads back to
// the last page and its absence to the library. CloseButtonClick passes true, true and None, so it
// asks for the ad and returns to MainMenu::LastPage.
Task<> NewWorkbook3D::ExitRoutine(bool isNeedFadeIn, bool isShowInter, MainMenuPage forcePage) {
  if (isNeedFadeIn && isShowInter) AdsWrapper::Instance().ShowInter(InterstitialPlacementType::GameScreenExit, true);
  MainMenuPage page = forcePage;
  if (page == MainMenuPage::None) page = isNeedFadeIn ? MainMenu::LastPage : MainMenuPage::Library;
  if (const Handle<MainManager> main = MainManager::Instance())
    main->StartLibrary(page, {.fromGameScene = true, .isNeedFadeIn = isNeedFadeIn});
  // Nothing is awaited here; co_return is what makes the function a coroutine, as its Task<>
  // result requires.
  co_return;
}

void NewWorkbook3D::SaveWorkWithoutShot(bool force) {
  if (const Handle<ProgressManager> progress = ProgressManager::Existing()) progress->SaveWorkWithoutShot(force);
}

// ---- The win window

void NewWorkbook3D::OkButtonClick() {
  AnalyticsManager::Instance().GameScreenOk();
  OpenWinWindow();
}

void NewWorkbook3D::OpenWinWindow() {
  if (const Handle<RateUsWrapper> rate = RateUsWrapper::Instance()) rate->Success();
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  const Handle<GameController> game = GameController::Instance();
  const std::shared_ptr<SavedWorkData3D> work = progress ? progress->GetSaveWorkData() : nullptr;
  const std::shared_ptr<ImageInfo> picture = game ? game->GetImageInfo() : nullptr;
  const RateUsAnalytics::Placement placement =
      game_screen::FinishedWorkPlacement(work && work->IsEventImage, picture.get());
  if (progress) progress->onExit = true;
  PlayClick();
  // The window opens only from the answer to the ad or rating prompt, and that answer is handed on
  // to WinWindow::Init.
  AdsWrapper::Instance().ShowInterOrRate(
      InterstitialPlacementType::EndLevel, placement, true,
      Bind(this, [this](ResponseResult answer) { StartRoutine(WinWindowRoutine(answer)); }));
}

Task<> NewWorkbook3D::WinWindowRoutine(ResponseResult answer) {
  // The frame's wait lets the prompt's callback return before the save and the new window begin.
  co_await NextFrame();
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  if (!progress) co_return;
  std::shared_ptr<SavedWorkData3D> work;
  // The lambda writes to a local by reference, so this relies on SaveShown calling back before it
  // returns; the lines below read the record at once and allow for null.
  progress->SaveShown([&work](std::shared_ptr<SavedWorkData3D> saved) { work = std::move(saved); }, true);
  // A work marked IsMeta goes on to the meta game and gets no win window; a null record is treated
  // as an ordinary work.
  if (work && work->IsMeta) {
    if (const Handle<MainManager> main = MainManager::Instance()) main->StartMetaGame();
    co_return;
  }
  const Handle<WindowManager> windows = WindowManager::Instance();
  if (const Handle<WinWindow> win = windows ? windows->OpenWinWindow(nullptr) : nullptr) {
    win->SetSavedWork(work);
    win->Init(work, kDifficulty, false, progress->Percent(), false, answer);
  }
}

// Asks for the same end-level prompt as OpenWinWindow but with an empty callback, so putting the
// plate away does not lead to the win window, whatever the answer.
void NewWorkbook3D::CloseCompletedPlateButtonClick() {
  if (m_completedPlane) m_completedPlane->SetActive(false);
  AdsWrapper::Instance().ShowInterOrRate(InterstitialPlacementType::EndLevel, RateUsAnalytics::Placement::core, true,
                                         {});
  PlayClick();
}

void NewWorkbook3D::SetBlockPlaneEnable(bool enabled) {
  if (m_blockPlane) m_blockPlane->SetActive(enabled);
}

void NewWorkbook3D::RemoveVideoWaiter() {
  if (m_videoWaiter) m_videoWaiter->SetActive(false);
}

// ---- Pause and analytics

void NewWorkbook3D::OnPause(bool paused) {
  BaseWindow::OnPause(paused);
  // When focus has gone to another native view, the pause is not reported as leaving and the
  // return is not reported as continuing. The saving further down still takes place.
  if (!SystemToolsWrapper::IsFocusOnAnotherNativeView()) {
    const Handle<GameController> game = GameController::Instance();
    const Handle<ProgressManager> progress = ProgressManager::Existing();
    GameController::AnalyticsData data;
    // The order of the tests matters: each pointer is checked before it is used, and data is
    // filled by TryGetAnalyticsData inside the condition, so it may be read only when skip is
    // false.
    const bool skip = (!paused && MainManager::IsForceQuitRequired()) || !game || !game->GetImageInfo() ||
                      !game->TryGetAnalyticsData(data) || (progress && progress->IsCompleted());
    if (!skip) {
      AnalyticsManager& analytics = AnalyticsManager::Instance();
      analytics.LastInfo.Continued = ImageOpenType::Continued;
      if (paused) {
        ReportLeaving(true);
      } else {
        analytics.ImageStartOrContinueFromBackground(*game->GetImageInfo(), data.cubes, data.colors, data.coloredCubes,
                                                     "", FirstRow(game->GetImageInfo()->Id, false));
      }
    }
  }
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  if (paused) {
    // DisableSaveOnPause holds back the long-tap report as well as the save.
    if (DisableSaveOnPause || !progress) return;
    progress->SaveWork(false);
    SendLongtapsUsed();
  } else if (progress) {
    progress->onExit = false;
  }
}

void NewWorkbook3D::SendScreenOpened() {
  const Handle<GameController> game = GameController::Instance();
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  const std::shared_ptr<ImageInfo> picture = game ? game->GetImageInfo() : nullptr;
  const std::shared_ptr<SavedWorkInfo> row = picture ? FirstRow(picture->Id, false) : nullptr;
  // Goes out for a picture without a row, for a restart and for an unfinished work. A finished
  // work that is merely reopened is left out, as Init takes it past this screen to the win window.
  if (!row || (progress && progress->GetImageOpenType() == ImageOpenType::Restart) || !row->Completed) {
    BaseWindow::SendScreenOpened();
  }
}

}  // namespace dotloom
