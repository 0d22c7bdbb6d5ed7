/*
 * Runs the window around the board from its hidden start to the player's leaving. Open shows it,
 * hooks up the back key and the advert events and starts the settling of the content, while Init
 * fills the palette and either listens for completion or goes straight to the win window. Board
 * events may start a progress interstitial, which holds the screen through isHidePanel and a
 * disabled EventSystem until RestoreAfterInterstitial releases both. Completion leads to
 * OpenWinWindow, then to an advert or rating, and from there to the win window or the next stage.
 */
#include "game/coloring/session/new_workbook.h"

#include <cmath>

#include "base/clock.h"
#include "engine/input/event_system.h"
#include "engine/render/screen.h"
#include "engine/scene/fields.h"
#include "engine/scene/sole.h"
#include "engine/scene/templates.h"
#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/camera_manager.h"
#include "game/coloring/number_coloring.h"
#include "game/coloring/palette/colors_panel.h"
#include "game/coloring/session/game_screen_shared.h"
#include "game/coloring/session/loupe.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/main_manager.h"
#include "game/core/navigation/back_button_manager.h"
#include "game/core/transition/scene_transition.h"
#include "game/economy/coin_reward_popups.h"
#include "game/economy/coins_manager.h"
#include "game/economy/coins_tutorial_popup.h"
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
#include "game/winscreen/win_screen.h"
#include "game/winscreen/win_window.h"

