// The main manager's switches between the menu, the pictures and the meta game, and the small routines behind the menu.
#include "engine/platform/frame_log.h"
#include "engine/render/render_assets.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/number_coloring.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/core/extensions/system_extends.h"
#include "game/core/internet_reachability_controller.h"
#include "game/core/main_manager.h"
#include "game/core/navigation/navigation_service.h"
#include "game/core/transition/animation_controller.h"
#include "game/core/transition/scene_transition.h"
#include "game/economy/meta_game_service.h"
#include "game/economy/unlock_bonus_window.h"
#include "game/menu/main_menu.h"
#include "game/saves/recovery_popup.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saves_recovery_from_server_manager.h"
#include "game/sdk/ads_wrapper.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/services/dialog_tool_wrapper.h"
#include "game/services/zen_desk_manager.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/window_manager.h"
#include "game/voxel/game_navigation_args.h"

namespace dotloom {
namespace {

constexpr float kSettleSeconds = 0.2f;
constexpr float kBonusNoticeDelaySeconds = 0.5f;
constexpr char kDefaultGamescreenInterDelay[] =
    R"({"super-easy":72000,"easy":180,"3D":72000,"medium":360,"hard":480,"fullscreen":600})";

Handle<MainMenu> CurrentMainMenu() {
  const Handle<WindowManager> windows = WindowManager::Instance();
  return windows ? windows->GetMainMenu() : nullptr;
}

// The short hold of a change of scene, noted as one in the frame log.
ConditionWait SettleHold() {
  FrameLog::NoteHold(1000 * kSettleSeconds);
  return WaitSeconds(kSettleSeconds);
}

// A scene that does not load gives none: its load says why.
std::vector<std::string> SceneIcons(const std::string& scene) {
  try {
    return Template::LoadScene(scene).FieldsStartingWith("icons/");
  } catch (const TemplateError&) {
    return {};
  }
}

}  // namespace

void MainManager::StartLibrary() {
  if (!spalshAnimation) return;
  spalshAnimation->FadeOut(Bind(this, [this] { StartLibrary(MainMenuPage::Library, kLibraryFromMenu); }));
}

Routine MainManager::StartLibrary(MainMenuPage page, bool fromGameScene, bool isNeedFadeIn, bool fromMetaGameScene,
                                  bool delayBeforeStart) {
  return StartRoutine(LibraryRoutine(page, fromGameScene, isNeedFadeIn, fromMetaGameScene, delayBeforeStart));
}

void MainManager::StartLibraryWithDialog(MainMenuPage page) {
  StartLibrary(page, kLibraryFromMenu);
  if (InternetReachabilityController::IsAvailable()) {
    DialogToolWrapper::ShowNoRewardedVideoDialog();
  } else {
    DialogToolWrapper::ShowCustomDialog("rewarded_error");
  }
}

std::string MainManager::MenuSceneName() { return kMenuScene; }

Task<> MainManager::LibraryRoutine(MainMenuPage page, bool fromGameScene, bool isNeedFadeIn, bool fromMetaGameScene,
                                   bool delayBeforeStart) {
  MenuFullLoaded = false;
  const Handle<SceneTransition> cover = SceneTransition::Instance();
  const bool fromAnotherScene = fromGameScene || fromMetaGameScene;
  if (cover && cover->IsInited() && !fromAnotherScene && !World::IsActiveScene(MenuSceneName())) {
    // The menu is revealed by the fade below, which starts from a closed cover: it must not be seen before.
    cover->SetAlphaOne();
  }
  // The menu scene's icons are decoded on a worker through the wait before its load; the load only makes textures.
  std::optional<IconWarmup> icons;
  if (!World::IsActiveScene(MenuSceneName())) icons.emplace(SceneIcons(MenuSceneName()));
  if (delayBeforeStart) co_await SettleHold();
  if (cover && isNeedFadeIn && fromAnotherScene) {
    co_await StartRoutine(cover->FadeInCoroutine(SceneTransition::kFadeSeconds, nullptr));
  }
  ReleaseBoardTextures();
  co_await NextFrame();

  const std::string menuScene = MenuSceneName();
  // A switch started meanwhile (a picture opened as a link brought the player here) has taken its scene in: that
  // one stands, and this switch ends with no menu to open, though the delay report is still owed at its end.
  const auto menuStands = [&menuScene] { return World::IsActiveScene(menuScene); };
  Handle<MainMenu> builtMenu;
  if (menuStands()) {
    co_await SettleHold();
  } else {
    co_await World::LoadSceneAsync(menuScene);
    icons.reset();
    // The first menu of a run is built under the closed cover in the hold's first frame after the scene's own, and
    // the rest of the hold draws it unseen: built at the hold's end, it made one long frame of the fade's first. The
    // hold keeps its clock, and the menu takes no tap before it ends.
    ConditionWait hold = SettleHold();
    if (!fromAnotherScene && cover && cover->Alpha() >= 1) {
      co_await NextFrame();
      if (menuStands()) builtMenu = BuildMainMenu(page, fromGameScene, /*heldUnderCover=*/true);
    }
    co_await std::move(hold);
  }

  if (!menuStands()) {
    HandleAnalyticGsInterDelay();
    co_return;
  }
  if (builtMenu) {
    builtMenu->HoldUnderCover(false);
    // The banner was asked for under the cover, maybe before the ads module could show it.
    AdsWrapper::Instance().UpdateBannerState();
  } else {
    BuildMainMenu(page, fromGameScene, /*heldUnderCover=*/false);
  }
  Routine fadeOut;
  if (cover) {
    cover->Init();
    const auto shown = [this] {
      MenuFullLoaded = true;
      FrameLog::NoteMenuShown();
    };
    fadeOut = StartRoutine(cover->FadeOutCoroutine(SceneTransition::kFadeSeconds, Bind(this, shown)));
  }

  if (!std::exchange(m_isFirstMenuLoaded, true)) {
    if (const auto desk = ZenDeskManager::Instance()) desk->Init();
    StartRoutine(StartCrossPromo([] { MetaGameService::OnMenuLoaded(); }));
  } else if (!MetaGameService::IsMetaGameActive()) {
    MetaGameService::OnMenuLoaded();
  }
  DataManager::Instance().GetImages(
      false,
      [](std::shared_ptr<ImagesInfo> images) {
        if (const Handle<MainMenu> menu = CurrentMainMenu()) menu->UpdateLibrary(std::move(images));
      },
      false);
  HandleAnalyticGsInterDelay();
  co_await fadeOut;
}

// A menu scene without its main menu throws here, which ends the switch.
Handle<MainMenu> MainManager::BuildMainMenu(MainMenuPage page, bool fromGameScene, bool heldUnderCover) {
  const Handle<WindowManager> windows = WindowManager::Instance();
  if (!windows) return nullptr;
  const Handle<MainMenu> menu = windows->OpenMainMenu();
  menu->HoldUnderCover(heldUnderCover);
  menu->Init(page, fromGameScene);
  return menu;
}

void MainManager::ReleaseBoardTextures() {
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  if (!session) return;
  if (NumberColoring* board = session->GetNumberColoring()) board->ClearTextures();
}

void MainManager::StartWorkbook(std::shared_ptr<ImageInfo> imageInfo, ImageOpenType openType, MainMenuPage,
                                BadHandler badHandler, bool needToShowFadeIn) {
  MainMenu::ImageId = imageInfo->Id;
  MainMenu::WorkId.reset();
  StartRoutine(
      WorkbookRoutine(std::move(imageInfo), nullptr, openType, false, std::move(badHandler), needToShowFadeIn));
}

Routine MainManager::StartWorkbook(std::shared_ptr<ImageInfo> imageInfo, std::shared_ptr<ISavedWorkData> savedWork,
                                   ImageOpenType openType, bool isStartFromStartScene, BadHandler badHandler) {
  return StartRoutine(WorkbookRoutine(std::move(imageInfo), std::move(savedWork), openType, isStartFromStartScene,
                                      std::move(badHandler), true));
}

void MainManager::StartWorkbook(std::shared_ptr<ISavedWorkData> savedWork, ImageOpenType openType,
                                BadHandler badHandler, bool needToShowFadeIn) {
  std::shared_ptr<ImageInfo> imageInfo = savedWork->ImageInfo();
  StartRoutine(WorkbookRoutine(std::move(imageInfo), std::move(savedWork), openType, false, std::move(badHandler),
                               needToShowFadeIn));
}

Task<> MainManager::WorkbookRoutine(std::shared_ptr<ImageInfo> imageInfo, std::shared_ptr<ISavedWorkData> savedWork,
                                    ImageOpenType openType, bool isStartFromStartScene, BadHandler badHandler,
                                    bool needToShowFadeIn) {
  // A failed fetch leaves the player where they were, so the menu must keep counting as loaded.
  const bool menuWasLoaded = std::exchange(MenuFullLoaded, false);
  if (imageInfo->Is3D) {
    DataManager::Instance().GetImageAsset3D(
        imageInfo, Bind(this, [=, this](bool success, std::shared_ptr<ImageAsset3D> asset) {
          if (success) {
            NavigationService::Navigate(
                std::make_shared<GameNavigationArgs>(imageInfo, std::move(asset),
                                                     std::dynamic_pointer_cast<SavedWorkData3D>(savedWork), openType,
                                                     isStartFromStartScene),
                true);
            return;
          }
          DialogToolWrapper::ShowNoInternetDialog();
          MenuFullLoaded = menuWasLoaded;
          SystemExtends::SafeInvoke(badHandler);
        }));
    co_return;
  }

  // The workbook's icons are decoded on a worker while the cover comes; the scene then only makes their textures.
  const IconWarmup icons(SceneIcons(kWorkbookScene));
  NumberColoring::PrimeLayers();
  const Handle<SceneTransition> cover = SceneTransition::Instance();
  if (needToShowFadeIn && cover) co_await StartRoutine(cover->FadeInCoroutine(SceneTransition::kFadeSeconds, nullptr));
  DataManager::Instance().CleanSceneMemory(World::IsActiveScene(kMenuScene));
  ReleaseBoardTextures();
  co_await NextFrame();
  co_await World::LoadSceneAsync(kWorkbookScene);
  co_await WaitUntil([] { return static_cast<bool>(NewWorkbookManager::Instance()); });
  NewWorkbookManager::Instance()->Init(std::move(imageInfo), openType, std::move(savedWork), isStartFromStartScene);
  if (cover) StartRoutine(cover->FadeOutCoroutine(SceneTransition::kFadeSeconds, nullptr));
}

Routine MainManager::StartMetaGame() {
  if (!m_metaGameSwitch.IsRunning()) m_metaGameSwitch = StartRoutine(MetaGameRoutine());
  return m_metaGameSwitch;
}

Task<> MainManager::MetaGameRoutine() {
  const Handle<SceneTransition> cover = SceneTransition::Instance();
  if (cover) co_await StartRoutine(cover->FadeInCoroutine(SceneTransition::kFadeSeconds, nullptr));
  DataManager::Instance().CleanSceneMemory(World::IsActiveScene(kMenuScene));
  co_await World::LoadSceneAsync(kMetaGameScene);
  AdsWrapper::Instance().HideBanner("meta_game");
  // The meta-game scene fades the cover out itself.
  if (cover) co_await WaitUntil([cover] { return !cover || cover->Alpha() == 0; });
  m_metaGameSwitch = {};
}

void MainManager::OnNewBonusOpenedHandler(const std::string& pack, const std::string& pictureId) {
  StartRoutine(NewBonusNotice(pack, pictureId));
}

Task<> MainManager::NewBonusNotice(std::string pack, std::string pictureId) {
  co_await WaitUntil([this] { return MenuFullLoaded; });
  co_await WaitSeconds(kBonusNoticeDelaySeconds);
  if (const Handle<MainMenu> menu = CurrentMainMenu()) menu->UpdateBonusTab(false);
  const Handle<WindowManager> windows = WindowManager::Instance();
  if (!windows) co_return;
  windows->EnqueuePopup<UnlockBonusWindow>(UiElementType::UnlockBonus,
                                           [pack, pictureId](Handle<UnlockBonusWindow> popup) {
                                             if (popup) popup->Init(pack, pictureId);
                                           });
}

Task<> MainManager::StartProgressRecoveryFromServer() {
  if (!SavesRecoveryFromServerManager::IsNeedToRecover()) co_return;
  co_await WaitUntil([] { return LocalizationManager::Instance().Inited(); });
  UIManager& windows = UIManager::Instance();
  if (!windows.CheckInitilized() && m_popupParent) {
    windows.PrepareUiManager(m_popupParent, m_popupParent->GetComponentInParents<Canvas>());
  }
  const Handle<RecoveryPopup> popup =
      UIManager::Instance().CreateNewUIElement<RecoveryPopup>(UiElementType::RecoveryPopup, {}, UIConfig{.Fast = true});
  if (!popup) co_return;
  popup->Init();
  co_await WaitWhile([popup] { return popup && popup->GetNode()->IsActiveInTree(); });
}

std::string MainManager::GsInterDelayText(const std::optional<std::string>& remote) {
  std::string text = remote.value_or(kDefaultGamescreenInterDelay);
  std::erase(text, '"');
  return text;
}

void MainManager::HandleAnalyticGsInterDelay() {
  AnalyticsManager::Instance().GSInterDelay(
      AdsWrapper::Instance().GamescreenInterEnable() ? "1" : "0",
      GsInterDelayText(CorvaLunePluginWrapper::Instance().GetGamescreenInterDelay()));
}

}  // namespace dotloom
