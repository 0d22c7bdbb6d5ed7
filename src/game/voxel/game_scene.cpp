/*
 * Runs two coroutines side by side at the start: InterstitialStep, begun in Start, deals with the
 * advertisement, while OpeningRoutine, begun in OnNavigatedTo, waits on m_stopInit and then calls
 * OpenImage. Control goes on through LoadCustomVox and VoxLoad into Loader3D, whose handlers feed
 * GameController; its VoxLoadComplete signal comes back to OnModelLoaded, and InterfaceRoutine
 * opens the screen and sets m_opened. The open picture sits in the static m_imageInfo, so lambdas
 * can use it without capturing this. A failed fetch or an unusable model leads back to the
 * library, while a missing controller or game screen throws.
 */
#include "game/voxel/game_scene.h"

#include <filesystem>

#include "base/files.h"
#include "base/log.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/tasks/waits.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/palette/colors_panel.h"
#include "game/coloring/session/game_screen_shared.h"
#include "game/coloring/tutorial/tutorial_window.h"
#include "game/coloring/workbook_model.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/app_data/daily_milestones.h"
#include "game/core/app_paths_config.h"
#include "game/core/main_manager.h"
#include "game/core/navigation/navigation_service.h"
#include "game/core/storage/saves_in_order.h"
#include "game/economy/coin_reward_popups.h"
#include "game/economy/coins_manager.h"
#include "game/menu/main_menu.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_switches.h"
#include "game/sdk/ads_manager.h"
#include "game/sdk/ads_wrapper.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/sdk/pre_inter/start_inter_anim_popup.h"
#include "game/services/analytics_manager.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/ui_manager.h"
#include "game/voxel/camera_manager_3d.h"
#include "game/voxel/custom_vox.h"
#include "game/voxel/game_controller.h"
#include "game/voxel/game_navigation_args.h"
#include "game/voxel/import/loader_3d.h"
#include "game/voxel/new_workbook_3d.h"
#include "game/voxel/number_coloring_3d.h"
#include "game/voxel/progress_manager.h"
#include "game/winscreen/win_screen.h"

namespace dotloom {

DOTLOOM_COMPONENT(GameScene)

namespace {

// Labels the PopupClosed subscription made in EnqueueStartPopups, so that OnPopupClosedForShake
// can remove that one by name.
constexpr char kShakeTag[] = "shake3d";
constexpr char kTutorialPlacement[] = "picture";
constexpr char kTutorialType[] = "3D";
// VoxLoad looks the node up by this name, so the node in the scene must be called exactly this.
constexpr char kModelRoot[] = "3DVox";
constexpr bool kIsAndroid = false;  // Chooses the phones' cube look; this build runs on desktops.

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::ranges::find(list, id) != list.end();
}

}  // namespace

void GameScene::Describe(Fields& fields) {
  // Two members are registered without their m_ prefix, so the registered name and the member name
  // differ for them.
  fields("saveCamera", saveCamera)("videoCamera", videoCamera)("mainCamera", m_mainCamera)("videoWaiter",
                                                                                           m_videoWaiter);
}

void GameScene::Start() {
  // The arguments go to OnNavigatedTo, which starts the opening.
  BaseScene::Start();
  Input::SetMultiTouchEnabled(true);  // A pinch zooms the model.
  AppData::LevelAttempt.Set(AppData::LevelAttempt.Get() + 1);
  AnalyticsManager::Instance().LastInfo.SetCurrentWindowForGameScreen();
  // Reads isStartFromStartScene, which OnNavigatedTo sets, so the arguments have to arrive before
  // this for the start-scene shortcut to apply.
  StartRoutine(InterstitialStep());
}

void GameScene::OnDestroy() {
  // The panel's signal was bound in OpenImage; the handle is empty when no picture got that far.
  if (colorPanel) colorPanel->OnColorPageIndexOpened.Remove(this, &GameScene::OnColorPageIndexOpened);
  WorkbookModel::Destroy();
  // The chosen colour is static and outlives the scene, so it goes back to "none chosen" for the
  // next model.
  Loader3D::CurrentIndex = -1;
}

void GameScene::BackButtonActions() { Log::Info(" Touch BackButtonActions"); }

void GameScene::OnNavigatedTo(const NavigationArgs* args) {
  // The cast gives null both for null arguments and for those of another scene, and then nothing
  // is opened.
  const auto* game = dynamic_cast<const GameNavigationArgs*>(args);
  if (!game) return;
  isStartFromStartScene = game->IsStartFromStartScene;
  // The shared pointers are copied into the coroutine, so it does not depend on args after this
  // call returns.
  StartRoutine(OpeningRoutine(game->ImageInfo, game->Data, game->SavedWorkData, game->ImageOpenType));
}