namespace dotloom {

DOTLOOM_COMPONENT(NewWorkbook)

using game_screen::FirstRow;
using game_screen::PlayClick;

namespace {

const std::string kShakeTag = "shake";
// Without the faces the palette makes way for an interstitial: it slides this far below its own height.
constexpr float kPanelSlideExtra = 300;
// Rates per second for SlidePanels, where the share moved in a frame is rate times elapsed time.
// At 5/3 that share reaches 1 after 0.6 s, so the panels are back by then; at 0.3 it would take
// over three seconds, though the slide usually arrives sooner because the shares add up frame by
// frame.
constexpr float kHideSlideRate = 0.3f, kHideFadeRate = 0.6f, kShowRate = 5.0f / 3;
constexpr float kSlideArrived = 0.01f;

// A failed reading and an empty one both give nullopt, so callers need not tell them apart.
std::optional<AnalyticsManager::GlitterValues> GlitterOf(const NumberColoring& board) {
  std::optional<NumberColoring::GlitterAnalytics> glitter;
  if (!board.TryGetAnalyticsGlitterData(glitter) || !glitter) return std::nullopt;
  return AnalyticsManager::GlitterValues{glitter->type, glitter->cells, glitter->colors};
}

// Reports leaving the game screen, with the palette's switch counters, which the reading resets.
void ReportLeaving(const NumberColoring& board, const NumberColoring::AnalyticsData& data,
                   const std::shared_ptr<ISavedWorkData>& work, Handle<ColorsPanel> palette) {
  const std::optional<AnalyticsManager::WorkValues> values = game_screen::WorkValuesOf(work.get());
  // Without a palette both counters stay unset, which differs from a count of 0.
  std::optional<int> paletteSwitches, doubleTapSwitches;
  if (palette) {
    paletteSwitches = palette->CountSwitchColorByPalette();
    doubleTapSwitches = palette->CountSwitchColorByDoubleTap();
  }
  AnalyticsManager::Instance().GameScreenBack(*data.image, data.colorsToColor, data.colors, values, data.coloredCells,
                                              data.doneColors, paletteSwitches, doubleTapSwitches, data.difficulty,
                                              GlitterOf(board));
}

}  // namespace

void NewWorkbook::Describe(Fields& fields) {
  BaseWindow::Describe(fields);
  fields("content", m_content)("topPanels", m_topPanels)("bottomPanels", m_bottomPanels)("colorsPanel", m_colorsPanel)(
      "centrateButton", m_centrateButton)("coloringPanel", m_coloringPanel)("topPanel", m_topPanel)("loupe", m_loupe)(
      "cameraSpace", m_cameraSpace)("congratulationText", m_congratulationText)("paletteAnimator", m_paletteAnimator);
}

Handle<NewWorkbook> NewWorkbook::Current() { return Sole<NewWorkbook>::Get(); }

void NewWorkbook::OnDestroy() {
  Sole<NewWorkbook>::Forget(this);
  // The flag says that Open subscribed. The board may be gone by now, so it is looked up again,
  // but the handler on the plugin wrapper is removed in either case, since that wrapper is not
  // owned by this window and would otherwise keep a handler to a destroyed one.
  if (m_interHandlers) {
    const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
    if (NumberColoring* board = session ? session->GetNumberColoring() : nullptr) {
      board->OnRightColor.Remove(this, &NewWorkbook::OnColorPixel);
      board->OnChangeColor.Remove(this, &NewWorkbook::OnChangeColor);
      board->OnCompleteColorInterstitial.Remove(this, &NewWorkbook::OnCompleteColorInter);
    }
    CorvaLunePluginWrapper::Instance().OnInterStateChange.Remove(this, &NewWorkbook::OnInterStateChange);
  }
  BaseWindow::OnDestroy();
}

Handle<Animator> NewWorkbook::CentrateButtonAnimator() const {
  return m_centrateButton ? m_centrateButton->GetComponent<Animator>() : nullptr;
}

// The string argument is not used. Without a canvas, or when the conversion yields nothing, the
// point comes back unchanged and is then still in screen pixels.
Vec2 NewWorkbook::ScreenToCanvas(const std::string&, Vec2 screenPoint) const {
  const Handle<Canvas> canvas = m_canvas ? m_canvas : GetNode()->GetComponentInParents<Canvas>();
  if (!canvas) return screenPoint;
  return ScreenToLocal(*canvas->GetNode(), screenPoint).value_or(screenPoint);
}

// The screen stands in the scene from its start, so that the session reaches its board, palette and camera area while
// it loads the picture; until it is opened it is neither seen nor touched, as a closed window is not.
void NewWorkbook::OnCreate() {
  Sole<NewWorkbook>::Register(this, IfOneLives::Replace);
  BaseWindow::OnCreate();
  // This block is lifted by OpeningRoutine, which Open starts, so it stays up until the window has
  // been opened and its delay has passed.
  if (const Handle<SceneTransition> transition = SceneTransition::Instance()) transition->SetBlockPlane(true);
  ShowFrame(false);
}

Handle<Node> NewWorkbook::ColorPanelContent() const {
  return m_coloringPanel && m_coloringPanel->ChildCount() > 0 ? m_coloringPanel->Child(0) : nullptr;
}

void NewWorkbook::Open() {
  // Cleared so that the close button works again; CloseButtonClick ignores clicks while it is set.
  isBackClick = false;
  ShowFrame(true);
  BaseWindow::Open(WindowOpenStyle::None);
  if (const Handle<BackButtonManager> back = BackButtonManager::Instance()) {
    back->BackButtonAction.Add(this, &NewWorkbook::OnBackKey);
  }
  // Without game-screen interstitials enabled no progress interstitial can happen in this session.
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  // m_interHandlers keeps a second Open from subscribing again, which would make one board event
  // try for an interstitial twice. It also tells OnDestroy that there is something to remove.
  if (NumberColoring* board = session ? session->GetNumberColoring() : nullptr;
      board && !m_interHandlers && AdsWrapper::Instance().GamescreenInterEnable()) {
    m_interHandlers = true;
    board->OnRightColor.Add(this, &NewWorkbook::OnColorPixel);
    board->OnChangeColor.Add(this, &NewWorkbook::OnChangeColor);
    board->OnCompleteColorInterstitial.Add(this, &NewWorkbook::OnCompleteColorInter);
    CorvaLunePluginWrapper::Instance().OnInterStateChange.Add(this, &NewWorkbook::OnInterStateChange);
  }
  StartRoutine(OpeningRoutine());
}

void NewWorkbook::OnBackKey() {
  // With a popup on top, the back key does not close the screen beneath it.
  if (!UIManager::Instance().GetTopPopup()) CloseButtonClick();
}

Task<> NewWorkbook::OpeningRoutine() {
  m_opening = true;
  co_await WaitSeconds(kOpenDelay);
  if (const Handle<SceneTransition> transition = SceneTransition::Instance()) transition->SetBlockPlane(false);
  if (m_content) {
    const game_screen::SettleStart start = game_screen::SettleStartFor(m_topPanels, m_bottomPanels);
    // The resting place is read before SettleContent moves the content, since that is where the
    // content has to end. Read any later, it would be the enlarged starting place or a point on
    // the way.
    m_contentRestPos = m_content->AnchoredPosition();
    m_contentRestSize = m_content->SizeDelta();
    _contentPos = start.offset;
    _contentSize = start.enlargement;
    co_await game_screen::SettleContent(m_content, start, m_contentRestPos, m_contentRestSize, kMaxFrameTime, {});
  }
  if (!AppData::SpecPageOpened.Get() && AppData::TutorialCompleted.Get() && m_paletteAnimator) {
    m_paletteAnimator->SetEnabled(true);
  }
  // From here on the close button and progress interstitials can work, and OnInterStateChange
  // starts to react to closed adverts. The session is told last, when the content is at rest.
  isHidePanel = false;
  m_opening = false;
  if (const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance()) session->OnWorkbookWindowOpened();
}

void NewWorkbook::Init(const std::vector<Color>& colors, int glitterType, bool isStartFromBoosterPanel,
                       bool isNeedDeactivateColorOnStart) {
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  // A picture that is not from a book clears the value, so an earlier book is not taken for the
  // current one.
  if (session && session->GetImageInfo() && session->GetImageInfo()->ImageType() == ImageType::Book) {
    MainMenu::LastBookImage = session->GetImageInfo();
  } else {
    MainMenu::LastBookImage = nullptr;
  }
  SystemToolsWrapper::SetStatusBarStyle(0, true);
  if (m_colorsPanel) m_colorsPanel->Init(colors, glitterType, isStartFromBoosterPanel, isNeedDeactivateColorOnStart);

  const Handle<WindowManager> windows = WindowManager::Instance();
  // The palette's shake is put off while a popup is shown or queued, as it would play out behind
  // it. The lambda is registered under kShakeTag because OnPopupClosedForShake needs that tag to
  // remove it.
  if (windows && windows->AnyPopupShownOrQueued()) {
    UIManager::Instance().PopupClosed.Add(this, [this](UiElementType) { OnPopupClosedForShake(); }, kShakeTag);
  } else if (m_colorsPanel) {
    m_colorsPanel->AnimateColorPanelIfNeed(kShakeDelayAtOpen);
  }

  NumberColoring* board = session ? session->GetNumberColoring() : nullptr;
  if (!board) return;
  // This branch returns before OnComplete is subscribed, so opening a finished work does not
  // credit its coins or play the win sequence again.
  if (board->Completed()) {
    // A completed work opens straight on the win window.
    AdsWrapper::Instance().ShowInterOrRate(InterstitialPlacementType::EndLevel, RateUsAnalytics::Placement::core, false,
                                           {});
    if (windows) {
      auto work = std::dynamic_pointer_cast<SavedWorkData>(session->SaveShown(true, false));
      if (const Handle<WinWindow> win = windows->OpenWinWindow(work)) {
        win->Init(work, board->DifficultyLevel(), true, kFullProgress, true, ResponseResult::None);
      }
    }
    return;
  }
  board->OnComplete.Add(this, &NewWorkbook::OnComplete);
  if (m_colorsPanel) {
    if (const Handle<CameraManager> camera = session->GetCameraManager()) {
      // The handle is tested at the time of the call, because the palette may raise the event
      // after the camera is gone.
      m_colorsPanel->OnColorPageOpened.Add(this, [camera] {
        if (camera) camera->UpdateCameraView();
      });
      m_colorsPanel->OnSpecPageOpened.Add(this, [camera] {
        if (camera) camera->UpdateCameraView();
      });
    }
  }
}

void NewWorkbook::OnPopupClosedForShake() {
  const Handle<WindowManager> windows = WindowManager::Instance();
  // Runs at each popup's closing and waits for the one that leaves nothing shown or queued. Only
  // then does it unsubscribe, so the shake is started once.
  if (windows && windows->AnyPopupShownOrQueued()) return;
  UIManager::Instance().PopupClosed.Remove(this, kShakeTag);
  if (m_colorsPanel) m_colorsPanel->AnimateColorPanelIfNeed(kShakeDelayAfterPopup);
}

bool NewWorkbook::CheckInterReady(InterstitialPlacementType placement) const {
  AdsWrapper& ads = AdsWrapper::Instance();
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  NumberColoring* board = session ? session->GetNumberColoring() : nullptr;
  if (!board) return false;
  // The limit keeps adverts away from the last cells. With a limit of 50 on a board of 1000 cells,
  // one may still show at 950 coloured cells, where 50 are left, but not at 951.
  const int limit = CorvaLunePluginWrapper::Instance().GetConfigParamInt("gs_inter_cells_limit_2d", kDefaultCellsLimit);
  return ads.IsInterstitialReady(placement) && ads.GamescreenInterEnable() &&
         ads.IsReadyToShowInterOnProgress(board->DifficultyLevel()) &&
         board->AllPixelsCount() - board->ColoredPixCount() >= limit;
}

void NewWorkbook::OnColorPixel() { TryProgressInterstitial(InterstitialPlacementType::GameScreenCell); }
void NewWorkbook::OnChangeColor() { TryProgressInterstitial(InterstitialPlacementType::GameScreenColor); }
void NewWorkbook::OnCompleteColorInter() { TryProgressInterstitial(InterstitialPlacementType::GameScreenProgress); }

void NewWorkbook::TryProgressInterstitial(InterstitialPlacementType placement) {
  if (!CheckInterReady(placement)) return;
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  NumberColoring* board = session ? session->GetNumberColoring() : nullptr;
  if (!board) return;
  AdsWrapper& ads = AdsWrapper::Instance();
  const std::string group = board->DifficultyLevel();
  if (!ads.IsInterstitialReady(placement)) {
    ads.ShowInterOnProgress(group, placement);
    return;
  }
  if (isHidePanel) return;  // A sequence is already running.
  // From here the screen is locked until RestoreAfterInterstitial runs, so each way on from this
  // line has to lead there. A shown advert gets there through its closed state, a refused one
  // through the callback below.
  isHidePanel = true;
  const Handle<CameraManager> camera = session->GetCameraManager();
  if (ads.IsGameProgressInterZoomAnimationEnable() && camera) camera->CamMoveInterCenter(true);
  EventSystem::SetEnabled(false);
  const auto showInterstitial = [this, group, placement] {
    // When the show is refused there is no advert whose closing could unlock the screen, so the
    // restore is called directly.
    if (!AdsWrapper::Instance().ShowInterOnProgress(group, placement)) RestoreAfterInterstitial();
  };
  const Handle<GameScreenInterEmojiAnimation> emoji = AbGsEmotions::IsOn() ? InterEmojiAnimation() : nullptr;
  // The faces take the place of the sliding panels. m_panelsAway stays false on this path, so the
  // restore unlocks the screen without a slide.
  if (emoji) return emoji->Show(showInterstitial);
  StartRoutine(HidePanelsBeforeInterstitial(showInterstitial));
}

Task<> NewWorkbook::HidePanelsBeforeInterstitial(Action<> onHidden) {
  if (m_coloringPanel) {
    // The flag and the resting place are set before the first move, because the restore relies on
    // both to bring the panel back. A panel 400 high goes 700 down: its own height and 300 more.
    // Without a panel the callback runs at once.
    m_panelsAway = true;
    m_coloringPanelRest = m_coloringPanel->AnchoredPosition();
    const Vec2 away = m_coloringPanelRest - Vec2(0, kPanelSlideExtra + m_coloringPanel->Size().y);
    co_await SlidePanels(away, 0, kHideSlideRate, kHideFadeRate);
  }
  onHidden();
}

// Moves the colouring panel to the target and fades the top panel along with it. The slide alone
// decides when the loop ends.
Task<> NewWorkbook::SlidePanels(Vec2 target, float topAlpha, float slideRate, float fadeRate) {
  const Handle<CanvasGroup> top = m_topPanel ? m_topPanel->GetComponent<CanvasGroup>() : nullptr;
  const float startAlpha = top ? top->Alpha() : 1;
  float elapsed = 0;
  while (m_coloringPanel && glm::distance(m_coloringPanel->AnchoredPosition(), target) > kSlideArrived) {
    co_await NextFrame();
    elapsed += Time::Delta();
    const Vec2 now = m_coloringPanel->AnchoredPosition();
    // Takes a share of the distance still left, and the share grows with time. At a rate of 0.3,
    // one second in, a panel 100 units away moves 30 in that frame and then about 30% of the
    // remaining 70 in the next.
    m_coloringPanel->SetAnchoredPosition(now + (target - now) * Clamp01(slideRate * elapsed));
    if (top) top->SetAlpha(Lerp(startAlpha, topAlpha, Clamp01(fadeRate * elapsed)));
  }
  // The loop stops within a hundredth of a unit and perhaps before the fade is done, so both
  // values are set exactly here.
  if (m_coloringPanel) m_coloringPanel->SetAnchoredPosition(target);
  if (top) top->SetAlpha(topAlpha);
}

Task<> NewWorkbook::BringPanelsBack() {
  co_await SlidePanels(m_coloringPanelRest, 1, kShowRate, kShowRate);
  RestoreAfterInterstitial();
}

Handle<GameScreenInterEmojiAnimation> NewWorkbook::InterEmojiAnimation() {
  return game_screen::EnsureInterEmoji(m_gsInterEmojiAnimation, GetNode(), kInterEmojiTemplate);
}

void NewWorkbook::OnInterStateChange(AdState state) {
  // A closed advert counts only while a sequence holds the screen. The closing of some other
  // advert, or one during the opening, must not enable input here.
  if (state == AdState::closed && isHidePanel && !m_opening) RestoreAfterInterstitial();
}

void NewWorkbook::RestoreAfterInterstitial() {
  if (m_panelsAway) {
    // Cleared before the slide, because BringPanelsBack calls this method again when the panels
    // have arrived. That second pass has to fall through to the unlocking below; with the flag
    // still set it would start another slide instead.
    m_panelsAway = false;
    StartRoutine(BringPanelsBack());
    return;
  }
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  const Handle<CameraManager> camera = session ? session->GetCameraManager() : nullptr;
  if (AdsWrapper::Instance().IsGameProgressInterZoomAnimationEnable() && camera) camera->CamMoveInterCenter(false);
  // The sequence flag and the event system are released together and only after the panels are
  // back, so a tap cannot reach a palette that is still moving.
  isHidePanel = false;
  EventSystem::SetEnabled(true);
}

namespace {

bool CoinsOn() { return AbCoins2::Instance().IsOn() || AbCoins::IsCoinReward(); }

// Both tests must pass before coins are credited or offered. When they fail, the completion goes
// on without coins.
bool CoinsReady() {
  const CoinsManager& coins = CoinsManager::Instance();
  return coins.IsInit() && coins.IsReady();
}

}  // namespace

void NewWorkbook::OnComplete() {
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  const std::shared_ptr<ImageInfo> picture = session ? session->GetImageInfo() : nullptr;
  NumberColoring* board = session ? session->GetNumberColoring() : nullptr;
  // Coins are credited at the moment of completion, before any animation or advert, so they do not
  // depend on the player staying for the rest of the sequence.
  if (CoinsOn() && CoinsReady() && picture && board) {
    game_screen::CreditCompletionCoins(*picture, board->MHeight());
  }
  // The sequence ends in OpenWinWindow; a scene without one opens the win window at once.
  if (const Handle<WinScreen> completion = WinScreen::Instance()) {
    completion->AnimateWin();
  } else {
    OpenWinWindow();
  }
}

void NewWorkbook::OkButtonClick() {
  AnalyticsManager::Instance().GameScreenOk();
  OpenWinWindow();
}

void NewWorkbook::OpenWinWindow() {
  PlayClick();
  if (const Handle<RateUsWrapper> rate = RateUsWrapper::Instance()) rate->Success();
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  if (!session) return;
  // A saved work of another class becomes null here, which is why the uses of `work` below test it
  // first.
  auto work = std::dynamic_pointer_cast<SavedWorkData>(session->SaveShown(true, false));
  const std::shared_ptr<ImageInfo>& picture = session->GetImageInfo();
  const RateUsAnalytics::Placement placement =
      game_screen::FinishedWorkPlacement(work && work->IsEventImage, picture.get());
  // The win window has to wait for the advert or the rating, as its Init takes the result. The
  // callback holds `work` by shared pointer, so the saved work lives until FollowUpRoutine has
  // used it.
  AdsWrapper::Instance().ShowInterOrRate(
      InterstitialPlacementType::EndLevel, placement, true,
      Bind(this, [this, work](ResponseResult result) { StartRoutine(FollowUpRoutine(work, result)); }));
}

Task<> NewWorkbook::FollowUpRoutine(std::shared_ptr<SavedWorkData> work, ResponseResult result) {
  co_await NextFrame();
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  if (!session) co_return;
  const bool coins = (AbCoins::IsCoins() || AbCoins2::Instance().IsOn()) && CoinsReady();
  // The pause applies to meta works only, and only when there are coins to offer; otherwise the
  // next stage follows without it.
  if (coins && work && work->IsMeta) co_await WaitSeconds(kMetaCoinsDelaySeconds);
  // Meta works and sessions with their own win action do not open the win window. They go to
  // NextStage, directly when coins are off or the picture is missing, and otherwise by way of the
  // coin offer.
  if ((work && work->IsMeta) || session->IsShowWinScreenActionOverriden()) {
    if (!coins || !session->GetImageInfo()) {
      NextStage();
      co_return;
    }
    if (const Handle<WinScreen> completion = WinScreen::Instance()) completion->SetViewCongratulationText(false);
    const std::shared_ptr<ImageInfo> picture = session->GetImageInfo();
    NumberColoring* board = session->GetNumberColoring();
    // Read now and captured as a number, since the board may no longer exist when the picture's
    // texture arrives. Without a board the height is 0.
    const int boardHeight = board ? board->MHeight() : 0;
    DataManager::Instance().GetImageAsset(
        picture,
        Bind(this, [this, picture, boardHeight](bool, std::optional<std::string>, std::shared_ptr<Texture> texture) {
          // Without a texture the board's height, the same number of cells, stands in.
          OfferCoinsBeforeNextStage(picture, texture ? texture->Height() : boardHeight);
        }));
    co_return;
  }
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<WinWindow> win = windows ? windows->OpenWinWindow(work) : nullptr;
  NumberColoring* board = session->GetNumberColoring();
  if (win && board) win->Init(work, board->DifficultyLevel(), false, board->Percent(), false, result);
}

void NewWorkbook::OfferCoinsBeforeNextStage(const std::shared_ptr<ImageInfo>& picture, int height) {
  const Handle<WindowManager> windows = WindowManager::Instance();
  // With no window manager there is no popup to carry the callback, so the next stage starts at
  // once.
  if (!windows) return NextStage();
  Handle<CoinsTutorialPopup> tutorial;
  windows->TryOpenCoinsTutorial(tutorial);
  // The popup receives the step to the next stage as its callback, so this method itself does not
  // move on once a popup has been queued. Both branches pass the same callback and differ in the
  // kind of popup.
  const Action<> next = Bind(this, [this] { NextStage(); });
  if (AbCoins2::Instance().IsOn()) {
    const Vec3 centre(static_cast<float>(Screen::Width()) / 2, static_cast<float>(Screen::Height()) / 2, 0);
    windows->EnqueueAnyCoinsRewardPopup(picture, height, centre, next);
  } else {
    windows->EnqueuePopup<CoinsWinscreenPopup>(UiElementType::CoinsWinscreen,
                                               [picture, height, next](Handle<CoinsWinscreenPopup> popup) {
                                                 if (popup) popup->Init(picture, height, next);
                                               });
  }
}

void NewWorkbook::NextStage() {
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  // An override set on the session goes before the meta game, so the two are never started
  // together.
  if (session && session->IsShowWinScreenActionOverriden()) {
    session->RaiseShowWinScrenOverrideAction();
  } else if (const Handle<MainManager> main = MainManager::Instance()) {
    main->StartMetaGame();
  }
}

void NewWorkbook::CloseButtonClick() {
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  NumberColoring* board = session ? session->GetNumberColoring() : nullptr;
  // Refuses a second click, a click during an interstitial sequence and a click before the board
  // has its counts. Past this point isBackClick stays set until the next Open.
  if (isBackClick || isHidePanel || !board || !board->Initialized()) return;
  isBackClick = true;
  if (NumberColoring::AnalyticsData data; board->TryGetAnalyticsData(data) && data.image) {
    // Called for its effect of dating the row as quit; the returned row is not needed. This and
    // the report come before Exit, while the board and the saved work can still be read.
    FirstRow(data.image->Id, true);
    ReportLeaving(*board, data, session->GetSavedWork(), m_colorsPanel);
  }
  board->SendLongtapsUsedEvent(session->IsSavedWorkCompleted());
  session->Exit(true, true, MainMenuPage::None);
  PlayClick();
}

// Leaves through the session without the reports and the guards of CloseButtonClick. The result is
// false whether or not there was a session to exit.
bool NewWorkbook::Close() {
  if (const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance()) {
    session->Exit(true, true, MainMenuPage::None);
  }
  return false;
}

void NewWorkbook::CellFinderButtonClick() {
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  // This button spends no booster: the booster button is the palette's.
  if (NumberColoring* board = session ? session->GetNumberColoring() : nullptr) board->TryToUseCellFinder(false);
}

Task<> NewWorkbook::WaitForAllPopupsAndDo(Action<> action) {
  const auto nothingOpen = [] {
    const Handle<WindowManager> windows = WindowManager::Instance();
    return !windows || windows->OpenedWindowsCount() == 0;
  };
  co_await WaitUntil(nothingOpen);
  // A popup may open just after another has closed, so the screen must be found empty, left for
  // the delay and found empty again. If one opens during the delay, the action waits until that
  // one is closed too.
  co_await WaitSeconds(kOpenDelay);
  co_await WaitUntil(nothingOpen);
  if (action) action();
}

void NewWorkbook::CheatCompleteClick() {
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  if (NumberColoring* board = session ? session->GetNumberColoring() : nullptr) board->CheatComplete();
}

void NewWorkbook::OnPause(bool paused) {
  BaseWindow::OnPause(paused);
  // A full-screen advert or a store dialog takes the focus without the player leaving.
  if (SystemToolsWrapper::IsFocusOnAnotherNativeView()) return;
  // On the way back from the background, a required forced quit ends the method, so no continued
  // session is reported.
  if (!paused && MainManager::IsForceQuitRequired()) return;
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  NumberColoring* board = session ? session->GetNumberColoring() : nullptr;
  NumberColoring::AnalyticsData data;
  // A completed work is reported neither as left nor as continued, and the same goes for a board
  // that cannot give its data or has no picture.
  if (!board || !board->TryGetAnalyticsData(data) || !data.image || board->Completed()) return;
  AnalyticsManager& analytics = AnalyticsManager::Instance();
  analytics.LastInfo.Continued = ImageOpenType::Continued;
  // On leaving, this dates the row as quit. On return it only fetches the row, which the report of
  // the continued picture then takes.
  const std::shared_ptr<SavedWorkInfo> row = FirstRow(data.image->Id, paused);
  if (paused) {
    ReportLeaving(*board, data, session->GetSavedWork(), m_colorsPanel);
  } else {
    analytics.ImageStartOrContinueFromBackground(*data.image, data.colorsToColor, data.colors, data.coloredCells,
                                                 data.difficulty, row, GlitterOf(*board));
  }
}

}  // namespace dotloom
