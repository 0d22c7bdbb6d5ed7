// The my-works page of the main menu: the player's saved works in two lists, all works and those in progress, with a
// two-button switch at its top, and above the lists a banner strip that the player pulls in and out with the page's
// scroll. It forwards the refreshes of the rest of the game to both lists and shows a one-time hint.
//
// Fields (besides the container's): contentRect, myWorksView, inProgressView, myWorksSegmentedTab, inProgressTab,
// bannerFake, fullPageScroll, headerWhitePlace, subPagesScroll, topBannersControllerMyWorks,
// topBannersControllerRectTransform, metaBanner.
#pragma once

#include <memory>
#include <vector>

#include "game/menu/my_works/my_works_page_window.h"
#include "game/menu/screen/page_view_container.h"

namespace dotloom {

class FullPageScroll;
class IViewableImage;
class InProgressView;
class LayoutElement;
class LibraryTabButton;
class MyWorksView;
class SubPageScroll;
class TopBannerMetaGame;
class TopBannersControllerMyWorks;

using IMyWorksPage = IMyWorksPageViewWindow<IViewableImage>;

class MyWorksPageView : public PageViewContainer<IMyWorksPage> {
 public:
  // The two lists, built on first need.
  static constexpr size_t kSubViewCapacity = 3;

  std::string WindowName() const override;

  void Init(MainMenuPage page) override;
  void Reinit(MainMenuPage page, bool withOldSaves);
  void ReinitAllPages();
  void ForceUpdateWork(const std::string& workId, const std::string& id);
  void SetActiveNoWorksBlock(bool active);
  void UpdateSubTabs(MainMenuPage currentPage);
  void MyWorkButtonClick();
  void MyWorksSegmentedClick();
  void InProgressSegmentedClick();
  void CheckHint();
  void ShowBanners();
  void SetActivateTopBannersPanel(bool isEnable);
  void EnableTopBanners() { SetActivateTopBannersPanel(true); }
  void TryActivateTopBannersPanel();
  void SetBannerPanelHeight(float height);
  void GoToMetaGame();
  void DestroyMetaBanner();
  void DebugInit(int param) override;
  void SetBannerPlaceActive(bool) {}
  void InitCanvas(Handle<Canvas> canvas, bool setClosePosition) override;

  Handle<MyWorksView> GetMyWorksView() const { return m_myWorksView; }
  Handle<InProgressView> GetInProgressView() const { return m_inProgressView; }
  // The panel is wanted while the meta game runs or the live-ops core offers a banner.
  static bool IsBannerPanelWanted();

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;
  // The my-works list first, then the in-progress list; the main sub page is always the my-works list.
  void FillSubViews() override;

 private:
  void SegmentedClick(MainMenuPage target);
  Handle<IMyWorksPage> ViewOf(MainMenuPage page) const;

  Handle<Node> _contentRect;
  Handle<MyWorksView> m_myWorksView;
  Handle<InProgressView> m_inProgressView;
  Handle<LibraryTabButton> m_myWorksSegmentedTab;
  Handle<LibraryTabButton> m_inProgressTab;
  Handle<LayoutElement> m_bannerFake;
  Handle<FullPageScroll> m_fullPageScroll;
  Handle<Node> m_headerWhitePlace;
  std::vector<Handle<SubPageScroll>> m_subPagesScroll;  // In the order of the lists.
  Handle<TopBannersControllerMyWorks> topBannersControllerMyWorks;
  Handle<Node> topBannersControllerRectTransform;
  Handle<TopBannerMetaGame> m_metaBanner;
};

}  // namespace dotloom
