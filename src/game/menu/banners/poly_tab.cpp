/*
 * Runs the numbered blocks of pictures that open as saves accumulate. A block takes its cells from
 * a supplier once, binds each to a picture and a segment number, and from then on switches them by
 * distance from the view, folds them and plays their unlock. Blocks and cells both measure
 * progress against the same global save count. For the unlock, SetAnimatingView has to come before
 * AnimatePolyElements, since it holds the locks in place until each cell fades its own.
 */
#include "game/menu/banners/poly_tab.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/text/text_case.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/core/app_data/app_data.h"
#include "game/core/my_system_info.h"
#include "game/menu/lists/cell_marks.h"
#include "game/menu/lists/custom_grid.h"
#include "game/menu/screen/library_page_view.h"
#include "game/ui/localization/localization_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(PolyView)
DOTLOOM_COMPONENT(PolyViewElement)
DOTLOOM_COMPONENT(PolyViewPackBlock)
DOTLOOM_COMPONENT(PolyTabButton)
DOTLOOM_COMPONENT(PolyTabPosition)

namespace {

constexpr float kTabletUpdateDistance = 2000;
constexpr float kPhoneUpdateDistance = 1000;
constexpr float kWholeAlpha = 1;

}  // namespace

// The tab takes the pictures as they come, with no filter and no sorting.
std::vector<std::shared_ptr<ImageInfo>> PolyView::FilterAndOrderImages(const ImagesInfo& imagesInfo) {
  return imagesInfo.GetAllImages();
}

// ---- Cells

void PolyViewElement::Describe(Fields& fields) {
  LibrarySubPageViewElement::Describe(fields);
  fields("elementContainer", m_elementContainer)("animator", m_animator)("text", m_text);
}

bool PolyViewElement::IsSegmentLocked() const { return m_locked && m_locked->IsSegmentLocked; }

bool PolyViewElement::CheckSegmentLockStatus() const {
  // Segment 2 needs 20 saves: at 19 it is locked, at 20 it is open. Segment 0 needs none, so it is
  // open from the start.
  return PolyViewSavesCount < m_segment * PolyView::m_itemsToUnlockSegment;
}

void PolyViewElement::ReinitLocks() {
  const std::shared_ptr<ImageInfo>& picture = ViewableInfo();
  if (!picture || !m_locked) return;
  // The premium mark and the segment lock are independent: buying or unlocking a picture clears
  // the first and leaves the second alone.
  m_locked->Activate(picture->CustomAccessStatus() == AccessStatus::Premium &&
                     !AppData::UnlockedImages.Get().contains(picture->Id));
  // While the unlock animation is due or running, the saved count must not lift the lock early, so
  // it is left as AnimatingTime set it.
  if (!m_isAnimating) m_locked->BlockSegment(CheckSegmentLockStatus());
}

void PolyViewElement::SetSegment(int value) {
  // An unchanged number skips the lock update, so a caller that changed something else has to call
  // ReinitLocks itself.
  if (value == m_segment) return;
  m_segment = value;
  ReinitLocks();
}

void PolyViewElement::AnimatingTime(bool value) {
  m_isAnimating = value;
  if (value) {
    // Blocks the cell whatever the count says, because by the time the animation starts the count
    // has already reached the goal and the lock would otherwise be gone.
    if (m_locked) m_locked->BlockSegment(true);
  } else {
    ReinitLocks();
  }
}

Task<> PolyViewElement::AnimateUnBlocking() {
  const Handle<PolyViewElement> self = this;
  const Handle<Node> mark = m_locked ? m_locked->GetNode() : nullptr;
  const Handle<Graphic> markImage = mark ? mark->GetComponent<Graphic>() : nullptr;
  // The icon is expected to be the first child of the lock mark; without it that phase still takes
  // its time but fades nothing.
  const Handle<Graphic> icon = mark && mark->ChildCount() > 0 ? mark->Child(0)->GetComponent<Graphic>() : nullptr;
  // First the lock icon fades, then the mark under it.
  for (const Handle<Graphic>& fading : {icon, markImage}) {
    const double end = Time::Now() + kUnblockPhaseSeconds;
    while (self) {
      // Progress comes from the clock, not from counted frames: with 0.15 of the 0.3 seconds left,
      // t is 0.5 and so is the alpha. The clamp makes a late frame end at exactly 1.
      const float t = std::clamp(static_cast<float>(1 - (end - Time::Now()) / kUnblockPhaseSeconds), 0.0f, 1.0f);
      if (fading) fading->SetAlpha(1 - t);
      if (t >= 1) break;
      co_await NextFrame();
    }
  }
  if (!self) co_return;
  // The lock is taken off before the alpha returns to full, otherwise it would flash back.
  // Restoring the alpha matters because the same mark is shown again if the cell is blocked later.
  if (m_locked) m_locked->BlockSegment(false);
  for (const Handle<Graphic>& faded : {icon, markImage}) {
    if (faded) faded->SetAlpha(kWholeAlpha);
  }
  m_isAnimating = false;
}

