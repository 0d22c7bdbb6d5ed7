// The main manager's creation, its start-up routine and the choice of the first screen.
#include "game/core/main_manager.h"

#include <malloc.h>

#include <locale>

#include "engine/input/event_system.h"
#include "engine/platform/application.h"
#include "engine/platform/frame_log.h"
#include "engine/scene/fields.h"
#include "engine/scene/sole.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/glitter/glitter_ui.h"
#include "game/coloring/mystery/mystery_view.h"
#include "game/core/app_data/app_data.h"
#include "game/core/decor/background_blur.h"
#include "game/core/exception_handler.h"
#include "game/core/extensions/date_time_extensions.h"
#include "game/core/transition/animation_controller.h"
#include "game/core/transition/scene_transition.h"
#include "game/core/transition/splash.h"
#include "game/debug/debug_tools.h"
#include "game/economy/coins_manager.h"
#include "game/economy/meta_game_service.h"
#include "game/liveops/event_manager.h"
#include "game/liveops/ops_core.h"
#include "game/menu/main_menu.h"
#include "game/saves/cloud_manager.h"
#include "game/saves/migration_manager.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_switches.h"
#include "game/sdk/ab_tests.h"
#include "game/sdk/ads_wrapper.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/sdk/tern_utils.h"
#include "game/services/analytics_manager.h"
#include "game/services/local_notification_wrapper.h"
#include "game/services/share_wrapper.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(MainManager)

namespace {

constexpr float kTextTableWaitSeconds = 0.2f;
constexpr float kFirstLaunchSplashSeconds = 0.5f;
constexpr float kSplashSeconds = 1.0f;
constexpr float kMetaInitWaitSeconds = 1.0f;
// The themed event's onboarding steps, as analytics counts them.
enum class LiveopsOnboardingStep { EventStart = 1, FirstImageStart = 2, FirstImageComplete = 3, ShowTutor = 4 };
constexpr int kOnboardingSteps = static_cast<int>(LiveopsOnboardingStep::ShowTutor);
// The interstitial states that the main manager follows.
constexpr int kAdShowing = 1, kAdClosed = 6;

// Meta becomes Default, and MetaOrLiveops becomes Liveops.
EntryPoint WithoutMeta(EntryPoint entryPoint) {
  if (entryPoint == EntryPoint::Meta) return EntryPoint::Default;
  if (entryPoint == EntryPoint::MetaOrLiveops) return EntryPoint::Liveops;
  return entryPoint;
}

// How long the start screen shows the logo at least, from the services' first step.
double LeastStartScreenSeconds() {
  return AppData::IsFirstLaunchInNewVersion() ? kFirstLaunchSplashSeconds : kSplashSeconds;
}

// Hands the node back so that it can be created, marked and used in one expression.
Handle<Node> MakePersistent(Handle<Node> node) {
  node->MakePersistent();
  return node;
}

}  // namespace

Handle<MainManager> MainManager::Instance() { return Sole<MainManager>::Get(); }

const LocalizationFontsMapping& MainManager::FontsMapping() {
  // Loaded on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const LocalizationFontsMapping mapping = LocalizationFontsMapping::LoadEmbedded();
  return mapping;
}

void MainManager::UnloadUnusedAssets() { malloc_trim(0); }

void MainManager::Describe(Fields& fields) {
  fields("spalshAnimation", spalshAnimation)("glitterUiPrefab", m_glitterUiPrefab)("opsCorePrefab", opsCorePrefab)(
      "freeImageSaver", m_freeImageSaver)("filterManager", m_filterManager)("popupParent", m_popupParent);
}

void MainManager::OnCreate() {
  // Numbers and dates are written the invariant way unless a caller asks for the player's, which is kept.
  DateTimeExtensions::OriginalCultureInfo() = Application::Locale();
  std::locale::global(std::locale::classic());
  // The desktop sends no low-memory notice, and the engine runs at 60 frames a second by itself.
  if (SystemToolsWrapper::IsCanShowStatusBarAndroid()) SystemToolsWrapper::ShowStatusBar();
  Sole<MainManager>::Register(this, IfOneLives::Replace);
  // The start routine unloads the start scene while it is still running on this component, so the
  // node has to outlive that scene.
  GetNode()->MakePersistent();
  // The menu's background and the plane that covers its folded banners are the page colour of the theme.
  MainMenu::MainColorWhite = Theme::GetColor("page").ToBytes();
  ExceptionHandler::Instance()->Initialize();
  DebugTools::Install();
  AppData::Init();
  // The menu's first frames show the mystery covers, which take a while to draw.
  MysteryDifficultConfigScriptable::DrawDefaultAhead();
  // The services start from the animation's callback, not from here, so Initialize can count on
  // AppData and the exception handler being set up.
  if (spalshAnimation) spalshAnimation->FadeIn(Bind(this, [this] { InitializeAfterFadeIn(); }));
  // Reads a stored value, so it has to come after AppData::Init.
  m_secondsInGame = static_cast<float>(AppData::SecondsInGame.Get());
  // Added before Install, so that no bonus raised from then on misses its handler.
  NotificationsAndDeepLinksReceiver::OnNewBonusOpened.Add(this, &MainManager::OnNewBonusOpenedHandler);
  NotificationsAndDeepLinksReceiver::Install();
  BackgroundBlurController::Init(this);
}

