/*
 * Runs the menu's tabbed pages: it switches their windows, keeps highlights and badges in step and
 * forwards refreshes to them. A tab click sets m_menuPage and opens the page's window through
 * OpenWindow, which blocks the tabs until a page reports that it has started opening. Several
 * pages can share one window, so m_menuPage and m_currentWindow are kept separately. OnCreate
 * hooks up the pages before Init chooses the first one, and most changes end in UpdateTabs, which
 * works out the badges from counters and flags in AppData.
 */
#include "game/menu/main_menu.h"

#include "base/clock.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/scene/sole.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/app_data/app_data.h"
#include "game/core/main_manager.h"
#include "game/core/navigation/back_button_manager.h"
#include "game/core/scene_names.h"
#include "game/core/transition/scene_transition.h"
#include "game/liveops/event_manager.h"
#include "game/menu/library_tab_button.h"
#include "game/menu/my_works/my_works_page_view.h"
#include "game/menu/screen/library_page_view.h"
#include "game/menu/screen/menu_pages.h"
#include "game/menu/tabs/daily_view.h"
#include "game/saves/cloud_manager.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ads_wrapper.h"
#include "game/sdk/consent_manager.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/services/dialog_tool_wrapper.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/coroutine_controller.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(MainMenu)

namespace {

constexpr double kBookViewDelayDays = 2;

// The navigation memory and the pages' remembered states last a run, and a reset world begins the next one.
[[maybe_unused]] const bool kResetsWithWorld = ResetWithWorld([] {
  MainMenu::LastPage = MainMenuPage::None;
  MainMenu::CatID = 0;
  MainMenu::CatScroll = 0;
  MainMenu::OpenWinWindowImage = false;
  MainMenu::CurrentImagesInfo.clear();
  MainMenu::PageLastPositions.clear();
  MainMenu::CurrentImagesInfoCategory.clear();
  MainMenu::CurrentPageRemember = nullptr;
  // True again, so the next run's first menu waits in FirstOpenRoutine for page content.
  MainMenu::FirstOpen = true;
  MainMenu::NewContentCount = 0;
  MainMenu::LastBookImage.reset();
  MainMenu::ForceOpenLibrary = false;
  MainMenu::LastOpenPosition = -1;
  MainMenu::LastCompletedPosition = -1;
  MainMenu::ImageId.reset();
  MainMenu::WorkId.reset();
  MainMenu::CurrentImageInfo.reset();
});

}  // namespace

void MainMenu::Describe(Fields& fields) {
  BaseWindow::Describe(fields);
  fields("libraryPageView", m_libraryPageView)("myWorksPageView", m_myWorksPageView)("dailyView", m_dailyView)(
      "photosView", m_photosView)("footerLibraryTab", m_footerLibraryTab)("footerMyWorksTab", m_footerMyWorksTab)(
      "allTabs", m_allTabs)("libraryButton", m_libraryButton)("dailyButton", m_dailyButton)(
      "myWorksButton", m_myWorksButton)("createButton", m_createButton)("settingsButton", m_settingsButton);
}

// ---- Static rules

Vec2 MainMenu::GetLastPositionOnPage(MainMenuPage page) {
  // A lookup with find, so asking about a page that has no stored position gives the origin
  // without adding an entry to the map.
  const auto found = PageLastPositions.find(page);
  return found == PageLastPositions.end() ? Vec2{0, 0} : found->second;
}

// The comparison is strict: after a launch at noon on Monday this turns true just past noon on
// Wednesday.
bool MainMenu::IsViewAsBook() {
  return Clock::Now() > CorvaLunePluginWrapper::Instance().GetBookLaunchDate().AddDays(kBookViewDelayDays);
}

bool MainMenu::IsViewAsBook(const ImageInfo& picture) {
  // The type first, so that a plain picture never asks the SDK for the date.
  return picture.ImageType() == ImageType::Book &&
         picture.PublicDate > CorvaLunePluginWrapper::Instance().GetBookLaunchDateInt() && IsViewAsBook();
}

// These five pages live in the one library window, so moving between them needs no window switch.
// OnCreate fills m_libraryPageList with the same five; keep the two in step.
bool MainMenu::IsLibraryPage(MainMenuPage page) {
  switch (page) {
    case MainMenuPage::Library:
    case MainMenuPage::Bonus:
    case MainMenuPage::Books:
    case MainMenuPage::Category:
    case MainMenuPage::Event: return true;
    default: return false;
  }
}

