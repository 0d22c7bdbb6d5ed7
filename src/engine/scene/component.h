// A piece of behaviour on a node, and the registry that lets templates name it. Include node.h to use one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "base/event.h"
#include "base/object.h"
#include "engine/tasks/waits.h"

namespace dotloom {

class Fields;
class Node;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Not yet set in the constructor.
  Handle<Node> GetNode() const { return m_node; }
  template <class T>
  Handle<T> GetComponent() const;  // On the same node.

  bool IsEnabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return m_live; }
  // Shows or hides the whole node.
  void SetActive(bool active);

  // Removes this component, not its node, at the end of the frame.
  void Destroy();

  // The routine ends when the node is deactivated or the component destroyed. On an inactive node nothing starts.
  Routine StartRoutine(Task<> task);
  // Runs a callback after some game time, as such a routine.
  Routine StartDelayed(float seconds, Action<> callback);
  void StopAllRoutines() { m_routines.StopAll(); }

  // Lists what templates may set and copies of the node take over; see fields.h. Call the base class first.
  virtual void Describe(Fields& fields) {}

 protected:
  // Once, when the node is first active, even if the component is disabled. Template fields are set by then.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  // Once, before the first OnUpdate or OnLateUpdate. A component that overrides neither of those two is called for
  // them once, and then left out of the frame's calls: do not call these two of the base class.
  virtual void OnFirstFrame() {}
  virtual void OnUpdate() { m_updates = false; }
  virtual void OnLateUpdate() { m_lateUpdates = false; }
  virtual void OnDisable() {}
  // Only after OnCreate. Handles to the component and to the nodes that go with it still work here.
  virtual void OnDestroy() {}

  // These reach created components on active nodes, enabled or not.
  virtual void OnPause(bool paused) {}
  virtual void OnFocus(bool focused) {}
  virtual void OnQuit() {}

  // These reach active and enabled components, inside the call that made the change.
  virtual void OnRectChanged() {}      // The node's size or pivot.
  virtual void OnChildrenChanged() {}  // A child was added, removed, reordered, activated or deactivated.
  virtual void OnChildResized() {}     // A child's size or pivot.
  virtual void OnParentChanged() {}    // The node or one above it was moved to another parent.

 private:
  friend class Node;
  friend class World;

  void Call(void (Component::*hook)());
  void SyncWithNode();
  void RunDestroyHooks();

  Handle<Node> m_node;
  RoutineGroup m_routines;
  bool m_enabled = true;
  bool m_created = false;
  bool m_live = false;
  bool m_started = false;
  bool m_listed = false;
  bool m_dying = false;
  // Until a call of the base class's empty hook shows that the component has none of its own.
  bool m_updates = true;
  bool m_lateUpdates = true;
};

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
};

namespace ComponentRegistry {
bool Add(const std::type_info& type, ComponentType entry);
const ComponentType* Find(std::string_view name);
const ComponentType* Find(const std::type_info& type);
}  // namespace ComponentRegistry

// Lets templates name a component, and nodes that carry it be copied. Write it in the component's source file.
#define DOTLOOM_COMPONENT(Type)                                                             \
  [[maybe_unused]] static const bool kRegistered##Type = ::dotloom::ComponentRegistry::Add( \
      typeid(Type), {#Type, [] { return std::unique_ptr<::dotloom::Component>(new Type()); }});

}  // namespace dotloom
