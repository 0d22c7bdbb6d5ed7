/*
 * Shows, hides and blinks the sprites of a scene and rebuilds that scene for a number of completed
 * milestones. An element's visibility is its node's active flag together with its sprite's alpha,
 * and enabling or disabling sets both. The manager finds elements by id, resets them to the start
 * state and replays the milestones in order, so later ones override earlier ones.
 */
#include "game/liveops/holiday/pfh_view_element.h"

#include <stdexcept>

#include "engine/render/renderers.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"
#include "game/liveops/holiday/pfh_balance.h"

namespace dotloom {

void PfhViewElement::Describe(Fields& fields) { fields("spriteRenderer", spriteRenderer)("id", _id); }

SpriteRenderer& PfhViewElement::Renderer() {
  if (!spriteRenderer) spriteRenderer = GetNode()->GetOrAddComponent<SpriteRenderer>();
  return *spriteRenderer;
}

Handle<SpriteRenderer> PfhViewElement::GetSpriteRenderer() {
  // Called for its side effect: it fills the handle if that is still empty.
  Renderer();
  return spriteRenderer;
}

void PfhViewElement::SetSprite(std::shared_ptr<Sprite> sprite, int sortingOrder) {
  Renderer().SetSortingOrder(sortingOrder);
  Renderer().SetSprite(std::move(sprite));
}

float PfhViewElement::Alpha() { return Renderer().GetColor().a; }

void PfhViewElement::SetAlpha(float alpha) {
  Color color = Renderer().GetColor();
  color.a = alpha;
  Renderer().SetColor(color);
}

void PfhViewElement::Enable() {
  GetNode()->SetActive(true);
  SetAlpha(1);
}

void PfhViewElement::Disable() {
  GetNode()->SetActive(false);
  SetAlpha(0);
}

bool PfhViewElement::IsShown() const { return GetNode()->IsActiveSelf(); }

Task<> PfhViewElement::Animate(CancellationToken token) {
  const bool shown = IsShown();
  if (!shown) {
    // Alpha drops to 0 before the node is activated, so a hidden item does not flash up opaque.
    SetAlpha(0);
    GetNode()->SetActive(true);
  }
  const Handle<PfhViewElement> self(this);
  // Five half-second passes take 2.5 seconds; a hidden item runs 0, 1, 0, 1, 0, 1.
  co_await Tweens::Value<float>(self, shown ? 1.0f : 0.0f, shown ? 0.0f : 1.0f, kBlinkPassSeconds,
                                [self](float alpha) { self->SetAlpha(alpha); })
      .SetLoops(kBlinkPasses, LoopType::Yoyo)
      .UnlessCanceled(std::move(token));
}
DOTLOOM_COMPONENT(PfhViewElement)

PfhViewElement& EnvironmentStateManager::Element(const std::string& id) const {
  const auto found = elements.find(id);
  if (found == elements.end() || !found->second) throw std::out_of_range("the scene has no item " + id);
  return *found->second;
}

void EnvironmentStateManager::ApplyStartState() {
  for (const auto& [id, element] : elements) {
    // Null handles are skipped here, but Element() throws for them.
    if (element) element->Disable();
  }
  Element(PfhViewElement::BackgroundElementId).Enable();
  for (const std::string& id : balance->startItemIds) Element(id).Enable();
}

void EnvironmentStateManager::ApplyMilestone(int index) {
  // An index outside the list makes at() throw. Hiding comes first, so an id in both lists ends up
  // shown.
  const Milestone& milestone = balance->milestones.at(index);
  for (const std::string& id : milestone.hideItemIds) Element(id).Disable();
  for (const std::string& id : milestone.showItemIds) Element(id).Enable();
}

void EnvironmentStateManager::ApplyMilestones(int count) {
  ApplyStartState();
  // A count of 2 applies milestones 0 and 1; a count of 0 leaves the start state.
  for (int index = 0; index < count; ++index) ApplyMilestone(index);
}

void EnvironmentStateManager::SetState(int completedMilestones) { ApplyMilestones(completedMilestones); }

}  // namespace dotloom
