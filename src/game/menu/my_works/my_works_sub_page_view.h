// The common base of the my-works and in-progress lists: a recycled grid of saved works, the block shown while it is
// empty, the indicator shown while the cloud updates the works, and what a tap and a long tap on a work do: continue
// it, open its book, or offer continue, restart and delete.
//
// Fields (besides the list's): pageViewContainer, cellTemplate, noWorksBlock, updatingImage.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/image_open_type.h"
#include "game/core/main_manager.h"
#include "game/menu/lists/images_view.h"
#include "game/menu/main_menu.h"
#include "game/menu/my_works/my_works_page_window.h"
#include "game/menu/my_works/my_works_view_element.h"
#include "game/menu/screen/page_remember.h"
#include "game/menu/tabs/book_window.h"
#include "game/saves/migration_translate.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ads_wrapper.h"
#include "game/services/action_sheet_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/services/dialog_tool_wrapper.h"

namespace dotloom {

class MyWorksPageView;
class PageViewContainerBase;

// MyWorksPageView is only declared at this point, so the template cannot see what it derives from.
// The conversion to the container has to be compiled where the page's class is complete.
Handle<PageViewContainerBase> AsContainer(const Handle<MyWorksPageView>& page);
// Whether the meta game moves the empty block down under the banner strip.
bool MyWorksMetaGameActive();
// All rows of the index, newest first, as the lists take them.
std::vector<std::shared_ptr<IViewableImage>> AllSavedWorkRows(bool withIds);

// The list works on rows of T but acts only on those that are a SavedWorkInfo. Taps go to the
// index from Works() by the row's save id, and answers that come later hold a Handle to the list
// and test it, since the list may be gone by then. m_lock keeps a second start from running beside
// the first.
template <class T>
class MyWorksSubPageView : public ImagesView<T>, public IMyWorksPageViewWindow<T> {
  using Base = ImagesView<T>;

 public:
  using typename Base::Cell;

  // An empty list counts as inited, because the flag tells that Init has run and not that there
  // are rows.
  bool Inited() const override { return m_hasList; }
  bool IsActiveAndEnabled() const override { return Component::IsActiveAndEnabled(); }
  IBaseWindow& Window() override { return *this; }
  Handle<PageViewContainerBase> GetPageViewContainer() const override { return AsContainer(m_pageViewContainer); }
  const Template& GetCellTemplate() const override { return GetPrefab(); }
  const Template& GetPrefab() const { return m_prefab; }
  void MoveToTop() override { Base::MoveToTop(); }
  bool IsLocked() const { return m_lock; }

  void Init(std::vector<std::shared_ptr<T>> list) override {
    m_hasList = true;
    Base::Init(std::move(list));
    // This comes after the base has taken the list because the test reads m_images. While the
    // cloud update runs the block stays hidden even with no rows.
    SetActiveNoWorksBlockObject(!m_updatingIsActive && this->m_images.empty());
  }

  // Before the first Init this does nothing. With withOldSaves the present rows are bound again;
  // without it they are first read anew from the index.
  void ReInit(bool withOldSaves) override {
    if (!m_hasList) return;
    if (!withOldSaves) this->m_images = AllSavedWorkRows(false);
    for (const Handle<Cell>& cell : this->m_elements) {
      // Each cell loses its index before the rows are set again, so none keeps a place that
      // belonged to the old list.
      if (cell) cell->SetIndex(-1);
    }
    // Init takes its list by value, so the base receives a copy and not the member itself.
    Init(this->m_images);
  }

  void ForceUpdateWork(const std::string& workId, const std::string& id) override {
    for (const Handle<Cell>& cell : this->m_elements) {
      // The loop does not stop at a match, so every cell that shows the work is refreshed.
      if (auto* works = dynamic_cast<MyWorksViewElement*>(cell.Get())) works->ForceUpdateIfThis(workId, id);
    }
  }

  // The flag drives the updating indicator, and the empty block gets the opposite. With no rows
  // after Init, true shows the indicator with its first child hidden and no empty block; false
  // hides the indicator and shows the empty block.
  void SetActiveNoWorksBlock(bool active) override {
    if (m_updatingImage) m_updatingImage->SetActive(active);
    m_updatingIsActive = active;
    SetActiveNoWorksBlockObject(!active && this->m_images.empty());
    // Before the first Init an empty m_images says nothing about the player's works, so the first
    // child is then left as it is.
    if (active && m_hasList && m_updatingImage && m_updatingImage->ChildCount() > 0) {
      m_updatingImage->Child(0)->SetActive(!this->m_images.empty());
    }
  }

