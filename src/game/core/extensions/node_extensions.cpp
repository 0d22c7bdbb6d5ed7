#include "game/core/extensions/node_extensions.h"

namespace dotloom {
namespace {

void SetLocalAlong(Node& node, int axis, float value) {
  Vec3 position = node.LocalPosition();
  position[axis] = value;
  node.SetLocalPosition(position);
}

}  // namespace

namespace RectTransformExtensions {

Vec3 GetCenterLocalPos(const Node& node) { return node.LocalPosition() + Vec3(node.GetRect().Center(), 0); }

Vec3 GetCenterPos(const Node& node) {
  const Handle<Node> parent = node.Parent();
  return parent ? parent->TransformPoint(GetCenterLocalPos(node)) : GetCenterLocalPos(node);
}

void SetLocalX(Node& node, float x) { SetLocalAlong(node, 0, x); }
void SetLocalY(Node& node, float y) { SetLocalAlong(node, 1, y); }
void SetLocalZ(Node& node, float z) { SetLocalAlong(node, 2, z); }

}  // namespace RectTransformExtensions

// Built from mapped points and not from an inverted matrix, which a scale of zero would fill with infinities.
Mat4 TransformExtensions::TransformTo(const Node& from, const Node& to) {
  const auto map = [&](Vec3 point) { return Vec4(to.InverseTransformPoint(from.TransformPoint(point)), 1); };
  const Vec4 origin = map({0, 0, 0});
  return {map({1, 0, 0}) - origin, map({0, 1, 0}) - origin, map({0, 0, 1}) - origin, origin};
}

}  // namespace dotloom
