// The host of routines for plain classes, and the finder of components that may not exist yet.
#pragma once

#include "engine/scene/world.h"
#include "game/core/orrin_singleton.h"

namespace dotloom {

class QuollHelper : public OrrinSingleton<QuollHelper> {
 public:
  // The first live T in the loaded scenes, or a new one on a node named after T, or after objectName when given.
  template <class T>
  static Handle<T> FindOrCreate(std::string objectName = {}) {
    if (Handle<T> found = World::FindComponent<T>()) return found;
    if (objectName.empty()) objectName = FullTypeName(typeid(T));
    return Node::Create(std::move(objectName))->AddComponent<T>();
  }

  // On the helper's own node.
  template <class T>
  Handle<T> GetOrCreateComponent() {
    return GetNode()->GetOrAddComponent<T>();
  }
};

}  // namespace dotloom
