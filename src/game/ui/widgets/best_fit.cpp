#include "game/ui/widgets/best_fit.h"

#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace dotloom {

DOTLOOM_COMPONENT(BestFit)

void BestFit::Describe(Fields& fields) { fields("timer", m_timer)("minSize", MinSize)("maxSize", MaxSize); }

void BestFit::Refit() {
  const auto text = GetComponent<Text>();
  text->SetBestFitRange(MinSize, MaxSize);
  text->SetBestFit(true);
}

void BestFit::OnUpdate() {
  if (const auto canvas = GetNode()->GetComponentInParents<Canvas>(); canvas && !canvas->IsEnabled()) return;
  m_timer -= Time::Delta();
  if (m_timer < 0) SetEnabled(false);
  Refit();
}

}  // namespace dotloom