void MainManager::OnFirstFrame() { CorvaLunePluginWrapper::Instance().Initialize(); }

void MainManager::InitializeAfterFadeIn() { StartRoutine(Initialize()); }

// Runs the start as one chain of waits, in which later steps use what earlier ones made: the saved
// works come before the choice of the first page, the migration ends before old saves are deleted,
// and OpsCore exists before an entry point can ask for its window. Moving a step means checking
// what it reads.
Task<> MainManager::Initialize() {
  // Without a template a bare node does. GetOrAddComponent then leaves a GlitterUi on it in either
  // case.
  MakePersistent(m_glitterUiPrefab ? m_glitterUiPrefab.Instantiate() : Node::Create("GlitterUi"))
      ->GetOrAddComponent<GlitterUi>();
  // HoldStartScreen measures from this moment, so the time that the services take counts towards
  // the logo's hold.
  const double startTime = Time::Now();
  // The logo's hold runs from here: the steps below go on under it.
  FrameLog::NoteHold(1000 * LeastStartScreenSeconds());
  ExceptionHandler::Instance()->GetSystemInfo();
  ShareWrapper::Init();
  // Gives the frame back, so the start screen can be drawn between the steps.
  co_await NextFrame();

  if (!AppData::SendFirstEventSplash.Get()) AnalyticsManager::Instance().SendSplashShown1st();
  co_await NextFrame();

  ABGroups::InitializeAfterConsentAccepted();
  // Without a controller no test will ever start, and the game must not wait for one.
  co_await WaitUntil([] { return ABGroups::IsInit() || !ABGroups::AbController(); });

  DataManager::Instance().Init();
  {
    // Read while the start screen goes on: with thousands of works this is most of the start's work.
    auto ahead = co_await SavedWorksList::ReadFilesAhead();
    // Until this assignment GetSavedWorksList returns null. The files are already read by then,
    // and their contents move into the list.
    m_savedWorksList = std::make_shared<SavedWorksList>();
    m_savedWorksList->Init(std::move(ahead));
  }
  // Reads and clears the request in one step, so it is served once, and only when the saved works
  // are there to sync.
  if (std::exchange(_syncCloudAfterInit, false)) CloudManager::Init();
  CorvaLunePluginWrapper::Instance().InitializeAdsModuleAfterConsent();
  AdsWrapper::Instance().Init();
  LocalizationManager::Instance().Init();
  if (TernUtils* utils = CorvaLunePluginWrapper::Instance().GetTernUtils()) {
    // Added before the request below, so an answer that comes at once still finds its handler.
    // Notifications are set up from here only when permission is granted.
    utils->RequestForNotificationsResult.Add(this, [](bool granted) {
      if (granted) LocalNotificationWrapper::Instance().Init();
    });
    utils->RequestPermissionForNotifications();
  }
  // Either old saves are migrated or progress is recovered from the server, never both in one
  // start. The recovery is awaited on the spot, while the end of the migration is awaited further
  // down.
  if (MigrationManager::IsNeedMigration()) {
    MigrationManager::Process();
  } else {
    co_await StartProgressRecoveryFromServer();
  }

  if (AbCoins::IsCoins() || AbCoins2::Instance().IsOn()) CoinsManager::Instance().Initialization();
  co_await WaitForLocalization();

  MetaGameService::Init();
  co_await HoldStartScreen(startTime);
  // Without this wait, the check for saves to delete could run while the migration is still
  // working on them.
  co_await WaitWhile([] { return MigrationManager::IsProcess(); });

  // The callback is empty because nothing here needs the result; the call is made for the loading
  // itself.
  DataManager::Instance().GetImages(true, [](std::shared_ptr<ImagesInfo>) {}, false);
  MigrationManager::CheckSavesForDelete();
  EventManager::Instance().Initialized(false);
  // Has to come before the entry point is handled, since the Ops case looks for _opsCore.
  InitOpsCore();
  // Shared, because the animation keeps its action and may run it again later. The logo goes with the cover's clearing,
  // and the cover closes again in the same frame: the first screen is first seen through its own fade, never the
  // bare start scene or a menu that shows, vanishes under the cover and fades in.
  const auto covered = std::make_shared<bool>(false);
  if (spalshAnimation)
    spalshAnimation->FadeOut([covered] {
      *covered = true;
      if (const Handle<SceneTransition> cover = SceneTransition::Instance()) cover->SetAlphaOne();
    });
  co_await WaitUntil([covered] { return *covered; });

  if (const Handle<Scene> start = World::ActiveScene()) co_await World::UnloadSceneAsync(start);
  co_await StartFromEntryPoint(NotificationsAndDeepLinksReceiver::EntryPoint);
  Subscribe();
}

