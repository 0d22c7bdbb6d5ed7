// The generic page of the library: a picture list built from the catalogue and the player's hide settings, and the
// road by which a picture is opened: a tap checks the page lock, a saved work and the picture's lock, then starts it.
// It remembers its scroll position as a picture, so a rebuild comes back to the same row.
//
// Fields (besides the list's): pageViewContainer, cellTemplate, newContentButton, emptyState,
// loadingState.
#pragma once

#include "game/catalogue/data_manager.h"
#include "game/coloring/image_open_type.h"
#include "game/core/app_data/app_data.h"
#include "game/core/internet_reachability_controller.h"
#include "game/core/main_manager.h"
#include "game/economy/coins_tutorial_popup.h"
#include "game/economy/unlocking_controller_window.h"
#include "game/menu/banners/top_banners_movement.h"
#include "game/menu/lists/image_counters.h"
#include "game/menu/lists/images_view.h"
#include "game/menu/lists/library_sub_page_view_element.h"
#include "game/menu/main_menu.h"
#include "game/menu/main_menu_sub_window.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_switches.h"
#include "game/sdk/ads_wrapper.h"
#include "game/services/action_sheet_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/services/dialog_tool_wrapper.h"
#include "game/ui/window_manager.h"

namespace dotloom {

class LibraryPageView;

// What the library page asks of each of its sub pages.
class ILibraryPageSubWindow : public IMainMenuSubWindow {
 public:
  virtual int CurrentIndexAfterUpdateSettings() const = 0;
  virtual void CheckNewContent(std::shared_ptr<ImagesInfo> newImagesInfo,
                               std::shared_ptr<ImagesInfo> oldImagesInfo) = 0;
  virtual void MoveToTop() = 0;
  virtual void ReInit() = 0;
  virtual void ForceUpdateWork(const std::string& workId, const std::string& id) = 0;
  virtual void ForceUpdateDebugInfo() = 0;
  virtual IBaseWindow& Window() = 0;
};

// The library page's impressions and banner strip, as a sub page needs them.
Handle<PageViewContainerBase> AsContainer(const Handle<LibraryPageView>& page);
void ShowLibraryBanners(const Handle<LibraryPageView>& page, bool show, bool force);
std::shared_ptr<ImageCounters> LibraryImageCounters(const Handle<LibraryPageView>& page);
void SaveImageCounters(const ImageCounters& counters);
// Opens the window of the book that the picture belongs to.
void OpenBookWindow(const std::shared_ptr<ImageInfo>& picture);
// Whether the player may open the book: it is free, unlocked, or started (which unlocks it for good).
bool TryUnlockBook(BookImageInfo& book);

// Three Init overloads run in a chain: the one with isForce frees the cells, the one with the
// catalogue filters it into a list and restores the position, and the one with the list fills the
// pool and sets the state nodes. Opening a picture raises m_lock, and taps open nothing until the
// road taken, or a callback, lowers it.
template <class T>
class LibrarySubPageView : public ImagesView<T>, public ILibraryPageSubWindow {
  using Base = ImagesView<T>;

 public:
  using typename Base::Cell;

  bool Inited() const override { return m_inited; }
  bool IsActiveAndEnabled() const override { return Component::IsActiveAndEnabled(); }
  IBaseWindow& Window() override { return *this; }
  Handle<PageViewContainerBase> GetPageViewContainer() const override { return AsContainer(m_pageViewCantainer); }
  const Template& GetCellTemplate() const override { return m_cellTemplate; }
  bool IsLocked() const { return m_lock; }

