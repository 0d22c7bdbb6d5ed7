// The recycled picture list of the menu: a vertical scroll over a CustomGrid with a fixed pool of cells. Only the
// pictures around the current row have a cell; when the top row changes, the cells that left the window take the
// indexes that came into it. Loads are staggered a frame apart and wait while the list is flung.
//
// Fields: scrollRect, grid, speedForLoading, blockSpeed, elementsCount, topImagesCount, bottomImagesCount, blockPlane.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/scene/templates.h"
#include "engine/ui/scroll_rect.h"
#include "game/core/my_system_info.h"
#include "game/menu/lists/custom_grid.h"
#include "game/menu/lists/images_view_base.h"
#include "game/menu/lists/viewable_image_renderer.h"

namespace dotloom {

// The pool and window sizes on tablets, where three columns show more of each row.
inline constexpr int kTabletElementsCount = 24;
// Together with the default 6 pictures above the row this makes a window of 24, as many as the
// tablet pool has cells.
inline constexpr int kTabletBottomImagesCount = 18;

// Init builds the pool once and fills it; after that scrolling, and the slowing down seen in
// OnUpdate, lead to UpdateContentByRow, which hands cells from picture to picture.
template <class T>
class ImagesView : public ImagesViewBase {
 public:
  using Cell = ViewableImageRenderer<T>;

  virtual bool Inited() const { return !m_elements.empty() && m_elements.front() && m_elements.front()->Loaded(); }

  // A cell that already carries an index in the window keeps its picture, so a caller that swaps
  // the list must first set the cells' indexes to -1. The pool is made on the first call and
  // reused afterwards, so a later change of the pool size adds no cells.
  virtual void Init(std::vector<std::shared_ptr<T>> images) {
    if (MySystemInfo::IsTablet()) SetupElementsAmount(kTabletElementsCount, kTabletBottomImagesCount);
    m_images = std::move(images);
    m_currentRowIndex = -1;
    if (m_grid) {
      const int count = static_cast<int>(m_images.size());
      const int columns = std::max(1, m_grid->ColumnCount());
      // Rounds up so that a last, partly filled row counts: 7 pictures make (7 + 2) / 3 = 3 rows
      // of three, or (7 + 1) / 2 = 4 rows of two.
      m_grid->SetRowCount(MySystemInfo::IsTablet() ? (count + columns - 1) / columns : (count + 1) / columns);
    }
    if (m_elements.empty()) {
      for (int index = 0; index < m_elementsCount; ++index) GenerateElement();
    }
    ShowIndex(0);
    UpdateContentByRow(true);
  }

  virtual Handle<Cell> GenerateElement() {
    if (!m_grid) throw std::runtime_error("M_grid is null in ImagesView GenerateElement");
    const Handle<Node> node = GetCellTemplate().Instantiate(m_grid->GetNode());
    node->SetActive(true);
    const Handle<Cell> cell = node->GetComponent<Cell>();
    if (!cell) throw std::runtime_error("the cell template of " + GetNode()->Name() + " has no picture cell");
    cell->SetIndex(-1);
    cell->SubscribePointer(Handle<ImagesView>(this));
    m_elements.push_back(cell);
    return cell;
  }

  virtual void ShowIndex(int index) {
    // The list is put at that row and stays there: a motion left from before, such as the spring back of a place
    // restored before the rows were known, would carry it off.
    if (m_scrollRect) m_scrollRect->StopMovement();
    if (m_grid) m_grid->ShowIndex(index);
  }

  virtual void MoveToTop() {
    if (m_scrollRect) {
      // Vertical position 1 is the top; the velocity is cleared as well so that a running fling
      // can't carry the list off again.
      m_scrollRect->SetNormalizedPosition({0, 1});
      m_scrollRect->SetVelocity({0, 0});
    }
    UpdateContentByRow(false);
  }

  virtual void OnScrollRectScrolled(Vec2) { UpdateContentByRow(false); }

