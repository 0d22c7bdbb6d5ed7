#include "game/menu/screen/library_list_scroll.h"

#include "engine/scene/fields.h"
#include "game/menu/main_menu.h"
#include "game/menu/screen/library_page_view.h"

namespace dotloom {

DOTLOOM_COMPONENT(LibraryListScroll)

void LibraryListScroll::Describe(Fields& fields) {
  ScrollRect::Describe(fields);
  fields("pageScroll", m_pageScroll);
}

void LibraryListScroll::OnEnable() {
  ScrollRect::OnEnable();
  if (Content()) m_lastY = Content()->AnchoredPosition().y;
}

void LibraryListScroll::OnBeginDrag(PointerEvent& event) {
  ScrollRect::OnBeginDrag(event);
  m_lastDrag = event;
}

void LibraryListScroll::OnDrag(PointerEvent& event) {
  ScrollRect::OnDrag(event);
  m_lastDrag = event;
}

// The wheel stops at the list's top without going past it, so a turn up from there goes to the page itself.
void LibraryListScroll::OnScroll(PointerEvent& event) {
  const Handle<ScrollRect> page = m_pageScroll ? m_pageScroll->ScrollRectPtr() : nullptr;
  const bool atTop = Content() && Content()->AnchoredPosition().y <= kAtTop;
  if (page && event.scrollDelta.y > 0 && atTop && page->NormalizedPosition(Axis::Vertical) < 1) {
    page->OnScroll(event);
    return;
  }
  ScrollRect::OnScroll(event);
}

void LibraryListScroll::OnLateUpdate() {
  ScrollRect::OnLateUpdate();
  const Handle<Node> content = Content();
  if (!content) return;
  const float y = content->AnchoredPosition().y;
  if (HandOver(y - m_lastY)) {
    UpdatePrevData();  // The hand-over is no motion of the list's own, so it leaves the list's speed alone.
    if (IsDragging() && m_lastDrag) ScrollRect::OnBeginDrag(*m_lastDrag);
  }
  m_lastY = content->AnchoredPosition().y;
}

bool LibraryListScroll::HandOver(float motion) {
  const Handle<ScrollRect> page = m_pageScroll ? m_pageScroll->ScrollRectPtr() : nullptr;
  const Handle<Node> pageContent = page ? page->Content() : nullptr;
  const Handle<Node> content = Content();
  if (!pageContent || !content || motion == 0) return false;
  const float travel = MainMenu::BannerHeight * LibraryPageScroll::kPullShare;
  const float pageY = pageContent->AnchoredPosition().y;
  const float listY = content->AnchoredPosition().y;
  float taken = 0;
  if (motion > 0 && listY - motion >= 0 && pageY < travel) {
    // Down the list: the panel folds away first. A list springing back from beyond its top folds nothing.
    taken = std::min(motion, travel - pageY);
  } else if (motion < 0 && listY < 0 && pageY > -travel) {
    taken = std::max(listY, -travel - pageY);  // Up past the list's top: the panel opens.
  }
  if (taken == 0) return false;
  pageContent->SetAnchoredPosition({pageContent->AnchoredPosition().x, pageY + taken});
  content->SetAnchoredPosition({content->AnchoredPosition().x, listY - taken});
  return true;
}

}  // namespace dotloom