  // Overrides the base's Init, so a call with a ready list also settles the three state nodes. The
  // empty state judges the list after filtering, so it also shows when the hide settings leave no
  // picture.
  void Init(std::vector<std::shared_ptr<T>> images) override {
    Base::Init(std::move(images));
    if (m_newContentButton) m_newContentButton->SetActive(false);
    if (m_emptyState) m_emptyState->SetActive(this->m_images.empty());
    if (m_loadingState) m_loadingState->SetActive(false);
  }
  // The pool update keeps a cell whose index is still in the window without looking at its
  // picture. With isForce the indexes go to -1, so each place in the window gets its picture from
  // the new list.
  void Init(std::shared_ptr<ImagesInfo> imagesInfo, bool isForce) {
    if (isForce) {
      for (const Handle<Cell>& cell : this->m_elements) {
        if (cell) cell->SetIndex(-1);
      }
    }
    Init(std::move(imagesInfo));
  }
  // Without a catalogue the page stays unbuilt, showing that it waits, until one arrives.
  virtual void Init(std::shared_ptr<ImagesInfo> imagesInfo) {
    if (!imagesInfo) return;
    m_imagesInfo = imagesInfo;
    // The settings this list is filtered with; OnEnable compares them with the current ones to see
    // whether the list is out of date.
    m_hideCompleted = AppData::HideCompleted.Get();
    m_hide3D = AppData::Hide3D.Get();
    Init(FilterAndOrderImages(*imagesInfo));
    const MainMenuPage page = GetMenuPage();
    if (MainMenu::ForceOpenLibrary && MainMenu::LastPage != MainMenuPage::Library) {
      // Sent to the library in place of the last book: the list starts at its top, under open banners.
      this->m_currentIndexAfterUpdateSettings = 0;
      TopBannersMovement::SavedIsOpenedState = true;
    } else {
      // Looked up after the filtering, since the index refers to the new m_images. A picture no
      // longer in the list gives 0.
      this->m_currentIndexAfterUpdateSettings = std::max(0, GetCurrentIndexAfterUpdateSettings());
      if (MainMenu::LastPage == page || MainMenu::LastPage == MainMenuPage::Event ||
          MainMenu::LastPage == MainMenuPage::None) {
        // An index of 0 or 1 asks for the banners to show, 2 or more for them to hide. If the last
        // page was neither this one nor Event nor None, the banners are left as they are.
        ShowLibraryBanners(m_pageViewCantainer, this->m_currentIndexAfterUpdateSettings < kBannerRows, false);
      }
      this->ShowIndex(this->m_currentIndexAfterUpdateSettings);
    }
    // The base filled the cells around the top of the list, so they are handed out again around
    // the restored row.
    this->UpdateContentByRow(true);
    m_inited = true;
  }

  // Rebuilds from the catalogue already held, after dropping this page's entry in
  // CurrentImagesInfo, so that a page that reads its place there doesn't go back to the old
  // picture. Places kept by CatID stay. Without a catalogue nothing happens.
  void ReInit() override {
    if (!m_imagesInfo) return;
    MainMenu::CurrentImagesInfo.erase(GetMenuPage());
    MainMenu::CurrentImageInfo.reset();
    Init(m_imagesInfo, true);
    ForceUpdateWorksList();
  }
  // Leaves the remembered picture alone, so Init looks it up in the new list and returns to it.
  void ReInitWithSavePosition() {
    if (!m_imagesInfo) return;
    Init(m_imagesInfo, true);
    ForceUpdateWorksList();
  }

  virtual std::vector<std::shared_ptr<T>> FilterAndOrderImages(const ImagesInfo& imagesInfo) = 0;
  virtual bool IsNewContentAvailable(const ImagesInfo& oldInfo, const ImagesInfo& newInfo) = 0;

  // A list exactly at its top (vertical position 1) gets no button. A null oldInfo stands for the
  // catalogue the page was built from. The button is raised here and lowered again when a list is
  // laid out.
  void CheckNewContent(std::shared_ptr<ImagesInfo> newInfo, std::shared_ptr<ImagesInfo> oldInfo) override {
    if (this->m_scrollRect && this->m_scrollRect->NormalizedPosition(Axis::Vertical) == 1) return;
    if (!oldInfo) oldInfo = m_imagesInfo;
    if (newInfo && oldInfo && m_newContentButton && IsNewContentAvailable(*oldInfo, *newInfo)) {
      m_newContentButton->SetActive(true);
    }
  }
  void NewContentButtonClick() {
    DataManager::Instance().GetImages(false,
                                      [self = Handle<LibrarySubPageView>(this)](std::shared_ptr<ImagesInfo> images) {
                                        // The page may be gone when the answer arrives, so the
                                        // handle is tested first. The new catalogue must be stored
                                        // before ReInit, which rebuilds from m_imagesInfo.
                                        if (!self || !images) return;
                                        self->m_imagesInfo = std::move(images);
                                        self->ReInit();
                                      });
  }

  void MoveToTop() override {
    Base::MoveToTop();
    ShowLibraryBanners(m_pageViewCantainer, true, true);
  }
  void JustMoveToTop() { Base::MoveToTop(); }