  void SetActiveNoWorksBlockObject(bool active) {
    if (!m_noWorksBlock) return;
    m_noWorksBlock->SetActive(active);
    const Vec3 place = m_noWorksBlock->LocalPosition();
    // The height is set on every call, also when the block is being hidden, so it follows the
    // state of the meta game: half the banner's height while that is active, 0 otherwise. x and z
    // keep their values.
    const float y = MyWorksMetaGameActive() ? MainMenu::BannerHeight * 0.5f : 0;
    m_noWorksBlock->SetLocalPosition({place.x, y, place.z});
  }

  void DebugInit(int) override {}

  // A tap needs a cell that is fully drawn and a list that is not locked. Books are tested first,
  // since they open a window of their own instead of a workbook.
  void TapElementHandler(std::shared_ptr<T> entry, Handle<Cell> cell) override {
    const auto row = std::dynamic_pointer_cast<SavedWorkInfo>(entry);
    if (!row || !cell || !cell->Loaded() || m_lock) return;
    if (MainMenu::IsViewAsBook(row.get())) return LoadBook(row->Id, row);
    const std::shared_ptr<SavedWorksList> works = Works();
    if (works && works->CheckById(row->Id)) return LoadSavedImage(row->Id);
    cell->ShowWaiterForce();  // The file is still to come, as while saves are restored.
  }

  // A book has no action sheet. Unlike a tap, this does not ask for a loaded cell, and the lock is
  // tested in DrawAction.
  void LongTapElementHandler(std::shared_ptr<T> entry, Handle<Cell> cell) override {
    const auto row = std::dynamic_pointer_cast<SavedWorkInfo>(entry);
    if (!row || !cell || MainMenu::IsViewAsBook(row.get())) return;
    const std::shared_ptr<SavedWorksList> works = Works();
    if (works && works->CheckById(row->Id)) return DrawAction(row->Id, cell);
    cell->ShowWaiterForce();
  }

  void LoadBook(const std::string& saveId, const std::shared_ptr<SavedWorkInfo>& row) {
    const std::shared_ptr<SavedWorksList> works = Works();
    // The loaded work is not used further; the load only proves that the save can still be read
    // before its book is opened.
    if (!works || !works->LoadById(saveId) || !MainMenu::IsViewAsBook(row.get())) return;
    const std::shared_ptr<BookImageInfo> book = MigrationTranslate::MTGetBookImagesInfo(saveId);
    const Handle<WindowManager> windows = WindowManager::Instance();
    if (book && windows) windows->OpenBookWindow(book);
  }

  void DrawAction(const std::string& saveId, Handle<Cell> cell) {
    // A negative current row refuses the sheet, as does a start that is already under way.
    if (m_lock || this->m_currentRowIndex < 0) return;
    m_lock = true;
    const std::shared_ptr<SavedWorksList> works = Works();
    const std::shared_ptr<ISavedWorkData> work = works ? works->LoadById(saveId) : nullptr;
    auto* element = dynamic_cast<MyWorksViewElement*>(cell.Get());
    if (work && element) {
      ActionSheetWrapper::ShowSavedWorkActionSheet(
          element->GetImagePreviewData(),
          [self = Handle<MyWorksSubPageView>(this), picture = work->ImageInfo(), saveId](ActionSheetResult result) {
            if (self) self->OnActionSheetResult(result, picture, saveId);
          });
    }
    m_lock = false;  // The sheet is open; its answer comes later.
  }

  // The three handlers capture by reference, so AnswerPictureSheet must run them before it
  // returns; keeping one for later would leave it with dead references.
  void OnActionSheetResult(ActionSheetResult result, const std::shared_ptr<ImageInfo>& picture,
                           const std::string& saveId) {
    AnswerPictureSheet(result, {.restart = [&] { RestartAction(picture, saveId); },
                                .continueWork = [&] { LoadSavedImage(saveId); },
                                .remove = [&] { DeleteAction(picture, saveId); }});
  }

