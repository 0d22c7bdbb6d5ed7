/*
 * Tests whether a cell inside a block is in the list's viewport, adding up the offsets of cell,
 * block and scrolled content. SetupParents and SetupPackBlockTransform must both have supplied
 * their nodes first; until then the test leaves Visible unchanged.
 */
#include "game/menu/lists/block_cell_view_element.h"

#include "engine/scene/node.h"

namespace dotloom {

void BlockCellViewElement::SetupParents(Handle<Node> container, Handle<Node> contentParent) {
  m_container = std::move(container);
  m_transform = GetNode();
  m_transformParent = std::move(contentParent);
  m_isSetuped = true;
}

void BlockCellViewElement::CheckIsVisible() {
  if (!Loaded() || !m_isSetuped || !m_transform || !m_transformParent || !m_container || !m_packBlockTransform ||
      !GetNode()->IsActiveInTree())
    return;
  // A cell at -300 in a block at -200, with the content scrolled by 500, gives -300 + 500 - 200 -
  // 125 = -125.
  const float y = m_transform->AnchoredPosition().y + m_transformParent->AnchoredPosition().y +
                  m_packBlockTransform->AnchoredPosition().y - kTitleOffset;
  const float height = m_transform->Size().y;
  const bool visible = y < kVisibleAboveShare * height && y - kVisibleBelowShare * height > -m_container->Size().y;
  // Compared with the old value before it is overwritten, so BecomeVisible runs on entering view
  // and not on each check.
  if (visible && !Visible) BecomeVisible();
  Visible = visible;
}

}  // namespace dotloom