bool MainMenu::IsOpenedLibraryPage(const Handle<MainMenu>& menu) {
  if (!menu) return false;
  // The cast gives null for a window that isn't a menu page, and the answer is then false.
  auto* window = dynamic_cast<IMainMenuSubWindow*>(menu->m_currentWindow.Get());
  return window && IsLibraryPage(window->GetMenuPage());
}

void MainMenu::SetMenuPage(const Handle<MainMenu>& menu, MainMenuPage page) {
  if (menu) menu->SetMenuPage(page);
}

void MainMenu::SetBlockPlane(bool active) {
  if (const Handle<SceneTransition> cover = SceneTransition::Instance()) cover->SetBlockPlane(active);
}

// A cast across from the page interface to the window class. It gives null for a null page or for
// one that isn't a BaseWindow, and the open methods return early on that.
BaseWindow* MainMenu::AsWindow(IMainMenuSubWindow* window) { return dynamic_cast<BaseWindow*>(window); }

void MainMenu::SetDefaultStatusBar() {
  SystemToolsWrapper::SetStatusBarStyle(SystemToolsWrapper::kDefaultStatusBarStyle, /*defaultStyle=*/true);
}

void MainMenu::PlayClick() {
  if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->PlayClick();
}

// ---- Life

void MainMenu::OnCreate() {
  BaseWindow::OnCreate();
  // Input is covered from here until FirstOpenRoutine, started by the first Init, lowers the
  // cover.
  SetBlockPlane(true);
  Input::SetMultiTouchEnabled(false);  // The menu takes one finger at a time.
  if (m_myWorksPageView) m_myWorksPageView->OnStartOpen.Add(this, &MainMenu::OnMyWorksStartOpenHandler);
  if (m_dailyView) m_dailyView->OnStartOpen.Add(this, &MainMenu::OnDailyViewStartOpenHandler);
  if (m_libraryPageView) m_libraryPageView->OnStartOpen.Add(this, &MainMenu::OnLibraryStartOpenHandler);
  if (m_photosView) m_photosView->OnStartOpen.Add(this, &MainMenu::OnCreationTabStartOpenHandler);
  OnTodayPicLoaded.Add(this, [this] { CheckDailyBadge(); }, "daily");
  m_libraryPageList = {MainMenuPage::Library, MainMenuPage::Bonus, MainMenuPage::Books, MainMenuPage::Category,
                       MainMenuPage::Event};
  OpenWinWindowImage = false;
  // Pairs each button with its handler so that one loop can subscribe them all and skip any that
  // isn't assigned.
  const std::pair<Handle<Button>, void (MainMenu::*)()> buttons[] = {
      {m_libraryButton, &MainMenu::LibraryButtonClick},
      {m_dailyButton, &MainMenu::DailyButtonClick},
      {m_myWorksButton, &MainMenu::MyWorkButtonClick},
      {m_createButton, &MainMenu::CreateButtonClick},
      {m_settingsButton, &MainMenu::SettingsButtonClick}};
  for (const auto& [button, click] : buttons) {
    if (button) button->OnClick.Add(this, click);
  }
  if (m_myWorksPageView) m_myWorksPageView->SetActiveNoWorksBlock(false);
}

void MainMenu::OnDisable() {
  // The settings window over the menu, and every scene after it, may take two fingers.
  Input::SetMultiTouchEnabled(true);
  OnTodayPicLoaded.Remove(this, "daily");
  BaseWindow::OnDisable();
}

void MainMenu::OnDestroy() {
  if (const Handle<BackButtonManager> back = BackButtonManager::Instance()) back->BackButtonAction.Remove(this, "menu");
  BaseWindow::OnDestroy();
}

// The argument is ignored, so gaining and losing focus both refresh the tabs.
void MainMenu::OnFocus(bool) {
  if (IsActiveAndEnabled()) UpdateTabs();
}

void MainMenu::OnMyWorksStartOpenHandler() {
  // Lifts the block that OpenWindow set: the incoming window has begun to open, so the tabs may
  // take clicks again.
  m_buttonsBlocked = false;
  if (m_myWorksPageView) m_myWorksPageView->CheckHint();
  UpdateTabs();
}

