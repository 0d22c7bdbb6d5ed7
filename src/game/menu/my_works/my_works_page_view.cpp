/*
 * Runs the saved works page of the main menu: a container that switches between two lists, with a
 * banner panel that can take the space above them. A tap on the footer tab or on a segment fills
 * the target list with current rows before opening it, while refreshes go to one list by its page
 * or to both. The banner panel is wanted while the meta game is active or banner models exist, and
 * a single height keeps the content, the placeholder and the banner strip in step. Static events
 * drive the refreshes and the panel, so their subscriptions last exactly as long as the page.
 */
#include "game/menu/my_works/my_works_page_view.h"

#include "engine/ui/button.h"
#include "engine/ui/layout/layout_element.h"
#include "game/core/app_data/app_data.h"
#include "game/economy/meta_game_service.h"
#include "game/liveops/ops_core.h"
#include "game/menu/banners/content_banners.h"
#include "game/menu/banners/top_banners_controller.h"
#include "game/menu/full_page_scroll.h"
#include "game/menu/library_tab_button.h"
#include "game/menu/my_works/my_works_lists.h"
#include "game/menu/my_works/sub_page_scroll.h"
#include "game/ui/localization/localization_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(MyWorksPageView)

Handle<PageViewContainerBase> AsContainer(const Handle<MyWorksPageView>& page) {
  return page ? Handle<PageViewContainerBase>(page.Get()) : nullptr;
}

bool MyWorksMetaGameActive() { return MetaGameService::IsMetaGameActive(); }

// Without a manager or a works list the result is empty, which callers treat like a player with no
// works. The returned vector is new, but its entries are the index's shared rows, not copies of
// them.
std::vector<std::shared_ptr<IViewableImage>> AllSavedWorkRows(bool withIds) {
  const Handle<MainManager> manager = MainManager::Instance();
  const std::shared_ptr<SavedWorksList> works = manager ? manager->GetSavedWorksList() : nullptr;
  if (!works) return {};
  const SavedWorksList::Rows rows = withIds ? works->GetSavedWorkInfosWithId() : works->GetSavedWorkInfos();
  return {rows.begin(), rows.end()};
}

void MyWorksPageView::Describe(Fields& fields) {
  PageViewContainer::Describe(fields);
  fields("contentRect", _contentRect)("myWorksView", m_myWorksView)("inProgressView", m_inProgressView)(
      "myWorksSegmentedTab", m_myWorksSegmentedTab)("inProgressTab", m_inProgressTab)("bannerFake", m_bannerFake)(
      "fullPageScroll", m_fullPageScroll)("headerWhitePlace", m_headerWhitePlace)("subPagesScroll", m_subPagesScroll)(
      "topBannersControllerMyWorks", topBannersControllerMyWorks)(
      "topBannersControllerRectTransform", topBannersControllerRectTransform)("metaBanner", m_metaBanner);
}

// While the container has no name to give, the page reports the same name as its my-works list.
std::string MyWorksPageView::WindowName() const {
  const std::string current = PageViewContainer::WindowName();
  return current.empty() ? "mainMenu_worksTab" : current;
}

void MyWorksPageView::FillSubViews() {
  // The first call that finds a view does the work; later ones return at once, so no list is added
  // twice. A view missing from the scene is skipped, and m_mainSubView stays null without the
  // my-works list.
  if (!_subViews.empty()) return;
  _subViews.reserve(kSubViewCapacity);
  if (m_myWorksView) _subViews.emplace_back(m_myWorksView.Get());
  if (m_inProgressView) _subViews.emplace_back(m_inProgressView.Get());
  m_mainSubView = m_myWorksView ? Handle<IMyWorksPage>(m_myWorksView.Get()) : nullptr;
}

Handle<IMyWorksPage> MyWorksPageView::ViewOf(MainMenuPage page) const { return Find(page); }

void MyWorksPageView::OnCreate() {
  PageViewContainer::OnCreate();
  for (const auto& [button, click] : {std::pair{m_myWorksSegmentedTab, &MyWorksPageView::MyWorksSegmentedClick},
                                      std::pair{m_inProgressTab, &MyWorksPageView::InProgressSegmentedClick}}) {
    if (!button) continue;
    if (const Handle<Button> press = button->GetComponent<Button>()) press->OnClick.Add(this, click);
  }
  if (topBannersControllerMyWorks)
    topBannersControllerMyWorks->OnReinitBanners.Add(this, &MyWorksPageView::SetActivateTopBannersPanel);
  // This event is static and outlives the page, so OnDestroy has to remove the subscription again.
  OpsCore::OnBannersUpdated.Add(this, &MyWorksPageView::EnableTopBanners);
}

void MyWorksPageView::OnFirstFrame() {
  PageViewContainer::OnFirstFrame();
  // The lambda is registered under this page as its owner, which is what lets RemoveAll(this) find
  // it later.
  AppData::ChangePopupState().Add(this, [this] { ReinitAllPages(); });
  TryActivateTopBannersPanel();
  MetaGameService::OnActivateMeta.Add(this, &MyWorksPageView::TryActivateTopBannersPanel);
}

