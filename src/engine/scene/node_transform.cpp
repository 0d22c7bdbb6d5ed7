// The rectangle and the transform of a node.
#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace dotloom {

void Node::SetAnchors(Vec2 min, Vec2 max) {
  if (min == m_shape.anchorMin && max == m_shape.anchorMax) return;
  m_shape.anchorMin = min;
  m_shape.anchorMax = max;
  // RefreshRect returns early when the size comes out the same, yet the anchor point has moved, so
  // the matrix is marked stale here regardless.
  InvalidateTransform();
  RefreshRect();
}

void Node::SetPivot(Vec2 pivot) {
  if (pivot == std::exchange(m_shape.pivot, pivot)) return;
  InvalidateTransform();
  RefreshRect();
}

void Node::SetSizeDelta(Vec2 sizeDelta) {
  if (sizeDelta != std::exchange(m_shape.sizeDelta, sizeDelta)) RefreshRect();
}

// The position plays no part in m_rect, so the children's sizes stay and only the matrix goes
// stale. The z is kept.
void Node::SetAnchoredPosition(Vec2 position) {
  if (position == AnchoredPosition()) return;
  m_shape.position = Vec3(position, m_shape.position.z);
  InvalidateTransform();
}

// Offsets are distances from the anchor corners. With pivot 0.5, min 10 and max -10 give position
// 10 + (-20) * 0.5 = 0 and size delta -20: centred, and 20 smaller than the anchor span.
void Node::SetOffsets(Vec2 min, Vec2 max) {
  SetAnchoredPosition(min + (max - min) * Pivot());
  SetSizeDelta(max - min);
}

// Inverts the sum in RefreshRect: in a parent 800 wide with anchors 0 and 1, a width of 600 is
// stored as -200.
void Node::SetSize(Vec2 size) { SetSizeDelta(size - AnchorSpan()); }

void Node::SetSizeAlong(int axis, float size) {
  Vec2 sizeDelta = SizeDelta();
  sizeDelta[axis] = size - AnchorSpan()[axis];
  SetSizeDelta(sizeDelta);
}

// Rotation can make any corner the outermost one, so all four are transformed and the result is
// their upright bounding box.
Rect Node::WorldRect() const {
  const Vec2 low = m_rect.Min(), high = m_rect.Max();
  Vec2 min = TransformPoint({low, 0}), max = min;
  for (const Vec2& corner : {high, Vec2(low.x, high.y), Vec2(high.x, low.y)}) {
    const Vec2 point = TransformPoint({corner, 0});
    min = glm::min(min, point);
    max = glm::max(max, point);
  }
  return Rect::FromCorners(min, max);
}

Vec2 Node::AnchorSpan() const { return m_parent ? m_parent->Size() * (AnchorMax() - AnchorMin()) : Vec2(); }

Vec2 Node::AnchorPoint() const {
  return m_parent ? m_parent->m_rect.Min() + m_parent->Size() * AnchorMin() + AnchorSpan() * Pivot() : Vec2();
}

// The rect has the pivot at its origin. Children measure themselves against this size, so they
// follow before the hooks run; the recursion ends at a node whose rect stays equal.
void Node::RefreshRect() {
  const Vec2 size = AnchorSpan() + SizeDelta();
  const Rect rect{-size.x * Pivot().x, -size.y * Pivot().y, size.x, size.y};
  if (rect == std::exchange(m_rect, rect)) return;
  InvalidateTransform();
  for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->RefreshRect();  // By index: hooks run below.
  Notify(&Component::OnRectChanged);
  if (m_parent) m_parent->Notify(&Component::OnChildResized);
}

Vec3 Node::LocalPosition() const { return m_shape.position + Vec3(AnchorPoint(), 0); }

void Node::SetLocalPosition(Vec3 position) {
  const Vec3 anchored = position - Vec3(AnchorPoint(), 0);
  if (anchored != std::exchange(m_shape.position, anchored)) InvalidateTransform();
}

void Node::SetLocalRotation(Quat rotation) {
  if (rotation != std::exchange(m_shape.rotation, rotation)) InvalidateTransform();
}

void Node::SetLocalScale(Vec3 scale) {
  if (scale != std::exchange(m_shape.scale, scale)) InvalidateTransform();
}

Quat Node::Rotation() const { return m_parent ? m_parent->Rotation() * LocalRotation() : LocalRotation(); }
Vec3 Node::WorldScale() const { return m_parent ? m_parent->WorldScale() * LocalScale() : LocalScale(); }

void Node::SetPosition(Vec3 position) {
  SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(position) : position);
}

void Node::SetRotation(Quat rotation) {
  SetLocalRotation(m_parent ? glm::conjugate(m_parent->Rotation()) * rotation : rotation);
}

const Mat4& Node::LocalToWorld() const {
  if (!m_matrixStale) return m_localToWorld;
  Mat4 local = glm::mat4_cast(LocalRotation());
  // Scaling the columns of the rotation matrix makes the scale apply before the rotation.
  for (int axis = 0; axis < 3; ++axis) local[axis] *= m_shape.scale[axis];
  local[3] = Vec4(LocalPosition(), 1);
  // The parent brings itself up to date first, which keeps a fresh matrix from ever resting on a
  // stale one.
  m_localToWorld = m_parent ? m_parent->LocalToWorld() * local : local;
  m_matrixStale = false;
  return m_localToWorld;
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
  const Vec3 inParent = m_parent ? m_parent->InverseTransformPoint(world) : world;
  Vec3 local = glm::conjugate(LocalRotation()) * (inParent - LocalPosition());
  // A zero scale has no inverse, so that axis yields 0 instead of a division by zero.
  for (int axis = 0; axis < 3; ++axis) local[axis] = m_shape.scale[axis] == 0 ? 0 : local[axis] / m_shape.scale[axis];
  return local;
}

void Node::InvalidateTransform() {
  if (m_activeInTree) World::RequestRedraw();
  MarkMatrixStale();
}

// A matrix is only ever fresh after its parent's, so a stale node has nothing fresh below it.
void Node::MarkMatrixStale() {
  if (std::exchange(m_matrixStale, true)) return;
  for (const auto& child : m_children) child->MarkMatrixStale();
}

}  // namespace dotloom