void GameScene::OnNavigatedFrom() { RemoveBackActions(); }

// Clears m_stopInit on each way out, since OpeningRoutine polls that flag and would wait forever
// if a path left it set.
Task<> GameScene::InterstitialStep() {
  m_newWoorkBook3d = World::FindComponent<NewWorkbook3D>(true);
  // Coming from the start scene, neither the popup nor the interstitial is tried, and the opening
  // is released at once.
  if (isStartFromStartScene) {
    m_stopInit = false;
    co_return;
  }
  co_await WaitSeconds(kStartInterDelay);
  AdsWrapper& ads = AdsWrapper::Instance();
  if (StartInterAnimPopup::IsEnabled()) {
    const bool ready = ads.IsInterstitialReady(InterstitialPlacementType::Preview);
    // The block plane is off only while the popup is awaited. It comes back on even if the popup
    // could not be created.
    if (m_newWoorkBook3d) m_newWoorkBook3d->SetBlockPlaneEnable(false);
    if (const auto popup = UIManager::Instance().CreateNewUIElement<StartInterAnimPopup>(
            UiElementType::StartInterAnimPopup, {}, UIConfig{.Fast = true})) {
      co_await popup->InitTimerAndClose(ready, {});
    }
    if (m_newWoorkBook3d) m_newWoorkBook3d->SetBlockPlaneEnable(true);
  }
  // The extra second is spent only when ShowInter reports true; otherwise the opening is released
  // straight away.
  if (ads.ShowInter(InterstitialPlacementType::Preview, true)) co_await WaitSeconds(kAfterStartInter);
  m_stopInit = false;
}

Task<> GameScene::OpeningRoutine(std::shared_ptr<ImageInfo> info, std::shared_ptr<CustomVox> vox,
                                 std::shared_ptr<SavedWorkData3D> savedWorkData, ImageOpenType imageOpenType) {
  AnalyticsManager& analytics = AnalyticsManager::Instance();
  // Set before the waiting below, so that events sent meanwhile already refer to this picture.
  analytics.LastInfo.ImageInfo = info;
  analytics.LastInfo.Difficult.clear();
  analytics.LastInfo.Continued = imageOpenType;
  m_numberColoring3d = World::FindComponent<NumberColoring3D>(true);
  // Paired with WorkbookModel::Destroy in OnDestroy.
  WorkbookModel::Init();
  // Stored before the pointers are moved into OpenImage; DropUnusableModel and the popups read
  // these members later.
  m_imageInfo = info;
  m_savedWorkData = savedWorkData;
  // One frame passes in any case; then the loop polls once a frame until InterstitialStep has
  // cleared m_stopInit and no advertisement is on screen.
  co_await NextFrame();
  while (m_stopInit || CorvaLunePluginWrapper::Instance().IsAdShown()) co_await NextFrame();
  OpenImage(std::move(info), std::move(vox), std::move(savedWorkData), imageOpenType);
  // The flag is raised before the event goes out, so the first-picture event is sent once and not
  // for later pictures.
  if (!AppData::UpdateTo4_3.Get() && !AppData::FirstPicture.Get()) {
    AppData::FirstPicture.Set(true);
    analytics.SendFirstPicture();
  }
}

