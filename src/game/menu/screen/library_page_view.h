// The library page of the main menu: the container of the new, bonus, books, category and event sub pages, with the
// header tabs above them and the banner panel on top. It owns the catalogue its sub pages are built from.
//
// Fields: mainMenu, newView, bonusView, booksView, categoryView, eventView, eventTab, topShadow, contentRect,
// bannerFake, topBanners, topBannersController, categoryGrid, pageScroll, and the header's buttons newButton,
// bonusButton, booksButton, eventButton.
#pragma once

#include <functional>
#include <memory>

#include "game/liveops/event_manager.h"
#include "game/menu/banners/top_banners_controller.h"
#include "game/menu/lists/library_sub_page_view.h"
#include "game/menu/screen/page_view_container.h"

namespace dotloom {

class BonusView;
class Button;
class BooksView;
class CategoryTab;
class CategoryView;
class CustomCategoryGrid;
class EventView;
class LayoutElement;
class LibraryPageScroll;
class LibraryTabButton;
class NewView;
class ShadowImage;

class LibraryPageView : public PageViewContainer<ILibraryPageSubWindow> {
 public:
  std::shared_ptr<ImagesInfo> ImagesInfo;
  // The tabs of the category strip; none is made, so the category page is reached by its memory alone.
  std::vector<Handle<CategoryTab>> ListCategoryTab;

  std::string WindowName() const override;
  // The developer hook: the new, books and bonus pages are built again from the loaded catalogue.
  void DebugInit(int param) override;

  void Init(MainMenuPage page) override;
  void LibraryButtonClick();
  void NewButtonClick();
  void BonusButtonClick();
  void BooksButtonClick();
  void CategoryButtonClick();
  // A category tab's tap: selects that category and opens its page.
  void OnClickTab(int id);
  void DisableCategoryTab();
  // Opens the remembered category while it still has a picture to show, else the new page. True when a category tab
  // shows the category.
  bool SetViewCategoryOrNew();
  // A hide setting changed: a category tab shows only while its category has a picture to show.
  void AppDataOnChangePopupState();
  void EventButtonClick(bool isTopMove = false);
  void UpdateLibrary(std::shared_ptr<dotloom::ImagesInfo> imagesInfo);
  void UpdateSavedWork(const std::string& saveId, const std::string& id);
  void UpdateLocks(const std::shared_ptr<ImageInfo>& imageInfo);
  void UpdateWorksList();
  // Rebuilds the bonus page once the catalogue is at hand; with open it becomes the page shown at once.
  void UpdateBonusTab(bool open);
  void UpdateDebugInfo();
  void ReInitSubViews();
  void SwitchEventShadow(MainMenuPage page);
  void EventUpdate();
  void SetEventSubViewActivePage();
  // The themed event changed its state: a frame later its tab, badge and page follow it. A change that comes while
  // one waits is dropped.
  void EventChange(EventState state);
  void SetFirstTab();
  void OpenPage(MainMenuPage page, bool fast);
  void ShowBanners(bool show, bool force);
  void SetBannerPanelHeight(float height);
  Handle<NewView> GetNewView() const { return m_newView; }
  // Loaded from the saves folder on the first Init; null before.
  const std::shared_ptr<ImageCounters>& GetImageCounters() const { return m_imageCounters; }
  // The strip of top banners; null when the page has none.
  IBannersAdapter* BannersAdapter() const { return m_bannersAdapter.get(); }

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FillSubViews() override;

 private:
  Task<> EventChangeRoutine(EventState state);
  static void SendFirstEventVisit();
  void InitImageCounter();
  void InitSubPages(MainMenuPage page);
  MainMenuPage HandleEventPage(MainMenuPage page);
  void HandleEventLogic(MainMenuPage page);
  // The event-complete popup, once, when the event has ended; true when it was due.
  static bool TryShowLiveopsCompletePopup();
  Task<> AfterFirstCatalogue(MainMenuPage page);
  void InitSubView(const Handle<ILibraryPageSubWindow>& view);
  // Answers whether the page opened: not while the buttons are blocked or when it is already shown.
  // A header tab's page, unless the buttons are held or the page is shown; before runs just ahead of the switch.
  bool OpenHeaderPage(const Handle<ILibraryPageSubWindow>& view, const std::function<void()>& before = {});

  Handle<NewView> m_newView;
  Handle<BonusView> m_bonusView;
  Handle<BooksView> m_booksView;
  Handle<CategoryView> m_categoryView;
  Handle<EventView> m_eventView;
  Handle<LibraryTabButton> m_eventTab;
  Handle<ShadowImage> m_topShadow;
  Handle<Node> _contentRect;
  Handle<LayoutElement> _banner_fake;
  Handle<LayoutElement> _topBanners;
  Handle<TopBannersController> m_topBannersController;
  std::unique_ptr<IBannersAdapter> m_bannersAdapter;
  std::shared_ptr<ImageCounters> m_imageCounters;
  Handle<CustomCategoryGrid> categoryGrid;
  Handle<Button> m_newButton, m_bonusButton, m_booksButton, m_eventButton;
  Handle<LibraryPageScroll> m_pageScroll;
  MainMenuPage m_previousPage = MainMenuPage::Library;
  bool m_inited = false;
  bool _isMoveToTop = false;  // Once set, every Init scrolls the event page to its top.
  bool _eventChangeRoutine = false;
};

// The library page's outer scroll: the content, centre-pivoted and a banner panel taller than its view, travels from
// half the panel below its place to half above; it never shows overscroll at the top, and a pull while the banners
// show stretches the target down and springs back.
//
// Fields: libraryPageView, scrollRect, targetRect.
class LibraryPageScroll : public Component {
 public:
  static constexpr float kPullShare = 0.5f;
  static constexpr float kLongestPull = 400;
  static constexpr float kSpringSeconds = 0.1f;

  bool IsDragging() const { return isDragging; }
  float LastActiveScrollVelocity = 0;
  Handle<ScrollRect> ScrollRectPtr() const { return m_scrollRect; }

  void OnBeginDrag(PointerEvent& event);
  void OnDrag(PointerEvent& event);
  void OnEndDrag(PointerEvent& event);
  // Keeps the content within its travel; runs on every change of the scroll.
  void ClampContent();
  void OnBeginPull(Handle<Node> target, Vec2 pointer);
  void OnPull(Vec2 pointer);
  void OnEndPull();
  // A pull or its spring-back moved the target. The scroll itself stays put at its top, so its own change event
  // does not tell.
  Event<> OnPullMoved;

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  static constexpr float kTopSlack = 1.0001f;
  static constexpr float kLeastPull = 0.1f;

  Task<> SpringBack(Handle<Node> target);

  Handle<LibraryPageView> m_libraryPageView;
  Handle<ScrollRect> m_scrollRect;
  Handle<Node> m_TargetRectTransform;
  bool isDragging = false;
  bool m_isPulling = false;
  Vec2 m_startDragMousePos;
  float m_pull = 0;
};

// Shows the header's spacer group while the themed event runs, and can narrow the tab group's spacing to fit.
// Fields: headerRect, groupRect, emptyGroup, size.
class HeaderController : public Component {
 public:
  static constexpr float kFitSlack = 20;

  void OnChangeEvent(EventState state);
  void Resize();
  void Describe(Fields& fields) override;

 protected:
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  Handle<Node> m_headerRect;
  Handle<Node> m_groupRect;
  Handle<Node> emptyGroup;
  int _size = 1;
};

}  // namespace dotloom
