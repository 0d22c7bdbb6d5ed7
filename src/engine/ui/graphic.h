// The base of everything that a canvas draws and that pointers can hit.
#pragma once

#include <memory>

#include "base/color.h"
#include "engine/scene/node.h"

namespace dotloom {

class Canvas;
class Material;
class UiBatch;

// What a graphic is drawn with. The batch already has the clip and the transform of the graphic's node, so a graphic
// adds its shapes in the node's own space.
struct DrawContext {
  UiBatch& batch;
  Color tint;           // From groups and pressed buttons above. Multiply every colour by it.
  float pixelsPerUnit;  // Target pixels that one unit of the node's space covers.
};

class Graphic : public Component {
 public:
  Color GetColor() const { return m_color; }
  void SetColor(Color color);
  void SetAlpha(float alpha) { SetColor(m_color.WithAlpha(alpha)); }

  // Whether pointers stop here. How clear the graphic is makes no difference.
  bool IsRaycastTarget() const { return m_raycastTarget; }
  void SetRaycastTarget(bool target) { m_raycastTarget = target; }
  // The part of the node's space that pointers hit: its rectangle, grown by the touch margin.
  Rect HitRect() const;

  // Null for the standard one.
  const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
  void SetMaterial(std::shared_ptr<Material> material);

  Handle<Canvas> GetCanvas() const;  // The nearest one at or above the node.

  // Must change nothing in the tree.
  virtual void Draw(const DrawContext& context) = 0;
  // All that Draw may touch, in the node's space. A graphic whose bounds are out of sight is not drawn.
  virtual Rect DrawBounds() const { return GetNode()->GetRect(); }

  // color, raycast, touchMargin, material
  void Describe(Fields& fields) override;

 protected:
  explicit Graphic(bool raycastTarget = true) : m_raycastTarget(raycastTarget) {}

  void OnEnable() override;
  void OnDisable() override;

  // Sets a member that shows on screen. Answers whether it changed.
  template <class T>
  bool Change(T& member, std::type_identity_t<T> value) {
    if (member == value) return false;
    member = std::move(value);
    Redraw();
    return true;
  }
  void Redraw() const;

 private:
  Color m_color = Color::White();
  bool m_raycastTarget;
  Vec2 m_touchMargin;
  std::shared_ptr<Material> m_material;
};

}  // namespace dotloom
