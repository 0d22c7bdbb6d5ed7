// Shorthands for changing one thing about a node.
#pragma once

#include "engine/scene/node.h"

namespace dotloom {

namespace GameObjectExtensions {

template <class T>
bool HasComponent(const Node& node) {
  return node.GetComponent<T>() != nullptr;
}

template <class T>
Handle<T> EnsureComponent(Node& node) {
  return node.GetOrAddComponent<T>();
}

template <class T>
void RemoveIfExists(Node& node) {
  if (const Handle<T> component = node.GetComponent<T>()) component->Destroy();
}

inline std::string GetGameObjectPath(const Node& node) { return "/" + node.Path(); }

}  // namespace GameObjectExtensions

namespace RectTransformExtensions {

// The middle of the node's rectangle, leaving its own scale and rotation aside: in its parent's space, and in the
// world.
Vec3 GetCenterLocalPos(const Node& node);
Vec3 GetCenterPos(const Node& node);

// These set the size delta.
inline void SetWidth(Node& node, float width) { node.SetSizeDelta({width, node.SizeDelta().y}); }
inline void SetHeight(Node& node, float height) { node.SetSizeDelta({node.SizeDelta().x, height}); }

void SetLocalX(Node& node, float x);
void SetLocalY(Node& node, float y);
void SetLocalZ(Node& node, float z);
inline void Shift(Node& node, Vec2 shift) { node.SetLocalPosition(node.LocalPosition() + Vec3(shift, 0)); }

// Distances inwards from the anchors.
inline void SetLeft(Node& node, float left) { node.SetOffsets({left, node.OffsetMin().y}, node.OffsetMax()); }
inline void SetBottom(Node& node, float bottom) { node.SetOffsets({node.OffsetMin().x, bottom}, node.OffsetMax()); }
inline void SetRight(Node& node, float right) { node.SetOffsets(node.OffsetMin(), {-right, node.OffsetMax().y}); }
inline void SetTop(Node& node, float top) { node.SetOffsets(node.OffsetMin(), {node.OffsetMax().x, -top}); }

// No canvas snaps its rectangles to pixels, so these are the node's own, in canvas units.
inline Rect GetPixelRect(const Node& node) { return node.GetRect(); }
inline Vec2 GetPixelSize(const Node& node) { return GetPixelRect(node).Size(); }
inline float GetPixelWidth(const Node& node) { return GetPixelRect(node).width; }
inline float GetPixelHeight(const Node& node) { return GetPixelRect(node).height; }

}  // namespace RectTransformExtensions

namespace TransformExtensions {

// Maps points of one node's space into another's.
Mat4 TransformTo(const Node& from, const Node& to);

}  // namespace TransformExtensions

}  // namespace dotloom
