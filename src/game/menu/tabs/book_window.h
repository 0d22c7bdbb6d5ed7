// The popup of one book: its pictures two to a row with the player's progress, and locks that open one row after
// another as pictures are finished. A tap starts or continues a picture; closing forgets the book, so the menu does not
// open it again on its return from colouring.
//
// Fields of BookWindow (besides the popup's): bookWindowElementTemplate, grid, lastElement, bookName, scrollRect.
// BookWindowElement adds lockedText and lockedImage.
#pragma once

#include "game/coloring/image_open_type.h"
#include "game/menu/lists/library_sub_page_view_element.h"
#include "game/ui/windows/window_popup.h"

namespace dotloom {

class BookImageInfo;
class BookWindow;
class GridLayoutGroup;
class ScrollRect;
enum class NetworkReachability;

class BookWindowElement : public LibrarySubPageViewElement {
 public:
  void Init(Handle<BookWindow> window, std::shared_ptr<BookImageInfo> picture);
  using LibrarySubPageViewElement::Init;
  void CheckLocked();
  void SetLockedView(bool locked);
  void SetupLockedText(int need);
  bool IsPictureLocked() const { return m_islocked; }
  void ReinitLocks() override {}
  // Measured against the grid's scroll content and the window's list, which the grid fills.
  void SetupTransforms() override;
  void OnScroll() override;
  // The window is a popup itself, so its cells are seen while it is open.
  void CheckIsVisible() override;
  void OnTapCell();
  void OnLongTapCell();
  // Reports the tap from the library and books pages.
  void GameClickEvent();
  void Describe(Fields& fields) override;

 protected:
  void OnRectChanged() override;

 private:
  static constexpr char kClickPlacement[] = "BookWindow";
  static constexpr int kNoImpressions = -1;  // The click reports none from the book window.

  bool m_transformSetuped = false;
  bool m_islocked = false;
  Handle<BookWindow> m_window;
  bool m_isLastElement = false;
  std::shared_ptr<BookImageInfo> m_bookImageInfo;
  Handle<Text> m_lockedText;
  Handle<Node> m_lockedImage;
};

class BookWindow : public WindowPopup {
 public:
  std::string WindowName() const override { return "BookWindow"; }
  void Init(const std::shared_ptr<BookImageInfo>& picture);
  void Resize();

  int CompletedCount() const { return m_completedCount; }
  const std::vector<std::string>& ImagesIdWithProgress() const { return m_imagesIdWithProgress; }
  const std::vector<std::shared_ptr<BookImageInfo>>& CurrentBookImages() const { return m_currentBookImages; }
  const std::vector<Handle<BookWindowElement>>& Elements() const { return m_elements; }
  bool GotInvalidBook() const { return m_gotInvalidBook; }
  bool IsLocked() const { return m_lock; }

  void TapElementHandler(const std::shared_ptr<BookImageInfo>& picture, Handle<BookWindowElement> cell);
  void LongTapElementHandler(const std::shared_ptr<BookImageInfo>& picture, Handle<BookWindowElement> cell);
  // The sheet of a started picture: continue or restart, never delete.
  void DrawAction(const std::shared_ptr<BookImageInfo>& picture, Handle<BookWindowElement> cell);
  void StartNewImage(const std::shared_ptr<BookImageInfo>& picture, ImageOpenType openType);
  void LoadSavedImage(const std::shared_ptr<BookImageInfo>& picture, ImageOpenType openType);
  void CloseButtonClick() override;

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  static constexpr float kResizeDelay = 0.1f;
  static constexpr int kStatusBarStyle = 4;
  // Two cells to a row, each half the width less this; rows 20 apart with 20 above and below.
  static constexpr float kCellInset = 35;
  static constexpr float kRowGap = 20;
  static constexpr float kGridPadding = 40;

  void FirstOpenSetup();
  void CheckLocked();
  void OnScrollRectScrolled();
  void InternetStatusChanged(NetworkReachability status);

  bool m_gotInvalidBook = false;
  int m_completedCount = 0;
  std::vector<std::string> m_imagesIdWithProgress;
  bool m_lock = false;
  std::vector<Handle<BookWindowElement>> m_elements;
  bool isFirstInit = false;
  std::vector<std::shared_ptr<BookImageInfo>> m_currentBookImages;
  std::shared_ptr<BookImageInfo> m_enterImage;
  Template m_bookWindowElementTemplate;
  Handle<GridLayoutGroup> m_grid;
  Handle<BookWindowElement> m_lastElement;
  Handle<Text> m_bookName;
  Handle<ScrollRect> m_scrollRect;
};

}  // namespace dotloom
