/*
 * Lays out square cells in rows by their index and translates between indexes, rows and scroll
 * positions. A vertical Measure runs RepositChildren, which derives the cell size from the grid's
 * width, places the cells and sets the grid's height. The position methods reuse that cell size,
 * so they depend on a pass having run at a real width. The category grid adds a horizontal scroll
 * that is carried from one instance to the next in MainMenu::CatScroll.
 */
#include "game/menu/lists/custom_grid.h"

#include <cmath>

#include "game/core/my_system_info.h"
#include "game/menu/main_menu.h"

namespace dotloom {

DOTLOOM_COMPONENT(CustomGridChild)
DOTLOOM_COMPONENT(CustomGrid)
DOTLOOM_COMPONENT(CustomCategoryGrid)

namespace {

// A conversion that never overflows: what does not fit, infinities and NaN included, reads as the smallest int.
int TruncateToInt(double value) {
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  // Written as a negated range test because NaN fails both comparisons and so lands here too. What
  // passes is cut towards zero: 2.9 gives 2.
  if (!(value >= kLowest && value <= kHighest)) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

void CustomGrid::Describe(Fields& fields) {
  LayoutGroup::Describe(fields);
  fields("scrollContent", m_RectScrollContent)("columns", m_columnCount)("rows", m_rowCount)("spacing", m_spacing)(
      "minContentSizeFormParent", minContentSizeFormParent);
}

int CustomGrid::ColumnCount() const { return MySystemInfo::IsTablet() ? kTabletColumns : m_columnCount; }

// Used for turning indexes into scroll positions. On phones it is a fixed number, whereas
// ColumnCount, which places the cells, follows the grid's own setting.
int CustomGrid::DeviceColumns() const { return MySystemInfo::IsTablet() ? kTabletColumns : kRememberedPerRow; }

void CustomGrid::SetColumnCount(int count) {
  if (count == m_columnCount) return;
  m_columnCount = count;
  // Makes the next layout pass write the height again; nothing moves until then.
  resized = false;
}

void CustomGrid::SetRowCount(int count) {
  if (count == m_rowCount) return;
  m_rowCount = count;
  resized = false;
}

float CustomGrid::SizeY() const {
  const Padding& padding = GetPadding();
  // There is one gap fewer than rows: three rows of 100 with gaps of 10 and padding of 20 at both
  // ends give 330 + 40 - 10 = 360.
  return (m_childSize + m_spacing.y) * static_cast<float>(m_rowCount) + padding.top + padding.bottom - m_spacing.y;
}

LayoutSizes CustomGrid::Measure(Axis axis) {
  if (axis == Axis::Horizontal) return {};
  // The height depends on the width through the square cells, so measuring needs the full
  // placement.
  RepositChildren();
  return m_verticalSizes;
}

void CustomGrid::RepositChildren() {
  const Padding& padding = GetPadding();
  const int columns = std::max(1, ColumnCount());
  const float width = GetNode()->Size().x;
  // A width of 660 with padding of 20 at each side, gaps of 10 and three columns gives (660 - 40 -
  // 20) / 3 = 200.
  m_childSize = (width - padding.left - padding.right - m_spacing.x * static_cast<float>(columns - 1)) /
                static_cast<float>(columns);
  const float step = m_childSize + m_spacing.y;

  // The cells are read again on every pass, so that one added or lent since the last pass is placed too.
  customGridChildren.clear();
  for (const Handle<Node>& child : GetNode()->Children()) {
    if (const Handle<CustomGridChild> cell = child->GetComponent<CustomGridChild>()) customGridChildren.push_back(cell);
  }
  for (const Handle<CustomGridChild>& cell : customGridChildren) {
    if (!cell) continue;
    Node& node = *cell->GetNode();
    // A negative index marks a cell not in use; it is moved out of the way instead of being
    // hidden.
    if (cell->Index() < 0) {
      node.SetAnchoredPosition({kParked, kParked});
      continue;
    }
    if (!cell->Resized) {
      node.SetAnchors({0, 1}, {0, 1});
      node.SetPivot({0, 1});
      node.SetSizeDelta({m_childSize, m_childSize});
    }
    const int index = cell->Index();
    // With cells of 200, gaps of 10, padding of 20 and three columns, index 7 is column 1 of row
    // 2, at x 230 and y -440.
    node.SetAnchoredPosition({(m_childSize + m_spacing.x) * static_cast<float>(index % columns) + padding.left,
                              -step * static_cast<float>(index / columns) - padding.top});
    cell->Resized = m_childSize >= kMinChildSize;  // A grid laid out while hidden sizes its cells again.
  }

  const float extra = padding.top + padding.bottom - m_spacing.y;
  // Room for two rows, which is more than the preferred height when the grid has one;
  // minContentSizeFormParent makes the grid at least this tall.
  const float minimum = step * 2 + extra;
  const float preferred = step * static_cast<float>(m_rowCount) + extra;
  m_verticalSizes = {minimum, preferred, preferred};
  SetLayoutSizes(Axis::Vertical, m_verticalSizes);
  if (!resized || std::abs(GetNode()->Size().y - preferred) > kHeightSlack) {
    const float height = minContentSizeFormParent ? std::max(preferred, minimum) : preferred;
    GetNode()->SetSizeAlong(Index(Axis::Vertical), height);
  }
  resized = true;
}

void CustomGrid::ShowIndex(int index) {
  // A grid not yet laid out has no usable cell size, so it is placed first.
  if (m_childSize < kMinChildSize) RepositChildren();
  rectScrollContent()->SetAnchoredPosition(
      {0,
       (m_childSize + m_spacing.y) * static_cast<float>(index / kRememberedPerRow) + GetPadding().top - m_spacing.y});
}

int CustomGrid::GetCurrentRow() {
  if (m_childSize < kMinChildSize) {
    // The late pass helps later calls; this one still works with the size at hand. The handle is
    // tested because the grid may be gone by then.
    StartDelayed(kLateRepositSeconds, [handle = Handle<CustomGrid>(this)] {
      if (handle) handle->RepositChildren();
    });
  }
  const double position = rectScrollContent()->AnchoredPosition().y + GetPadding().top;
  return TruncateToInt(position / (static_cast<double>(m_childSize) + m_spacing.y));
}

float CustomGrid::GetPositionForIndex(int index) const {
  // Stops one gap short of the row's top: with a step of 210 and padding of 20, row 2 begins at
  // 440 and this gives 430.
  return (m_childSize + m_spacing.y) * static_cast<float>(index / DeviceColumns()) + GetPadding().top - m_spacing.y;
}

float CustomGrid::GetRowPosition(int rowIndex) const {
  return (m_childSize + m_spacing.y) * static_cast<float>(rowIndex) + GetPadding().top - m_spacing.y;
}

float CustomGrid::GetPolyRowPosition(int index) const {
  const float header = kPackHeader - m_spacing.y;
  const float first = index < kPackSize ? 0 : header;
  // Each pack after the first adds one header, which takes the place of a gap: pack 1 gets it from
  // first, and pack 3 gets first plus two more. The maximum keeps the first pack from going
  // negative.
  return (m_spacing.y + m_childSize) * static_cast<float>(index / DeviceColumns()) + first +
         std::max(0.0f, header * static_cast<float>(index / kPackSize - 1)) - m_spacing.y;
}

int CustomGrid::GetIndexForPosition(float position) const {
  // Spreads the header's height evenly over the rows of a pack, so the result is an estimate. It
  // is the first index of a row: row 4 with three columns gives 12.
  const float rowHeight = m_spacing.y + m_childSize + (kPackHeader - m_spacing.y) / kPackRowsPerHeader;
  return TruncateToInt(position / rowHeight) * DeviceColumns();
}

void CustomCategoryGrid::ShowCategory() {
  // Puts back the sideways scroll that the last destroyed category grid left in CatScroll;
  // ShowNewCategory goes to the start instead.
  if (transformPos) transformPos->SetAnchoredPosition({MainMenu::CatScroll, transformPos->AnchoredPosition().y});
}

void CustomCategoryGrid::ShowNewCategory() {
  if (transformPos) transformPos->SetAnchoredPosition({0, transformPos->AnchoredPosition().y});
}

void CustomCategoryGrid::OnDestroy() {
  if (transformPos) MainMenu::CatScroll = transformPos->AnchoredPosition().x;
}

}  // namespace dotloom