  void OnScrollRectScrolled(Vec2 position) override {
    // The base runs first because it updates m_currentRowIndex, from which the position is then
    // saved.
    Base::OnScrollRectScrolled(position);
    SaveIndexOnScroll();
    for (const Handle<Cell>& cell : this->m_elements) {
      if (cell) cell->OnScroll();
    }
  }

  // The page's position is the picture at twice its top row, on every device.
  void SaveIndexOnScroll() {
    // Row 4 is remembered as picture 8. The picture itself is kept, not its index, so it can be
    // found again after the list has been filtered differently. Before the first fill the row is
    // -1 and nothing is saved.
    const int index = CustomGrid::kRememberedPerRow * this->m_currentRowIndex;
    if (this->m_currentRowIndex < 0 || index >= static_cast<int>(this->m_images.size())) return;
    const std::shared_ptr<T>& picture = this->m_images[index];
    MainMenu::CurrentImagesInfo[GetMenuPage()] = picture;
    if (GetMenuPage() == MainMenuPage::Category) MainMenu::CurrentImagesInfoCategory[MainMenu::CatID] = picture;
    MainMenu::CurrentImageInfo = picture;
  }

  // A Category page looks under its CatID, the others under their page. Comparing ids as well as
  // pointers finds the picture when a newly loaded catalogue holds it as another object. If
  // nothing is remembered, or the picture is hidden now, the answer is 0.
  int GetCurrentIndexAfterUpdateSettings() override {
    std::shared_ptr<IViewableImage> remembered;
    if (GetMenuPage() == MainMenuPage::Category) {
      if (auto found = MainMenu::CurrentImagesInfoCategory.find(MainMenu::CatID);
          found != MainMenu::CurrentImagesInfoCategory.end()) {
        remembered = found->second;
      }
    } else if (auto found = MainMenu::CurrentImagesInfo.find(GetMenuPage());
               found != MainMenu::CurrentImagesInfo.end()) {
      remembered = found->second;
    }
    if (!remembered) return 0;
    const auto match = std::ranges::find_if(this->m_images, [&](const std::shared_ptr<T>& picture) {
      return picture.get() == remembered.get() || SameId(*picture, *remembered);
    });
    return match == this->m_images.end() ? 0 : static_cast<int>(match - this->m_images.begin());
  }
  int CurrentIndexAfterUpdateSettings() const override { return this->m_currentIndexAfterUpdateSettings; }

  void ForceUpdateWork(const std::string& workId, const std::string& id) override {
    ForEachLibraryCell([&](LibrarySubPageViewElement& cell) { cell.ForceUpdateIfThis(workId, id); });
  }
  void ForceUpdateLocks(const std::shared_ptr<ImageInfo>& picture) {
    ForEachLibraryCell([&](LibrarySubPageViewElement& cell) { cell.UpdateLocks(picture); });
  }
  void ForceUpdateWorksList() {
    ForEachLibraryCell([](LibrarySubPageViewElement& cell) { cell.ReloadContent(); });
  }
  void ForceUpdateDebugInfo() override {
    ForEachLibraryCell([](LibrarySubPageViewElement& cell) { cell.ShowDebugInfo(); });
  }

  // The click is reported before the lock is looked at, so a tap on a locked page still counts.
  // After that a book goes to LoadBook, a picture whose last save can be loaded is continued, and
  // the rest start anew; a save that fails to load therefore doesn't block the picture.
  void TapElementHandler(std::shared_ptr<T> picture, Handle<Cell> cell) override {
    if (!cell || !cell->Loaded() || !picture) return;
    SendImageClick(picture);
    if (m_lock) return;
    const std::shared_ptr<ImageInfo> image = AsImageInfo(picture);
    if (!image) return;
    if (MainMenu::IsViewAsBook(*image)) return LoadBook(image);
    const std::shared_ptr<SavedWorksList> works = Works();
    const std::optional<std::string> saveId = works ? works->LastSaveOfImageId(image->Id) : std::nullopt;
    if (saveId && works->LoadById(*saveId)) return LoadSavedImage(image);
    StartNewImage(image, ImageOpenType::New);
  }
  void LongTapElementHandler(std::shared_ptr<T> picture, Handle<Cell> cell) override {
    const std::shared_ptr<ImageInfo> image = AsImageInfo(picture);
    if (image && !MainMenu::IsViewAsBook(*image)) DrawAction(image, cell);
  }

