// A library cell lent to a block, of a tab or of the segments banner, whose visibility is measured from the top of
// the block's grid rather than from its own list.
#pragma once

#include "game/menu/lists/library_sub_page_view_element.h"

namespace dotloom {

class BlockCellViewElement : public LibrarySubPageViewElement {
 public:
  // The list's viewport and scroll content, which the visibility test measures against.
  void SetupParents(Handle<Node> container, Handle<Node> contentParent);
  void SetupPackBlockTransform(Handle<Node> block) { m_packBlockTransform = std::move(block); }
  void SetupTransforms() override {}
  // Measured from the top of its block's grid, under the block's header.
  void CheckIsVisible() override;

 private:
  // The block's header lies above its grid.
  static constexpr float kTitleOffset = 125;

  Handle<Node> m_packBlockTransform;
  bool m_isSetuped = false;
};

}  // namespace dotloom