Task<> MainManager::WaitForLocalization() {
  // A missing table never holds up the start.
  float countdown = kTextTableWaitSeconds;
  while (!LocalizationManager::Instance().Inited()) {
    // The frame's length is taken off before each wait, so at 60 frames a second the loop gives up
    // after about a dozen frames.
    countdown -= Time::Delta();
    if (countdown < 0) break;
    co_await NextFrame();
  }
}

Task<> MainManager::HoldStartScreen(double startTime) {
  const double least = LeastStartScreenSeconds();
  const double elapsed = Time::Now() - startTime;
  // Waits only for what is left of the hold: with a hold of 1 second and 0.4 spent, 0.6 remains. A
  // start that took longer goes straight on.
  if (elapsed < least) co_await WaitSeconds(static_cast<float>(least - elapsed));
}

void MainManager::InitOpsCore() {
  // Persistent, because the start scene is unloaded soon after and _opsCore is still used then.
  const Handle<Node> node = MakePersistent(opsCorePrefab ? opsCorePrefab.Instantiate() : Node::Create("OpsCore"));
  _opsCore = node->GetOrAddComponent<OpsCore>();
  _opsCore->InitOpsCore(&DataManager::Instance().GetServerConnector(), this);
}

Task<> MainManager::StartFromEntryPoint(EntryPoint entryPoint) { return ChooseFirstScreen(entryPoint); }

// Narrows the wanted entry point to one that can open, then opens it. Meta is settled first
// because it may turn into Liveops, which is checked next and may turn into Default. For example,
// MetaOrLiveops with a meta service that isn't ready after a second becomes Liveops, and with no
// active event it becomes Default, which opens the pictures in progress if there are any, or else
// the library.
Task<> MainManager::ChooseFirstScreen(EntryPoint entryPoint) {
  if (entryPoint == EntryPoint::Meta || entryPoint == EntryPoint::MetaOrLiveops) {
    // A player who has finished the meta game skips the wait and the activation.
    if (!DataManager::Instance().GetGameProgress().IsMetaEnd()) {
      float countdown = kMetaInitWaitSeconds;
      while (!MetaGameService::Initialized() && countdown > 0) {
        countdown -= Time::Delta();
        co_await NextFrame();
      }
      // Activation is tried only when the service is ready and no meta game is active. If that
      // fails too, the meta screen is given up.
      if (!MetaGameService::IsMetaGameActive() &&
          (!MetaGameService::Initialized() || !MetaGameService::TryActivateMeta(false, false))) {
        entryPoint = WithoutMeta(entryPoint);
      }
    }
    // Tested again for the cases that the block above lets through: a finished meta game, or one
    // that is active while the service isn't ready. For an entry point already changed,
    // WithoutMeta does nothing.
    if (!MetaGameService::Initialized()) {
      entryPoint = WithoutMeta(entryPoint);
    } else if (entryPoint == EntryPoint::MetaOrLiveops) {
      // From here on MetaOrLiveops is gone, so the switch below never meets it.
      entryPoint = EntryPoint::Meta;
    }
  }

  if (entryPoint == EntryPoint::Liveops) {
    const EventManager& event = EventManager::Instance();
    co_await WaitForThemedEvent([&event] { return event.IsInit() && event.State() != EventState::Undefined; });
    // The wait may have ended because patience ran out, so the state is tested afresh. An event
    // that is decided but not active also leads to Default.
    if (!event.IsInit() || event.State() != EventState::Active) entryPoint = EntryPoint::Default;
  }

  AnalyticsManager& analytics = AnalyticsManager::Instance();
  switch (entryPoint) {
    case EntryPoint::Default:
    case EntryPoint::Liveops:
    case EntryPoint::Library: {
      MainMenuPage page = MainMenuPage::Library;
      if (entryPoint == EntryPoint::Default) {
        // The list is tested too, so that without one the library opens.
        page = m_savedWorksList && m_savedWorksList->InProgressSavesCount() > 0 ? MainMenuPage::InProgress
                                                                                : MainMenuPage::Library;
      } else {
        if (entryPoint == EntryPoint::Liveops) page = MainMenuPage::Event;
        // Default is left out: only a start aimed at a certain page is marked as a cold deep link.
        analytics.LastInfo.DeepLink = AnalyticsManager::DeepLinkType::Cold;
      }
      // Started first and awaited afterwards, so that Subscribe runs without waiting for the whole
      // switch to the menu.
      const Routine library = StartLibrary(page, kLibraryFromMenu);
      Subscribe();
      co_await library;
      co_return;
    }
    case EntryPoint::Meta: {
      MainMenu::LastPage = MainMenuPage::Library;
      Subscribe();
      // Set before the report on the next line, so that the link type is already in place when it
      // is sent.
      analytics.LastInfo.DeepLink = AnalyticsManager::DeepLinkType::Cold;
      analytics.MetaGameOpened("deeplink_meta");
      co_await StartMetaGame();
      co_return;
    }
    case EntryPoint::Ops: {
      MainMenu::LastPage = MainMenuPage::Library;
      Subscribe();
      // Stays empty when the link names no event, and is passed on like that.
      std::optional<std::string> eventId;
      const auto& data = NotificationsAndDeepLinksReceiver::LastDeeplinkData;
      if (const auto found = data.find("eventId"); found != data.end()) eventId = found->second;
      if (_opsCore && _opsCore->TryOpenOpsWindow(eventId, false)) co_return;
      // Reached when there is no OpsCore or it opened no window. The call goes one level deep at
      // most, because Default never leads back to this case.
      co_await ChooseFirstScreen(EntryPoint::Default);
      co_return;
    }
    case EntryPoint::MetaOrLiveops: break;  // Replaced above.
  }
  // Each named entry point but MetaOrLiveops returns from its case, so this catches values that
  // the enum doesn't name.
  throw std::out_of_range("No first screen for the entry point " + std::to_string(static_cast<int>(entryPoint)));
}