  virtual void StartNewImage(const std::shared_ptr<ImageInfo>& picture, ImageOpenType openType) {
    StartNewImageAndroid(picture, openType);
  }
  // An open picture starts in a routine that raises the lock itself; a locked one goes to the
  // unlocking window and the page takes taps again at once, without waiting for the window.
  virtual void StartNewImageAndroid(const std::shared_ptr<ImageInfo>& picture, ImageOpenType openType) {
    if (IsOpen(*picture)) return (void)this->StartRoutine(StartRoutineFor(picture, openType));
    OpenUnlockingWindow(picture);
    m_lock = false;
  }
  // The same, except that the unlocking window releases the page lock itself.
  virtual void StartNewImageIOS(const std::shared_ptr<ImageInfo>& picture, ImageOpenType openType) {
    if (IsOpen(*picture)) return (void)this->StartRoutine(StartRoutineFor(picture, openType));
    OpenUnlockingWindow(picture);
  }
  // The lock goes up before the save is read and must come down on each way out: here when the
  // work or the manager is missing, otherwise through the ReleaseLock callback handed to
  // StartWorkbook.
  virtual void LoadSavedImage(const std::shared_ptr<ImageInfo>& picture) {
    AdsWrapper::Instance().UpdateBannerState();
    m_lock = true;
    const std::shared_ptr<SavedWorksList> works = Works();
    const std::optional<std::string> saveId = works ? works->LastSaveOfImageId(picture->Id) : std::nullopt;
    std::shared_ptr<ISavedWorkData> work = saveId ? works->LoadById(*saveId) : nullptr;
    const Handle<MainManager> manager = MainManager::Instance();
    if (!work || !manager) {
      m_lock = false;
      return;
    }
    MainMenu::ImageId = picture->Id;
    MainMenu::WorkId = saveId;
    MainMenu::LastOpenPosition = GetLibraryPosition(*picture);
    manager->StartWorkbook(std::move(work), ImageOpenType::Continued, ReleaseLock(), true);
  }
  // A locked book goes to the unlocking window, which opens the book once it is paid for.
  void LoadBook(const std::shared_ptr<ImageInfo>& bookPicture) {
    const auto book = std::dynamic_pointer_cast<BookImageInfo>(bookPicture);
    if (!book) return;
    if (TryUnlockBook(*book)) return OpenBookWindow(bookPicture);
    OpenUnlockingWindow(bookPicture);
    m_lock = false;
  }