void MyWorksPageView::OnDestroy() {
  AppData::ChangePopupState().RemoveAll(this);
  OpsCore::OnBannersUpdated.RemoveAll(this);
  MetaGameService::OnActivateMeta.RemoveAll(this);
  if (topBannersControllerMyWorks) topBannersControllerMyWorks->OnReinitBanners.RemoveAll(this);
  PageViewContainer::OnDestroy();
}

void MyWorksPageView::InitCanvas(Handle<Canvas> canvas, bool setClosePosition) {
  // The sub views are collected first, so that the base's canvas setup already finds them in
  // place.
  FillSubViews();
  PageViewContainer::InitCanvas(std::move(canvas), setClosePosition);
}

void MyWorksPageView::Init(MainMenuPage page) {
  std::vector<std::shared_ptr<IViewableImage>> rows;
  // Rows of the meta game are left out, and so are entries that are not saved works. Only the view
  // of the requested page is filled; a page without a view here drops the rows but still goes
  // through the base's Init.
  for (const auto& entry : AllSavedWorkRows(true)) {
    const auto* row = dynamic_cast<const SavedWorkInfo*>(entry.get());
    if (row && !row->IsMeta) rows.push_back(entry);
  }
  if (const Handle<IMyWorksPage> view = ViewOf(page)) view->Init(std::move(rows));
  PageViewContainer::Init(page);
  const Handle<MainManager> manager = MainManager::Instance();
  if (const std::shared_ptr<SavedWorksList> works = manager ? manager->GetSavedWorksList() : nullptr) {
    works->RewriteBooksSaves(false);
  }
  CheckHint();
}

void MyWorksPageView::Reinit(MainMenuPage page, bool withOldSaves) {
  if (const Handle<IMyWorksPage> view = ViewOf(page)) view->ReInit(withOldSaves);
}

void MyWorksPageView::ReinitAllPages() {
  // Passing true makes each list skip the rebuild while it has not been built yet.
  for (const Handle<IMyWorksPage>& view : SubViews()) view->ReInit(true);
}

void MyWorksPageView::ForceUpdateWork(const std::string& workId, const std::string& id) {
  for (const Handle<IMyWorksPage>& view : SubViews()) view->ForceUpdateWork(workId, id);
}

void MyWorksPageView::SetActiveNoWorksBlock(bool active) {
  for (const Handle<IMyWorksPage>& view : SubViews()) view->SetActiveNoWorksBlock(active);
}

// A page other than these two turns both highlights off.
void MyWorksPageView::UpdateSubTabs(MainMenuPage currentPage) {
  if (m_myWorksSegmentedTab) m_myWorksSegmentedTab->SetHighlighted(currentPage == MainMenuPage::MyWorks);
  if (m_inProgressTab) m_inProgressTab->SetHighlighted(currentPage == MainMenuPage::InProgress);
}

void MyWorksPageView::MyWorkButtonClick() {
  if (!m_mainMenu || m_mainMenu->ButtonsBlocked()) return;
  // A page that is not on screen and has no current list starts with the main one. An earlier
  // current list is kept, so coming back can reopen the in-progress list.
  if (!IsActiveAndEnabled() && !m_currentWindow) m_currentWindow = m_mainSubView;
  const MainMenuPage shown = m_mainMenu->MenuPage();
  // A tap while one of the two lists is already shown does not reload it: the list goes back to
  // its top and the banners come out again.
  if (shown == MainMenuPage::MyWorks || shown == MainMenuPage::InProgress) {
    if (const Handle<IMyWorksPage> view = ViewOf(shown)) view->MoveToTop();
    ShowBanners();
    return;
  }
  if (m_currentWindow) m_currentWindow->Init(AllSavedWorkRows(false));
  OpenWindow(m_currentWindow, {.isShowAds = true});
}

void MyWorksPageView::MyWorksSegmentedClick() { SegmentedClick(MainMenuPage::MyWorks); }
void MyWorksPageView::InProgressSegmentedClick() { SegmentedClick(MainMenuPage::InProgress); }

void MyWorksPageView::SegmentedClick(MainMenuPage target) {
  // A tap on the segment already shown, or one made while the buttons are blocked, is ignored.
  if (!m_mainMenu || m_mainMenu->ButtonsBlocked() || m_mainMenu->MenuPage() == target) return;
  for (const Handle<SubPageScroll>& scroll : m_subPagesScroll) {
    if (scroll && scroll->IsEnabled()) scroll->SetSateScrollToBannerView();
  }
  const Handle<IMyWorksPage> view = ViewOf(target);
  if (!view) return;
  // The order matters here: the list has its rows and the menu its new page before the window
  // starts to open.
  view->Init(AllSavedWorkRows(false));
  m_mainMenu->SetMenuPage(target);
  OpenWindow(view, {.sendAnalytics = true});
}

