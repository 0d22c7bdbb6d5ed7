// The main manager's answers to pause and resume, to new sessions, and to each frame's play time.
#include "base/clock.h"
#include "engine/assets/preferences.h"
#include "engine/scene/world.h"
#include "game/catalogue/data_manager.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/core/app_data/app_data.h"
#include "game/core/extensions/system_extends.h"
#include "game/core/main_manager.h"
#include "game/core/transition/scene_transition.h"
#include "game/core/transition/splash.h"
#include "game/debug/debug_controller.h"
#include "game/economy/coins_manager.h"
#include "game/economy/meta_game_service.h"
#include "game/menu/main_menu.h"
#include "game/saves/cloud_manager.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_switches.h"
#include "game/sdk/ads_wrapper.h"
#include "game/sdk/consent_manager.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/services/survey_window.h"
#include "game/services/system_tools_wrapper.h"
#include "game/services/zen_desk_manager.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/ui_manager.h"
#include "game/voxel/new_workbook_3d.h"
#include "game/voxel/progress_manager.h"

namespace dotloom {
namespace {

constexpr float kFirstWeekPlaySeconds = 9768;  // 2 h 42 min 48 s.
constexpr double kFirstWeekDays = 7;
constexpr float kCrossPromoDelaySeconds = 0.6f;
constexpr float kFakeSplashSeconds = 2;
constexpr float kFakeSplashLeaveSeconds = 5;

bool IsColouringScene() { return scenes::IsColoring(World::ActiveSceneName()); }

Handle<MainMenu> CurrentMainMenu() {
  const Handle<WindowManager> windows = WindowManager::Instance();
  return windows ? windows->GetMainMenu() : nullptr;
}

// A missing list counts as no work in progress, so it leads to the library. One unfinished work is
// enough for the in-progress page.
MainMenuPage ReturnPage(const std::shared_ptr<SavedWorksList>& works) {
  return works && works->InProgressSavesCount() > 0 ? MainMenuPage::InProgress : MainMenuPage::Library;
}

}  // namespace

void MainManager::OnUpdate() {
  CountPlayTime();
  DebugController& debug = *DebugController::Instance();
  debug.Update(Time::Delta(), Time::Scale());
  debug.DrawGui();  // A developer's drawing hook, when one is set.
}

// Runs each frame and sets the flag once. Play time of 9768 s reached on day 3 after the first
// launch sets it; the same total reached on day 8 does not, and the flag stays unset.
void MainManager::CountPlayTime() {
  m_secondsInGame += Time::Delta();
  if (m_secondsInGame < kFirstWeekPlaySeconds || AppData::WeekSecondsTracked.Get()) return;
  if ((Clock::UtcNow() - AppData::FirstLaunch.Get()).TotalDays() <= kFirstWeekDays) {
    AppData::WeekSecondsTracked.Set(true);
  }
}

void MainManager::OnPause(bool paused) {
  Guard([&] { paused ? MoveToBackground() : ReturnFromBackground(); },
        paused ? "going to the background" : "coming back from the background");
  paused ? DisableEventSystem() : EnableEventSystem();
}

bool MainManager::HasStores() const { return m_savedWorksList != nullptr; }

// The order matters for a pause during the start screen: play time and the end of the session are
// written before the check for stores, so they are kept even when there is no list to save yet.
// IsForceQuitRequired later measures the absence from this EndSessionTime.
void MainManager::MoveToBackground() {
  ShowWhiteScreen();
  try {
    SystemToolsWrapper::HideAllAlert();
  } catch (const std::exception&) {  // Nothing to close is no reason to stop saving.
  }
  SendAppToBack();
  // The stored count is only raised here. With 125.7 s in memory and 90 stored, 125 is written;
  // with less in memory than in the store, the stored value stands.
  if (m_secondsInGame > static_cast<float>(AppData::SecondsInGame.Get())) {
    AppData::SecondsInGame.Set(static_cast<int>(m_secondsInGame));
  }
  AppData::EndSessionTime.Set(Clock::Now());
  // During the start screen the stores may not exist yet.
  if (!HasStores()) return;
  // In the workbook scene the list is not saved at this point, while the view list is saved in
  // either case.
  if (!World::IsActiveScene(kWorkbookScene)) m_savedWorksList->Save(true);
  DataManager::Instance().SaveViewList();
}

void MainManager::ReturnFromBackground() {
  if (const auto desk = ZenDeskManager::Instance()) desk->GetAllRequestsWithCallBack();
  if (!WindowManager::Instance()) return;
  // Play time goes on from the stored whole seconds, so a count of 125.7 that was stored as 125
  // continues from 125.
  m_secondsInGame = static_cast<float>(AppData::SecondsInGame.Get());
  if (const auto desk = ZenDeskManager::Instance()) desk->CheckNewMessages();
  HideWhiteScreen();
}

// Pairs with HideWhiteScreen. The cover closes on the way out, so that on return it can either
// open at once or stay closed until the fake start screen fades it.
void MainManager::ShowWhiteScreen() {
  if (!IsColouringScene()) return;
  AdsWrapper::Instance().HideBanner("gameScreen");
  if (const Handle<SceneTransition> cover = SceneTransition::Instance()) cover->SetAlphaOne();
}

void MainManager::HideWhiteScreen() {
  if (!IsColouringScene()) return;
  if (!IsForceQuitRequired()) {
    if (const Handle<SceneTransition> cover = SceneTransition::Instance()) cover->SetAlphaZero();
    return;
  }
  // The cover stays closed on this path. StartFakeStartScreen opens it and takes the restart flag
  // down again once the picture has been left.
  IsNeedRestartApplication = true;
  StartRoutine(StartFakeStartScreen());
}

bool MainManager::IsForceQuitRequired() {
  // A survey being answered is not taken from the player, however long they were away.
  if (const Handle<BaseWindow> top = UIManager::Instance().GetTopPopup();
      top && (top.As<SurveyWindow>() || top.As<SurveyRequestPopup>())) {
    return false;
  }
  // The limit itself still counts as a short absence: with a limit of 300 s, 300 s away resumes
  // the picture and 301 s forces the exit. A clock set back while away gives a negative span,
  // which also resumes.
  const double away = (Clock::Now() - AppData::EndSessionTime.Get()).TotalSeconds();
  return away > SystemToolsWrapper::GetTimeForReturnLibrary();
}

void MainManager::SendAppToBack() { AppData::TimeToBack.Set(Clock::Now()); }

// Plays a start screen over a picture left for too long, then leaves the picture for the menu.
// StartCrossPromo waits for as long as _fakeSplashActive is set, so each way out of this routine
// has to clear it, or the callbacks waiting there would never run.
Task<> MainManager::StartFakeStartScreen() {
  _fakeSplashActive = true;
  const Handle<SceneTransition> cover = SceneTransition::Instance();
  if (!WindowManager::Instance() || !cover) {  // The advert rules always exist.
    if (cover) cover->SetAlphaZero();
    _fakeSplashActive = false;
    co_return;
  }
  AdsWrapper::Instance().HideBanner("gameScreen");
  // Nothing is shown or closed while a reward is still awaited; the picture is left only after
  // that flag falls.
  co_await WaitWhile([this] { return IsNeedWaitReward; });

  // The splash gets 2 s before the cover starts to fade, so the fade uncovers the splash and not
  // the picture. It then stays for 2 s more before the exit begins.
  splashIOS = WindowManager::Instance()->OpenSplashWindow();
  co_await WaitSeconds(kFakeSplashSeconds);
  co_await StartRoutine(cover->FadeOutCoroutine(SceneTransition::kFadeSeconds, nullptr));
  co_await WaitSeconds(kFakeSplashSeconds);

  MainMenu::LastBookImage.reset();
  CoinsManager& coins = CoinsManager::Instance();
  // A pending amount is handed over first and zeroed afterwards. In the other order the amount
  // would be lost, and without the zero it would be handed over again next time. At 0 neither call
  // is made.
  if ((AbCoins::IsCoins() || AbCoins2::Instance().IsOn()) && coins.IsInit() && coins.GetCoins().ValueSync() > 0) {
    coins.GetCoins().Synchronize(coins.GetCoins().ValueSync(), true, true);
    coins.GetCoins().SetValueSync(0);
  }
  const MainMenuPage page = ReturnPage(m_savedWorksList);
  if (World::IsActiveScene(kWorkbookScene)) {
    const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
    if (!session) {
      _fakeSplashActive = false;
      co_return;
    }
    session->Exit(false, true, page);
    IsNeedRestartApplication = false;
  } else {
    if (const Handle<NewWorkbook3D> screen = World::FindComponent<NewWorkbook3D>()) {
      if (const Handle<ProgressManager> progress = ProgressManager::Existing()) {
        // The exit mark is set before the save, and both come before the screen's own exit. Work
        // still at 0 percent is not saved.
        progress->onExit = true;
        if (progress->Percent() > 0) progress->SaveWork(false);
      }
      screen->Exit(false, false, page);
    }
    IsNeedRestartApplication = false;
  }
  // The flag stays up for these 5 s too, which keeps the cross promotion off the change of scene.
  // Where the player is gets checked only afterwards, so the banner appears only if that is the
  // menu.
  co_await WaitSeconds(kFakeSplashLeaveSeconds);

  if (WindowManager::IsMenuScene()) AdsWrapper::Instance().ShowBanner("menuScreen");
  _fakeSplashActive = false;
}

void MainManager::OnSessionChanged() {
  AppData::SessionId.Set(AppData::SessionId.Get() + 1);
  // The callback runs after the waits in StartCrossPromo, so it looks for the menu at that time
  // and not when the session changes.
  StartRoutine(StartCrossPromo([] {
    if (CurrentMainMenu()) MetaGameService::TryActivateMeta();
  }));
  DataManager& catalogue = DataManager::Instance();
  catalogue.GetBooksInfo(true, nullptr, false);
  catalogue.GetImages(
      true,
      [](std::shared_ptr<ImagesInfo> images) {
        // The menu is looked up when the images arrive, since it may have closed or been replaced
        // after the request.
        if (const Handle<MainMenu> menu = CurrentMainMenu()) menu->UpdateLibrary(std::move(images));
      },
      false);
  if (m_isFirstMenuLoaded) {
    catalogue.GetBanners(nullptr, true);
    LocalizationManager::Instance().Init();
  }
  OnSessionDailyRefresh();
  // Without the works list the cloud is not started here; the flag records that it is still owed.
  if (m_savedWorksList) {
    CloudManager::Init();
  } else {
    _syncCloudAfterInit = true;
  }
}

// Asks for the daily pictures once per calendar day: a second session on the same day returns at
// the comparison. The date is noted before the request, so a request that brings nothing is not
// repeated until the date changes.
void MainManager::OnSessionDailyRefresh() {
  const DateTime today = Clock::Today();
  if (today == m_today) return;
  m_today = today;
  DataManager::Instance().GetImages(
      false,
      [](std::shared_ptr<ImagesInfo> images) {
        if (const Handle<MainMenu> menu = CurrentMainMenu()) menu->UpdateDailyTab(std::move(images));
      },
      false);
}

// The callback runs whether or not a promotion was shown, and callers hang the start of the meta
// game on it. The one-frame wait lets a fake start screen begun in the same frame raise its flag
// before that flag is read.
Task<> MainManager::StartCrossPromo(Action<> callback) {
  co_await NextFrame();
  co_await WaitWhile([this] { return _fakeSplashActive; });
  co_await WaitSeconds(kCrossPromoDelaySeconds);
  // A promotion that is blocked here is dropped, not put off: this call does not try again.
  if (m_isFirstMenuLoaded && !ConsentManager::IsExplanationOpened &&
      !CorvaLunePluginWrapper::Instance().InterVisible() && !CorvaLunePluginWrapper::Instance().IsRewardedVisible()) {
    CorvaLunePluginWrapper::Instance().ShowCrossPromo();
  }
  SystemExtends::SafeInvoke(callback);
}

void MainManager::OnCloseNativeWindow() {
  if (const auto desk = ZenDeskManager::Instance()) desk->CheckNewMessages();
  AdsWrapper::Instance().UpdateBannerState();
}

void MainManager::OnClosePrivacySettings() { AdsWrapper::Instance().UpdateBannerState(); }

// Local preferences are wiped even when there is no cloud manager; the cloud records go only when
// one exists.
void MainManager::DeleteUserData() {
  Preferences::DeleteAll();
  if (CloudManager* cloud = CloudManager::Instance()) cloud->DeleteAllRecords();
}

}  // namespace dotloom