void MainMenu::OnPageStartOpen() {
  m_buttonsBlocked = false;
  UpdateTabs();
}

// May be called again on the same menu: the back handler is removed before it is added, and
// m_inited lets the first-open wait start only once.
void MainMenu::Init(MainMenuPage page, bool fromGameScene) {
  SetDefaultStatusBar();
  GetNode()->SetActive(true);
  if (const Handle<BackButtonManager> back = BackButtonManager::Instance()) {
    back->BackButtonAction.Remove(this, "menu");
    back->BackButtonAction.Add(
        this,
        [this] {
          // While a popup is on top, the back button doesn't bring up the quit question.
          if (!UIManager::Instance().GetTopPopup()) Close();
        },
        "menu");
  }
  // Replaced before the first use of page, so the tabs, the page views and the window choice below
  // all agree on Library.
  if (page == MainMenuPage::Event && EventManager::Instance().State() == EventState::Expired)
    page = MainMenuPage::Library;
  SetMenuPage(page);
  // The wait outlives the menu's own routines: it runs on the app's routine host and ends with the library page.
  if (!std::exchange(m_inited, true)) {
    if (const Handle<RoutineController> host = RoutineController::Instance()) {
      host->StartRoutine(FirstOpenRoutine());
    } else {
      Routine::Start(this, FirstOpenRoutine());
    }
  }
  if (m_libraryPageView) m_libraryPageView->Init(page);
  if (m_myWorksPageView) m_myWorksPageView->Init(page);
  if (m_dailyView) {
    // The daily page is built only when it is the one to show, but today's picture is prepared
    // whatever the page, since the daily tab's badge and the banner's tap handlers depend on it.
    if (page == MainMenuPage::Daily) m_dailyView->Init();
    m_dailyView->PrepareTodayPicture();
  }

  // Opens a page without animation in place of the library. It writes m_menuPage directly because
  // SetMenuPage has already raised OnTabUpdated for this page, and it unblocks the buttons itself
  // instead of waiting for a start-of-opening signal.
  const auto showAtOnce = [&](BaseWindow* window, MainMenuPage shown) {
    if (m_libraryPageView) m_libraryPageView->FastClose();
    if (!window) return;
    window->FastOpen(true);
    m_currentWindow = window;
    m_buttonsBlocked = false;
    m_menuPage = shown;
    UpdateTabs();
  };
  // For library and works pages only the window is recorded here; their Init calls above were
  // already given the page.
  if (IsLibraryPage(page)) {
    m_currentWindow = m_libraryPageView;
  } else if (page == MainMenuPage::Daily) {
    showAtOnce(m_dailyView.Get(), MainMenuPage::Daily);
  } else if (page == MainMenuPage::MyWorks || page == MainMenuPage::InProgress) {
    m_currentWindow = m_myWorksPageView;
  } else if (page == MainMenuPage::Photos) {
    if (m_photosView) m_photosView->Init();
    showAtOnce(m_photosView.Get(), MainMenuPage::Photos);
    AnalyticsManager::Instance().PhotosOpened();
  }
  SetOldUserBySave();
  if (fromGameScene) {
    if (CloudManager* cloud = CloudManager::Instance()) cloud->CheckExistFiles();
    ShowGPServiceAlert();
  }
  ShowLibraryBanners(m_libraryPageView, true, false);
  // The flag is set whatever the session number, so the start-screen event goes out at most once,
  // and not at all if the first menu opens after session 1.
  if (!AppData::OpenedMenuFirst.Get()) {
    if (AppData::SessionId.Get() <= 1) AnalyticsManager::Instance().StartScreenOpen();
    AppData::OpenedMenuFirst.Set(true);
  }
}

