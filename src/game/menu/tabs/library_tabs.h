// The sub pages of the library: new (the main list), bonus, books, category and the themed event's list. Each names its
// menu page, its place in the page order and its share of the catalogue. The bonus tab lays its pictures out in
// foldable pack blocks and lends them its cells.
//
// Fields of BonusView (besides the list's): contentParent, noBonusesBlock, socialButton, packBlockTemplate,
// packBlockPromoTemplate.
// NewViewElement adds newBadge; NewBadge has text, discountObj, discountTex, bgDefault, bgDiscount.
#pragma once

#include "game/menu/lists/library_sub_page_view.h"
#include "game/menu/tabs/tab_lists.h"
#include "game/menu/tabs/view_pack_block.h"

namespace dotloom {

class Button;
class Graphic;
class TranslatableText;

// The "new" label of a cell, with a discount when the coin economy offers one.
class NewBadge : public Component {
 public:
  void SetText(std::string text);
  // 0 shows the plain label; any other value the discount, written as minus that many per cent.
  void SetDiscount(int value);
  void Describe(Fields& fields) override;

 private:
  Handle<Text> m_text;
  Handle<Node> m_discountObj;
  Handle<Text> m_discountTex;
  Handle<Node> m_bgDefault, m_bgDiscount;
};

// A cell of the new and category tabs. It raises its impression once a binding, when it lies wholly in view.
class NewViewElement : public LibrarySubPageViewElement {
 public:
  Event<std::shared_ptr<ImageInfo>> OnImpressed;

  void CheckBadge() override;
  bool IsLastDay() const;
  bool IsLocalImageDay() const;
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  Handle<NewBadge> m_newBadge;
};

// A cell of the books tab, which counts its impressions like the new tab's.
class BooksViewElement : public LibrarySubPageViewElement {
 public:
  Event<std::shared_ptr<ImageInfo>> OnImpressed;

 protected:
  void OnUpdate() override;
};

// The cells that the bonus tab lends to its pack blocks.
class BonusViewElement : public PackViewElement {};

class NewView : public LibrarySubPageView<ImageInfo> {
 public:
  // The publication day (yyyyMMdd) of the newest picture: its pictures wear the "new" badge.
  static inline int ImageLastDay = 0;
  static inline bool IsFirstLaunchDay = false;

  MainMenuPage GetMenuPage() const override { return MainMenuPage::Library; }
  WindowOpenStyle GetOpenStyle(MainMenuPage previous) const override;
  std::string WindowName() const override { return "mainMenu_libraryTab"; }
  std::vector<std::shared_ptr<ImageInfo>> FilterAndOrderImages(const ImagesInfo& imagesInfo) override;
  bool IsNewContentAvailable(const ImagesInfo& oldInfo, const ImagesInfo& newInfo) override;
  void Init(std::vector<std::shared_ptr<ImageInfo>> images) override;
  using LibrarySubPageView::Init;
  void ReinitAfterUpdate();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

class BonusView : public LibrarySubPageView<ImageInfo> {
 public:
  MainMenuPage GetMenuPage() const override { return MainMenuPage::Bonus; }
  WindowOpenStyle GetOpenStyle(MainMenuPage previous) const override;
  std::string WindowName() const override { return "mainMenu_bonusTab"; }
  std::vector<std::shared_ptr<ImageInfo>> FilterAndOrderImages(const ImagesInfo&) override { return {}; }
  bool IsNewContentAvailable(const ImagesInfo&, const ImagesInfo&) override { return false; }
  void Init(std::shared_ptr<ImagesInfo> imagesInfo) override;
  using LibrarySubPageView::Init;
  void UpdateContentByRow(bool force) override;
  void OnScrollRectScrolled(Vec2 position) override;
  void LongTapElementHandler(std::shared_ptr<ImageInfo> picture, Handle<Cell> cell) override;
  // A bonus picture needs no unlocking: it opens at once, and the colouring screen comes back to this tab.
  void StartNewImage(const std::shared_ptr<ImageInfo>& picture, ImageOpenType openType) override;
  // Continues the picture's newest work, finished or not.
  void LoadSavedImage(const std::shared_ptr<ImageInfo>& picture) override;
  // The long tap's sheet of a started picture; offline, a picture whose file is not kept here says so instead.
  void DrawAction(const std::shared_ptr<ImageInfo>& picture, Handle<Cell> cell);
  void ResizeAll();
  void ResizeAllInternal();
  void ShowPromoBlock();
  std::string GetPromoBannerName() const;
  // The maker's social page: in the social network's app when it is installed, else on the web.
  void OpenFbPage();
  // Debug menus only: 0 shows the tab without bonuses; 1, once, opens the catalogue's first bonus picture.
  void DebugInit(int param) override;
  // Whole opened packs, then the pictures opened one by one.
  ImageList<BonusImageInfo> FilterAndOrderBonusImages(const ImagesInfo& imagesInfo) const;
  // The blocks in display order, the promo block first.
  std::vector<Handle<BonusViewPackBlock>> Blocks() const;
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnUpdate() override;

 private:
  static constexpr int kPhoneCells = 14;
  static constexpr int kPhoneCellsBelow = 20;
  static constexpr float kResizeDelay = 0.1f;
  static constexpr float kContentSlack = 5;
  static constexpr float kContentMargin = 20;

