// The base of scene components that exist once, reached through Instance and made on demand when no scene has one.
#pragma once

#include <mutex>

#include "base/type_name.h"
#include "engine/scene/node.h"

namespace dotloom {

// T is the component itself. The instance lives as long as its scene: a scene load destroys one that Instance made, and
// the next use makes a fresh one. A second T that comes into being while one lives destroys its whole node.
template <class T>
class OrrinSingleton : public Component {  // NOLINT(bugprone-crtp-constructor-accessibility)
 public:
  static Handle<T> Instance() {
    if (instance) return instance;
    const std::lock_guard lock(lockObject);
    if (!instance) {
      const Handle<Node> node = Node::Create("Singleton: " + FullTypeName(typeid(T)));
      const Handle<T> created = node->AddComponent<T>();
      if (!instance) instance = created;  // Registered in OnCreate already unless the node is inactive.
    }
    return instance;
  }

 protected:
  void OnCreate() override {
    if (instance && instance.Get() != static_cast<T*>(this)) {
      GetNode()->DestroyNow();
      return;
    }
    instance = Handle<T>(static_cast<T*>(this));
    LateAwake();
  }
  void OnDestroy() override {}
  // Right after the instance has registered itself.
  virtual void LateAwake() {}
  virtual void Init() {}

 private:
  static inline Handle<T> instance;
  static inline std::mutex lockObject;
};

}  // namespace dotloom
