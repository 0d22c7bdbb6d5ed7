#include "game/ui/widgets/best_fit.h"

#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace dotloom {

DOTLOOM_COMPONENT(BestFit)

void BestFit::Describe(Fields& fields) {
  fields("timer", m_timer)("minSize", MinSize)("maxSize", MaxSize)("enableAfterRefit", m_enableAfterRefit);
}

void BestFit::Start() {
  if (std::exchange(m_started, true)) return;
  m_text = GetComponent<Text>();
  StartRoutine(FindCanvas());
}

// The canvas may be put above the node after it was made.
Task<> BestFit::FindCanvas() {
  while (!(m_parentCanvas = GetNode()->GetComponentInParents<Canvas>())) co_await NextFrame();
}

bool BestFit::IsCanvasShown() const { return !m_parentCanvas || m_parentCanvas->IsActiveAndEnabled(); }

void BestFit::Refit() {
  Start();
  if (!m_text) return;
  m_textText = m_text->GetText();
  m_rect = GetNode()->GetRect();
  m_text->SetBestFitRange(MinSize, MaxSize);
  m_text->SetBestFit(true);
  // Every font here is drawn at any size, so the text's own fit is all it takes and it keeps the shown state it had;
  // enableAfterRefit is for the measured fit of a font drawn at one size.
  m_text->SetEnabled(m_textEnabled);
}

void BestFit::HideAndRefit() {
  m_textEnabled = m_text->IsEnabled();
  m_text->SetEnabled(false);
  Refit();
}

void BestFit::OnUpdate() {
  if (!m_text || !IsCanvasShown()) return;
  m_timer -= Time::Delta();
  if (m_timer < 0) SetEnabled(false);
  if (m_text->GetText() != m_textText) return HideAndRefit();

  const Rect box = GetNode()->GetRect();
  if (box == m_rect) return;
  const bool shrank = box.width < m_rect.width || box.height < m_rect.height;
  if (shrank) {
    m_rect = box;
  } else {
    HideAndRefit();
  }
}

}  // namespace dotloom
