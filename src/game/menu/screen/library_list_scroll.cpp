#include "game/menu/screen/library_list_scroll.h"

#include <utility>

#include "engine/scene/fields.h"
#include "game/menu/main_menu.h"
#include "game/menu/screen/library_page_view.h"

namespace dotloom {

DOTLOOM_COMPONENT(LibraryListScroll)

void LibraryListScroll::Describe(Fields& fields) {
  FastScrollRect::Describe(fields);
  fields("pageScroll", m_pageScroll);
}

void LibraryListScroll::OnBeginDrag(PointerEvent& event) {
  ScrollRect::OnBeginDrag(event);
  m_lastDrag = event;
}

void LibraryListScroll::OnDrag(PointerEvent& event) {
  const float before = ContentY();
  ScrollRect::OnDrag(event);
  m_ownMotion += ContentY() - before;
  m_lastDrag = event;
}

float LibraryListScroll::ContentY() const { return Content() ? Content()->AnchoredPosition().y : 0; }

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
  const float before = ContentY();
  ScrollRect::OnLateUpdate();
  // Only what the list moved by itself, under a finger, coasting or after the wheel, goes to the page. A place set from
  // outside, as a remembered row or the top, is the list's alone: handed over, it would fold the panel and lose the
  // row.
  const float own = std::exchange(m_ownMotion, 0.0f) + ContentY() - before;
  if (HandOver(own)) {
    UpdatePrevData();  // The hand-over is no motion of the list's own, so it leaves the list's speed alone.
    if (IsDragging() && m_lastDrag) ScrollRect::OnBeginDrag(*m_lastDrag);
  }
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