Task<> MainMenu::FirstOpenRoutine() {
  // The routine may run on a host that outlives the menu, so it keeps a handle and tests it after
  // the wait. The wait's condition tests it too, so a menu that has gone ends the wait instead of
  // prolonging it.
  const Handle<MainMenu> self(this);
  co_await WaitWhile([self] { return self && self->m_heldUnderCover; });
  if (!self) co_return;
  // Reads and clears the flag in one step: the first menu of a run goes on to the timed wait, and
  // later ones lower the cover at once.
  if (!std::exchange(FirstOpen, false)) {
    SetBlockPlane(false);
    co_return;
  }
  // Only the first menu of a run keeps input blocked, until a page has content or half a second has passed.
  float timer = kFirstOpenSeconds;
  const auto ready = [](const auto& page) { return page && page->IsActiveAndEnabled() && page->Inited(); };
  while (true) {
    if (!m_libraryPageView) co_return;
    // Time is taken off before the check. With frames of 0.2 seconds, half a second runs 0.3, 0.1,
    // -0.1, so the loop ends on the third pass even if no page is ready.
    timer -= Time::Delta();
    if (ready(m_libraryPageView) || ready(m_dailyView) || ready(m_myWorksPageView) || ready(m_photosView) ||
        timer < 0) {
      break;
    }
    co_await NextFrame();
  }
  SetBlockPlane(false);
}

// Only records and announces the page; opening its window is the caller's job. The field is set
// before the event is raised, so a listener that reads the menu's page sees the new one.
void MainMenu::SetMenuPage(MainMenuPage page) {
  m_menuPage = page;
  OnTabUpdated.Raise(page);
  UpdateTabs();
}

Handle<BaseWindow> MainMenu::CurrentPageWindow() const { return m_currentWindow; }

// New catalogue data is dropped unless the menu scene is the active one. UpdateDailyTab has no
// such check.
void MainMenu::UpdateLibrary(std::shared_ptr<ImagesInfo> imagesInfo) {
  if (!World::IsActiveScene(scenes::kMenu)) return;
  if (m_libraryPageView) m_libraryPageView->UpdateLibrary(imagesInfo);
  if (m_dailyView) m_dailyView->Init();
  UpdateTabs();
}

void MainMenu::UpdateDailyTab(std::shared_ptr<ImagesInfo>) {
  if (m_dailyView) m_dailyView->Init();
}

// ---- Page switches

void MainMenu::OpenWindow(IMainMenuSubWindow* window, bool isShowAds, WindowOpenStyle openStyle) {
  // A page that isn't a window is refused before the block goes up, since nothing would open to
  // lift it again.
  BaseWindow* incoming = AsWindow(window);
  if (!incoming) return;
  m_buttonsBlocked = true;
  if (isShowAds) AdsWrapper::Instance().ShowInter(InterstitialPlacementType::TabChange, true);
  if (auto* current = dynamic_cast<IMainMenuSubWindow*>(m_currentWindow.Get())) {
    const WindowOpenStyle outgoing = current->GetOpenStyle(window->GetMenuPage());
    // The style passed in counts only when no page is being left. Otherwise each window picks its
    // own: the outgoing one by where the player is going, the incoming one by where the player
    // comes from.
    openStyle = window->GetOpenStyle(current->GetMenuPage());
    if (const Handle<WindowManager> windows = WindowManager::Instance()) {
      windows->CloseMe(m_currentWindow, outgoing);
    } else {
      m_currentWindow->FastClose();
    }
  }
  incoming->DefferedOpen(openStyle, kOpenDelaySeconds);
  // Set at once although the window opens after a delay, so checks against m_currentWindow already
  // see the incoming page. The buttons stay blocked until that page's OnStartOpen handler runs.
  m_currentWindow = incoming;
  UpdateTabs();
}

void MainMenu::OpenWindowFast(IMainMenuSubWindow* window, bool isShowAds) {
  BaseWindow* incoming = AsWindow(window);
  if (!incoming) return;
  m_buttonsBlocked = true;
  if (isShowAds) AdsWrapper::Instance().ShowInter(InterstitialPlacementType::TabChange, true);
  if (m_currentWindow) {
    if (const Handle<WindowManager> windows = WindowManager::Instance()) {
      windows->CloseMeFast(m_currentWindow);
    } else {
      m_currentWindow->FastClose();
    }
  }
  incoming->FastOpen(true);
  m_currentWindow = incoming;
  // A window opened at once raises no start of opening, which would unblock the tabs.
  m_buttonsBlocked = false;
  UpdateTabs();
}

void MainMenu::LibraryButtonClick() {
  if (m_buttonsBlocked || !m_libraryPageView) return;
  // The page handles the click even when its window is already showing; only a change of window
  // needs OpenWindow.
  m_libraryPageView->LibraryButtonClick();
  if (m_currentWindow != Handle<BaseWindow>(m_libraryPageView)) {
    OpenWindow(m_libraryPageView.Get(), false, WindowOpenStyle::FromRight);
  }
}

