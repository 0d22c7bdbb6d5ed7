// The main screen of the menu scene: one window over four page windows (library, daily, my works, create) and a footer
// of tabs. A tab tap slides the current page out and the chosen one in, in the page order. Its static members are the
// navigation memory that lives for the whole run: the page to return to, the remembered positions and pictures.
//
// Fields: libraryPageView, myWorksPageView, dailyView, photosView, footerLibraryTab, footerMyWorksTab, allTabs, and the
// buttons libraryButton, dailyButton, myWorksButton, createButton, settingsButton.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/color.h"
#include "game/menu/main_menu_page.h"
#include "game/menu/main_menu_sub_window.h"
#include "game/ui/windows/base_window.h"

namespace dotloom {

class BookImageInfo;
class Button;
class DailyView;
class IBannersAdapter;
class IViewableImage;
class ImageInfo;
class ImagesInfo;
class LibraryPageView;
class LibraryTabButton;
class MyWorksPageView;
class PageRemember;
class PhotosView;
struct SavedWorkInfo;

class MainMenu : public BaseWindow {
 public:
  // ---- Navigation memory, for the whole run of the app (a world reset ends a run).
  static inline MainMenuPage LastPage = MainMenuPage::None;
  static inline int CatID = 0;  // -1 means no category.
  static inline float CatScroll = 0;
  static inline bool OpenWinWindowImage = false;
  static inline std::map<MainMenuPage, std::shared_ptr<IViewableImage>> CurrentImagesInfo;
  static inline std::map<MainMenuPage, Vec2> PageLastPositions;
  static inline std::map<int, std::shared_ptr<IViewableImage>> CurrentImagesInfoCategory;
  static inline Handle<PageRemember> CurrentPageRemember;
  static inline bool FirstOpen = true;
  static inline int NewContentCount = 0;
  static inline std::shared_ptr<ImageInfo> LastBookImage;
  static inline bool ForceOpenLibrary = false;
  static inline int LastOpenPosition = -1;
  static inline int LastCompletedPosition = -1;
  static inline float BannerHeight = 490;
  static inline Color32 MainColorWhite{255, 255, 255, 255};
  static inline Event<MainMenuPage> OnTabUpdated;
  static inline std::optional<std::string> ImageId;
  static inline std::optional<std::string> WorkId;
  static inline std::shared_ptr<IViewableImage> CurrentImageInfo;

  Event<> OnTodayPicLoaded;

  static Vec2 GetLastPositionOnPage(MainMenuPage page);
  static void ClearLastOpenedPosition() { LastOpenPosition = -1; }
  // Book pictures are shown as books only from two days after the book launch date.
  static bool IsViewAsBook();
  static bool IsViewAsBook(const ImageInfo& picture);
  // A saved work's row stands for its book; false for none.
  static bool IsViewAsBook(const SavedWorkInfo* row);
  // Sets the page of the menu when there is one.
  static void SetMenuPage(const Handle<MainMenu>& menu, MainMenuPage page);
  static void SetBlockPlane(bool active);
  static bool IsOpenedLibraryPage(const Handle<MainMenu>& menu);
  static bool IsLibraryPage(MainMenuPage page);

  // ---- For the main manager.
  void Init(MainMenuPage page, bool fromGameScene);
  // A menu built under the closed cover keeps the cover's input block up until it is let go.
  void HoldUnderCover(bool held) { m_heldUnderCover = held; }
  bool HeldUnderCover() const { return m_heldUnderCover; }
  void UpdateLibrary(std::shared_ptr<ImagesInfo> imagesInfo);
  void UpdateDailyTab(std::shared_ptr<ImagesInfo> imagesInfo);

  // ---- The footer and the header.
  void LibraryButtonClick();
  void DailyButtonClick();
  void MyWorkButtonClick();
  void CreateButtonClick();
  void SettingsButtonClick();