// Prepares progress, panel and controller, then gets the model from the given record or, failing
// that, from DataManager. Null info returns before anything is changed.
void GameScene::OpenImage(std::shared_ptr<ImageInfo> info, std::shared_ptr<CustomVox> vox,
                          std::shared_ptr<SavedWorkData3D> savedWorkData, ImageOpenType imageOpenType) {
  if (!info) return;
  // Remembers whether this picture has already reported each panel page, so that
  // OnColorPageIndexOpened does not report it again.
  isPalette_scroll = Contains(AppData::Palette_scroll.Get(), info->Id);
  isBoosters_show = Contains(AppData::Boosters_show.Get(), info->Id);
  // InterstitialStep normally finds the workbook first; this covers the case where it found none.
  if (!m_newWoorkBook3d) m_newWoorkBook3d = World::FindComponent<NewWorkbook3D>(true);
  colorPanel = m_newWoorkBook3d ? m_newWoorkBook3d->ColorsPanel() : nullptr;
  if (colorPanel) colorPanel->OnColorPageIndexOpened.AddUnique(this, &GameScene::OnColorPageIndexOpened);
  // The stored set is changed in place and then passed back through Set, and only when the id is
  // new.
  if (!AppData::UnlockedImages.Get().contains(info->Id)) {
    AppData::UnlockedImages.Get().insert(info->Id);
    AppData::UnlockedImages.Set(AppData::UnlockedImages.Get());
  }
  if (m_videoWaiter) m_videoWaiter->SetActive(false);
  ProgressManager::Instance()->Init(info, saveCamera, savedWorkData, imageOpenType);
  ClearVoxMeshes();
  const Handle<GameController> game = GameController::Instance();
  if (!game) throw std::runtime_error("The 3D scene has no game controller");
  // Bound before loading starts, because Loader3D calls its handlers inside Load and a signal
  // raised from them would otherwise find no listener. AddUnique keeps a second OpenImage from
  // binding the handler twice.
  game->VoxLoadComplete.AddUnique(this, &GameScene::OnModelLoaded);
  game->SetVideoCamera(videoCamera);
  game->SetImageInfo(info);
  // A record without a camera position counts as incomplete and is fetched again.
  if (vox && vox->Position) {
    LoadCustomVox(std::move(vox));
    return;
  }
  // A fetched record is taken even without a position, since LoadCustomVox then falls back to the
  // origin. A failed fetch sends the player to the library.
  DataManager::Instance().GetImageAsset3DForce(info,
                                               Bind(this, [this](bool success, std::shared_ptr<CustomVox> record) {
                                                 if (success && record) {
                                                   LoadCustomVox(std::move(record));
                                                 } else if (const Handle<MainManager> main = MainManager::Instance()) {
                                                   main->StartLibrary();
                                                 }
                                               }));
}

// Places the cameras from the record and then loads the voxels, so the view is set before the
// cubes are made.
void GameScene::LoadCustomVox(std::shared_ptr<CustomVox> vox) {
  const Handle<GameController> game = GameController::Instance();
  if (!game || !vox) return;
  game->SetCustomData(vox);
  const Vec3 position = vox->Position ? vox->Position->ToVector3() : Vec3(0);
  // Stored components may not have unit length, and a quaternion must have it to be a pure
  // rotation. Without a stored rotation the identity is used.
  const Quat rotation = vox->Rotation ? glm::normalize(vox->Rotation->ToQuaternion()) : Quat(1, 0, 0, 0);
  // The save and video cameras share the record's position, rotation and size. saveCamera is a
  // node, so its Camera is looked up first, and an absent one is skipped.
  for (const Handle<Camera>& camera :
       {saveCamera ? saveCamera->GetComponent<Camera>() : Handle<Camera>{}, videoCamera}) {
    if (!camera) continue;
    camera->GetNode()->SetPosition(position);
    camera->GetNode()->SetRotation(rotation);
    camera->SetOrthographicSize(vox->CamSize);
  }
  // The main camera takes only the rotation from the record; its size is fixed and it sits at the
  // origin.
  if (m_mainCamera) {
    m_mainCamera->SetOrthographicSize(kMainCameraSize);
    m_mainCamera->GetNode()->SetPosition(Vec3(0));
    m_mainCamera->GetNode()->SetRotation(rotation);
  }
  VoxLoad(vox->Vox());
  const float size = m_mainCamera ? m_mainCamera->OrthographicSize() : kMainCameraSize;
  // Maps the view size to a depth from 0 to 1, growing as the size shrinks: 15 gives 0, 10 gives
  // 0.5 and 5 gives 1. The starting size of 21 gives -0.6, which is clamped to 0.
  game->ChangeCamDepthPosition(Clamp01((size - 15) / -10));
}

void GameScene::VoxLoad(ByteView bytes) {
  if (bytes.empty()) {
    // Nothing could be built from it, and without a model the game screen never opens.
    Log::Error("[MVVoxModel] Invalid file path or data");
    DropUnusableModel();
    return;
  }
  // Kept as a member, so the loader and the model it holds stay alive after this method returns.
  load3D = std::make_shared<Loader3D>(kIsAndroid);
  const bool fromStart = isStartFromStartScene;
  const Handle<GameController> game = GameController::Instance();
  // The handlers capture the controller and the flag by value rather than this. Both run inside
  // Load below, the palette first, so the controller knows its colours before it gets the cubes.
  load3D->Init(
      [game, fromStart](const VoxPalette& palette) {
        if (game) game->Initilized(palette, fromStart);
      },
      [game](const std::shared_ptr<const VoxModelData>& model) {
        // The model root draws the cubes: without it there is nothing to build them under.
        if (!World::Find(kModelRoot)) {
          Log::Error("[Loader3D] Game object 3DVox not found. Create in scene this object!");
          return;
        }
        if (game && model) game->SetVoxCubeItems(*model);
      });
  // Null means the bytes could not be read as a model, and then neither handler has run.
  if (!load3D->Load(bytes)) DropUnusableModel();
}