void MainMenu::DailyButtonClick() {
  if (m_buttonsBlocked || !m_dailyView) return;
  // A second tap on the open tab scrolls the page to its top, with no reload, advert or click
  // sound.
  if (m_menuPage == MainMenuPage::Daily) return m_dailyView->MoveToTop();
  m_dailyView->Init();
  // The page is set before the window opens, because UpdateTabs, run by both calls, chooses the
  // highlight from m_menuPage.
  SetMenuPage(MainMenuPage::Daily);
  OpenWindow(m_dailyView.Get(), true, WindowOpenStyle::FromRight);
  PlayClick();
  SetDefaultStatusBar();
}

void MainMenu::MyWorkButtonClick() {
  if (m_buttonsBlocked || !m_myWorksPageView) return;
  // The page re-opens its current list, which sets the menu's page and asks for the tab-change advert.
  m_myWorksPageView->MyWorkButtonClick();
  if (m_currentWindow != Handle<BaseWindow>(m_myWorksPageView)) {
    OpenWindow(m_myWorksPageView.Get(), false, WindowOpenStyle::FromRight);
  }
  SetDefaultStatusBar();
}

void MainMenu::CreateButtonClick() {
  if (m_buttonsBlocked || !m_photosView) return;
  // Marked before the repeat-tap return, so a tap while the page is already open counts too.
  // CheckPhotosBadge reads the first flag, so the badge goes at the next UpdateTabs.
  AppData::IsCreateTabOpened.Set(true);
  AppData::PhotosTabWasOpened_v2.Set(true);
  if (m_menuPage == MainMenuPage::Photos) return m_photosView->MoveToTop();
  // Built on the first visit only, whereas the daily page is initialised at each switch to it.
  if (!m_photosView->Inited()) m_photosView->Init();
  SetMenuPage(MainMenuPage::Photos);
  OpenWindow(m_photosView.Get(), true, WindowOpenStyle::FromRight);
  PlayClick();
  SetDefaultStatusBar();
}

void MainMenu::SettingsButtonClick() {
  PlayClick();
  const Handle<BaseWindow> settings =
      UIManager::Instance().CreateNewUIElement<BaseWindow>(UiElementType::SettingsWindow);
  if (settings) {
    // The menu hides only once the settings window has opened and returns as soon as that window
    // starts to close, so it is there behind both animations.
    settings->OnOpen.Add(this, [this] { GetNode()->SetActive(false); }, "settings");
    settings->OnStartClose.Add(this, [this] { GetNode()->SetActive(true); }, "settings");
  }
  ConsentManager::ExecuteSettingsClick();
}

// Asks before quitting. It returns false whatever the player chooses, because the answer is
// handled in the dialog's callback and the menu never closes itself here.
bool MainMenu::Close() {
  DialogToolWrapper::ShowGPCloseApp([](bool stay) {
    if (!stay) Application::Quit();  // "Yes" is the dialog's first button.
  });
  return false;
}

// ---- Tabs and badges

Handle<LibraryTabButton> MainMenu::TabOf(MainMenuPage page) const {
  // Takes the first tab with a matching page and skips empty slots. A page without a tab gives
  // null, which callers must test.
  for (const Handle<LibraryTabButton>& tab : m_allTabs) {
    if (tab && tab->Page() == page) return tab;
  }
  return nullptr;
}

