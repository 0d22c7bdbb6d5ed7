/*
 * Keeps a subtree's fade and switches in one place. Nothing is pushed down to the nodes below: the
 * canvas walks read alpha and raycast blocking as they pass.
 */
#include "engine/ui/canvas_group.h"

#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace dotloom {

DOTLOOM_COMPONENT(CanvasGroup)

void CanvasGroup::SetAlpha(float alpha) {
  if (std::exchange(m_alpha, Clamp01(alpha)) != Clamp01(alpha)) World::RequestRedraw();
}

void CanvasGroup::SetInteractable(bool interactable) {
  if (std::exchange(m_interactable, interactable) != interactable) World::RequestRedraw();
}

bool CanvasGroup::AllowsInteraction(const Node& node) {
  for (const Node* above = &node; above; above = above->Parent().Get()) {
    const Handle<CanvasGroup> group = above->GetComponent<CanvasGroup>();
    // One group that is off decides for everything below it; a group further down that is on
    // cannot overrule it.
    if (group && group->IsEnabled() && !group->m_interactable) return false;
  }
  return true;
}

void CanvasGroup::Describe(Fields& fields) {
  fields("alpha", m_alpha)("interactable", m_interactable)("blocksRaycasts", m_blocksRaycasts);
}

void CanvasGroup::OnEnable() { World::RequestRedraw(); }
void CanvasGroup::OnDisable() { World::RequestRedraw(); }

}  // namespace dotloom