// InterfaceRoutine takes its colours by value because it resumes in later frames, when the list
// behind this reference may be gone.
void GameScene::OnModelLoaded(const std::vector<Color>& colors) { StartRoutine(InterfaceRoutine(colors)); }

void GameScene::DropUnusableModel() {
  Log::Error("The 3D model of " + (m_imageInfo ? m_imageInfo->Id : std::string()) + " cannot be coloured");
  // The id becomes part of a path, so files are deleted only when it passes as a plain file name.
  // The return to the library happens either way.
  if (m_imageInfo && IsSafeFileName(m_imageInfo->Id)) {
    const std::string cached = AppPathsConfig::DownloadsPath() + m_imageInfo->Id + ".asd";
    SavesInOrder::WaitFor(cached);  // Else a copy on its way would bring it back.
    // Removal errors are ignored, as a file that was never cached is no problem here.
    std::error_code ignored;
    std::filesystem::remove(cached, ignored);
    std::filesystem::remove(cached + ".tmp", ignored);
  }
  if (const Handle<MainManager> main = MainManager::Instance()) main->StartLibrary();
}

Task<> GameScene::InterfaceRoutine(std::vector<Color> colors) {
  co_await NextFrame();
  const Handle<GameController> game = GameController::Instance();
  // Bytes that parsed can still give a model that the controller rejects, so this is checked
  // before any screen opens.
  if (!game || !game->IsModelUsable()) {
    DropUnusableModel();
    co_return;
  }
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<NewWorkbook3D> screen = windows ? windows->OpenWorkbook3D() : nullptr;
  if (!screen) throw std::runtime_error("The 3D scene has no game screen");
  m_newWoorkBook3d = screen;
  // The colours go in first, and the camera is set up a frame later. m_opened turns true only
  // after both, so IsOpened means the screen is ready.
  screen->Init(colors);
  co_await NextFrame();
  if (const Handle<CameraManager3D> camera = CameraManager3D::Instance()) camera->Init();
  m_opened = true;
  EnqueueStartPopups();
}

void GameScene::EnqueueStartPopups() {
  const Handle<WindowManager> windows = WindowManager::Instance();
  if (!windows) return;
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  const std::shared_ptr<SavedWorkData3D> work = progress ? progress->GetSaveWorkData() : nullptr;
  // Progress is asked for the current work, so a finished picture does not bring up the tutorial
  // even if it was never completed.
  if (!AppData::TutorialCompleted3D.Get() && (!work || !work->Completed)) {
    windows->EnqueuePopup<TutorialWindow>(UiElementType::Tutorial3D, Bind(this, [this](Handle<TutorialWindow> window) {
                                            if (!window) return Log::Error("Tutor window is null");
                                            window->Init(kTutorialPlacement, kTutorialType);
                                            // The scene's own node is hidden while the tutorial
                                            // shows and returns as soon as the tutorial starts to
                                            // close.
                                            GetNode()->SetActive(false);
                                            window->OnStartClose.Add(this, [this] { GetNode()->SetActive(true); });
                                          }));
  }
  // No saved work means the picture is started afresh. This popup belongs to exactly lockstartx2,
  // while OnWorkbookWindowOpened handles the types above it, so one type cannot bring both.
  if (!m_savedWorkData && AbCoins2::Instance().Type() == AbCoins2::Coins2Type::lockstartx2) {
    windows->EnqueuePopup<CoinsAtStartPopup>(UiElementType::CoinsAtStart, [](Handle<CoinsAtStartPopup> popup) {
      if (popup && m_imageInfo) popup->Init(m_imageInfo, 0, [] {});
    });
  }
  // With popups waiting, the panel animation is put off until the last has closed; otherwise it is
  // requested now, with the longer value of 1.
  if (windows->AnyPopupShownOrQueued()) {
    UIManager::Instance().PopupClosed.Add(this, [this](UiElementType) { OnPopupClosedForShake(); }, kShakeTag);
  } else if (colorPanel) {
    colorPanel->AnimateColorPanelIfNeed(kShakeAtOnce);
  }
}