void MainMenu::UpdateTabs() {
  // This only hides the bonus tab; nothing in this method shows it again.
  if (!IsViewAsBook()) {
    if (const Handle<LibraryTabButton> bonus = TabOf(MainMenuPage::Bonus)) bonus->GetNode()->SetActive(false);
  }
  const bool inLibrary = IsLibraryPage();
  // Must come before the next line overwrites the stored count. With 7 new pictures and 4 stored,
  // the difference of 3 sets ContentUpdate; on a library page the stored count then becomes 7, and
  // CheckLibraryBadge below finds 0 and shows no number.
  if (NewContentCount - AppData::LastNewContentCount.Get() > 0) AppData::ContentUpdate.Set(true);
  if (inLibrary) AppData::LastNewContentCount.Set(NewContentCount);
  // All highlights are cleared first, so at most one of these tabs ends up lit.
  for (const Handle<LibraryTabButton>& tab : m_allTabs) {
    if (tab) tab->SetHighlighted(false);
  }
  if (const Handle<LibraryTabButton> current = TabOf(m_menuPage)) current->SetHighlighted(true);
  if (m_footerMyWorksTab) m_footerMyWorksTab->SetHighlighted(IsMyWorksPage());
  if (m_footerLibraryTab) m_footerLibraryTab->SetHighlighted(inLibrary);
  CheckPhotosBadge();
  CheckBonusBadge();
  if (m_libraryPageView) m_libraryPageView->SwitchEventShadow(m_menuPage);
  // The event badge is only ever switched off here, when the event manager asks for it or the
  // player is on the event page.
  if (const Handle<LibraryTabButton> event = TabOf(MainMenuPage::Event);
      event && (EventManager::Instance().IsNeedToHideEventBadge() || m_menuPage == MainMenuPage::Event)) {
    event->ShowBadge(false);
  }
  // Comes after CheckBonusBadge, so in this method unseen bonuses decide the plain badge.
  if (const Handle<LibraryTabButton> bonus = TabOf(MainMenuPage::Bonus)) bonus->ShowBadge(AppData::IsUnseenBonuses());
  CheckDailyBadge();
  CheckLibraryBadge();
  if (m_myWorksPageView) m_myWorksPageView->UpdateSubTabs(m_menuPage);
}

void MainMenu::CheckPhotosBadge() {
  constexpr int kSessionsBeforeBadge = 2;
  int sessions = AppData::SessionId.Get();
  // For an updated player, sessions are counted from the stored one, which itself counts as 1. At
  // session 12 with 10 stored the result is 3, which is over the limit of 2, so the badge may
  // show.
  if (AppData::UpdateTo5_1.Get()) sessions = sessions - AppData::SessionId51.Get() + 1;
  if (const Handle<LibraryTabButton> tab = TabOf(MainMenuPage::Photos)) {
    tab->ShowBadge(sessions > kSessionsBeforeBadge && !AppData::IsCreateTabOpened.Get());
  }
}

void MainMenu::CheckBonusBadge() {
  constexpr int kSessionsBeforeBadge = 4;
  if (const Handle<LibraryTabButton> tab = TabOf(MainMenuPage::Bonus)) {
    // The badge can first show in session 5 and goes once the tab has been opened.
    tab->ShowBadge(AppData::SessionId.Get() > kSessionsBeforeBadge && !AppData::BonusTabWasOpened_v2.Get());
    tab->ShowTextBadge(false, "");
  }
}

void MainMenu::CheckDailyBadge() {
  const Handle<LibraryTabButton> tab = TabOf(MainMenuPage::Daily);
  if (!tab) return;
  const std::optional<std::string> todayId = m_dailyView ? m_dailyView->TodayPicId() : std::nullopt;
  if (!todayId) {
    tab->ShowBadge(false);
    return;
  }
  const std::string& today = *todayId;
  bool unseen = today != AppData::LastTodayImageId.Get();
  // Being on the daily page counts as seeing the picture, so its id is stored and the badge
  // cleared. On other pages the badge stays until the stored id matches today's.
  if (m_menuPage == MainMenuPage::Daily) {
    AppData::LastTodayImageId.Set(today);
    unseen = false;
  }
  tab->ShowTextBadge(unseen, unseen ? kUnseenTodayBadge : "");
}

void MainMenu::CheckLibraryBadge() {
  if (!m_footerLibraryTab) return;
  // With 9 new and 6 stored, the badge reads 3. Zero or less hides it, and a count at or over the
  // limit leaves the badge as it was.
  const int count = NewContentCount - AppData::LastNewContentCount.Get();
  if (count >= kTextBadgeLimit) return;
  m_footerLibraryTab->ShowTextBadge(count > 0, count > 0 ? std::to_string(count) : std::string());
}

// ---- Refreshes

void MainMenu::UpdateSavedWork(const std::string& id, const std::string& saveId) {
  // This method takes the picture id first, but the pages take the save id first. Both are
  // strings, so the compiler won't catch a swap.
  if (m_dailyView) m_dailyView->ForceUpdateWork(saveId, id);
  if (m_photosView) m_photosView->ForceUpdateWork(saveId, id);
  if (m_libraryPageView) m_libraryPageView->UpdateSavedWork(saveId, id);
  if (m_myWorksPageView) m_myWorksPageView->ForceUpdateWork(saveId, id);
}