  Handle<PackViewElement> GetFreeBonusViewElement();
  // Deletes the work once the player confirms, and lowers the progress of its pack's block.
  void DeleteAction(const std::shared_ptr<ImageInfo>& picture, const std::string& saveId) override;
  Handle<BonusViewPackBlock> MakeBlock(const Template& blockTemplate);

  Vec2 savedScrollPosition{0, 0};
  int debugParam = -1;  // The debug opening already done.
  // The blocks of packs by name, in display order. The promo block is kept apart, so that it never takes the place
  // of a block of the same pack's single pictures.
  std::vector<std::pair<std::string, Handle<BonusViewPackBlock>>> m_packBlocks;
  Handle<BonusViewPromoBlock> newBlockPromo;
  std::vector<std::string> bonusesList;
  std::vector<TabLists::PackGroup> m_groupsByPack;
  Handle<Node> m_contentParent;
  Handle<Node> m_noBonusesBlock;
  Handle<Button> m_socialButton;
  Template m_packBlockTemplate;
  Template m_packBlockPromoTemplate;
  DelayedLayout m_layout;
};

class BooksView : public LibrarySubPageView<ImageInfo> {
 public:
  MainMenuPage GetMenuPage() const override { return MainMenuPage::Books; }
  WindowOpenStyle GetOpenStyle(MainMenuPage previous) const override;
  std::string WindowName() const override { return "mainMenu_booksTab"; }
  std::vector<std::shared_ptr<ImageInfo>> FilterAndOrderImages(const ImagesInfo& imagesInfo) override;
  bool IsNewContentAvailable(const ImagesInfo& oldInfo, const ImagesInfo& newInfo) override {
    return newInfo.BookImages().size() > oldInfo.BookImages().size();
  }
  void TapElementHandler(std::shared_ptr<ImageInfo> picture, Handle<Cell> cell) override;
  void Init(std::vector<std::shared_ptr<ImageInfo>> images) override;
  using LibrarySubPageView::Init;
  static std::vector<std::shared_ptr<ImageInfo>> GetBookImages(const ImagesInfo& imagesInfo);

 protected:
  void OnDestroy() override;
};

class CategoryView : public LibrarySubPageView<ImageInfo> {
 public:
  MainMenuPage GetMenuPage() const override { return MainMenuPage::Category; }
  WindowOpenStyle GetOpenStyle(MainMenuPage) const override { return WindowOpenStyle::FromRight; }
  std::string WindowName() const override { return "category"; }
  std::vector<std::shared_ptr<ImageInfo>> FilterAndOrderImages(const ImagesInfo& imagesInfo) override;
  bool IsNewContentAvailable(const ImagesInfo&, const ImagesInfo&) override { return false; }
  void Init(std::shared_ptr<ImagesInfo> imagesInfo) override;
  void Init(std::vector<std::shared_ptr<ImageInfo>> images) override;
  using LibrarySubPageView::Init;

 protected:
  void OnDestroy() override;
};

// Fields, beside a list's: eventPanel, eventPanelComplete (take the event's panel colour), eventBack and eventBarBack
// (its background colour; the second hides the rows that scroll under the bar).
class EventView : public LibrarySubPageView<ImageInfo> {
 public:
  using LibrarySubPageView::Init;
  void Init(std::shared_ptr<ImagesInfo> imagesInfo) override;
  void Describe(Fields& fields) override;
  MainMenuPage GetMenuPage() const override { return MainMenuPage::Event; }
  WindowOpenStyle GetOpenStyle(MainMenuPage) const override { return WindowOpenStyle::FromLeft; }
  std::string WindowName() const override { return "mainMenu_eventTab"; }
  std::vector<std::shared_ptr<ImageInfo>> FilterAndOrderImages(const ImagesInfo& imagesInfo) override;
  bool IsNewContentAvailable(const ImagesInfo&, const ImagesInfo&) override { return false; }
  // A rebuild of the open tab works out the player's place in the event afresh, since pictures may have been
  // completed since the list was first made.
  void ReInit() override;

 private:
  bool m_updateProgress = false;  // The list is recomputed, not taken from the last answer.
  Handle<Graphic> m_eventPanel;
  Handle<Graphic> m_eventPanelComplete;
  Handle<Graphic> m_eventBack;
  Handle<Graphic> m_eventBarBack;
  Handle<TranslatableText> m_emptyTitle, m_emptyText;  // What the empty list says.
};

template <class T>
bool& LibrarySubPageView<T>::NewViewFirstLaunchDay() {
  return NewView::IsFirstLaunchDay;
}

namespace CategoryHelper {
// The pictures that the hide settings leave, in catalogue order; completion is read from the player's saved works.
std::vector<std::shared_ptr<ImageInfo>> FilterImages(const ImageList<>& images, bool hide3D, bool hideCompleted);
// Whether a picture that the current hide settings keep has this category.
bool CheckVisibleCategory(const ImagesInfo& imagesInfo, int id);
bool CheckVisibleCategory(const ImagesInfo& imagesInfo);
// Completion as the player's saved works tell it: any completed work, and every work completed.
bool AnySaveCompleted(const ImageInfo& picture);
bool AllSavesCompleted(const ImageInfo& picture);
// The catalogue's books, in the order in which it first names them.
BookGroups Books(const ImagesInfo& imagesInfo);
}  // namespace CategoryHelper

}  // namespace dotloom
