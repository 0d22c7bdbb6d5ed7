// One item of the holiday event's scene, a sprite that the milestones show or hide; and the keeper that puts the
// whole scene into the state of a number of completed milestones.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/tasks/cancellation.h"

namespace dotloom {

struct Sprite;
class SpriteRenderer;
struct BalanceConfig;

class PfhViewElement : public Component {
 public:
  static constexpr char BackgroundElementId[] = "___background___";
  static constexpr float kBlinkPassSeconds = 0.5f;
  static constexpr int kBlinkPasses = 5;  // Odd, so a blink ends at its target.

  void Describe(Fields& fields) override;

  // The template's renderer, else the node's own.
  Handle<SpriteRenderer> GetSpriteRenderer();
  const std::string& Id() const { return _id; }
  void SetId(std::string id) { _id = std::move(id); }
  void SetSprite(std::shared_ptr<Sprite> sprite, int sortingOrder);
  void Enable();
  void Disable();
  bool IsShown() const;
  float Alpha();
  void SetAlpha(float alpha);
  // Blinks into the other visibility: a shown item ends active and clear, a hidden one opaque.
  Task<> Animate(CancellationToken token);

 private:
  SpriteRenderer& Renderer();

  Handle<SpriteRenderer> spriteRenderer;
  std::string _id;
};

using PfhElements = std::map<std::string, Handle<PfhViewElement>>;

class EnvironmentStateManager {
 public:
  EnvironmentStateManager(PfhElements elements, std::shared_ptr<const BalanceConfig> balance)
      : elements(std::move(elements)), balance(std::move(balance)) {}

  // The scene after `completedMilestones`, whatever it showed before.
  void SetState(int completedMilestones);
  void ApplyStartState();
  void ApplyMilestones(int count);
  void ApplyMilestone(int index);

 private:
  // An id that names no element is the event's fault: the screen's update stops there.
  PfhViewElement& Element(const std::string& id) const;

  PfhElements elements;
  std::shared_ptr<const BalanceConfig> balance;
};

}  // namespace dotloom
