/*
 * Adds jumps, button clicks and a shortened slide to the paged strip. The shortened slide borrows
 * the far element, stands it beside the current one, slides one step and then jumps to the real
 * index.
 */
#include "game/ui/scroll/skein_scroll_rect.h"

namespace dotloom {

DOTLOOM_COMPONENT(SkeinScrollRect)

void SkeinScrollRect::SetIndex(int index) {
  if (!HasIndex(index)) return;
  if (DynamicSize) return MoveToIndex(index);
  JumpTo(index);
}

void SkeinScrollRect::ShortMoveToPageWithIndex(int index) {
  const int current = m_currentElement;
  const bool canMove = IsHorizontal() && !IsAnimating() && GetNode()->IsActiveInTree();
  if (!canMove || !HasIndex(index) || !HasIndex(current) || index == current) return;
  const int direction = current < index ? 1 : -1;
  m_borrowed = (*m_list)[index];
  m_borrowedFrom = m_borrowed->SiblingIndex();
  // From element 2 to 7, element 7 stands right after 2 while the strip slides to place 3.
  m_borrowed->SetSiblingIndex((*m_list)[current]->SiblingIndex() + direction);
  MoveToIndex(current + direction, [this, index] {
    // The order is restored before the jump, so that the index finds its element in its own place.
    ReturnBorrowed();
    SetIndex(index);
  });
}

void SkeinScrollRect::ReturnBorrowed() {
  // Emptying the handle first makes a second call harmless.
  if (const Handle<Node> element = std::exchange(m_borrowed, nullptr)) element->SetSiblingIndex(m_borrowedFrom);
}

void SkeinScrollRect::StopMove() {
  PagedStrip::StopMove();
  ReturnBorrowed();
}

void SkeinScrollRect::NextButtonClick(bool force) {
  if (Moving() && !force) return;
  if (const auto part = Content() ? MissingPart("m_list[m_currentElement]") : "content") {
    throw std::logic_error(*part + " is null");
  }
  ClickThrough(1, HasContentAhead());
}

void SkeinScrollRect::PrevButtonClick(bool force) {
  if (!Moving() || force) ClickThrough(-1, PrevAvailable());
}

void SkeinScrollRect::ClickThrough(int direction, bool available) {
  if (available) {
    SlideToNeighbour(direction);
    OnDragStart.Raise();
  }
  // Raised at either end too, where no slide begins.
  OnNavigationButtonClick.Raise();
}

}  // namespace dotloom
