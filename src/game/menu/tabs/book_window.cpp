/*
 * Runs the popup of one book. BookWindow::Init picks the pictures, makes or reuses the cells,
 * counts finished and started pictures from the saves, and only then initialises the cells, which
 * read those counts back from the window to decide their locks. Taps travel from cell to window,
 * which continues the last save or starts the picture afresh; m_lock keeps a second tap out while
 * a workbook is opening. MainMenu::LastBookImage remembers the book, so that ReopenLastBookWindow
 * can bring the popup back.
 */
#include "game/menu/tabs/book_window.h"

#include "base/format.h"
#include "base/log.h"
#include "base/utf8.h"
#include "engine/text/text_case.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/core/internet_reachability_controller.h"
#include "game/core/main_manager.h"
#include "game/menu/lists/library_sub_page_view.h"
#include "game/menu/main_menu.h"
#include "game/menu/tabs/tab_lists.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_work_info.h"
#include "game/saves/saved_works_list.h"
#include "game/services/action_sheet_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/services/dialog_tool_wrapper.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/localization/arabic_support_helper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/widgets/tap_detectors.h"
#include "game/ui/window_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(BookWindowElement)
DOTLOOM_COMPONENT(BookWindow)

namespace {

// Null while there is no main manager, so callers test the result before use.
std::shared_ptr<SavedWorksList> Works() {
  const Handle<MainManager> manager = MainManager::Instance();
  return manager ? manager->GetSavedWorksList() : nullptr;
}

// The search resumes behind the inserted text, so a replacement that itself contains the searched
// text is not replaced again. The searched text must not be empty: it would match at every
// position and the loop would not end.
std::string Replace(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

// A book the player has started is opened for good, so that losing an unlock never locks work in progress.
bool TryUnlockBook(BookImageInfo& book) {
  const std::string id = std::to_string(book.BookId);
  // A free book, or one unlocked earlier, is answered without looking at the saves.
  if (book.GetBookAccessStatus() == AccessStatus::Free || AppData::UnlockedBooks.Get().contains(id)) return true;
  const std::shared_ptr<SavedWorksList> works = Works();
  const auto pictures = DataManager::Instance().GetBook(book.BookId);
  // One saved picture is enough to count as a start. Without the saves or the book's pictures the
  // book counts as not started and stays as it is.
  const bool started = works && pictures && std::ranges::any_of(*pictures, [&](const auto& picture) {
                         return picture && works->SaveOfImageIdExists(picture->Id);
                       });
  if (!started) return false;
  // The setting is stored as a whole set: a copy is extended and written back, as a change to the
  // copy alone would not be kept.
  std::set<std::string> unlocked = AppData::UnlockedBooks.Get();
  unlocked.insert(id);
  AppData::UnlockedBooks.Set(unlocked);
  return true;
}

void ReopenLastBookWindow() {
  // The cast gives null when nothing is remembered or the picture is not from a book, and the menu
  // then opens without the popup.
  const auto book = std::dynamic_pointer_cast<BookImageInfo>(MainMenu::LastBookImage);
  if (!book || MainMenu::ForceOpenLibrary || !MainMenu::IsViewAsBook(*book)) return;
  const auto pictures = DataManager::Instance().GetBook(book->BookId);
  // A book whose pictures the catalogue does not have now is not reopened.
  if (!pictures || pictures->empty()) return;
  if (const Handle<WindowManager> windows = WindowManager::Instance()) windows->OpenBookWindow(book);
}

// The library's book cells open the book's window.
void OpenBookWindow(const std::shared_ptr<ImageInfo>& picture) {
  const auto book = std::dynamic_pointer_cast<BookImageInfo>(picture);
  const Handle<WindowManager> windows = WindowManager::Instance();
  if (book && windows) windows->OpenBookWindow(book);
}

// ---- BookWindowElement

void BookWindowElement::Describe(Fields& fields) {
  LibrarySubPageViewElement::Describe(fields);
  fields("lockedText", m_lockedText)("lockedImage", m_lockedImage);
}

// The window must be valid and must already hold its pictures, finished count and started ids,
// since this method and CheckLocked read them. The tap callbacks keep a handle and test it when
// they run, so a cell that has gone by then is skipped.
void BookWindowElement::Init(Handle<BookWindow> window, std::shared_ptr<BookImageInfo> picture) {
  m_window = std::move(window);
  m_bookImageInfo = picture;
  isBookElementOnPopup = true;
  const auto& book = m_window->CurrentBookImages();
  // Compared by pointer, so the picture has to be the very object from the window's list and not
  // an equal copy.
  m_isLastElement = !book.empty() && book.back() == picture;
  if (const Handle<ButtonPointer> pointer = m_button ? m_button->GetComponent<ButtonPointer>() : nullptr) {
    pointer->InitTap([self = Handle<BookWindowElement>(this)] {
      if (self) self->OnTapCell();
    });
    pointer->InitLongTap([self = Handle<BookWindowElement>(this)] {
      if (self) self->OnLongTapCell();
    });
  }
  GetNode()->SetActive(true);
  LibrarySubPageViewElement::Init(picture);
  CheckLocked();
  LoadContentInternal();
}

// The lock follows from the picture's place in the book, the book's size, the window's finished
// count and whether this picture was started. A picture missing from the list is treated as the
// first one, index 0.
void BookWindowElement::CheckLocked() {
  if (!m_window || !m_bookImageInfo) return;
  const auto& book = m_window->CurrentBookImages();
  const auto at = std::ranges::find(book, m_bookImageInfo);
  const int index = at == book.end() ? 0 : static_cast<int>(at - book.begin());
  const int count = static_cast<int>(book.size());
  const bool started = std::ranges::find(m_window->ImagesIdWithProgress(), m_bookImageInfo->Id) !=
                       m_window->ImagesIdWithProgress().end();
  const bool locked = TabLists::IsBookPictureLocked(index, count, m_window->CompletedCount(), started);
  SetLockedView(locked);
  if (locked) SetupLockedText(TabLists::BookLockNeed(index, count));
}

void BookWindowElement::SetLockedView(bool locked) {
  m_islocked = locked;
  if (m_lockedText) m_lockedText->GetNode()->SetActive(locked);
  if (m_lockedImage) m_lockedImage->SetActive(locked);
}

void BookWindowElement::SetupLockedText(int need) {
  if (!m_lockedText || !m_window) return;
  const auto& book = m_window->CurrentBookImages();
  const auto at = std::ranges::find(book, m_bookImageInfo);
  const int index = at == book.end() ? 0 : static_cast<int>(at - book.begin());
  const TabLists::LockText lock =
      TabLists::BookLockText(index, static_cast<int>(book.size()), m_window->CompletedCount());
  const LocalizationManager& texts = LocalizationManager::Instance();
  std::string text = texts.GetString(lock.key);
  // The last cell's text may carry a backslash followed by the letter n as two characters; they
  // become a real line break here. The other cells show their text as it comes.
  if (m_isLastElement) text = Replace(std::move(text), "\\n", "\n");
  // A count of zero marks a text without a number in it, which is shown unformatted.
  if (lock.count > 0) text = Format(text, lock.count);
  m_lockedText->SetText(std::move(text));
  if (texts.IsArabicLocale()) StartRoutine(ArabicSupportHelper::TryFixArabicLines(m_lockedText));
}

// A cell is made at its template's size and the grid sizes it after: right-to-left lines fixed for the first size
// would break every few letters, so they are laid out again for each.
void BookWindowElement::OnRectChanged() {
  LibrarySubPageViewElement::OnRectChanged();
  if (m_islocked && LocalizationManager::Instance().IsArabicLocale()) SetupLockedText(0);
}

// Walks up from the cell: the grid, then the grid's parent, whose position moves with the scroll,
// then the container that frames it. The flag is set last, and OnScroll does nothing until then,
// so no visibility is worked out from missing parents.
void BookWindowElement::SetupTransforms() {
  m_transform = GetNode();
  const Handle<Node> grid = m_transform->Parent();
  m_transformParent = grid ? grid->Parent() : nullptr;
  m_container = m_transformParent ? m_transformParent->Parent() : nullptr;
  m_transformSetuped = true;
}

void BookWindowElement::OnScroll() {
  if (m_transformSetuped) CheckIsVisible();
}

// A cell whose content is not loaded, whose parents are not known or which is hidden in the tree
// keeps its earlier visibility.
void BookWindowElement::CheckIsVisible() {
  if (!Loaded() || !m_transform || !m_transformParent || !m_container || !GetNode()->IsActiveInTree()) return;
  // Heights grow upward, so a cell lower in the list has a smaller y. A cell at -300 in a content
  // scrolled by 300 gets a top of 0, level with the container's upper edge.
  const float top = m_transform->AnchoredPosition().y + m_transformParent->AnchoredPosition().y;
  const float height = m_transform->Size().y;
  // The first test fails once the cell has gone too far above the upper edge, the second while it
  // is still too far below the lower one; each tolerance is a share of the cell's height.
  const bool visible = top < kVisibleAboveShare * height && top - kVisibleBelowShare * height > -m_container->Size().y;
  // Only the change from hidden to visible is passed on, so further scrolling with the cell in
  // view does not repeat it.
  if (visible && !Visible) BecomeVisible();
  Visible = visible;
}

void BookWindowElement::OnTapCell() {
  // Reported before the lock is tested, so taps on locked pictures are counted too.
  GameClickEvent();
  if (!m_islocked && m_window) m_window->TapElementHandler(m_bookImageInfo, Handle<BookWindowElement>(this));
}

void BookWindowElement::GameClickEvent() {
  if (!m_bookImageInfo || (MainMenu::LastPage != MainMenuPage::Library && MainMenu::LastPage != MainMenuPage::Books))
    return;
  AnalyticsManager::Instance().SendImageClick(*m_bookImageInfo, kClickPlacement, kNoImpressions,
                                              m_bookImageInfo->IndexInBook, true);
}

void BookWindowElement::OnLongTapCell() {
  if (!m_islocked && m_window) m_window->LongTapElementHandler(m_bookImageInfo, Handle<BookWindowElement>(this));
}

// ---- BookWindow

void BookWindow::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("bookWindowElementTemplate", m_bookWindowElementTemplate)("grid", m_grid)("lastElement", m_lastElement)(
      "bookName", m_bookName)("scrollRect", m_scrollRect);
}

void BookWindow::OnCreate() {
  WindowPopup::OnCreate();
  if (m_scrollRect) m_scrollRect->OnValueChanged.Add(this, [this](Vec2) { OnScrollRectScrolled(); });
  if (const Handle<InternetReachabilityController> internet = InternetReachabilityController::Instance()) {
    internet->SubscribeToInternetStatusChange(this,
                                              [this](NetworkReachability status) { InternetStatusChanged(status); });
  }
}

// The reachability callback holds a plain pointer to this window, so it has to be removed before
// the window goes.
void BookWindow::OnDestroy() {
  if (const Handle<InternetReachabilityController> internet = InternetReachabilityController::Instance())
    internet->UnsubscribeFromInternetStatusChange(this);
  WindowPopup::OnDestroy();
}

void BookWindow::InternetStatusChanged(NetworkReachability status) {
  // When the connection returns, an open window is built again from the picture it was entered
  // with, which gives a book that could not be found before another chance.
  if (status != NetworkReachability::NotReachable && m_enterImage && GetNode()->IsActiveInTree()) Init(m_enterImage);
}

void BookWindow::OnScrollRectScrolled() {
  for (const Handle<BookWindowElement>& cell : m_elements) {
    if (cell) cell->OnScroll();
  }
}

// The order matters: FirstOpenSetup needs the picture list to know how many cells to make, and
// CheckLocked must have counted the saves before the cells are initialised, as they read the
// result. A null picture leaves the window untouched.
void BookWindow::Init(const std::shared_ptr<BookImageInfo>& picture) {
  if (!picture) return;
  m_enterImage = picture;
  const std::string nameKey = picture->GetPack();
  const std::optional<ImageList<BookImageInfo>> book = DataManager::Instance().GetBook(picture->BookId);
  // A book of the expected size is taken as it is. Another size is shown too but marked invalid,
  // and without any book the window falls back to the one picture it was entered with.
  if (book && static_cast<int>(book->size()) == TabLists::kBookSize) {
    m_currentBookImages = *book;
  } else if (book && !book->empty()) {
    m_gotInvalidBook = true;
    m_currentBookImages = *book;
  } else {
    m_gotInvalidBook = true;
    m_currentBookImages = {picture};
  }
  FirstOpenSetup();
  CheckLocked();
  // Pictures and cells are paired by index. The loop stops at the shorter of the two, since cells
  // may be missing when the template or the last cell is not set.
  for (size_t index = 0; index < m_currentBookImages.size() && index < m_elements.size(); ++index) {
    if (m_elements[index]) m_elements[index]->Init(Handle<BookWindow>(this), m_currentBookImages[index]);
  }
  if (m_bookName) {
    const LocalizationManager& texts = LocalizationManager::Instance();
    std::string title = texts.GetString(nameKey);
    // Only the first character, in the script's own upper case.
    if (Utf8::Length(title) > 1) {
      // The first character may take several bytes: for "élan" rest is 2, so only "é" is put in
      // upper case and "lan" is added unchanged. Cutting at byte 1 would split the letter.
      const size_t rest = Utf8::ByteOffset(title, 1);
      title = ToUpperCase(std::string_view(title).substr(0, rest), texts.CurrentLocale()) + title.substr(rest);
    }
    m_bookName->SetText(std::move(title));
  }
  StartDelayed(kResizeDelay, [self = Handle<BookWindow>(this)] {
    if (self) self->Resize();
  });
  SystemToolsWrapper::SetStatusBarStyle(kStatusBarStyle, true);
}

// Cells are made once and reused while the books have the expected size. After an invalid book
// they are dropped and made again, because the number of cells may no longer fit the number of
// pictures.
void BookWindow::FirstOpenSetup() {
  if (m_gotInvalidBook) {
    for (size_t index = 0; index + 1 < m_elements.size(); ++index) {
      // m_lastElement belongs to the window and is not made from the template, so it is spared
      // here and added again below.
      if (m_elements[index] && m_elements[index] != m_lastElement) m_elements[index]->GetNode()->Destroy();
    }
    m_elements.clear();
    isFirstInit = false;
  }
  if (isFirstInit) return;
  const int count = static_cast<int>(m_currentBookImages.size());
  // One cell fewer than there are pictures, as m_lastElement stands for the last one: a book of 8
  // gets 7 copies and the last cell, a single picture gets no copy at all.
  for (int index = 0; index + 1 < count; ++index) {
    if (!m_bookWindowElementTemplate || !m_grid) break;
    const Handle<Node> node = m_bookWindowElementTemplate.Instantiate(m_grid->GetNode());
    if (const Handle<BookWindowElement> cell = node->GetComponent<BookWindowElement>()) m_elements.push_back(cell);
  }
  if (m_lastElement) {
    m_elements.push_back(m_lastElement);
    // The copies were added to the grid after this cell, so it is moved behind them to keep the
    // grid's order the same as that of m_elements.
    m_lastElement->GetNode()->SetAsLastSibling();
  }
  isFirstInit = true;
}

// Starts from zero on each call, so calling it again does not count a picture twice. Without the
// saves the book shows as not started.
void BookWindow::CheckLocked() {
  m_completedCount = 0;
  m_imagesIdWithProgress.clear();
  const std::shared_ptr<SavedWorksList> works = Works();
  if (!works) return;
  for (const auto& picture : m_currentBookImages) {
    const SavedWorksList::Rows* rows = works->FindSavedWorkInfos(picture->Id);
    if (!rows || rows->empty()) continue;
    // One finished save among several is enough, also when a newer one is still in progress.
    bool completed = std::ranges::any_of(*rows, [](const auto& row) { return row && row->Completed; });
    if (!completed && rows->front()) {
      // The index may lag behind the work's own file.
      const std::shared_ptr<ISavedWorkData> work = works->LoadById(rows->front()->Id);
      completed = work && work->WasCompleted;
    }
    if (completed) ++m_completedCount;
    // Finished pictures are listed here as well: any save row makes a picture count as started.
    m_imagesIdWithProgress.push_back(picture->Id);
  }
}

// Needs the cells and the finished count, so it is run after Init has set both.
void BookWindow::Resize() {
  if (m_grid) {
    const Handle<Node> parent = m_grid->GetNode()->Parent();
    const float width = parent ? parent->Size().x : m_grid->GetNode()->Size().x;
    // With a width of 1080 a cell is 1080 * 0.5 - 35 = 505 wide and high.
    const float cell = width * 0.5f - kCellInset;
    m_grid->SetCellSize({cell, cell});
    // Rows are counted up, so that an odd last picture still gets its row.
    const int rows = TabLists::BookRowCount(static_cast<int>(m_elements.size()));
    // Each row brings its cell and a gap, and the gap after the last row is taken off again. Four
    // rows of 505 give 525 * 4 + 40 - 20 = 2120, which is 2020 of cells, 60 of gaps and 40 of
    // padding.
    const float height = (cell + kRowGap) * static_cast<float>(rows) + kGridPadding - kRowGap;
    (parent ? parent : m_grid->GetNode())->SetSizeAlong(1, height);
  }
  // Placed after the height is set, because a normalised position is a share of the scrollable
  // length. The finished count decides where the book opens.
  if (m_scrollRect) m_scrollRect->SetNormalizedPosition({0, TabLists::BookScrollPosition(m_completedCount)});
}

void BookWindow::TapElementHandler(const std::shared_ptr<BookImageInfo>& picture, Handle<BookWindowElement> cell) {
  // Taps are dropped while the cell is still loading or while another picture is being opened.
  if (!cell || !cell->Loaded() || m_lock || !picture) return;
  const std::shared_ptr<SavedWorksList> works = Works();
  // The type given here matters only if the save cannot be loaded: LoadSavedImage then starts the
  // picture as new.
  if (works && works->LastSaveOfImageId(picture->Id)) return LoadSavedImage(picture, ImageOpenType::New);
  StartNewImage(picture, ImageOpenType::New);
}

// The sheet is offered only for work that has something in it: no save, an unreadable one or one
// with empty progress ends here without a message.
void BookWindow::LongTapElementHandler(const std::shared_ptr<BookImageInfo>& picture, Handle<BookWindowElement> cell) {
  const std::shared_ptr<SavedWorksList> works = Works();
  const std::optional<std::string> saveId = works ? works->LastSaveOfImageIdWithCompleted(picture->Id) : std::nullopt;
  const std::shared_ptr<ISavedWorkData> work = saveId ? works->Load(SavedWorksList::GetPathToSave(*saveId)) : nullptr;
  if (!work || work->EmptyProgress) return;
  DrawAction(picture, cell);
}

void BookWindow::DrawAction(const std::shared_ptr<BookImageInfo>& picture, Handle<BookWindowElement> cell) {
  // Offline, a picture can be opened only if its asset is already on the device.
  if (!InternetReachabilityController::IsAvailable() && !DataManager::Instance().CheckLocalAsset(*picture)) {
    DialogToolWrapper::ShowNoInternetDialog();
    return;
  }
  const std::shared_ptr<SavedWorksList> works = Works();
  const std::optional<std::string> saveId = works ? works->LastSaveOfImageIdWithCompleted(picture->Id) : std::nullopt;
  // A save id exists only when the saves do, so works can be used below without another test.
  if (m_lock || !saveId || !cell) return;
  m_lock = true;
  works->LoadById(*saveId);
  ActionSheetWrapper::ShowBookActionSheet(
      cell->GetImagePreviewData(), [self = Handle<BookWindow>(this), picture](ActionSheetResult result) {
        if (!self) return;
        // Both answers capture this callback's variables by reference, so they must be called
        // before it returns and not be kept.
        AnswerPictureSheet(result, {.restart = [&] { self->LoadSavedImage(picture, ImageOpenType::Restart); },
                                    .continueWork = [&] { self->LoadSavedImage(picture, ImageOpenType::New); }});
      });
  m_lock = false;  // The sheet answers later.
}

void BookWindow::StartNewImage(const std::shared_ptr<BookImageInfo>& picture, ImageOpenType openType) {
  // Remembered before the workbook opens, for ReopenLastBookWindow to find on the way back.
  MainMenu::LastBookImage = picture;
  MainMenu::ImageId = picture->Id;
  const Handle<MainManager> manager = MainManager::Instance();
  if (!manager) return;
  // Set only once the manager is known to exist, since its callback is what releases the lock; set
  // earlier, it would leave the window deaf to taps.
  m_lock = true;
  manager->StartWorkbook(
      picture, openType, MainMenu::LastPage,
      [self = Handle<BookWindow>(this)] {
        if (self) self->m_lock = false;
      },
      true);
}

// Continues the last save unless a restart is asked for. A missing or unreadable save, like a
// restart, falls through to StartNewImage with the type given.
void BookWindow::LoadSavedImage(const std::shared_ptr<BookImageInfo>& picture, ImageOpenType openType) {
  m_lock = true;
  const std::shared_ptr<SavedWorksList> works = Works();
  const std::optional<std::string> saveId = works ? works->LastSaveOfImageIdWithCompleted(picture->Id) : std::nullopt;
  const Handle<MainManager> manager = MainManager::Instance();
  if (openType != ImageOpenType::Restart && saveId && manager) {
    if (std::shared_ptr<ISavedWorkData> work = works->Load(SavedWorksList::GetPathToSave(*saveId))) {
      MainMenu::LastBookImage = picture;
      // The ids are copied before the work is moved into the call below, after which it can no
      // longer be read here.
      MainMenu::ImageId = work->ImageInfo() ? work->ImageInfo()->Id : picture->Id;
      MainMenu::WorkId = work->Id;
      manager->StartWorkbook(
          std::move(work), ImageOpenType::Continued,
          [self = Handle<BookWindow>(this)] {
            if (self) self->m_lock = false;
          },
          true);
      return;
    }
  }
  // Released before the hand-over, as StartNewImage takes the lock itself and may return early
  // without a manager.
  m_lock = false;
  StartNewImage(picture, openType);
}

void BookWindow::CloseButtonClick() {
  // With the book forgotten, ReopenLastBookWindow finds nothing to open.
  MainMenu::LastBookImage = nullptr;
  WindowPopup::CloseButtonClick();
  SystemToolsWrapper::SetPrevStatusBarStyle();
}

}  // namespace dotloom