void GameScene::OnPopupClosedForShake() {
  const Handle<WindowManager> windows = WindowManager::Instance();
  // Another popup is still shown or queued, so the subscription stays and the next closing asks
  // again.
  if (windows && windows->AnyPopupShownOrQueued()) return;
  // Removed before animating, so that popups closed later in the session do not start the
  // animation again.
  UIManager::Instance().PopupClosed.Remove(this, kShakeTag);
  if (colorPanel) colorPanel->AnimateColorPanelIfNeed(kShakeAfterPopup);
}

void GameScene::OnWorkbookWindowOpened() {
  // Skipped for resumed work and for types up to and including lockstartx2.
  if (m_savedWorkData || AbCoins2::Instance().Type() <= AbCoins2::Coins2Type::lockstartx2) return;
  const Handle<WindowManager> windows = WindowManager::Instance();
  if (!windows) return;
  windows->EnqueuePopup<CoinsTipAtStartPopup>(UiElementType::CoinsTipAtStart, [](Handle<CoinsTipAtStartPopup> popup) {
    // Input is switched on before the checks below, so it returns even when the popup could not be
    // made.
    EventSystem::SetEnabled(true);
    if (!popup || !m_imageInfo) return;
    const int reward = CoinsManager::Instance().GetRewardOfCoins(*m_imageInfo, 0);
    popup->Init(reward);
    AnalyticsManager::Instance().GameMessage(*m_imageInfo, "coins", reward, "3D");
  });
}

void GameScene::ForceOpenBoost() {
  if (colorPanel) colorPanel->ToBoostPanel();
}

void GameScene::OnColorPageIndexOpened(int index) {
  const std::string id = m_imageInfo ? m_imageInfo->Id : std::string();
  // Each page is reported once per picture: the flag stops repeats now, and the id in the list
  // makes OpenImage set the flag on a later opening.
  if (index == kPaletteColorPage && !isPalette_scroll) {
    isPalette_scroll = true;
    AppData::Palette_scroll.Get().push_back(id);
    AnalyticsManager::Instance().Palette_scroll();
  } else if (index == kPaletteBoosterPage && !isBoosters_show) {
    isBoosters_show = true;
    AppData::Boosters_show.Get().push_back(id);
    AnalyticsManager::Instance().Boosters_show();
  }
}

void GameScene::CheatColorAll() {
  const Handle<GameController> game = GameController::Instance();
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  if (!game || !progress) return;
  ++game->CubeCountInSession;
  for (VoxCubeItem& cube : game->voxCubeItems) {
    // Blocked cubes are enclosed by others and cannot be reached, so completing the model does not
    // need them.
    if (cube.isColored || cube.IsCubeBlocked) continue;
    cube.CheatTouchCubeItem();
    game->SetCubeItemProgress(cube);
  }
  // Marked complete before saving, so that the saved work already carries it.
  progress->SetComplete(true);
  progress->SaveWork(
      [game](std::shared_ptr<SavedWorkData3D> work) {
        if (!work || !m_imageInfo) return;
        AppData::CheckDailyPicEvents(*m_imageInfo);
        const Handle<MainManager> main = MainManager::Instance();
        // When the list of saved works cannot be reached, the completion counts as the first.
        const bool first = !main || !main->GetSavedWorksList() ||
                           !main->GetSavedWorksList()->GetWasImageCompletedBefore(m_imageInfo->Id);
        AnalyticsManager::Instance().ImageDone(*m_imageInfo, 0, game ? game->ColorsCount() : 0, work->CountUsedBomb,
                                               work->CountUsedLasso, work->TimeToWork, work->MaxSequenceLevel, first,
                                               std::nullopt, std::nullopt, "3D");
      },
      true);
  if (m_numberColoring3d) m_numberColoring3d->SendLongtapsUsedEvent(true);
  // Coins are credited only if one of the two coin experiments grants them and the coin manager is
  // ready.
  if (m_imageInfo && (AbCoins2::Instance().IsOn() || AbCoins::IsCoinReward()) && CoinsManager::Instance().IsInit()) {
    game_screen::CreditCompletionCoins(*m_imageInfo, 0);  // As the game screen credits a finished model.
  }
  if (const Handle<WinScreen> completion = WinScreen::Instance()) completion->AnimateWin();
}

}  // namespace dotloom
