#include "game/menu/tabs/library_tabs.h"

#include "game/menu/screen/library_page_view.h"

namespace dotloom {

DOTLOOM_COMPONENT(NewView)
DOTLOOM_COMPONENT(BonusView)
DOTLOOM_COMPONENT(BooksView)
DOTLOOM_COMPONENT(CategoryView)
DOTLOOM_COMPONENT(EventView)

namespace {

// Slides in from the right when coming from one of these pages, else from the left: the order of the pages.
WindowOpenStyle FromRightAfter(MainMenuPage previous, std::initializer_list<MainMenuPage> before) {
  return std::ranges::find(before, previous) != before.end() ? WindowOpenStyle::FromRight : WindowOpenStyle::FromLeft;
}

}  // namespace

WindowOpenStyle NewView::GetOpenStyle(MainMenuPage previous) const {
  return FromRightAfter(previous, {MainMenuPage::Event});
}

WindowOpenStyle BonusView::GetOpenStyle(MainMenuPage previous) const {
  return FromRightAfter(previous, {MainMenuPage::Library, MainMenuPage::Event});
}

WindowOpenStyle BooksView::GetOpenStyle(MainMenuPage previous) const {
  return FromRightAfter(previous, {MainMenuPage::Library, MainMenuPage::Bonus, MainMenuPage::Event});
}

std::vector<std::shared_ptr<ImageInfo>> NewView::FilterAndOrderImages(const ImagesInfo& imagesInfo) {
  // PENDING: the new tab's order and the built-in pictures of the first day.
  return CategoryHelper::FilterImages(imagesInfo.Images(), AppData::Hide3D.Get(), AppData::HideCompleted.Get());
}

bool NewView::IsNewContentAvailable(const ImagesInfo& oldInfo, const ImagesInfo& newInfo) {
  return newInfo.Images().size() > oldInfo.Images().size();
}

std::vector<std::shared_ptr<ImageInfo>> BonusView::FilterAndOrderImages(const ImagesInfo&) {
  // PENDING: the bonus tab's packs.
  return {};
}

std::vector<std::shared_ptr<ImageInfo>> BooksView::FilterAndOrderImages(const ImagesInfo&) {
  // PENDING: the books tab's book covers.
  return {};
}

std::vector<std::shared_ptr<ImageInfo>> CategoryView::FilterAndOrderImages(const ImagesInfo& imagesInfo) {
  // PENDING: the selected category's pictures.
  return {};
}

std::vector<std::shared_ptr<ImageInfo>> EventView::FilterAndOrderImages(const ImagesInfo&) {
  // PENDING: the themed event's pictures.
  return {};
}

std::vector<std::shared_ptr<ImageInfo>> CategoryHelper::FilterImages(const ImageList<>& images, bool hide3D,
                                                                     bool hideCompleted) {
  std::vector<std::shared_ptr<ImageInfo>> shown;
  shown.reserve(images.size());
  for (const std::shared_ptr<ImageInfo>& picture : images) {
    if (!picture || (hide3D && picture->Is3D)) continue;
    // PENDING: leave out completed pictures when asked, once saved works tell which are.
    shown.push_back(picture);
  }
  return shown;
}

}  // namespace dotloom
