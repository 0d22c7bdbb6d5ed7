// The base of scene components that exist once, reached through Instance and made on demand when no scene has one.
#pragma once

#include <mutex>

#include "base/type_name.h"
#include "engine/scene/node.h"
#include "engine/scene/sole.h"

namespace dotloom {

// T is the component itself. The instance lives as long as its scene: a scene load destroys one that Instance made, and
// the next use makes a fresh one. A second T that comes into being while one lives destroys its whole node.
// The slot is Sole<T>'s: a T that forgets itself in its own OnDestroy (ProgressManager does) empties it before its
// node has expired, so an Instance() asked during the rest of that destruction makes a fresh T rather than answering
// the dying one.
template <class T>
class OrrinSingleton : public Component {  // NOLINT(bugprone-crtp-constructor-accessibility)
 public:
  static Handle<T> Instance() {
    if (const Handle<T> live = Sole<T>::Get()) return live;
    const std::lock_guard lock(lockObject);
    if (!Sole<T>::Get()) {
      const Handle<Node> node = Node::Create("Singleton: " + FullTypeName(typeid(T)));
      // Registered in OnCreate already unless the node is inactive.
      Sole<T>::Register(node->AddComponent<T>().Get());
    }
    return Sole<T>::Get();
  }

 protected:
  void OnCreate() override {
    if (!Sole<T>::Register(static_cast<T*>(this))) {
      GetNode()->DestroyNow();
      return;
    }
    LateAwake();
  }
  void OnDestroy() override {}
  // Right after the instance has registered itself.
  virtual void LateAwake() {}
  virtual void Init() {}

 private:
  static inline std::mutex lockObject;
};

}  // namespace dotloom