  // The lock is taken before the load and given back on the early return. After a start it stays
  // on until the handler from ReleaseLock() runs.
  void LoadSavedImage(const std::string& saveId) {
    AdsWrapper::Instance().UpdateBannerState();
    m_lock = true;
    const std::shared_ptr<SavedWorksList> works = Works();
    std::shared_ptr<ISavedWorkData> work = works ? works->LoadById(saveId) : nullptr;
    const Handle<MainManager> manager = MainManager::Instance();
    if (!work || !work->ImageInfo() || !manager) {
      m_lock = false;  // The file went away since it was tested: nothing starts.
      return;
    }
    // Both ids are read here because the move into StartWorkbook leaves the pointer empty.
    MainMenu::ImageId = work->ImageInfo()->Id;
    MainMenu::WorkId = work->Id;
    manager->StartWorkbook(std::move(work), ImageOpenType::Continued, ReleaseLock(), true);
  }

  // The picture from the sheet is not needed: StartNewImage loads the work again by its save id.
  void RestartAction(const std::shared_ptr<ImageInfo>&, const std::string& saveId) {
    AdsWrapper::Instance().UpdateBannerState();
    StartNewImage(saveId, ImageOpenType::Restart);
  }

  void StartNewImage(const std::string& saveId, ImageOpenType openType) {
    const std::shared_ptr<SavedWorksList> works = Works();
    const std::shared_ptr<ISavedWorkData> work = works ? works->LoadById(saveId) : nullptr;
    const Handle<MainManager> manager = MainManager::Instance();
    if (!work || !work->ImageInfo() || !manager) return;
    // The catalogue's record of the picture is preferred; the one kept in the save stands in when
    // the catalogue has none.
    std::shared_ptr<ImageInfo> picture = DataManager::Instance().GetAnyImageInfo(work->ImageInfo()->Id);
    if (!picture) picture = work->ImageInfo();
    // Locked only after every test has passed, so the early return above has nothing to release.
    m_lock = true;
    manager->StartWorkbook(std::move(picture), openType, GetMenuPage(), ReleaseLock(), true);
  }

  void DeleteAction(const std::shared_ptr<ImageInfo>& picture, const std::string& saveId) {
    DialogToolWrapper::ShowDeleteDialog([self = Handle<MyWorksSubPageView>(this), picture, saveId](bool yes) {
      if (yes && self) self->DeleteConfirmed(picture, saveId);
      // Runs for both answers, and also when the list is gone.
      AdsWrapper::Instance().UpdateBannerStateDelay();
    });
  }

  void DeleteConfirmed(const std::shared_ptr<ImageInfo>& picture, const std::string& saveId) {
    AnalyticsManager::Instance().PictureDeleted();
    const std::shared_ptr<SavedWorksList> works = Works();
    const Handle<WindowManager> windows = WindowManager::Instance();
    const Handle<MainMenu> menu = windows ? windows->GetMainMenu() : nullptr;
    // A photo is deleted by the id of its picture, anything else by its save id. A null picture
    // takes the second path.
    if (works && picture && picture->IsPhoto()) {
      works->DeletePhoto(picture->Id);
      if (menu) menu->PhotosReinit();
    } else if (works) {
      works->Delete(saveId);
      if (menu) {
        menu->UpdateSavedWork(saveId, saveId);
        menu->LibraryReinit();
        menu->MyWorksViewReinit(false);
      }
    }
    // The menu rebuilds the list on screen only once it is left; the deleted work leaves it now.
    ReInit(false);
    if (MainMenu::CurrentPageRemember) MainMenu::CurrentPageRemember->ShowLast();
    if (picture) DataManager::Instance().OnDeleteSavedWork(picture, saveId);
  }

  void Describe(Fields& fields) override {
    Base::Describe(fields);
    fields("pageViewContainer", m_pageViewContainer)("cellTemplate", m_prefab)("noWorksBlock", m_noWorksBlock)(
        "updatingImage", m_updatingImage);
  }

 protected:
  using IMainMenuSubWindow::GetMenuPage;

  // Null while there is no main manager, so each caller tests the result.
  static std::shared_ptr<SavedWorksList> Works() {
    const Handle<MainManager> manager = MainManager::Instance();
    return manager ? manager->GetSavedWorksList() : nullptr;
  }
  // A start that fails hands the list back to the player.
  MainManager::BadHandler ReleaseLock() {
    return [self = Handle<MyWorksSubPageView>(this)] {
      if (self) self->m_lock = false;
    };
  }

  // Kept so that a later Init knows to leave the empty block hidden.
  bool m_updatingIsActive = false;
  bool m_lock = false;
  bool m_hasList = false;
  Handle<MyWorksPageView> m_pageViewContainer;
  Template m_prefab;
  Handle<Node> m_noWorksBlock;
  Handle<Node> m_updatingImage;
};

}  // namespace dotloom
