/*
 * Runs the library page: it loads the catalogue once, fills its lists when they are needed,
 * switches between them and follows the themed event. The first Init starts the catalogue request,
 * and its callback fills the list asked for and starts the routine that finally lets taps through;
 * the other picture lists are filled when their tabs are opened. Event changes go through a
 * routine one frame later, which shows or hides the tab and leaves the event list when the event
 * is over. The outer scroll and the header, also here, move the banner panel, spring a pulled list
 * back and fit the tab row to its width.
 */
#include "game/menu/screen/library_page_view.h"

#include <filesystem>

#include "base/log.h"
#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/layout/linear_layout_group.h"
#include "game/core/app_paths_config.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"
#include "game/liveops/event_manager.h"
#include "game/liveops/themed_popups.h"
#include "game/menu/library_tab_button.h"
#include "game/menu/lists/custom_grid.h"
#include "game/menu/tabs/category_tab.h"
#include "game/menu/tabs/library_tabs.h"
#include "game/services/analytics_manager.h"
#include "game/ui/coroutine_controller.h"
#include "game/ui/widgets/screen_parts.h"

namespace dotloom {

DOTLOOM_COMPONENT(LibraryPageView)
DOTLOOM_COMPONENT(LibraryPageScroll)
DOTLOOM_COMPONENT(HeaderController)

namespace {

// How long AfterFirstCatalogue waits between the catalogue's arrival and the choice of category.
constexpr float kAfterCatalogueSeconds = 0.2f;

}  // namespace

Handle<PageViewContainerBase> AsContainer(const Handle<LibraryPageView>& page) { return page; }

void ShowLibraryBanners(const Handle<LibraryPageView>& page, bool show, bool force) {
  if (page) page->ShowBanners(show, force);
}

// Without a page there are no counters, so the caller must be ready for a null pointer.
std::shared_ptr<ImageCounters> LibraryImageCounters(const Handle<LibraryPageView>& page) {
  return page ? page->GetImageCounters() : nullptr;
}

// The write is queued under the same path that InitImageCounter waits for, so a later page does
// not read the file ahead of it.
void SaveImageCounters(const ImageCounters& counters) {
  SavesInOrder::PostIfChanged(AppPathsConfig::ImageCountersPath(), Nrbf::Write(counters));
}

void LibraryPageView::Describe(Fields& fields) {
  PageViewContainer::Describe(fields);
  fields("newView", m_newView)("bonusView", m_bonusView)("booksView", m_booksView)("categoryView", m_categoryView)(
      "eventView", m_eventView)("eventTab", m_eventTab)("topShadow", m_topShadow)("contentRect", _contentRect)(
      "bannerFake", _banner_fake)("topBanners", _topBanners)("topBannersController", m_topBannersController)(
      "categoryGrid", categoryGrid)("newButton", m_newButton)("bonusButton", m_bonusButton)(
      "booksButton", m_booksButton)("eventButton", m_eventButton)("pageScroll", m_pageScroll);
}

void LibraryPageView::OnCreate() {
  PageViewContainer::OnCreate();
  if (m_topBannersController) m_topBannersController->GetNode()->SetActive(true);
  // The adapter exists only when the template has a banner controller; its absence is what sends
  // ShowBanners to the outer scroll instead.
  if (m_topBannersController) m_bannersAdapter = std::make_unique<OldBannersAdapter>(m_topBannersController);
  if (m_newButton) m_newButton->OnClick.Add(this, &LibraryPageView::NewButtonClick);
  if (m_bonusButton) m_bonusButton->OnClick.Add(this, &LibraryPageView::BonusButtonClick);
  if (m_booksButton) m_booksButton->OnClick.Add(this, &LibraryPageView::BooksButtonClick);
  if (m_eventButton) m_eventButton->OnClick.Add(this, [this] { EventButtonClick(false); });
}

// New, bonus, books, category and event, with the new list the main one.
void LibraryPageView::FillSubViews() {
  m_mainSubView = m_newView;
  _subViews.clear();
  for (const Handle<ILibraryPageSubWindow>& view :
       {Handle<ILibraryPageSubWindow>(m_newView), Handle<ILibraryPageSubWindow>(m_bonusView),
        Handle<ILibraryPageSubWindow>(m_booksView), Handle<ILibraryPageSubWindow>(m_categoryView),
        Handle<ILibraryPageSubWindow>(m_eventView)}) {
    // The update methods below call every listed view without a test, so a list the template lacks
    // must stay out.
    if (view) _subViews.push_back(view);
  }
}

std::string LibraryPageView::WindowName() const { return PageViewContainer::WindowName(); }

void LibraryPageView::DebugInit(int param) {
  PageViewContainer::DebugInit(param);
  // The type needs its namespace here, because the page's own ImagesInfo field hides the plain
  // name.
  const std::shared_ptr<dotloom::ImagesInfo> catalogue = DataManager::Instance().GetLoadedImages();
  if (m_newView) m_newView->Init(catalogue, true);
  if (m_booksView) m_booksView->Init(catalogue, true);
  if (m_bonusView) m_bonusView->Init(catalogue, true);
}

// May run at each opening of the page, while the counters and the catalogue are set up only the
// first time. The event check can replace the page, so it comes before the base class opens one,
// and the event logic then works on the page really chosen.
void LibraryPageView::Init(MainMenuPage page) {
  if (!AppData::SendFirstEventSplash.Get()) AppData::SendFirstEventSplash.Set(true);
  if (!std::exchange(m_inited, true)) {
    InitImageCounter();
    InitSubPages(page);
  }
  page = HandleEventPage(page);
  SetBannerPanelHeight(MainMenu::BannerHeight);
  PageViewContainer::Init(page);
  HandleEventLogic(page);
  EventManager& events = EventManager::Instance();
  if (IsActiveAndEnabled() && events.IsInit()) EventChange(events.State());
  MainMenu::ForceOpenLibrary = false;
}

void LibraryPageView::HandleEventLogic(MainMenuPage page) {
  EventManager& events = EventManager::Instance();
  if (page == MainMenuPage::Event) {
    events.OpenEventView();
    if (m_mainMenu) m_mainMenu->EventUpdate();
  }
  if (_isMoveToTop && m_eventView) m_eventView->MoveToTop();
  TryShowLiveopsCompletePopup();
  // The tab follows the event's state here whichever page is opened.
  if (m_eventTab) m_eventTab->GetNode()->SetActive(events.State() == EventState::Active);
}

bool LibraryPageView::TryShowLiveopsCompletePopup() { return UIPopupEventComplete::TryShow(); }

// The page does not listen while it is disabled, so a change missed meanwhile is made up for by
// applying the current state. Before the first Init there is nothing set up to apply it to, hence
// the m_inited test.
void LibraryPageView::OnEnable() {
  PageViewContainer::OnEnable();
  EventManager& events = EventManager::Instance();
  if (m_inited && events.IsInit()) EventChange(events.State());
  events.ChangeEventState.AddUnique(this, &LibraryPageView::EventChange);
}

void LibraryPageView::OnDisable() {
  EventManager::Instance().ChangeEventState.Remove(this, &LibraryPageView::EventChange);
}

void LibraryPageView::EventChange(EventState state) {
  // The flag stays up until the routine's next frame, so Init, OnEnable and the event's own signal
  // falling into one frame start a single routine.
  if (std::exchange(_eventChangeRoutine, true)) return;
  // The persistent host keeps the wait going through the page's own deactivation.
  if (const Handle<RoutineController> host = RoutineController::Instance()) {
    host->StartRoutine(EventChangeRoutine(state));
  } else {
    StartRoutine(EventChangeRoutine(state));
  }
}

Task<> LibraryPageView::EventChangeRoutine(EventState state) {
  co_await NextFrame();
  // Lowered before the first early exit; left up after one, it would block every later event
  // change.
  _eventChangeRoutine = false;
  // A template without the event's tab or list is a broken one: say which of the two is missing.
  if (!m_eventTab) {
    Log::Error("m_eventTab.gameObject is null");
    co_return;
  }
  EventManager& events = EventManager::Instance();
  if (!events.IsNeedToHideEventBadge()) m_eventTab->ShowBadge(true);
  m_eventTab->GetNode()->SetActive(state == EventState::Active);
  if (state == EventState::Active) {
    if (!m_eventView) {
      Log::Error("M_eventView is null");
      co_return;
    }
    if (!m_eventView->Inited()) {
      // The answer may come after the page is gone, so the callback holds a handle and tests it,
      // and it tests the event manager and the list again as well.
      DataManager::Instance().GetImages(
          false, [self = Handle<LibraryPageView>(this)](std::shared_ptr<dotloom::ImagesInfo> catalogue) {
            if (!self || !catalogue || !EventManager::Instance().IsInit()) return;
            if (!self->m_eventView) {
              Log::Error("m_eventView is null inside callback");
              return;
            }
            self->m_eventView->Init(catalogue, true);
          });
    }
  } else if (m_currentWindow && m_currentWindow->GetMenuPage() == MainMenuPage::Event) {
    // The event is no longer active while its list is the current one, so the player is taken to
    // the new list. This goes through OpenHeaderPage and is refused like a tap while the buttons
    // are blocked.
    NewButtonClick();
  }
  TryShowLiveopsCompletePopup();
}

// The event page opens only while the themed event runs; its tab shows exactly then.
MainMenuPage LibraryPageView::HandleEventPage(MainMenuPage page) {
  const EventManager& events = EventManager::Instance();
  if (page == MainMenuPage::Event) _isMoveToTop = true;
  if (!events.IsInit()) {
    if (m_eventTab) m_eventTab->GetNode()->SetActive(false);
    return page;
  }
  if (m_eventTab) m_eventTab->GetNode()->SetActive(events.IsEnableEvent());
  // With the event over, a request for Event becomes Library, while a request for Books stays
  // Books.
  return page == MainMenuPage::Event && !events.IsEnableEvent() ? MainMenuPage::Library : page;
}

// A missing or unreadable file starts the counts afresh, as does a game updated past the old counters.
void LibraryPageView::InitImageCounter() {
  const std::string path = AppPathsConfig::ImageCountersPath();
  // A write still in the queue is finished first; otherwise the counts read could be older than
  // the last ones saved.
  SavesInOrder::WaitFor(path);
  std::error_code error;
  // The error code keeps a failed file check from throwing; it then counts as no file.
  if (!AppData::UpdateTo6_3.Get() && std::filesystem::exists(path, error))
    m_imageCounters = Serializer::LoadFromFile<ImageCounters>(path, true);
  if (!m_imageCounters) m_imageCounters = std::make_shared<ImageCounters>();
}

// The catalogue may arrive after the page is destroyed, so the callback works through a handle. It
// stores the catalogue before it fills the list or starts the routine, because the routine and the
// category checks read it from the page.
void LibraryPageView::InitSubPages(MainMenuPage page) {
  DataManager::Instance().GetImages(
      false, [self = Handle<LibraryPageView>(this), page](std::shared_ptr<dotloom::ImagesInfo> catalogue) {
        if (!self || !catalogue) return;
        if (const Handle<MainManager> manager = MainManager::Instance()) manager->CalculateNewContentCount(*catalogue);
        self->ImagesInfo = catalogue;
        if (const Handle<ILibraryPageSubWindow> view = self->Find(page)) {
          // Only lists of ImageInfo can be filled from the catalogue; a view of another kind fails
          // the cast and is left as it is.
          if (auto* list = dynamic_cast<LibrarySubPageView<ImageInfo>*>(view.Get())) list->Init(catalogue, true);
        }
        self->StartRoutine(self->AfterFirstCatalogue(page));
      });
}

// Finishes the opening once the catalogue is there. The order matters: the category is settled
// while the block plane still holds taps back, and only then is the plane taken away.
Task<> LibraryPageView::AfterFirstCatalogue(MainMenuPage page) {
  // When no list belongs to the page, the new list's position decides: index 0 or 1 shows the
  // banners, 2 or more folds them.
  if (!Find(page) && m_newView) ShowBanners(m_newView->GetCurrentIndexAfterUpdateSettings() < 2, false);
  co_await WaitSeconds(kAfterCatalogueSeconds);
  if (page == MainMenuPage::Category) {
    SetViewCategoryOrNew();
  } else {
    // Any other page starts with no category chosen, for which CatID holds -1.
    MainMenu::CatID = -1;
  }
  // A catalogue that came while the menu was built under the closed cover lets no tap through before the cover opens.
  co_await WaitWhile([this] { return m_mainMenu && m_mainMenu->HeldUnderCover(); });
  MainMenu::SetBlockPlane(false);
  // Added only now, when the catalogue that the handler needs is already stored.
  AppData::ChangePopupState().Add(this, &LibraryPageView::AppDataOnChangePopupState);
}

void LibraryPageView::OnDestroy() {
  AppData::ChangePopupState().RemoveAll(this);
  EventManager::Instance().ChangeEventState.RemoveAll(this);
  PageViewContainer::OnDestroy();
}

void LibraryPageView::AppDataOnChangePopupState() {
  for (const Handle<CategoryTab>& tab : ListCategoryTab) {
    // Worked out afresh for each tab, so one that was hidden can come back as well as the other
    // way round.
    if (tab && ImagesInfo) tab->GetNode()->SetActive(CategoryHelper::CheckVisibleCategory(*ImagesInfo, tab->Id));
  }
}

// Keeps the strip, its placeholder and the content below in step. With a height of 300 the
// content's top edge moves down by 300 and both layout elements take at least 300; set apart, they
// would overlap or leave a gap.
void LibraryPageView::SetBannerPanelHeight(float height) {
  if (_contentRect) _contentRect->SetOffsets({_contentRect->OffsetMin().x, 0}, {_contentRect->OffsetMax().x, -height});
  if (_banner_fake) _banner_fake->SetMinimum(Axis::Vertical, height);
  if (_topBanners) {
    _topBanners->SetMinimum(Axis::Vertical, height);
    _topBanners->SetPreferred(Axis::Vertical, height);
  }
  // The layout is rebuilt at once, so that code running later in this frame reads the new places.
  RebuildLayoutNow(*GetNode());
}

// The strip's movement opens or folds the banner panel; without a strip the page's outer scroll does it at once.
void LibraryPageView::ShowBanners(bool show, bool force) {
  // With a strip the adapter does all of it, and force matters only for showing; the way without a
  // strip does not use force.
  if (m_bannersAdapter) {
    if (show) {
      m_bannersAdapter->Show(force);
    } else {
      m_bannersAdapter->Hide();
    }
    return;
  }
  const Handle<ScrollRect> scroll = m_pageScroll ? m_pageScroll->ScrollRectPtr() : nullptr;
  const Handle<Node> content = scroll ? scroll->Content() : nullptr;
  if (!content) return;
  const float travel = MainMenu::BannerHeight * LibraryPageScroll::kPullShare;
  // Stopped before the placing, or a scroll still coasting would carry the content away from its
  // new place.
  scroll->StopMovement();
  // Open is -travel and folded is +travel, the same ends LibraryListScroll::HandOver works
  // between. With a height of 300 and a share of 0.5 they would be -150 and 150.
  content->SetAnchoredPosition({content->AnchoredPosition().x, show ? -travel : travel});
}

// Fills a list at its first opening and leaves one already filled untouched, so coming back to a
// tab does not build it again.
void LibraryPageView::InitSubView(const Handle<ILibraryPageSubWindow>& view) {
  auto* list = view ? dynamic_cast<LibrarySubPageView<ImageInfo>*>(view.Get()) : nullptr;
  if (list && !list->Inited()) list->Init(ImagesInfo, true);
}

void LibraryPageView::LibraryButtonClick() {
  if (m_mainMenu && m_mainMenu->ButtonsBlocked()) return;
  if (!IsActiveAndEnabled() && !m_currentWindow) SetFirstTab();
  InitSubView(m_newView);
  // A tap while the library is already open takes the current list to its top.
  if (MainMenu::IsOpenedLibraryPage(m_mainMenu) && m_currentWindow) m_currentWindow->MoveToTop();
  // The list last used comes back; the new list stands in when none has been current yet.
  OpenWindow(m_currentWindow ? m_currentWindow : Handle<ILibraryPageSubWindow>(m_newView), {.isShowAds = true});
}

// The shared road of the header tabs. False means nothing was changed: the view is missing, the
// buttons are blocked or its page is already shown. The before step runs only once the opening is
// certain, yet ahead of filling the list, so whatever it sets is in place by then.
bool LibraryPageView::OpenHeaderPage(const Handle<ILibraryPageSubWindow>& view, const std::function<void()>& before) {
  if (!view || (m_mainMenu && m_mainMenu->ButtonsBlocked())) return false;
  if (m_mainMenu && m_mainMenu->MenuPage() == view->GetMenuPage()) return false;
  DisableCategoryTab();
  if (before) before();
  InitSubView(view);
  OpenWindow(view, {.sendAnalytics = true});
  return true;
}

void LibraryPageView::NewButtonClick() { OpenHeaderPage(m_newView); }

void LibraryPageView::BonusButtonClick() {
  // A tap that a page switch holds back does not count as a visit.
  if (!OpenHeaderPage(m_bonusView, [] { AppData::BonusTabWasOpened_v2.Set(true); })) return;
  // The packs now on the page count as seen, and so does the event's reward, so their dots go.
  if (!AppData::OpenedBonuses.Get().empty()) AppData::SeeCurrentPromoBanner.Set(AppData::OpenedBonuses.Get());
  EventManager::Instance().OpenBonusView();
  // Comes last, so that the tabs are redrawn from the seen marks just set.
  if (m_mainMenu) m_mainMenu->UpdateTabs();
}

void LibraryPageView::BooksButtonClick() { OpenHeaderPage(m_booksView); }

// All categories share one view, so going from category 3 to 5 opens a window that is already the
// current one.
void LibraryPageView::CategoryButtonClick() {
  if (m_mainMenu && m_mainMenu->ButtonsBlocked()) return;
  OpenWindow(m_categoryView, {.isForceOpenWindow = true, .sendAnalytics = true});
}

void LibraryPageView::OnClickTab(int id) {
  for (const Handle<CategoryTab>& tab : ListCategoryTab) {
    if (!tab) continue;
    tab->SetHighlighted(tab->Id == id);
    tab->IsClicked = tab->Id == id;
  }
  // The marks above are renewed even for the category already chosen; the list is opened and
  // filled again only for a different one.
  if (id == MainMenu::CatID) return;
  MainMenu::CatID = id;
  CategoryButtonClick();
  if (m_categoryView) m_categoryView->Init(ImagesInfo, true);
}

// Leaving the categories must clear both the id and the marks: with the id left behind, a later
// tap on the same category would stop early in OnClickTab.
void LibraryPageView::DisableCategoryTab() {
  MainMenu::CatID = -1;
  for (const Handle<CategoryTab>& tab : ListCategoryTab) {
    if (!tab) continue;
    tab->SetHighlighted(false);
    tab->IsClicked = false;
  }
}

// Returns true only when a category is shown. An id of 0 or below, a missing catalogue or a failed
// visibility check clears the choice and leads to the new list.
bool LibraryPageView::SetViewCategoryOrNew() {
  if (MainMenu::CatID > 0 && ImagesInfo && CategoryHelper::CheckVisibleCategory(*ImagesInfo)) {
    // The id equals CatID here, so OnClickTab only marks the tab and returns before opening
    // anything.
    OnClickTab(MainMenu::CatID);
    if (ListCategoryTab.empty()) return false;
    if (categoryGrid) categoryGrid->ShowCategory();
    return true;
  }
  MainMenu::CatID = -1;
  if (categoryGrid) categoryGrid->ShowNewCategory();
  NewButtonClick();
  return false;
}

// Unlike the other header tabs, a tap on the event tab while its page is shown re-shows the page.
void LibraryPageView::EventButtonClick(bool isTopMove) {
  if (m_mainMenu && m_mainMenu->ButtonsBlocked()) return;
  // Asks whether the event was visited before, so it goes ahead of telling the event manager that
  // the view is opened.
  SendFirstEventVisit();
  EventManager::Instance().OpenEventView();
  DisableCategoryTab();
  InitSubView(m_eventView);
  if (m_eventView) OpenWindow(m_eventView, {.sendAnalytics = true});
  if (isTopMove && m_eventView) m_eventView->MoveToTop();
  UIPopupEventTutor::OpenIfDue();
}

// The event's start is reported at the player's first visit to its tab.
void LibraryPageView::SendFirstEventVisit() {
  const EventManager& events = EventManager::Instance();
  if (events.IsInit() && events.IsEnableEvent() && !events.IsVisitedCurrentEvent()) {
    AnalyticsManager::Instance().SendLiveopsStart();
  }
}

void LibraryPageView::UpdateLibrary(std::shared_ptr<dotloom::ImagesInfo> imagesInfo) {
  for (const Handle<ILibraryPageSubWindow>& view : SubViews()) view->CheckNewContent(imagesInfo, nullptr);
}

void LibraryPageView::UpdateSavedWork(const std::string& saveId, const std::string& id) {
  for (const Handle<ILibraryPageSubWindow>& view : SubViews()) view->ForceUpdateWork(saveId, id);
}

void LibraryPageView::UpdateLocks(const std::shared_ptr<ImageInfo>& imageInfo) {
  for (const Handle<ILibraryPageSubWindow>& view : SubViews()) {
    // Locks are passed only to lists of ImageInfo; views of other kinds are skipped.
    if (auto* list = dynamic_cast<LibrarySubPageView<ImageInfo>*>(view.Get())) list->ForceUpdateLocks(imageInfo);
  }
}

void LibraryPageView::UpdateWorksList() {
  for (const Handle<ILibraryPageSubWindow>& view : SubViews()) view->ReInit();
}

// The bonus list is refilled and resized even when it is not to be opened, so it is up to date at
// the next visit. For opening, the menu page is set before the window is switched.
void LibraryPageView::UpdateBonusTab(bool open) {
  DataManager::Instance().GetImages(
      false, [self = Handle<LibraryPageView>(this), open](std::shared_ptr<dotloom::ImagesInfo> catalogue) {
        if (!self || !catalogue || !self->m_bonusView) return;
        self->m_bonusView->Init(catalogue);
        self->m_bonusView->ResizeAll();
        if (!open) return;
        MainMenu::SetMenuPage(self->m_mainMenu, MainMenuPage::Bonus);
        self->OpenWindowFast(self->m_bonusView);
      });
}

void LibraryPageView::UpdateDebugInfo() {
  for (const Handle<ILibraryPageSubWindow>& view : SubViews()) view->ForceUpdateDebugInfo();
}

void LibraryPageView::ReInitSubViews() {
  if (m_newView) m_newView->ReInitWithSavePosition();
}

// Only notes the new list as current; the caller still has to open it.
void LibraryPageView::SetFirstTab() { m_currentWindow = m_newView; }

void LibraryPageView::EventUpdate() {
  if (m_eventView) m_eventView->ReInit();
}

// Makes the event list current by switching its node on directly, without OpenWindow.
void LibraryPageView::SetEventSubViewActivePage() {
  if (!m_eventView) return;
  // Must come before the event list is activated: when that list is itself the current window,
  // closing it later would hide it again.
  if (m_currentWindow) m_currentWindow->Window().FastClose();
  SendFirstEventVisit();
  m_eventView->GetNode()->SetActive(true);
  m_currentWindow = m_eventView;
  m_eventView->MoveToTop();
  // The library page is opened next and takes the event page to its top again.
  _isMoveToTop = true;
  UIPopupEventTutor::OpenIfDue();
}

void LibraryPageView::OpenPage(MainMenuPage page, bool fast) {
  // Noted before the switch, while the current window is still the one being left.
  if (m_currentWindow) m_previousPage = m_currentWindow->GetMenuPage();
  const Handle<ILibraryPageSubWindow> view = Find(page);
  if (!view) return;
  MainMenu::SetMenuPage(m_mainMenu, page);
  if (fast) {
    OpenWindowFast(view);
  } else {
    OpenWindow(view, {.sendAnalytics = true});
  }
}

void LibraryPageView::SwitchEventShadow(MainMenuPage page) {
  if (m_topShadow) m_topShadow->SwitchEventShadow(page);
}

// ---- The outer scroll

void LibraryPageScroll::Describe(Fields& fields) {
  fields("libraryPageView", m_libraryPageView)("scrollRect", m_scrollRect)("targetRect", m_TargetRectTransform);
}

void LibraryPageScroll::OnCreate() {
  // Runs after each movement of the scroll, so a drag, a fling or a wheel turn cannot leave the
  // content beyond the limits.
  if (m_scrollRect) m_scrollRect->OnValueChanged.Add(this, [this](Vec2) { ClampContent(); });
}

void LibraryPageScroll::OnDestroy() {
  if (m_scrollRect) m_scrollRect->OnValueChanged.RemoveAll(this);
}

void LibraryPageScroll::ClampContent() {
  if (!m_scrollRect) return;
  if (m_scrollRect->NormalizedPosition(Axis::Vertical) > kTopSlack) {
    // Past the top the content is put back to exactly 1 and its speed dropped, or the next frame
    // would push it out again.
    m_scrollRect->SetNormalizedPosition(Axis::Vertical, 1);
    m_scrollRect->StopMovement();
  }
  const Handle<Node> content = m_scrollRect->Content();
  // The folded end, the same travel that ShowBanners uses. With a height of 300 and a share of
  // 0.5, content at 170 is set back to 150.
  const float limit = MainMenu::BannerHeight * kPullShare;
  if (content && content->AnchoredPosition().y > limit)
    content->SetAnchoredPosition({content->AnchoredPosition().x, limit});
}

void LibraryPageScroll::OnBeginDrag(PointerEvent& event) {
  isDragging = true;
  if (m_scrollRect) m_scrollRect->OnBeginDrag(event);
}

void LibraryPageScroll::OnDrag(PointerEvent& event) {
  if (m_scrollRect) m_scrollRect->OnDrag(event);
}

void LibraryPageScroll::OnEndDrag(PointerEvent& event) {
  // Lowered before the adapter is told, so that it hears of the end with the drag already over.
  isDragging = false;
  if (m_scrollRect) m_scrollRect->OnEndDrag(event);
  if (IBannersAdapter* banners = m_libraryPageView ? m_libraryPageView->BannersAdapter() : nullptr)
    banners->OnEndDragLibraryPage();
}

// Prepares a pull of the given node; SubPageScroll passes the parent of its list. When a condition
// fails no pull is begun, and OnPull and OnEndPull return at once unless one was already under
// way.
void LibraryPageScroll::OnBeginPull(Handle<Node> target, Vec2 pointer) {
  m_TargetRectTransform = std::move(target);
  m_pull = 0;
  IBannersAdapter* banners = m_libraryPageView ? m_libraryPageView->BannersAdapter() : nullptr;
  // A page without a strip may always be pulled.
  if ((!banners || banners->IsShown()) && m_TargetRectTransform &&
      m_TargetRectTransform->AnchoredPosition().y <= kLeastPull) {
    m_isPulling = true;
    m_startDragMousePos = pointer;
  }
}

void LibraryPageScroll::OnPull(Vec2 pointer) {
  if (!m_isPulling || !m_TargetRectTransform) return;
  // Screen pixels run up from the bottom, so a finger that moves down gives a positive pull.
  m_pull = m_startDragMousePos.y - pointer.y;
  // A finger above its starting point moves nothing.
  if (m_pull < 0) return;
  // From 800 down to 700 the pull is 100; a share of 0.5 would put the node at -50. Longer pulls
  // stop at -kLongestPull.
  m_TargetRectTransform->SetAnchoredPosition(
      {m_TargetRectTransform->AnchoredPosition().x, std::max(-kPullShare * m_pull, -kLongestPull)});
  OnPullMoved.Raise();
}

void LibraryPageScroll::OnEndPull() {
  if (!m_isPulling) return;
  // A pull of one pixel or less starts no spring.
  if (m_pull > 1 && m_TargetRectTransform) StartRoutine(SpringBack(m_TargetRectTransform));
  m_isPulling = false;
}

// Moves the node to zero in a straight line over kSpringSeconds. From -80, with a quarter of the
// time left, t is 0.75 and the node stands at -20. The caller must pass a live node, since its
// place is read before the first test.
Task<> LibraryPageScroll::SpringBack(Handle<Node> target) {
  const Vec2 start = target->AnchoredPosition();
  const double end = Time::Now() + kSpringSeconds;
  // The node may be destroyed during the wait for the next frame, so its handle is tested again on
  // each turn.
  while (target) {
    const float t = std::clamp(static_cast<float>(1 - (end - Time::Now()) / kSpringSeconds), 0.0f, 1.0f);
    target->SetAnchoredPosition(start + (Vec2{0, 0} - start) * t);
    OnPullMoved.Raise();
    if (t >= 1) break;
    co_await NextFrame();
  }
  if (!target) co_return;
  // Ends on exact zero, free of any rounding left by the steps.
  target->SetAnchoredPosition({0, 0});
  OnPullMoved.Raise();
}

// ---- The header

void HeaderController::Describe(Fields& fields) {
  fields("headerRect", m_headerRect)("groupRect", m_groupRect)("emptyGroup", emptyGroup)("size", _size);
}

void HeaderController::OnFirstFrame() {
  EventManager& events = EventManager::Instance();
  events.ChangeEventState.Add(this, &HeaderController::OnChangeEvent);
  // The event may have started before this header was listening, so its current state is applied
  // once.
  OnChangeEvent(events.State());
}

void HeaderController::OnDestroy() { EventManager::Instance().ChangeEventState.RemoveAll(this); }

void HeaderController::OnChangeEvent(EventState state) {
  if (emptyGroup) emptyGroup->SetActive(state == EventState::Active);
}

// Narrows the gaps between the tabs when the row is wider than the header. A row of 1100 in a
// header of 1000 with a size of 5 loses 20 from its spacing. The test for a positive size also
// guards the division.
void HeaderController::Resize() {
  if (!m_headerRect || !m_groupRect || _size <= 0) return;
  const float excess = m_groupRect->Size().x - m_headerRect->Size().x;
  // A row that fits, or runs over by no more than the slack, keeps its spacing; the gaps are never
  // widened here.
  if (excess <= kFitSlack) return;
  if (const Handle<HorizontalLayoutGroup> group = m_groupRect->GetComponent<HorizontalLayoutGroup>()) {
    group->SetSpacing(group->Spacing() - excess / static_cast<float>(_size));
  }
}

}  // namespace dotloom