// Rebuilds both works lists at once unless one of them is on screen. In that case the other is
// rebuilt now and the visible one is left to ReinitWhenLeft.
void MainMenu::MyWorksViewReinit(bool widthOldSaves) {
  if (!m_myWorksPageView) return;
  const MainMenuPage shown = LastPage;
  const bool onWorks = shown == MainMenuPage::MyWorks || shown == MainMenuPage::InProgress;
  if (!onWorks || !GetNode()->IsActiveInTree()) {
    m_myWorksPageView->Reinit(MainMenuPage::MyWorks, widthOldSaves);
    m_myWorksPageView->Reinit(MainMenuPage::InProgress, widthOldSaves);
    return;
  }
  // The list on screen is rebuilt only once the player has left it.
  m_myWorksPageView->Reinit(shown == MainMenuPage::MyWorks ? MainMenuPage::InProgress : MainMenuPage::MyWorks,
                            widthOldSaves);
  // Not a routine of the menu's node: the settings window hides the menu, and the rebuild must still come.
  Routine::Start(this, ReinitWhenLeft(shown, widthOldSaves));
}

// Checks LastPage each frame, so the rebuild comes on the first frame after the player moves to a
// different page, the other works list included.
Task<> MainMenu::ReinitWhenLeft(MainMenuPage shown, bool widthOldSaves) {
  while (LastPage == shown) co_await NextFrame();
  if (m_myWorksPageView) m_myWorksPageView->Reinit(shown, widthOldSaves);
}

void MainMenu::LibraryReinit() {
  if (m_libraryPageView) m_libraryPageView->ReInitSubViews();
}

void MainMenu::UpdateElementLocks(const std::shared_ptr<ImageInfo>& imageInfo) {
  if (m_libraryPageView) m_libraryPageView->UpdateLocks(imageInfo);
}

void MainMenu::PhotosReinit() {
  if (m_photosView) m_photosView->ReInit();
}

void MainMenu::UpdateLibraryWorksList() {
  if (m_libraryPageView) m_libraryPageView->UpdateWorksList();
}

void MainMenu::UpdateBonusTab(bool open) {
  if (m_libraryPageView) m_libraryPageView->UpdateBonusTab(open);
  if (const Handle<LibraryTabButton> bonus = TabOf(MainMenuPage::Bonus)) {
    // Unseen bonuses light the badge whatever the session number; without them the session rule in
    // CheckBonusBadge decides.
    if (AppData::IsUnseenBonuses()) {
      bonus->ShowBadge(true);
    } else {
      CheckBonusBadge();
    }
  }
  // With open false, only the page and its badge are refreshed; the window switch and the banner
  // record below are for opening.
  if (!open) return;
  if (m_currentWindow != Handle<BaseWindow>(m_libraryPageView)) {
    OpenWindow(m_libraryPageView.Get(), false, WindowOpenStyle::FromRight);
  }
  // An empty list isn't stored, so the earlier record of the banner stays.
  if (!AppData::OpenedBonuses.Get().empty()) AppData::SeeCurrentPromoBanner.Set(AppData::OpenedBonuses.Get());
}

void MainMenu::SetActiveUpdatingImage(bool active) {
  if (m_myWorksPageView) m_myWorksPageView->SetActiveNoWorksBlock(active);
}

void MainMenu::TryFindColoredPic() {
  if (m_dailyView) m_dailyView->TryFindColoredPic();
}

// The daily banner's tap counts as seeing today's picture, so the daily tab's badge goes.
void MainMenu::TodayPicClicked() {
  if (!IsTodayPicExist()) return;
  AppData::LastTodayImageId.Set(m_dailyView->TodayPicId().value_or(""));
  m_dailyView->OpenTodayPicture();
}

void MainMenu::TodayPicLongTapped() {
  if (IsTodayPicExist()) m_dailyView->LongTapTodayPicture();
}

void MainMenu::ReinitTodayPic() {
  if (m_dailyView) m_dailyView->PrepareTodayPicture();
}

