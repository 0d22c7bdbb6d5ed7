// A foldable block of pictures: a title bar with a fold button, a title and a progress count over a grid of its own.
// The block holds no cells: its tab lends it cells for the pictures near the screen and takes them back when they move
// away, so a tab of many blocks needs no more cells than one list. The tab stacks its blocks by their Size and
// restacks them when one raises OnSizeChanged.
//
// Fields of ViewPackBlock: titleBlock, foldSprite, unfoldSprite, title, progressText, childsBlock, grid,
// foldButton. BonusViewPromoBlock adds promoView, newLabel and promoButton.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/event.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/core/app_data/stored_value.h"
#include "game/menu/lists/block_cell_view_element.h"

namespace dotloom {

class Button;
class CustomGrid;
class Text;

// A layout asked for a little later. The windows stop their routines whenever they open or close, so the wait is
// counted in their frame updates instead.
class DelayedLayout {
 public:
  void Request(float seconds) { m_due = m_due ? std::min(*m_due, seconds) : seconds; }
  // True once, in the frame in which the time has come.
  bool Tick(float delta) {
    if (!m_due) return false;
    *m_due -= delta;
    if (*m_due > 0) return false;
    m_due.reset();
    return true;
  }

 private:
  std::optional<float> m_due;
};

enum class PackFoldState { Undefined = 0, Folded = 1, Unfolded = 2 };
DOTLOOM_ENUM_NAMES(PackFoldState, Undefined, Folded, Unfolded)

// A lent cell is Free or Busy; a tab looking for one prefers a Free one, then a Hidden one.
enum class ElementBusynessState { Free = 0, Hidden = 1, Busy = 2 };

// A library cell that a tab lends to its blocks.
class PackViewElement : public BlockCellViewElement {
 public:
  ElementBusynessState State = ElementBusynessState::Free;

  std::optional<std::string> GetSaveId() const override;
};

class ViewPackBlock : public Component {
 public:
  using CellSource = std::function<Handle<PackViewElement>()>;

  Event<> OnSizeChanged;
  PackFoldState State = PackFoldState::Undefined;

  virtual void Init(std::string packName, std::vector<std::shared_ptr<ImageInfo>> pictures, Handle<Node> defaultParent,
                    CellSource cellSource);
  float Size() { return CalculateSize(); }
  virtual float CalculateSize();
  const std::map<std::string, Handle<PackViewElement>>& Elements() const { return m_elements; }
  const std::string& PackName() const { return m_packName; }
  const std::vector<std::shared_ptr<ImageInfo>>& Pictures() const { return m_imageInfos; }

  void UpdateChilds();
  // Gives every attached cell back to its tab.
  void ReleaseAll();
  void Click() { ChangeFoldState(PackFoldState::Undefined); }
  // Undefined toggles a set state.
  void ChangeFoldState(PackFoldState state);
  void ApplyFoldState();
  void SetupPackText(DateTime month);
  void SetupPackText(const std::string& packName);

  void Describe(Fields& fields) override;

 protected:
  virtual void SetStartFoldState() {}
  virtual void RememberFoldState() {}
  void OnCreate() override;
  void ChangeFoldStateFromList(const CachedList& folded);
  void RememberFoldStateInList(const CachedList& folded);
  void SetTitle(const std::string& key);
  int CompletedCount() const;

  int fullCheckTimes = 0;
  float m_updateDistance = 0;
  std::string m_packName;
  std::vector<std::shared_ptr<ImageInfo>> m_imageInfos;
  Handle<Node> m_defaultElementsParent;
  CellSource GetFreePackViewElement;
  std::map<std::string, Handle<PackViewElement>> m_elements;
  Handle<CustomGrid> m_grid;
  Handle<Node> m_titleBlock;
  Handle<Node> m_foldSprite, m_unfoldSprite;  // The fold button's look when folded and when unfolded.
  Handle<Text> m_title;
  Handle<Text> m_progressText;
  Handle<Node> m_childsBlock;
  Handle<Button> m_foldButton;

 private:
  static constexpr float kPhoneUpdateDistance = 1000;
  static constexpr float kTabletUpdateDistance = 2000;
  // A block this far from the screen with no cells is looked at only in its first passes.
  static constexpr float kFarBlock = 10000;
  static constexpr int kFullChecks = 2;

  void Release(const std::string& id);
};

class BonusViewPackBlock : public ViewPackBlock {
 public:
  bool IsBanner = false;
  void Init(std::string packName, std::vector<std::shared_ptr<ImageInfo>> pictures, Handle<Node> defaultParent,
            CellSource cellSource) override;

 protected:
  void SetStartFoldState() override;
  void RememberFoldState() override;
  void OnEnable() override;
};

// Offers the pack of the social-network bonus banner that the player has not opened yet.
class BonusViewPromoBlock : public BonusViewPackBlock {
 public:
  void Init(std::string packName, std::vector<std::shared_ptr<ImageInfo>> pictures, Handle<Node> defaultParent,
            CellSource cellSource) override;
  float CalculateSize() override;
  void OnClickBanner();
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  Handle<Node> PromoView;
  Handle<Node> newLabel;
  Handle<Button> m_promoButton;
};

class DailyViewMonthBlock : public ViewPackBlock {
 protected:
  void SetStartFoldState() override;
  void RememberFoldState() override;
};

// What the lists of pack blocks share: the cell a block borrows from its list's pool (a free one first, then a hidden
// one, else a new one), and how far the list must move before its blocks lay out their cells again.
template <class Pool, class Generate>
Handle<PackViewElement> BorrowPackViewElement(const Pool& pool, Generate generate) {
  Handle<PackViewElement> hidden;
  for (const auto& cell : pool) {
    const Handle<PackViewElement> element = cell.template As<PackViewElement>();
    if (!element) continue;
    if (element->State == ElementBusynessState::Free) return element;
    if (!hidden && element->State == ElementBusynessState::Hidden) hidden = element;
  }
  return hidden ? hidden : generate().template As<PackViewElement>();
}

// True, and the position kept, once the list has moved far enough from the last kept position.
inline bool PackListMovedFarEnough(Vec2& saved, Vec2 position) {
  constexpr float kDown = 1500, kUp = -800;
  const float moved = position.y - saved.y;
  if (moved <= kDown && moved >= kUp) return false;
  saved = position;
  return true;
}

template <class Block>
void ScrollPackCells(const std::vector<Handle<Block>>& blocks) {
  for (const Handle<Block>& block : blocks) {
    for (const auto& [id, cell] : block->Elements()) {
      if (cell) cell->OnScroll();
    }
  }
}

}  // namespace dotloom