  // The long-tap sheet of a started picture.
  void DrawAction(const std::shared_ptr<ImageInfo>& picture, Handle<Cell> cell) {
    Log::Info("draw action");
    const std::shared_ptr<SavedWorksList> works = Works();
    const std::optional<std::string> saveId = works ? works->LastSaveOfImageId(picture->Id) : std::nullopt;
    if (!saveId) return;
    RememberCurrentRow();
    // Offline, the sheet can still open for a picture that passes CheckLocalAsset; otherwise the
    // dialog takes its place.
    if (!InternetReachabilityController::IsAvailable() && !DataManager::Instance().CheckLocalAsset(*picture)) {
      DialogToolWrapper::ShowNoInternetDialog();
      return;
    }
    if (m_lock) {
      Log::Info("LibrarySubPageView is locked");
      return;
    }
    m_lock = true;
    const std::shared_ptr<ISavedWorkData> work = works->LoadById(*saveId);
    auto* library = dynamic_cast<LibrarySubPageViewElement*>(cell.Get());
    if (work && library) {
      // The answer comes after this method has returned, so the picture and the save id are
      // captured by value and the page through a handle that is tested.
      const auto answer = [self = Handle<LibrarySubPageView>(this), picture, id = *saveId](ActionSheetResult result) {
        if (self) self->OnActionSheetResult(result, picture, id);
      };
      if (work->IsEventImage) {
        ActionSheetWrapper::ShowBookActionSheet(library->GetImagePreviewData(), answer);
      } else {
        ActionSheetWrapper::ShowSavedWorkActionSheet(library->GetImagePreviewData(), answer);
      }
    }
    m_lock = false;  // The sheet answers later.
  }
  void OnActionSheetResult(ActionSheetResult result, const std::shared_ptr<ImageInfo>& picture,
                           const std::string& saveId) {
    AnswerPictureSheet(result, {.restart = [&] { RestartAction(picture); },
                                .continueWork = [&] { LoadSavedImage(picture); },
                                .remove = [&] { DeleteAction(picture, saveId); },
                                .continueReportedFirst = false});
  }
  void RestartAction(const std::shared_ptr<ImageInfo>& picture) {
    AdsWrapper::Instance().UpdateBannerState();
    // Goes through the virtual StartNewImage, so a restart meets the same IsOpen check as a first
    // start.
    StartNewImage(picture, ImageOpenType::Restart);
  }
  // A page whose works count towards more than the lists (the bonus tab's packs) says so in its own.
  virtual void DeleteAction(const std::shared_ptr<ImageInfo>& picture, const std::string& saveId) {
    // Only a yes with the page still alive deletes anything; the banner update runs for either
    // answer. The work leaves the saved list before the menu's views are told, so that they are
    // rebuilt without it.
    DialogToolWrapper::ShowDeleteDialog([self = Handle<LibrarySubPageView>(this), picture, saveId](bool yes) {
      if (yes && self) {
        AnalyticsManager::Instance().PictureDeleted();
        if (const std::shared_ptr<SavedWorksList> works = Works()) works->Delete(saveId);
        if (const Handle<WindowManager> windows = WindowManager::Instance(); windows && windows->GetMainMenu()) {
          windows->GetMainMenu()->MyWorksViewReinit(false);
          windows->GetMainMenu()->UpdateSavedWork(saveId, saveId);
        }
        DataManager::Instance().OnDeleteSavedWork(picture, saveId);
      }
      AdsWrapper::Instance().UpdateBannerStateDelay();
    });
  }
  void SendImageClick(const std::shared_ptr<T>& picture) {
    const std::shared_ptr<ImageInfo> image = AsImageInfo(picture);
    if (!image) return;
    const std::shared_ptr<ImageCounters> counters = LibraryImageCounters(m_pageViewCantainer);
    const int impressions = counters ? counters->GetImpressionsCount(*image) : 0;
    const auto at = std::ranges::find(this->m_images, picture);
    // The position is counted from 1: the picture at index 4 is reported as 5. A picture that
    // isn't in the list gives the list's size plus 1.
    const int position = static_cast<int>(at - this->m_images.begin()) + 1;
    AnalyticsManager& analytics = AnalyticsManager::Instance();
    analytics.SendImageClick(*image, analytics.LastInfo.LastWindow(), impressions, position, false);
  }
  void MarkAsImpressed(std::shared_ptr<ImageInfo> picture) {
    if (picture && m_imageCounters) m_imageCounters->NewImpression(*picture);
  }
  // Puts the built-in pictures just before the first picture published on or before the first day of play, on that
  // day: the last built-in picture ends up first.
  void InsertLocalImages(std::vector<std::shared_ptr<ImageInfo>>& list, const std::vector<std::string>& localIds,
                         int32_t today) {
    // 0 means that no first day has been stored. The day is stored before the built-in ids are
    // looked at, so it is recorded even when there are none.
    if (AppData::DateOnFirstLauch.Get() == 0) AppData::DateOnFirstLauch.Set(today);
    if (localIds.empty()) return;
    const int32_t firstDay = AppData::DateOnFirstLauch.Get();
    if (today == firstDay) NewViewFirstLaunchDay() = true;
    const auto notAfter = std::ranges::find_if(list, [&](const auto& entry) { return entry->PublicDate <= firstDay; });
    // With days 20, 19, 18, 17 and a first day of 18 the target is 2. It stays fixed: built-in A,
    // taken from further down, goes in at 2, then B at 2 as well, which pushes A behind it. If no
    // picture is old enough, the target is 0, the front.
    const auto target = notAfter == list.end() ? 0 : notAfter - list.begin();
    for (const std::string& id : localIds) {
      const auto found = std::ranges::find_if(list, [&](const auto& entry) { return entry->Id == id; });
      if (found == list.end()) continue;
      std::shared_ptr<ImageInfo> picture = *found;
      list.erase(found);
      list.insert(list.begin() + std::min<std::ptrdiff_t>(target, std::ssize(list)), std::move(picture));
    }
  }
  void UpdateInternetStatus(NetworkReachability status) {
    if (status != NetworkReachability::NotReachable) ReInit();
  }
  // The row counted from 1; 0 means the picture isn't in the list. Index 7 lies in row 7 / 3 + 1 =
  // 3 on tablets and 7 / 2 + 1 = 4 elsewhere.
  int GetLibraryPosition(const ImageInfo& picture) const {
    const auto match = std::ranges::find_if(this->m_images, [&](const std::shared_ptr<T>& entry) {
      const std::shared_ptr<ImageInfo> image = AsImageInfo(entry);
      return image && image->Id == picture.Id;
    });
    if (match == this->m_images.end()) return 0;
    const int index = static_cast<int>(match - this->m_images.begin());
    return index / (MySystemInfo::IsTablet() ? CustomGrid::kTabletColumns : CustomGrid::kRememberedPerRow) + 1;
  }

