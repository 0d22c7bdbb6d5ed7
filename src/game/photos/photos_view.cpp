/*
 * Shows the player's photos as a grid headed by a cell for creating a new one, and routes taps to
 * the creation window, a saved work or a new workbook. A long tap goes through DrawAction to an
 * action sheet, whose answer comes back to OnActionSheetResult. After a deletion the grid is reset
 * and filled again from the saved works list. m_lock keeps taps from starting a second workbook
 * while one is opening, and callbacks hold a Handle to the page and check it before use.
 */
#include "game/photos/photos_view.h"

#include <algorithm>

#include "engine/ui/layout/layout_element.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/image_open_type.h"
#include "game/core/app_data/app_data.h"
#include "game/core/main_manager.h"
#include "game/menu/lists/custom_grid.h"
#include "game/menu/main_menu.h"
#include "game/menu/screen/page_remember.h"
#include "game/photos/creation_window.h"
#include "game/photos/photos_view_element.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ads_wrapper.h"
#include "game/services/action_sheet_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/services/dialog_tool_wrapper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/action_sheet_popup.h"

namespace dotloom {

DOTLOOM_COMPONENT(PhotosView)

namespace {

// Null when there is no main manager, so callers test the result before using it.
std::shared_ptr<SavedWorksList> Works() {
  const Handle<MainManager> manager = MainManager::Instance();
  return manager ? manager->GetSavedWorksList() : nullptr;
}

// A photo without an id stands for the create cell, which is how the tap handlers tell it from a
// real photo.
bool IsCreateCell(const PhotoInfo& photo) { return photo.Id.empty(); }

}  // namespace

void PhotosView::Describe(Fields& fields) {
  Base::Describe(fields);
  fields("cellTemplate", m_prefab);
}

WindowOpenStyle PhotosView::GetOpenStyle(MainMenuPage previous) const {
  return previous == MainMenuPage::Settings ? WindowOpenStyle::FromLeft : WindowOpenStyle::FromRight;
}

// Null photos are dropped here, and without a works list the result is empty rather than an error.
std::vector<std::shared_ptr<IViewableImage>> PhotosView::PhotoList() {
  std::vector<std::shared_ptr<IViewableImage>> list;
  if (const std::shared_ptr<SavedWorksList> works = Works()) {
    for (const std::shared_ptr<PhotoInfo>& photo : works->GetPhotos()) {
      if (photo) list.push_back(photo);
    }
  }
  return list;
}

// Puts the create cell first whatever order the list arrives in, then hands the list to the base
// grid. Setting IsInited makes later DebugInit calls do nothing.
void PhotosView::Init(std::vector<std::shared_ptr<IViewableImage>> list) {
  if (MySystemInfo::IsTablet()) SetupElementsAmount(kTabletElementsCount, kTabletBottomImagesCount);
  const auto create = std::ranges::find_if(list, [](const std::shared_ptr<IViewableImage>& entry) {
    const auto photo = std::dynamic_pointer_cast<PhotoInfo>(entry);
    return photo && IsCreateCell(*photo);
  });
  if (create == list.end()) {
    list.insert(list.begin(), std::make_shared<PhotoInfo>("", PhotoSource::Unknown));
  } else if (create != list.begin()) {
    // Rotating moves the create cell to the front and keeps the others in order: A, B, create, C
    // becomes create, A, B, C.
    std::rotate(list.begin(), create, create + 1);
  }
  Base::Init(std::move(list));
  IsInited = true;
}

void PhotosView::Init() { Init(PhotoList()); }

void PhotosView::DebugInit(int) {
  if (!IsInited) Init();
}

// Clears the row position, every cell's index and the lock. Callers follow it with Init to fill
// the grid again; until the row index is set, DrawAction refuses to open a sheet.
void PhotosView::ResetGrid() {
  m_currentRowIndex = -1;
  m_lock = false;
  for (const Handle<Cell>& cell : m_elements) {
    if (cell) cell->SetIndex(-1);
  }
}

void PhotosView::ReInit() {
  ResetGrid();
  Init();
}

void PhotosView::ForceUpdateWork(const std::string& workId, const std::string& id) {
  for (const Handle<Cell>& cell : m_elements) {
    // Empty handles and cells of another type give a null cast and are passed over.
    if (auto* element = dynamic_cast<PhotosViewElement*>(cell.Get())) element->ForceUpdateIfThis(workId, id);
  }
}

void PhotosView::OnCreate() {
  Base::OnCreate();
  CheckHint();
}

void PhotosView::OnEnable() {
  Base::OnEnable();
  CheckHint();
}

// The page is made with the menu, before it is shown: the hint waits until the page is the one on screen, and it
// speaks of this page's photos, so it sits under them and leaves with the page.
void PhotosView::CheckHint() {
  // Each early return leaves the flag unset, so the hint gets another chance the next time the
  // page is enabled.
  if (AppData::HintRemoveShowed.Get() || !GetNode()->IsActiveInTree()) return;
  const Handle<WindowManager> windows = WindowManager::Instance();
  if (!windows || !windows->GetMainMenu() || windows->GetMainMenu()->MenuPage() != MainMenuPage::Photos) return;
  const std::shared_ptr<SavedWorksList> works = Works();
  // The hint needs at least two entries in the photo list.
  if (!works || works->GetPhotos().size() <= 1) return;
  const Handle<CustomGrid> grid = Grid();
  windows->ShowToastBelow(LocalizationManager::Instance().GetString("hint_remove_title"),
                          grid ? grid->GetNode() : nullptr, GetNode());
  AppData::HintRemoveShowed.Set(true);
}

void PhotosView::OnScrollRectScrolled(Vec2 position) {
  Base::OnScrollRectScrolled(position);
  for (const Handle<Cell>& cell : m_elements) {
    if (cell) cell->OnScroll();
  }
}

void PhotosView::OpenCreationWindow() {
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<CreationWindow> window = windows ? windows->OpenCreationWindow() : nullptr;
  if (!window) return;
  // The window may answer after this page is gone, so the callback tests its handle. A null photo
  // starts nothing.
  window->Init([self = Handle<PhotosView>(this)](std::shared_ptr<PhotoInfo> photo) {
    if (self && photo) self->StartNewImage(photo, ImageOpenType::New);
  });
}

// Taps are ignored until the cell has loaded and while a workbook is opening. A real photo
// continues its last save if there is one, and otherwise starts as new.
void PhotosView::TapElementHandler(std::shared_ptr<IViewableImage> entry, Handle<Cell> cell) {
  const auto photo = std::dynamic_pointer_cast<PhotoInfo>(entry);
  if (!cell || !cell->Loaded() || m_lock || !photo) return;
  if (IsCreateCell(*photo)) return OpenCreationWindow();
  const std::shared_ptr<SavedWorksList> works = Works();
  const std::optional<std::string> saveId = works ? works->LastSaveOfImageIdWithCompleted(photo->Id) : std::nullopt;
  // The save is loaded here as a test, so an id whose save cannot be loaded falls through to a new
  // workbook instead of doing nothing.
  if (saveId && works->LoadById(*saveId)) return LoadSavedImage(*saveId);
  StartNewImage(photo, ImageOpenType::New);
}

void PhotosView::StartNewImage(const std::shared_ptr<PhotoInfo>& photo, ImageOpenType openType) {
  const Handle<MainManager> manager = MainManager::Instance();
  if (!manager) return;
  AdsWrapper::Instance().UpdateBannerState();
  // The lock is set before StartWorkbook, so that a callback run during the call still releases
  // it. Set afterwards, it would stay on and block further taps.
  m_lock = true;
  manager->StartWorkbook(
      std::make_shared<ImageInfo>(*photo), openType, MainMenuPage::Photos,
      [self = Handle<PhotosView>(this)] {
        if (self) self->m_lock = false;
      },
      true);
}

void PhotosView::LoadSavedImage(const std::string& saveId) {
  const std::shared_ptr<SavedWorksList> works = Works();
  std::shared_ptr<ISavedWorkData> work = works ? works->LoadById(saveId) : nullptr;
  const Handle<MainManager> manager = MainManager::Instance();
  if (!work || !work->ImageInfo() || !manager) return;
  m_lock = true;
  // The ids are read before work is moved into StartWorkbook, since the moved pointer is empty
  // afterwards.
  MainMenu::ImageId = work->ImageInfo()->Id;
  MainMenu::WorkId = work->Id;
  manager->StartWorkbook(
      std::move(work), ImageOpenType::Continued,
      [self = Handle<PhotosView>(this)] {
        if (self) self->m_lock = false;
      },
      true);
}

// Finds the photo's last save as a tap does, but offers the choice in a sheet. A missing or
// unloadable save passes a null work, which selects the sheet for photos not yet coloured.
void PhotosView::LongTapElementHandler(std::shared_ptr<IViewableImage> entry, Handle<Cell> cell) {
  const auto photo = std::dynamic_pointer_cast<PhotoInfo>(entry);
  if (!photo) return;
  if (IsCreateCell(*photo)) return OpenCreationWindow();
  const std::shared_ptr<SavedWorksList> works = Works();
  const std::optional<std::string> saveId = works ? works->LastSaveOfImageIdWithCompleted(photo->Id) : std::nullopt;
  DrawAction(photo, saveId ? works->LoadById(*saveId) : nullptr, cell);
}

// Needs a PhotosViewElement, because the sheet's preview comes from it; a null or different cell
// ends the call. Unlike the workbook methods, it holds the lock just while the sheet is being
// opened, not until the player answers.
void PhotosView::DrawAction(const std::shared_ptr<PhotoInfo>& photo, const std::shared_ptr<ISavedWorkData>& work,
                            Handle<Cell> cell) {
  if (m_lock || m_currentRowIndex < 0) return;
  auto* element = dynamic_cast<PhotosViewElement*>(cell.Get());
  if (!element) return;
  m_lock = true;
  const ImagePreviewData preview = element->GetImagePreviewData();
  // The answer keeps the save's id and not the work itself, so continuing loads the save again at
  // that moment.
  const std::string saveId = work ? work->Id : std::string();
  auto answer = [self = Handle<PhotosView>(this), photo, saveId, withWork = work != nullptr](ActionSheetResult result) {
    if (self) self->OnActionSheetResult(result, photo, saveId, withWork);
  };
  if (work) {
    ActionSheetWrapper::ShowSavedWorkActionSheet(preview, std::move(answer));
  } else {
    ActionSheetWrapper::ShowEmptyPhotoActionSheet(preview, std::move(answer));
  }
  m_lock = false;
}

void PhotosView::OnActionSheetResult(ActionSheetResult result, const std::shared_ptr<PhotoInfo>& photo,
                                     const std::string& saveId, bool withWork) {
  // This handler and those below capture by reference, so they are valid only until this method
  // returns.
  const auto restart = [&] {
    AdsWrapper::Instance().UpdateBannerState();
    StartNewImage(photo, ImageOpenType::Restart);
  };
  // A photo not yet coloured has nothing to restart.
  AnswerPictureSheet(
      result, {.restart = withWork ? Action<>(restart) : Action<>(),
               .continueWork = [&] { withWork ? LoadSavedImage(saveId) : StartNewImage(photo, ImageOpenType::New); },
               .remove = [&] { DeleteAction(photo->Id); },
               .cancel = [&] { CloseBigPreview(); }});
}

// Closes the preview first, then deletes only after a yes and only if the page still exists. The
// grid is refilled after the photo has left the list, because Init reads that list again.
void PhotosView::DeleteAction(const std::string& photoId) {
  CloseBigPreview();
  DialogToolWrapper::ShowDeleteDialog([self = Handle<PhotosView>(this), photoId](bool yes) {
    if (!yes || !self) return;
    AnalyticsManager::Instance().PictureDeleted();
    if (const std::shared_ptr<SavedWorksList> works = Works()) works->DeletePhoto(photoId);
    self->ResetGrid();
    self->Init();
    // This follows Init, so the remembered position is applied to the refilled grid; the layout is
    // rebuilt last.
    if (MainMenu::CurrentPageRemember) MainMenu::CurrentPageRemember->ShowLast();
    RebuildLayoutNow(*self->GetNode());
  });
}

// Follows the same steps as DeleteAction but calls DeletePhotoSavedWork instead of DeletePhoto. It
// reports nothing to analytics and does not restore the page position.
void PhotosView::CleanAction(const std::string& photoId) {
  CloseBigPreview();
  DialogToolWrapper::ShowDeleteDialog([self = Handle<PhotosView>(this), photoId](bool yes) {
    if (!yes || !self) return;
    if (const std::shared_ptr<SavedWorksList> works = Works()) works->DeletePhotoSavedWork(photoId);
    // The reset comes before Init, so that cells give up their old indices before the new list
    // arrives.
    self->ResetGrid();
    self->Init();
  });
}

}  // namespace dotloom
