// The poly tab: a library sub page whose pictures are grouped into numbered segments that unlock one after another
// as the player saves works. A segment n stays blocked until n * 10 poly works are saved; its block shows the progress
// towards that, can be folded, and lifts the lock from its cells one by one when it opens. No page offers the tab:
// a page that used it would build the blocks, hand them free cells and count the saves.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "game/menu/lists/block_cell_view_element.h"
#include "game/menu/lists/library_sub_page_view.h"

namespace dotloom {

class Graphic;
class Text;

// Saves that count towards the segments; nothing advances it yet.
inline int PolyViewSavesCount = 0;

class PolyView : public LibrarySubPageView<ImageInfo> {
 public:
  static constexpr int m_itemsInSegment = 12;
  static constexpr int m_itemsToUnlockSegment = 10;

  MainMenuPage GetMenuPage() const override { return MainMenuPage::Library; }
  WindowOpenStyle GetOpenStyle(MainMenuPage previous) const override {
    return previous == MainMenuPage::Event ? WindowOpenStyle::FromRight : WindowOpenStyle::FromLeft;
  }
  std::string WindowName() const override { return "mainMenu_polyTab"; }
  std::vector<std::shared_ptr<ImageInfo>> FilterAndOrderImages(const ImagesInfo& imagesInfo) override;
  bool IsNewContentAvailable(const ImagesInfo&, const ImagesInfo&) override { return false; }
};

// The pictures of one segment and where its block stands.
struct PolyPackInfo {
  std::vector<std::shared_ptr<ImageInfo>> imagesList;
  float postition = 0;
};

// A cell of a segment block. Fields, beside a library cell's: elementContainer, animator, text.
class PolyViewElement : public BlockCellViewElement {
 public:
  enum class BusynessState { Free = 0, Hidden = 1, Busy = 2 };
  static constexpr float kUnblockPhaseSeconds = 0.3f;

  BusynessState State = BusynessState::Free;

  bool IsSegmentLocked() const override;
  void ReinitLocks() override;
  void SetSegment(int value);
  int Segment() const { return m_segment; }
  bool CheckSegmentLockStatus() const;
  void AnimatingTime(bool value);
  Task<> AnimateUnBlocking();
  void PlayCompleteAnimation(const Handle<Node>& parent);
  void FinishAnimation();

  void Describe(Fields& fields) override;

 private:
  bool m_isAnimating = false;

  int m_segment = 0;
  Handle<Node> m_elementContainer;
  Handle<class Animator> m_animator;
  Handle<Text> m_text;
};

// The block of one segment: a header with its title, progress and fold mark over a grid of its cells.
// Fields: grid, titleBlock, foldSprite, unfoldSprite (the fold mark's two faces), title, progressText, childsBlock.
class PolyViewPackBlock : public Component {
 public:
  enum class FoldState { Undefined = 0, Folded = 1, Unfolded = 2 };
  static constexpr float PotantialSize = 5400;
  static constexpr float kNextCellSeconds = 0.2f;

  std::function<Handle<PolyViewElement>()> GetFreeDailyViewElement;
  Event<> OnSizeChanged;
  FoldState State = FoldState::Undefined;

  virtual void Init(int packName, std::vector<std::shared_ptr<ImageInfo>> pictures, Handle<Node> defaultParent,
                    std::function<Handle<PolyViewElement>()> freeCell, Handle<Node> content);
  virtual float CalculateSize() const;
  float Size() const { return CalculateSize(); }
  void SetCorrectPosition(float positionY);
  void UpdateProgressText();
  // Switches off the cells far outside the view and loads the others.
  void UpdateChilds();
  std::string ProgressText() const;
  void SetAnimatingView();
  Task<> AnimatePolyElements();
  void AnimateCompletedElement(const std::shared_ptr<ImageInfo>& picture, const Handle<Node>& parent);
  void FinishElementAnimation(const std::shared_ptr<ImageInfo>& picture);
  void Click();
  void ChangeFoldState(FoldState state);
  void ApplyFoldState();
  void Fold();
  void Unfold();
  const std::vector<Handle<PolyViewElement>>& Elements() const { return m_polyElements; }

  void Describe(Fields& fields) override;

 private:
  Handle<PolyViewElement> CellOf(const std::shared_ptr<ImageInfo>& picture) const;

  bool elementGenerated = false;
  std::vector<Handle<PolyViewElement>> m_polyElements;
  float m_updateDistance = 1000;
  std::vector<std::shared_ptr<ImageInfo>> m_imageInfos;
  Handle<Node> m_defaultElementsParent;
  Handle<Node> m_grid;
  Handle<Node> m_titleBlock;
  Handle<Node> m_foldSprite, m_unfoldSprite;  // The fold mark's two faces.
  Handle<Text> m_title, m_progressText;
  Handle<Node> m_childsBlock;
  Handle<Node> m_packRt, m_contentRt, m_canvasRt;
  bool IsBanner = false;
  int m_segmentIndex = 0;
};

// The tab's button and its place among the tabs; they carry nothing of their own.
class PolyTabButton : public Component {};
class PolyTabPosition : public Component {};

}  // namespace dotloom