  void Describe(Fields& fields) override {
    Base::Describe(fields);
    fields("pageViewContainer", m_pageViewCantainer)("cellTemplate", m_cellTemplate)(
        "newContentButton", m_newContentButton)("emptyState", m_emptyState)("loadingState", m_loadingState);
  }

 protected:
  // The banner strip shows while the remembered picture lies in the first rows.
  static constexpr int kBannerRows = 2;
  static constexpr char kBooksTabWindow[] = "mainMenu_booksTab";

  void OnCreate() override {
    Base::OnCreate();
    const Handle<Button> button = m_newContentButton ? m_newContentButton->GetComponent<Button>() : nullptr;
    if (button) button->OnClick.Add(this, [this] { NewContentButtonClick(); });
  }

  void OnFirstFrame() override {
    Base::OnFirstFrame();
    // A Bonus page isn't rebuilt when the popup state changes; the network status below is
    // followed on every kind of page.
    if (GetMenuPage() != MainMenuPage::Bonus) AppData::ChangePopupState().Add(this, [this] { ReInit(); });
    if (const Handle<InternetReachabilityController> internet = InternetReachabilityController::Instance()) {
      internet->InternetStatusChanged.Add(this, [this](NetworkReachability status) { UpdateInternetStatus(status); });
    }
  }
  // The callbacks hold a bare this, so they have to go before the page does.
  void OnDestroy() override {
    AppData::ChangePopupState().RemoveAll(this);
    if (const Handle<InternetReachabilityController> internet = InternetReachabilityController::Instance()) {
      internet->InternetStatusChanged.RemoveAll(this);
    }
    Base::OnDestroy();
  }
  // A hide setting may have changed while the page was off; the list is then filtered again and
  // the remembered picture kept. Otherwise a page whose pool exists but whose Init has not
  // finished gets one more fill.
  void OnEnable() override {
    Base::OnEnable();
    if (!m_imagesInfo) return;
    if (AppData::HideCompleted.Get() != m_hideCompleted || AppData::Hide3D.Get() != m_hide3D) {
      Init(m_imagesInfo, true);
      ForceUpdateWorksList();
    } else if (!m_inited && !this->m_elements.empty()) {
      this->UpdateContentByRow(true);
    }
  }