  // Gives the pictures around the top row a cell. Without force it does nothing while the row is
  // unchanged; a forced call goes through the same row again, which starts the loads that were
  // held back.
  virtual void UpdateContentByRow(bool force) {
    if (!m_grid) return;
    const int row = m_grid->GetCurrentRow();
    if (row < 0 || row >= m_grid->RowCount()) return;
    if (row == m_currentRowIndex && !force) return;
    if (m_elements.empty() || std::ranges::any_of(m_elements, [](const Handle<Cell>& cell) { return !cell; })) return;

    std::vector<Handle<Cell>> free = m_elements;
    // Lowest index first, with free cells at -1 before the rest: the front is the cell furthest up
    // the list and the back the one furthest down.
    std::ranges::stable_sort(free, {}, [](const Handle<Cell>& cell) { return cell->Index(); });
    const int previous = std::exchange(m_currentRowIndex, row);
    const int columns = std::max(1, m_grid->ColumnCount());
    const int count = static_cast<int>(m_images.size());
    const float velocity = m_scrollRect ? m_scrollRect->Velocity().y : 0;
    const bool slow = -static_cast<float>(m_speedForLoading) < velocity && velocity < m_speedForLoading;
    int queue = 0;
    const auto startLoading = [&](Cell& cell) {
      if (slow) {
        cell.LoadContent(queue++);
      } else {
        cell.ShowWaiter();
      }
    };

    // With row 5, two columns and the default counts the window runs from 10 - 6 = 4 to 10 + 13 =
    // 23; indexes outside the list are skipped.
    for (int offset = -m_topImagesCount; offset < m_bottomImagesCount; ++offset) {
      const int index = row * columns + offset;
      if (index < 0 || index >= count) continue;
      auto found = std::ranges::find_if(m_elements, [&](const Handle<Cell>& cell) { return cell->Index() == index; });
      Handle<Cell> cell;
      if (found == m_elements.end()) {
        if (free.empty()) continue;
        // Moving down takes the cell with the lowest index, moving up or staying the one with the
        // highest. Right after Init the previous row is -1, so row 0 counts as moving down.
        cell = row > previous ? free.front() : free.back();
        cell->SetIndex(index);
        cell->Clear();
        cell->Init(m_images[index]);
        cell->GetNode()->SetActive(true);
        startLoading(*cell);
      } else {
        cell = *found;
        if (!cell->Loaded()) startLoading(*cell);
      }
      // A cell with a place in the window must not be taken for a later index. Cells still in this
      // list at the end keep their index and content, so scrolling back can use them as they are.
      std::erase(free, cell);
    }
    m_grid->RepositChildren();
  }

  virtual void LongTapElementHandler(std::shared_ptr<T> picture, Handle<Cell> cell) {}
  virtual void TapElementHandler(std::shared_ptr<T> picture, Handle<Cell> cell) {}
  virtual int GetCurrentIndexAfterUpdateSettings() { return 0; }
  virtual void ShowLibrarySavedPosition(Vec2 position) {
    if (m_scrollRect && m_scrollRect->Content()) m_scrollRect->Content()->SetAnchoredPosition(position);
  }
  virtual void SetupElementsAmount(int all, int bottom) {
    m_elementsCount = all;
    m_bottomImagesCount = bottom;
  }
  // The cell the pool is made of.
  virtual const Template& GetCellTemplate() const = 0;
  void CloseBigPreview() {}

  const std::vector<std::shared_ptr<T>>& Images() const { return m_images; }
  const std::vector<Handle<Cell>>& Elements() const { return m_elements; }
  int CurrentRowIndex() const { return m_currentRowIndex; }
  Handle<ScrollRect> ScrollRectPtr() const { return m_scrollRect; }
  Handle<CustomGrid> Grid() const { return m_grid; }

  void Describe(Fields& fields) override {
    BaseWindow::Describe(fields);
    fields("scrollRect", m_scrollRect)("grid", m_grid)("speedForLoading", m_speedForLoading)(
        "blockSpeed", m_blockSpeed)("elementsCount", m_elementsCount)("topImagesCount", m_topImagesCount)(
        "bottomImagesCount", m_bottomImagesCount)("blockPlane", m_blockPlane);
  }

 protected:
  void OnCreate() override {
    BaseWindow::OnCreate();
    // Goes through the virtual handler, so a derived page's override runs on a scroll change too.
    if (m_scrollRect) m_scrollRect->OnValueChanged.Add(this, [this](Vec2 position) { OnScrollRectScrolled(position); });
  }
  void OnUpdate() override {
    const float velocity = m_scrollRect ? m_scrollRect->Velocity().y : 0;
    const auto speed = static_cast<float>(m_speedForLoading);
    if (m_blockPlane) m_blockPlane->SetActive(std::abs(velocity) > static_cast<float>(m_blockSpeed));
    // Fires as the speed falls through the limit, say from 1500 to 800 with a limit of 1000. The
    // update has to be forced: the row may be the same, yet its cells still show the waiter.
    if ((m_speedForLoading >= 1 && m_prevVelocity.y > speed && velocity < speed) ||
        (m_prevVelocity.y < -speed && velocity > -speed)) {
      UpdateContentByRow(true);
    }
    m_prevVelocity = m_scrollRect ? m_scrollRect->Velocity() : Vec2{};
  }
  void OnPause(bool paused) override {
    if (!GetNode()->IsActiveInTree() || m_elements.empty()) return;
    for (const Handle<Cell>& cell : m_elements) {
      if (!cell) continue;
      if (paused) {
        cell->Visible = false;
      } else {
        cell->CheckIsVisible();
      }
    }
  }

  std::vector<std::shared_ptr<T>> m_images;
  int m_currentRowIndex = -1;
  Vec2 m_prevVelocity;
  Handle<ScrollRect> m_scrollRect;
  Handle<CustomGrid> m_grid;
  int m_speedForLoading = 1000;
  int m_blockSpeed = 500;
  int m_elementsCount = 40;
  int m_topImagesCount = 6;
  int m_bottomImagesCount = 14;
  std::vector<Handle<Cell>> m_elements;
  Handle<Node> m_blockPlane;
  int m_currentIndexAfterUpdateSettings = 0;
};

}  // namespace dotloom