  // ---- Refreshes that other screens ask for.
  void UpdateSavedWork(const std::string& id, const std::string& saveId);
  void MyWorksViewReinit(bool widthOldSaves);
  void LibraryReinit();
  void UpdateElementLocks(const std::shared_ptr<ImageInfo>& imageInfo);
  void PhotosReinit();
  void UpdateLibraryWorksList();
  void UpdateBonusTab(bool open);
  void UpdateTabs();
  void SetActiveUpdatingImage(bool active);
  // A work was deleted: the daily page looks again for today's coloured picture.
  void TryFindColoredPic();
  void UpdateMyWorksViews() { MyWorksViewReinit(false); }
  void TodayPicClicked();
  void TodayPicLongTapped();
  void ReinitTodayPic();
  bool IsTodayPicExist() const;
  void EventUpdate();
  void SetEventSubViewActivePage();
  void OnEventStartOpenHandler();
  void OnEventStartOpenHandlerWithTop();
  // The cloud backup prompt: who counts as an old player, and the offer after a colouring scene.
  void SetOldUserBySave();
  void ShowGPServiceAlert();
  // The warning for a player with many works and no backup; nothing shows it. Answers false.
  bool ShowGPAutorizationAlert();
  void AnswerBackupRetry(bool yes);
  bool isNeedShowWarningAlert() const { return false; }
  // A bonus banner offers a pack not yet opened, while bonuses are unseen and no event gives them all.
  bool IsShowPromoBanner() const;
  // Developer hooks: show a page at once with a debug parameter, and refresh what a page switch refreshes.
  void DebugOpenPage(MainMenuPage page, int param);
  void DebugUpdatePage(MainMenuPage page);
  // The first position memory under the menu, inactive ones included, that keeps the page.
  Handle<PageRemember> FindPageRemember(MainMenuPage page) const;

  MainMenuPage MenuPage() const { return m_menuPage; }
  void SetMenuPage(MainMenuPage page);
  Handle<BaseWindow> CurrentPageWindow() const;
  bool ButtonsBlocked() const { return m_buttonsBlocked; }
  void SetButtonsBlocked(bool blocked) { m_buttonsBlocked = blocked; }
  bool IsLibraryPage() const { return IsLibraryPage(m_menuPage); }
  bool IsMyWorksPage() const { return m_menuPage == MainMenuPage::MyWorks || m_menuPage == MainMenuPage::InProgress; }
  Handle<LibraryPageView> GetLibraryPageView() const { return m_libraryPageView; }
  // The library page's banner strip; null without one.
  IBannersAdapter* BannersAdapter() const;
  Handle<DailyView> GetDailyView() const { return m_dailyView; }
  Handle<MyWorksPageView> GetMyWorkPageView() const { return m_myWorksPageView; }

  std::string WindowName() const override { return {}; }
  bool EnableBanner() const override { return true; }
  void InitCanvas(Handle<Canvas> canvas, bool setClosePosition) override;
  void SendActiveScreenEvent() override;
  // Asks whether to quit, and stays open.
  bool Close() override;

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnFocus(bool focused) override;

 private:
  static constexpr float kFirstOpenSeconds = 0.5f;
  static constexpr float kOpenDelaySeconds = 0.1f;
  static constexpr int kTextBadgeLimit = 1000;
  static constexpr char kUnseenTodayBadge[] = "1";  // Today's picture, not yet seen on the daily page.
  static constexpr int kBackupOfferRows = 10;
  // The warning: from this many works, and once more from the second count on.
  static constexpr int kWarningWorks = 5;
  static constexpr int kSecondWarningWorks = 20;
  static constexpr float kHalfColoured = 0.5f;

  void ShowServiceErrorDialog();
  void ShowNoInternetDialog();
  static void CountBackupPromptEnded();
  Task<> FirstOpenRoutine();
  Task<> ReinitWhenLeft(MainMenuPage shown, bool widthOldSaves);
  void OpenWindow(IMainMenuSubWindow* window, bool isShowAds, WindowOpenStyle openStyle);
  // The same at once, for the developer hook.
  void OpenWindowFast(IMainMenuSubWindow* window, bool isShowAds);
  void OnLibraryStartOpenHandler() { OnPageStartOpen(); }
  void OnDailyViewStartOpenHandler() { OnPageStartOpen(); }
  void OnCreationTabStartOpenHandler() { OnPageStartOpen(); }
  void OnMyWorksStartOpenHandler();
  void OnPageStartOpen();
  void CheckLibraryBadge();
  void CheckPhotosBadge();
  void CheckBonusBadge();
  void CheckDailyBadge();
  Handle<LibraryTabButton> TabOf(MainMenuPage page) const;
  static BaseWindow* AsWindow(IMainMenuSubWindow* window);
  static void PlayClick();
  static void SetDefaultStatusBar();

  Handle<LibraryPageView> m_libraryPageView;
  Handle<MyWorksPageView> m_myWorksPageView;
  Handle<DailyView> m_dailyView;
  Handle<PhotosView> m_photosView;
  Handle<LibraryTabButton> m_footerMyWorksTab, m_footerLibraryTab;
  std::vector<Handle<LibraryTabButton>> m_allTabs;
  Handle<Button> m_libraryButton, m_dailyButton, m_myWorksButton, m_createButton, m_settingsButton;
  std::vector<MainMenuPage> m_libraryPageList;
  bool m_inited = false;
  Handle<BaseWindow> m_currentWindow;
  bool m_buttonsBlocked = false;
  bool m_heldUnderCover = false;
  MainMenuPage m_menuPage = MainMenuPage::Library;
};

}  // namespace dotloom