  // Open means free by its access status, or listed by id among the unlocked pictures.
  static bool IsOpen(const ImageInfo& picture) {
    return picture.CustomAccessStatus() == AccessStatus::Free || AppData::UnlockedImages.Get().contains(picture.Id);
  }
  // Uses the same row-to-picture rule as SaveIndexOnScroll, but leaves the entry by CatID alone.
  void RememberCurrentRow() {
    const int index = CustomGrid::kRememberedPerRow * this->m_currentRowIndex;
    if (this->m_currentRowIndex < 0 || index >= static_cast<int>(this->m_images.size())) return;
    MainMenu::CurrentImagesInfo[GetMenuPage()] = this->m_images[index];
    MainMenu::CurrentImageInfo = this->m_images[index];
  }
  static bool& NewViewFirstLaunchDay();
  // Null for a record that is no ImageInfo; the tap handlers take that as nothing to open.
  static std::shared_ptr<ImageInfo> AsImageInfo(const std::shared_ptr<T>& picture) {
    return std::dynamic_pointer_cast<ImageInfo>(picture);
  }
  // False unless both are ImageInfo, so when the remembered place is looked up other records match
  // by pointer alone.
  static bool SameId(const T& picture, const IViewableImage& other) {
    const auto* a = dynamic_cast<const ImageInfo*>(&picture);
    const auto* b = dynamic_cast<const ImageInfo*>(&other);
    return a && b && a->Id == b->Id;
  }
  static std::shared_ptr<SavedWorksList> Works() {
    const Handle<MainManager> manager = MainManager::Instance();
    return manager ? manager->GetSavedWorksList() : nullptr;
  }
  // The callback can outlive the page, so it holds a handle and does nothing once the page is
  // gone.
  MainManager::BadHandler ReleaseLock() {
    return [self = Handle<LibrarySubPageView>(this)] {
      if (self) self->m_lock = false;
    };
  }
  // The arguments come by value because a coroutine keeps its own copies, while a reference could
  // dangle after the caller returns. The lock is lowered by the callback, or here at once when
  // there is no manager to start anything.
  Task<> StartRoutineFor(std::shared_ptr<ImageInfo> picture, ImageOpenType openType) {
    m_lock = true;
    MainMenu::LastOpenPosition = GetLibraryPosition(*picture);
    if (const Handle<MainManager> manager = MainManager::Instance()) {
      manager->StartWorkbook(picture, openType, GetMenuPage(), ReleaseLock(), true);
    } else {
      m_lock = false;
    }
    co_await NextFrame();
  }
  // The coins tutorial first when it is due, then the unlocking window, which unlocks and starts the picture.
  void OpenUnlockingWindow(const std::shared_ptr<ImageInfo>& picture) {
    const Handle<WindowManager> windows = WindowManager::Instance();
    if (!windows) return;
    Handle<CoinsTutorialPopup> tutorial;
    windows->TryOpenCoinsTutorial(tutorial);
    const std::string source = this->WindowName() == kBooksTabWindow ? "books" : "library";
    // Worked out now and captured, since the window may open later, when the list has been
    // rebuilt.
    const int position = GetLibraryPosition(*picture);
    windows->template EnqueuePopup<UnlockingControllerWindow>(
        UiElementType::Unlocking,
        [self = Handle<LibrarySubPageView>(this), picture, source, position](Handle<UnlockingControllerWindow> window) {
          MainMenu::LastOpenPosition = position;
          if (window) window->Init(picture, source, 0, nullptr);
          if (self) self->m_lock = false;  // The page takes taps again once the window stands over it.
        });
  }
  // Counts the impressions of the pool's cells of this kind into the library page's counters; the first call only.
  template <class Element>
  void SubscribeImpressions() {
    // The pool must be built before the first call: it walks the cells that exist then, and the
    // flag keeps a later call from subscribing the same cells twice.
    if (std::exchange(m_subscribed, true)) return;
    m_imageCounters = LibraryImageCounters(m_pageViewCantainer);
    for (const Handle<Cell>& cell : this->m_elements) {
      if (auto* element = cell ? dynamic_cast<Element*>(cell.Get()) : nullptr)
        element->OnImpressed.Add(this, &LibrarySubPageView::MarkAsImpressed);
    }
  }
  // The counters reach the disk as the page goes.
  void SaveImpressions() const {
    if (m_imageCounters) SaveImageCounters(*m_imageCounters);
  }
  template <class Visit>
  void ForEachLibraryCell(Visit visit) {
    for (const Handle<Cell>& cell : this->m_elements) {
      if (!cell) continue;
      if (auto* library = dynamic_cast<LibrarySubPageViewElement*>(cell.Get())) visit(*library);
    }
  }

  bool m_inited = false;
  // Null until a catalogue arrives; kept so that a rebuild needs no new request.
  std::shared_ptr<ImagesInfo> m_imagesInfo;
  // While set, a tap is reported but opens nothing, and the long-tap sheet stays shut.
  bool m_lock = false;
  bool m_subscribed = false;  // To the cells' impressions.
  std::shared_ptr<ImageCounters> m_imageCounters;
  bool m_hideCompleted = false, m_hide3D = false;
  Handle<LibraryPageView> m_pageViewCantainer;
  Template m_cellTemplate;
  Handle<Node> m_newContentButton;
  Handle<Node> m_emptyState;    // Shown while the list has no picture.
  Handle<Node> m_loadingState;  // Shown until the catalogue first arrives.
};

}  // namespace dotloom
