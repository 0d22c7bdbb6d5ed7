// The daily page: every daily picture up to today in foldable month blocks, newest month on top, under a panel with
// today's picture. It owns today's picture (its texture, the coloured preview of its newest work and its record),
// which the menu's daily badge reads, and it starts or continues daily pictures. The tab button shows today's day of
// the month and turns it over at midnight.
//
// Fields of DailyView (besides the list's): container, contentParent, mainMenu, todayPanel, todayContainer,
// emptyState, monthBlockTemplate, elementTemplate. DailyViewElement adds dayField and dayBackField;
// DailyTabButton adds dayField.
#pragma once

#include <map>

#include "engine/ui/graphic.h"
#include "game/coloring/image_open_type.h"
#include "game/menu/library_tab_button.h"
#include "game/menu/lists/images_view.h"
#include "game/menu/main_menu_sub_window.h"
#include "game/menu/tabs/tab_lists.h"
#include "game/menu/tabs/view_pack_block.h"
#include "game/ui/windows/action_sheet_popup.h"

namespace dotloom {

class MainMenu;
class TopBannerDailyForDailyTab;
struct LoadedTopBanner;

class DailyViewElement : public PackViewElement {
 public:
  void Init(std::shared_ptr<ImageInfo> picture) override;
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;

 private:
  static constexpr float kWaiterDelay = 0.1f;
  static constexpr Vec2 kDayBackPlace{-20, -20};

  Handle<Text> m_dayField;
  Handle<Graphic> m_dayBackField;  // Optional.
};

class DailyTabButton : public LibraryTabButton {
 public:
  void ShowDay();
  void SetHighlighted(bool on) override;
  void HightLight(bool on) override;
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnPause(bool paused) override;

 private:
  Task<> MidnightRoutine();
  void ColourDay(bool on);

  Handle<Text> m_dayField;
};

class DailyView : public ImagesView<ImageInfo>, public IMainMenuSubWindow {
 public:
  std::string WindowName() const override { return "mainMenu_dailyTab"; }
  MainMenuPage GetMenuPage() const override { return MainMenuPage::Daily; }
  WindowOpenStyle GetOpenStyle(MainMenuPage previous) const override;
  bool Inited() const override { return !m_monthBlocks.empty(); }
  const Template& GetCellTemplate() const override { return m_elementTemplate; }

  // Builds or rebuilds the page from the catalogue.
  void Init();
  using ImagesView::Init;
  // The developer menus' page hook shows the page built afresh, whatever the parameter.
  void DebugInit(int) override { Init(); }
  void PrepareTodayPicture();
  void TryFindColoredPic();
  // Puts the banner bundle's copy of the daily banner in today's panel, or hides the panel without one.
  void ReinitTodayPanel();
  Handle<TopBannerDailyForDailyTab> TodayBanner() const { return m_bannerDaily; }
  void ResizeAll();
  void ResizeAllInternal();
  void UpdateContentByRow(bool force) override;
  void OnScrollRectScrolled(Vec2 position) override;
  void ForceUpdateWork(const std::string& saveId, const std::string& pictureId);
  void Unsubscribe();

  bool IsTodayPictureExist() const { return m_todayPic && m_todayImageInfo; }
  std::shared_ptr<Texture> TodayPic() const { return m_todayPic; }
  std::shared_ptr<Texture> TodayPicColored() const { return m_todayPicColored; }
  std::optional<std::string> TodayPicId() const;
  void OpenTodayPicture();
  void LongTapTodayPicture();

  // Today's picture as the saved-work sheet shows it.
  ImagePreviewData GetImagePreviewData() const;
  void TapElementHandler(std::shared_ptr<ImageInfo> picture, Handle<Cell> cell) override;
  void LongTapElementHandler(std::shared_ptr<ImageInfo> picture, Handle<Cell> cell) override;
  bool IsLocked() const { return m_lock; }
  // The month blocks, newest first.
  std::vector<Handle<DailyViewMonthBlock>> Blocks() const;

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnPause(bool paused) override;
  void OnUpdate() override;

 private:
  static constexpr double kSecondsPastMidnight = 1;
  static constexpr int kCells = 18;
  static constexpr int kCellsBelow = 24;
  static constexpr float kPanelHeight = 500;
  static constexpr float kContentMargin = 20;
  static constexpr float kResizeDelay = 0.1f;
  static constexpr float kPanelResizeDelay = 0.05f;
  // The banner copy counts as seen while the content has moved up by less than this.
  static constexpr float kBannerVisibleScroll = 250;

  void Build(std::shared_ptr<ImagesInfo> imagesInfo);
  void SetTodayPicture(std::shared_ptr<DailyImageInfo> picture, std::shared_ptr<Texture> texture);
  void FindColoredPreview(const ImageInfo& picture);
  void RaiseTodayPicLoaded();
  void ShowTodayPanel(bool show);
  void PlaceTodayBanner(const std::vector<LoadedTopBanner>* banners);
  void DestroyTodayBanner();
  void LoadSavedImage(const std::shared_ptr<ImageInfo>& picture);
  void OnActionSheetResult(ActionSheetResult result, const std::shared_ptr<ImageInfo>& picture,
                           const std::string& saveId);
  void DeleteAction(const std::shared_ptr<ImageInfo>& picture, const std::string& saveId);
  void StartNewImage(const std::shared_ptr<ImageInfo>& picture, ImageOpenType openType);
  Handle<PackViewElement> GetFreeDailyViewElement();

  Vec2 savedScrollPosition{0, 0};
  Handle<Node> m_container;
  Handle<Node> m_contentParent;
  Handle<MainMenu> m_mainMenu;
  Handle<Node> m_todayPanel;
  Handle<Node> m_emptyState;  // Shown while there is neither a month nor a picture for today.
  Handle<Node> m_todayContainer;
  Handle<TopBannerDailyForDailyTab> m_bannerDaily;
  Template m_monthBlockTemplate;
  Template m_elementTemplate;
  std::map<DateTime, Handle<DailyViewMonthBlock>> m_monthBlocks;
  std::vector<TabLists::MonthGroup> m_groupsByDate;
  bool m_lock = false;
  bool m_subscribed = false;
  std::shared_ptr<Texture> m_todayPic;
  std::shared_ptr<Texture> m_todayPicColored;
  std::shared_ptr<DailyImageInfo> m_todayImageInfo;
  uint64_t m_todayRequest = 0;  // Answers to an older request for today's picture are dropped.
  DelayedLayout m_layout;
  std::optional<DateTime> m_builtDay;  // The day the page was last built for.
};

}  // namespace dotloom
