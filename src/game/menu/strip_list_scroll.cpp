/*
 * Asks the shared edge test about its own list and, on each enable after the first, returns a list
 * whose enabled state disagrees with the strip to its top and tells its listeners.
 */
#include "game/menu/strip_list_scroll.h"

#include "engine/ui/scroll_rect.h"

namespace dotloom {

bool StripListScroll::IsListAtTop() const { return ScrollListAtTop(m_scrollRect.Get()); }

void StripListScroll::OnEnable() {
  std::optional<bool> closed = IsStripClosed();
  if (!isFirst && closed && m_scrollRect && *closed != m_scrollRect->IsEnabled()) {
    m_scrollRect->SetNormalizedPosition(Axis::Vertical, 1);
    m_scrollRect->OnValueChanged.Raise(m_scrollRect->NormalizedPosition());
  }
  isFirst = false;
}

}  // namespace dotloom
