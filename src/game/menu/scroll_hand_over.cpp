/*
 * Settles which of two nested scrolls takes a drag step, from the step's sign, the strip's state
 * and which scroll is enabled; a step that matches no case gives no hand-over.
 */
#include "game/menu/scroll_hand_over.h"

#include "engine/ui/scroll_rect.h"

namespace dotloom {

std::optional<ScrollHandOver> ChooseHandOver(float dy, bool stripOpen, bool stripClosed, bool listAtTop,
                                             bool listEnabled, bool pageEnabled) {
  if (dy < 0 && stripOpen && listAtTop) return ScrollHandOver{false, false};
  if (dy < 0 && stripClosed && listAtTop) return ScrollHandOver{false, true};
  if (dy > 0 && stripClosed && !listEnabled) return ScrollHandOver{true, true};
  if (dy > 0 && stripOpen && (listEnabled || !pageEnabled)) return ScrollHandOver{false, true};
  return std::nullopt;
}

bool ScrollListAtTop(const ScrollRect* list) {
  const Handle<Node> content = list ? list->Content() : nullptr;
  // Scrolled by 0.5, a content 500 high has its lower edge at -499.5, which is below -499, so it
  // counts as the top.
  return !content || content->OffsetMin().y < 1 - content->Size().y;
}

}  // namespace dotloom
