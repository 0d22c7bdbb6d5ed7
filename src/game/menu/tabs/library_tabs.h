// The sub pages of the library: new (the main list), bonus, books, category and the themed event's list. Each names its
// menu page, its place in the page order and its share of the catalogue.
#pragma once

#include "game/menu/lists/library_sub_page_view.h"

namespace dotloom {

class NewView : public LibrarySubPageView<ImageInfo> {
 public:
  static inline bool IsFirstLaunchDay = false;

  MainMenuPage GetMenuPage() const override { return MainMenuPage::Library; }
  WindowOpenStyle GetOpenStyle(MainMenuPage previous) const override;
  std::string WindowName() const override { return "mainMenu_newTab"; }
  std::vector<std::shared_ptr<ImageInfo>> FilterAndOrderImages(const ImagesInfo& imagesInfo) override;
  bool IsNewContentAvailable(const ImagesInfo& oldInfo, const ImagesInfo& newInfo) override;
};

class BonusView : public LibrarySubPageView<ImageInfo> {
 public:
  MainMenuPage GetMenuPage() const override { return MainMenuPage::Bonus; }
  WindowOpenStyle GetOpenStyle(MainMenuPage previous) const override;
  std::string WindowName() const override { return "mainMenu_bonusTab"; }
  std::vector<std::shared_ptr<ImageInfo>> FilterAndOrderImages(const ImagesInfo& imagesInfo) override;
  bool IsNewContentAvailable(const ImagesInfo&, const ImagesInfo&) override { return false; }
  void ResizeAll() {
    // PENDING: the bonus tab's pack blocks.
  }
};

class BooksView : public LibrarySubPageView<ImageInfo> {
 public:
  MainMenuPage GetMenuPage() const override { return MainMenuPage::Books; }
  WindowOpenStyle GetOpenStyle(MainMenuPage previous) const override;
  std::string WindowName() const override { return "mainMenu_booksTab"; }
  std::vector<std::shared_ptr<ImageInfo>> FilterAndOrderImages(const ImagesInfo& imagesInfo) override;
  bool IsNewContentAvailable(const ImagesInfo&, const ImagesInfo&) override { return false; }
};

class CategoryView : public LibrarySubPageView<ImageInfo> {
 public:
  MainMenuPage GetMenuPage() const override { return MainMenuPage::Category; }
  WindowOpenStyle GetOpenStyle(MainMenuPage) const override { return WindowOpenStyle::FromRight; }
  std::string WindowName() const override { return "mainMenu_categoryTab"; }
  std::vector<std::shared_ptr<ImageInfo>> FilterAndOrderImages(const ImagesInfo& imagesInfo) override;
  bool IsNewContentAvailable(const ImagesInfo&, const ImagesInfo&) override { return false; }
};

class EventView : public LibrarySubPageView<ImageInfo> {
 public:
  MainMenuPage GetMenuPage() const override { return MainMenuPage::Event; }
  WindowOpenStyle GetOpenStyle(MainMenuPage) const override { return WindowOpenStyle::FromLeft; }
  std::string WindowName() const override { return "mainMenu_eventTab"; }
  std::vector<std::shared_ptr<ImageInfo>> FilterAndOrderImages(const ImagesInfo& imagesInfo) override;
  bool IsNewContentAvailable(const ImagesInfo&, const ImagesInfo&) override { return false; }
};

template <class T>
bool& LibrarySubPageView<T>::NewViewFirstLaunchDay() {
  return NewView::IsFirstLaunchDay;
}

namespace CategoryHelper {
// The pictures that the hide settings leave, in catalogue order.
std::vector<std::shared_ptr<ImageInfo>> FilterImages(const ImageList<>& images, bool hide3D, bool hideCompleted);
}  // namespace CategoryHelper

}  // namespace dotloom