// True implies that m_dailyView is set; the two tap handlers above rely on this and call it with
// no check of their own.
bool MainMenu::IsTodayPicExist() const { return m_dailyView && m_dailyView->IsTodayPictureExist(); }

void MainMenu::EventUpdate() {
  UpdateTabs();
  if (m_libraryPageView) m_libraryPageView->EventUpdate();
}

void MainMenu::SetEventSubViewActivePage() {
  if (m_libraryPageView) m_libraryPageView->SetEventSubViewActivePage();
}

void MainMenu::OnEventStartOpenHandler() {
  EventManager::Instance().SaveViewEventPopup("EventStart", true, false);
  if (m_libraryPageView) m_libraryPageView->EventButtonClick(false);
}

void MainMenu::OnEventStartOpenHandlerWithTop() {
  EventManager::Instance().SaveViewEventPopup("EventStart", true, false);
  if (m_libraryPageView) m_libraryPageView->EventButtonClick(true);
}

// Decided once. The flag is set before the saves are read, so a missing manager or list counts as
// not old, and later calls don't look again.
void MainMenu::SetOldUserBySave() {
  if (AppData::GPServiceShowPopupCheck.Get()) return;
  AppData::GPServiceShowPopupCheck.Set(true);
  const Handle<MainManager> manager = MainManager::Instance();
  const auto works = manager ? manager->GetSavedWorksList() : nullptr;
  AppData::GPServiceUserOld.Set(works && works->GetSavedImagesInfoOld() > 0);
}

void MainMenu::ShowGPServiceAlert() {
  if (AppData::GPAlertView.Get() || AppData::GPServiceEnable.Get()) return;
  const Handle<MainManager> manager = MainManager::Instance();
  const auto works = manager ? manager->GetSavedWorksList() : nullptr;
  // Too few works returns before GPAlertView is set, so the offer can still come on a later return
  // from the game scene. Once shown, it isn't repeated.
  if (!works || works->GetSavedImagesCount() < kBackupOfferRows) return;
  AppData::GPAlertView.Set(true);
  AnalyticsManager::Instance().Backup_request_displayed();
  DialogToolWrapper::ShowGPServiceSharingDialog([](bool yes) {
    AnalyticsManager::Instance().Backup_request_action(yes);
    // The choice is stored at once, and a failed sign-in turns it back to false. Declining, or
    // being signed in already, needs no sign-in call.
    AppData::GPServiceEnable.Set(yes);
    CloudManager* cloud = CloudManager::Instance();
    if (!yes || !cloud || cloud->IsSignedIn()) return;
    cloud->InitGP([](bool signedIn) {
      if (!signedIn) AppData::GPServiceEnable.Set(false);
    });
  });
}

IBannersAdapter* MainMenu::BannersAdapter() const {
  return m_libraryPageView ? m_libraryPageView->BannersAdapter() : nullptr;
}

// The banner shows only if the adapter names a bonus pack, that pack isn't among the opened ones,
// some bonus is still unseen and IsAllEvent is false.
bool MainMenu::IsShowPromoBanner() const {
  IBannersAdapter* banners = BannersAdapter();
  std::string pack;
  if (!banners || !banners->TryGetFbBonus(pack)) return false;
  const std::vector<std::string> opened = AppData::OpenedBonuses.Get();
  return std::ranges::find(opened, pack) == opened.end() && AppData::IsUnseenBonuses() && !AppData::IsAllEvent();
}

// ---- Window overrides

void MainMenu::InitCanvas(Handle<Canvas> canvas, bool setClosePosition) {
  BaseWindow::InitCanvas(canvas, setClosePosition);
  if (m_dailyView) m_dailyView->InitCanvas(canvas, true);
  if (m_photosView) m_photosView->InitCanvas(canvas, true);
  // Only the library page receives the caller's setClosePosition; the other three pages are always
  // given true.
  if (m_libraryPageView) m_libraryPageView->InitCanvas(canvas, setClosePosition);
  if (m_myWorksPageView) m_myWorksPageView->InitCanvas(canvas, true);
}

void MainMenu::SendActiveScreenEvent() {
  // The event comes from the page on show, and nothing is sent before Init or while there is no
  // current window.
  if (m_inited && m_currentWindow) m_currentWindow->SendActiveScreenEvent();
}

}  // namespace dotloom