// The test is taken by value because the routine lives across frames and needs its own copy. An
// outcome that is already decided returns without waiting a frame, and the caller can't tell from
// the return whether patience ran out.
Task<> MainManager::WaitForThemedEvent(std::function<bool()> isDecided) {
  float patience = kThemedEventPatienceSeconds;
  while (!isDecided() && patience > 0) {
    patience -= Time::Delta();
    co_await NextFrame();
  }
}

void MainManager::Subscribe() {
  CorvaLunePluginWrapper::Instance().OnInterStateChange.Add(this, &MainManager::OnInterStateChange);
}

// Acts on two states and ignores the rest: the banner is brought up to date once the interstitial
// has closed, and the splash is taken down while one shows.
void MainManager::OnInterStateChange(AdState state) {
  const int value = static_cast<int>(state);
  if (value == kAdClosed) {
    AdsWrapper::Instance().UpdateBannerState();
  } else if (value == kAdShowing) {
    SendAppToBack();
    SetVisibleSplash(false);
  }
}

// The opened window is kept in splash, so that a later hide closes that same one. Hiding with none
// open does nothing, and none is opened while the start scene is active.
void MainManager::SetVisibleSplash(bool visible) {
  const Handle<WindowManager> windows = WindowManager::Instance();
  if (!visible) {
    if (splash && windows) windows->CloseMe(splash);
    return;
  }
  if (!World::IsActiveScene(scenes::kStart) && windows) splash = windows->OpenSplashWindow();
}

void MainManager::EnableEventSystem() { EventSystem::SetEnabled(true); }

void MainManager::DisableEventSystem() { EventSystem::SetEnabled(false); }

void MainManager::OnLowMemoryMessage() { UnloadUnusedAssets(); }

void MainManager::HandleLiveopsOnboaring(const ImageInfo& image) {
  const EventManager& event = EventManager::Instance();
  if (!event.IsInit() || !event.IsEnableEvent() || !event.IsEventImage(image) || !m_savedWorksList) return;
  // One save of any event picture stops the report, so it goes out only for the player's first.
  // The call therefore has to come before the new picture gets its own save.
  for (const std::string& id : event.GetImageInEvent()) {
    if (m_savedWorksList->SaveOfImageIdExists(id)) return;
  }
  AnalyticsManager::Instance().SendLiveopsOnBoarding(static_cast<int>(LiveopsOnboardingStep::FirstImageStart),
                                                     kOnboardingSteps);
}

void MainManager::CalculateNewContentCount(const ImagesInfo& imagesInfo) {
  int count = static_cast<int>(imagesInfo.Images().size());
  // Book pictures are added only when the menu doesn't show them as a book: 12 pictures and 5 book
  // pictures count as 17, or as 12 in the book view.
  if (!MainMenu::IsViewAsBook()) count += static_cast<int>(imagesInfo.BookImages().size());
  MainMenu::NewContentCount = count;
}

}  // namespace dotloom
