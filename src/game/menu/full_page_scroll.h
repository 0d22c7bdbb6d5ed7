// The main screen's outer scroll, which opens and closes the banner strip. Field: scrollRect.
#pragma once

#include "engine/scene/fields.h"
#include "engine/ui/scroll_rect.h"

namespace dotloom {

// PENDING: following the outer scroll, and raising OnChanging as it moves.
class FullPageScroll : public Component {
 public:
  Event<float> OnChanging;  // With the alpha of the blocking plane.

  Handle<ScrollRect> GetScrollRect() const { return m_scrollRect; }
  void SetScrollRect(Handle<ScrollRect> scroll) { m_scrollRect = std::move(scroll); }
  void Describe(Fields& fields) override { fields("scrollRect", m_scrollRect); }

 private:
  Handle<ScrollRect> m_scrollRect;
};

}  // namespace dotloom