void PolyViewElement::PlayCompleteAnimation(const Handle<Node>& parent) {
  if (m_elementContainer) m_elementContainer->SetParent(parent, true);
  if (!m_animator) return;
  m_animator->SetEnabled(true);
  m_animator->SetTrigger("play");
}

void PolyViewElement::FinishAnimation() {
  if (m_animator) {
    // The trigger is set while the animator is still enabled, and only then is it switched off.
    m_animator->SetTrigger("idle");
    m_animator->SetEnabled(false);
  }
  if (m_elementContainer) m_elementContainer->SetParent(GetNode(), true);
}

// ---- Blocks

void PolyViewPackBlock::Describe(Fields& fields) {
  fields("grid", m_grid)("titleBlock", m_titleBlock)("foldSprite", m_foldSprite)("unfoldSprite", m_unfoldSprite)(
      "title", m_title)("progressText", m_progressText)("childsBlock", m_childsBlock);
}

void PolyViewPackBlock::Init(int packName, std::vector<std::shared_ptr<ImageInfo>> pictures, Handle<Node> defaultParent,
                             std::function<Handle<PolyViewElement>()> freeCell, Handle<Node> content) {
  m_imageInfos = std::move(pictures);
  GetFreeDailyViewElement = std::move(freeCell);
  // Cells are requested only on the first call that has a supplier. A later Init reuses them for
  // the new pictures and requests no more.
  if (!elementGenerated && GetFreeDailyViewElement) {
    elementGenerated = true;
    for (size_t i = 0; i < m_imageInfos.size(); ++i) {
      const Handle<PolyViewElement> cell = GetFreeDailyViewElement();
      if (!cell) continue;
      cell->State = PolyViewElement::BusynessState::Busy;
      cell->GetNode()->SetParent(nullptr);
      cell->GetNode()->SetParent(m_grid);
      m_polyElements.push_back(cell);
    }
  }
  m_defaultElementsParent = std::move(defaultParent);
  m_updateDistance = MySystemInfo::IsTablet() ? kTabletUpdateDistance : kPhoneUpdateDistance;
  // The number serves twice: as the segment index for the locks and progress, and as the
  // localization key of the title.
  m_segmentIndex = packName;
  if (m_title) m_title->SetText(ToUpperCase(LocalizationManager::Instance().GetString(std::to_string(packName), true)));
  if (const Handle<CustomGrid> grid = m_grid ? m_grid->GetComponent<CustomGrid>() : nullptr) {
    // At least one column is assumed, which keeps the division below from dividing by zero. On a
    // tablet a partly filled row counts as whole: 13 pictures in 4 columns give (13 + 3) / 4 = 4
    // rows.
    const int columns = std::max(1, grid->ColumnCount());
    const int count = static_cast<int>(m_imageInfos.size());
    grid->SetRowCount(MySystemInfo::IsTablet() ? (count + columns - 1) / columns : (count + 1) / columns);
  }
  m_contentRt = std::move(content);
  m_packRt = GetNode();
  const Handle<Canvas> canvas = m_foldSprite ? m_foldSprite->GetComponentInParents<Canvas>() : nullptr;
  m_canvasRt = canvas ? canvas->GetNode() : nullptr;
  // Stops at the shorter of the two lists. The picture is set before the segment, since
  // ReinitLocks does nothing for a cell without a picture.
  for (size_t i = 0; i < m_polyElements.size() && i < m_imageInfos.size(); ++i) {
    const Handle<PolyViewElement>& cell = m_polyElements[i];
    if (!cell) continue;
    cell->Init(m_imageInfos[i]);
    cell->SetupPackBlockTransform(GetNode());
    cell->SetIndex(static_cast<int>(i));
    cell->SetSegment(m_segmentIndex);
  }
  UpdateProgressText();
  // Segment 0 has nothing to unlock, so its header is hidden.
  if (m_titleBlock) m_titleBlock->SetActive(m_segmentIndex != 0);
}

std::string PolyViewPackBlock::ProgressText() const {
  const int needed = m_segmentIndex * PolyView::m_itemsToUnlockSegment;
  // The first number is capped at the goal: for segment 2, 13 saves read "13/20" and 25 saves read
  // "20/20".
  return std::to_string(std::min(needed, PolyViewSavesCount)) + "/" + std::to_string(needed);
}

void PolyViewPackBlock::UpdateProgressText() {
  if (m_progressText) m_progressText->SetText(ProgressText());
}

float PolyViewPackBlock::CalculateSize() const {
  const float header = m_titleBlock ? m_titleBlock->Size().y : 0;
  // A folded block is only as tall as its header.
  const bool shown = m_childsBlock && m_childsBlock->IsActiveSelf();
  return header + (shown && m_grid ? m_grid->Size().y : 0);
}

