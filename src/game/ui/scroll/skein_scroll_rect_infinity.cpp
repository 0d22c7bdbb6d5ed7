#include "game/ui/scroll/skein_scroll_rect_infinity.h"

#include "engine/scene/world.h"
#include "engine/ui/layout/layout_element.h"
#include "game/menu/top_banner.h"

namespace dotloom {

DOTLOOM_COMPONENT(SkeinScrollRectInfinity)

namespace {
constexpr int kFewestToLoop = 3;
}

void SkeinScrollRectInfinity::OnElementsTaken() {
  m_currentElement = 0;
  SetIndex(0);
}

void SkeinScrollRectInfinity::SetIndex(int bannerIndex) {
  if (bannerIndex >= Count() || !HasIndex(m_currentElement)) return;
  // The loop's reordering and the jump that hides it change nothing outside the strip's moving area, and neither does
  // the row's layout after them, which is therefore done here and not later in the frame.
  const std::optional<Rect> area = MovingArea();
  const World::ConfinedRedraws confined(area);
  Realign();
  if (area && Content()) RebuildLayoutNow(*Content());
}

void SkeinScrollRectInfinity::Realign() {
  const float offCentre = Position() + OffsetOf(m_currentElement);
  if (Count() >= kFewestToLoop) ChangeSiblingIndex();
  if (DynamicSize && IsHorizontal()) {
    SetPosition(offCentre - OffsetOf(m_currentElement));
    // That move ends here again, and must then not start another.
    if (offCentre != 0) return MoveToIndex(m_currentElement);
    UpdateScales(true);
  } else {
    JumpTo(m_currentElement);
  }
  TakeBanner();
}

void SkeinScrollRectInfinity::TakeBanner() {
  if (!HasIndex(m_currentElement) || !(*m_list)[m_currentElement]) return;
  m_currentBanner = (*m_list)[m_currentElement]->GetComponent<TopBanner>();
  if (m_currentBanner) m_currentBannerIndex = m_currentBanner->Index();
}

void SkeinScrollRectInfinity::MoveToIndex(int index) {
  SlideTo(index, [this, index] { SetIndex(index); });
}

void SkeinScrollRectInfinity::ChangeSiblingIndex() {
  if (Count() < 2 || !HasIndex(m_currentElement) || !(*m_list)[m_currentElement]) return;
  std::vector<Handle<Node>>& list = *m_list;
  if (m_currentElement == Count() - 1 && list.front()) {
    list.front()->SetAsLastSibling();
    std::ranges::rotate(list, list.begin() + 1);
    --m_currentElement;
  } else if (m_currentElement == 0 && list.back()) {
    list.back()->SetAsFirstSibling();
    std::ranges::rotate(list, list.end() - 1);
    ++m_currentElement;
  }
}

}  // namespace dotloom
