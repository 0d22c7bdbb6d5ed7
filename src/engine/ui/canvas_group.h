// Fades a node and all below it, and switches their controls or their hits off together.
#pragma once

#include "engine/scene/node.h"

namespace dotloom {

class CanvasGroup : public Component {
 public:
  float Alpha() const { return m_alpha; }
  void SetAlpha(float alpha);  // Clamped. A clear group still takes pointers.

  bool IsInteractable() const { return m_interactable; }
  void SetInteractable(bool interactable);

  // When false, pointers pass through to what lies behind.
  bool BlocksRaycasts() const { return m_blocksRaycasts; }
  void SetBlocksRaycasts(bool blocks) { m_blocksRaycasts = blocks; }

  // Whether no enabled group at or above the node has switched its controls off.
  static bool AllowsInteraction(const Node& node);

  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float m_alpha = 1;
  bool m_interactable = true;
  bool m_blocksRaycasts = true;
};

}  // namespace dotloom