void PolyViewPackBlock::SetCorrectPosition(float positionY) {
  GetNode()->SetAnchoredPosition({GetNode()->AnchoredPosition().x, positionY});
}

void PolyViewPackBlock::UpdateChilds() {
  if (!m_childsBlock || !m_childsBlock->IsActiveSelf() || !m_contentRt) return;
  const Handle<CustomGrid> grid = m_grid ? m_grid->GetComponent<CustomGrid>() : nullptr;
  // Cells within a screen's height of the view, and the update distance beyond, stay on.
  const Handle<Node> view = m_canvasRt ? m_canvasRt : m_contentRt->Parent();
  const float viewHeight = view ? view->Size().y : 0;
  // Adds up the offsets of the cell area, the block and the scrolled content, so that each cell's
  // distance is measured in the frame of the view.
  const float top =
      m_childsBlock->AnchoredPosition().y + GetNode()->AnchoredPosition().y + m_contentRt->AnchoredPosition().y;
  for (size_t i = 0; i < m_polyElements.size(); ++i) {
    const Handle<PolyViewElement>& cell = m_polyElements[i];
    if (!cell) continue;
    const float d = top - (grid ? grid->GetPositionForIndex(static_cast<int>(i)) : 0);
    // A cell far outside the view is switched off; the others load what they show.
    const bool near = d <= m_updateDistance && d >= -viewHeight - m_updateDistance;
    cell->GetNode()->SetActive(near);
    if (near) cell->LoadContent(0);
  }
}

// Puts the lock on all the cells at once, so that those waiting their turn in AnimatePolyElements
// still look locked.
void PolyViewPackBlock::SetAnimatingView() {
  for (const Handle<PolyViewElement>& cell : m_polyElements) {
    if (cell) cell->AnimatingTime(true);
  }
}

Task<> PolyViewPackBlock::AnimatePolyElements() {
  const Handle<PolyViewPackBlock> self = this;
  for (size_t i = 0; self && i < m_polyElements.size(); ++i) {
    // The wait comes before each cell, so the first starts after about 0.2 seconds and the second
    // after 0.4. A cell fades for about 0.6 seconds, hence neighbours overlap.
    co_await WaitSeconds(kNextCellSeconds);
    // The block may have gone during the wait, so it is tested before its list is read. The fade
    // runs on the cell and does not hold up the loop.
    if (const Handle<PolyViewElement> cell = self ? m_polyElements[i] : nullptr)
      cell->StartRoutine(cell->AnimateUnBlocking());
  }
}

Handle<PolyViewElement> PolyViewPackBlock::CellOf(const std::shared_ptr<ImageInfo>& picture) const {
  for (const Handle<PolyViewElement>& cell : m_polyElements) {
    // Compared by id, so another object describing the same picture finds the cell too.
    if (cell && picture && cell->ViewableInfo() && cell->ViewableInfo()->Id == picture->Id) return cell;
  }
  return nullptr;
}

void PolyViewPackBlock::AnimateCompletedElement(const std::shared_ptr<ImageInfo>& picture, const Handle<Node>& parent) {
  if (const Handle<PolyViewElement> cell = CellOf(picture)) cell->PlayCompleteAnimation(parent);
}

void PolyViewPackBlock::FinishElementAnimation(const std::shared_ptr<ImageInfo>& picture) {
  if (const Handle<PolyViewElement> cell = CellOf(picture)) cell->FinishAnimation();
}

// Swaps folded and unfolded. In the undefined state nothing happens until ChangeFoldState has set
// one of the two.
void PolyViewPackBlock::Click() {
  if (State == FoldState::Folded) {
    State = FoldState::Unfolded;
  } else if (State == FoldState::Unfolded) {
    State = FoldState::Folded;
  }
  ApplyFoldState();
}

void PolyViewPackBlock::ChangeFoldState(FoldState state) {
  // Undefined passed as the wanted state means a toggle.
  if (state == FoldState::Undefined) return Click();
  State = state;
  ApplyFoldState();
}

void PolyViewPackBlock::ApplyFoldState() {
  if (State == FoldState::Folded) Fold();
  if (State == FoldState::Unfolded) Unfold();
}

void PolyViewPackBlock::Fold() {
  if (m_foldSprite) m_foldSprite->SetActive(true);
  if (m_unfoldSprite) m_unfoldSprite->SetActive(false);
  if (m_childsBlock) m_childsBlock->SetActive(false);
  // Raised after the cell area is switched, so that a listener asking for the size gets the new
  // one. It is raised even if the block was already folded.
  OnSizeChanged.Raise();
}

void PolyViewPackBlock::Unfold() {
  if (m_foldSprite) m_foldSprite->SetActive(false);
  if (m_unfoldSprite) m_unfoldSprite->SetActive(true);
  if (m_childsBlock) m_childsBlock->SetActive(true);
  OnSizeChanged.Raise();
}

}  // namespace dotloom