// The hint about removing works is shown once ever, and only while this page is really in view.
// Each early return leaves HintRemoveShowed unset, so a player without works still gets the hint
// on a later visit.
void MyWorksPageView::CheckHint() {
  if (!GetNode()->IsActiveInTree()) return;
  const Handle<WindowManager> windows = WindowManager::Instance();
  if (!windows || !windows->GetMainMenu() || !windows->GetMainMenu()->IsMyWorksPage()) return;
  if (AppData::HintRemoveShowed.Get()) return;
  const Handle<MainManager> manager = MainManager::Instance();
  const std::shared_ptr<SavedWorksList> works = manager ? manager->GetSavedWorksList() : nullptr;
  const int count =
      works ? works->GetSavedImagesCount([](const SavedWorkInfo& row) { return !row.IsMeta && !row.IsEventImage; }) : 0;
  if (count <= 0) return;
  // Under the works of the list in view, where a single work leaves the lower screen empty.
  Handle<Node> shown;
  // The grid active in the tree belongs to the list in view. If neither is active, the toast gets
  // a null node.
  for (const Handle<CustomGrid>& grid :
       {m_myWorksView ? m_myWorksView->Grid() : nullptr, m_inProgressView ? m_inProgressView->Grid() : nullptr}) {
    if (grid && grid->GetNode()->IsActiveInTree()) shown = grid->GetNode();
  }
  // It speaks of this page's works: it is not left over the page that the player goes to next.
  windows->ShowToastBelow(LocalizationManager::Instance().GetString("hint_remove_title"), shown, GetNode());
  AppData::HintRemoveShowed.Set(true);
}

bool MyWorksPageView::IsBannerPanelWanted() {
  return MetaGameService::IsMetaGameActive() || OpsCore::BannersModelsCount() > 0;
}

void MyWorksPageView::ShowBanners() {
  if (IsBannerPanelWanted() && topBannersControllerMyWorks) topBannersControllerMyWorks->ShowBanners(true);
}

// This can only switch the panel on; when no banner is wanted it leaves the panel as it is.
void MyWorksPageView::TryActivateTopBannersPanel() {
  if (IsBannerPanelWanted()) SetActivateTopBannersPanel(true);
}

// Shows or hides the whole panel in one go. The white header place is the opposite of the panel:
// it is active only when the banners are not.
void MyWorksPageView::SetActivateTopBannersPanel(bool isEnable) {
  const float height = isEnable ? MainMenu::BannerHeight : 0;
  if (topBannersControllerMyWorks) topBannersControllerMyWorks->GetNode()->SetActive(isEnable);
  if (m_bannerFake) m_bannerFake->GetNode()->SetActive(isEnable);
  if (m_headerWhitePlace) m_headerWhitePlace->SetActive(!isEnable);
  if (m_fullPageScroll) {
    m_fullPageScroll->SetIsContentActive(isEnable);
    m_fullPageScroll->Init(height);
    if (isEnable) m_fullPageScroll->ShowBanners(true);
  }
  // With the panel gone, the scroll of the list in view is enabled. m_subPagesScroll must
  // therefore hold the my-works scroll at 0 and the in-progress one at 1; for other pages the
  // index equals the size and the bounds check skips the step.
  if (!isEnable && m_mainMenu) {
    const MainMenuPage page = m_mainMenu->MenuPage();
    const size_t index = page == MainMenuPage::MyWorks      ? 0
                         : page == MainMenuPage::InProgress ? 1
                                                            : m_subPagesScroll.size();
    if (index < m_subPagesScroll.size() && m_subPagesScroll[index]) m_subPagesScroll[index]->SetEnabled(true);
  }
  SetBannerPanelHeight(height);
}

// With a height of 490 the content's first offset becomes -490, the placeholder reserves at least
// 490 and the banner strip is 490 high; a height of 0 gives that space back.
void MyWorksPageView::SetBannerPanelHeight(float height) {
  if (_contentRect) _contentRect->SetOffsets({0, -height}, {0, 0});
  if (m_bannerFake) m_bannerFake->SetMinimum(Axis::Vertical, height);
  if (topBannersControllerRectTransform) topBannersControllerRectTransform->SetSizeAlong(1, height);
}

void MyWorksPageView::GoToMetaGame() {
  if (const Handle<MainManager> manager = MainManager::Instance()) manager->StartMetaGame();
}

// The handle is cleared after the destroy, so a second call does nothing and DebugInit skips the
// banner.
void MyWorksPageView::DestroyMetaBanner() {
  if (m_metaBanner) m_metaBanner->GetNode()->Destroy();
  m_metaBanner = nullptr;
}

// The list shown takes the hook's parameter itself: the page hook reaches it directly.
void MyWorksPageView::DebugInit(int) {
  if (m_metaBanner) m_metaBanner->DebugInit();
}

}  // namespace dotloom
