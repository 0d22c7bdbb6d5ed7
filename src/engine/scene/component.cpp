/*
 * Keeps the hooks of a component in step with the state of its node, and holds the registry of
 * component types. Changes end in SyncWithNode, which compares the present state with the flags of
 * what has already been announced and calls the hooks for the difference. Destruction takes the
 * same path, with m_dying making the component count as inactive.
 */
#include "engine/scene/component.h"

#include <map>
#include <typeindex>

#include "engine/scene/world.h"

namespace dotloom {
namespace {

// The callback is taken by value, so it lives in the coroutine across the wait.
Task<> Delayed(float seconds, Action<> callback) {
  co_await WaitSeconds(seconds);
  callback();
}

struct Registry {
  std::map<std::string, ComponentType, std::less<>> byName;
  // Points into the values of byName, which a std::map does not move when others are added.
  std::map<std::type_index, const ComponentType*> byType;
};

Registry& TheRegistry() {
  // Built on first use, since components register from static initialisers whose order across
  // source files is not fixed.
  static Registry registry;
  return registry;
}

}  // namespace

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  World::RequestRedraw();
  SyncWithNode();
}

void Component::SetActive(bool active) { m_node->SetActive(active); }

void Component::Destroy() {
  World::DestroyLater(Bind(this, [this] { m_node->RemoveComponentNow(*this); }));
}

Routine Component::StartRoutine(Task<> task) {
  // OnDisable and OnDestroy run after the routines were stopped, so a dying component must not
  // start new ones there.
  if (m_dying || !m_node || !m_node->IsActiveInTree()) return {};
  return m_routines.Start(std::move(task));
}

Routine Component::StartDelayed(float seconds, Action<> callback) {
  return StartRoutine(Delayed(seconds, std::move(callback)));
}

void Component::Call(void (Component::*hook)()) {
  // Hooks that set each other off, as a bundle's animators can be made to, must not overflow the stack.
  constexpr int kMostNestedHooks = 100;
  static int nested = 0;
  ++nested;
  Guard(
      [&] {
        if (nested > kMostNestedHooks) throw std::runtime_error("Component hooks are nested too deeply");
        (this->*hook)();
      },
      typeid(*this).name());
  --nested;
}

// Works from the present state alone, since any hook may have changed it again.
void Component::SyncWithNode() {
  const auto isActive = [this] { return !m_dying && m_node && m_node->IsActiveInTree(); };
  // The flag is set before the hook runs, so a nested call from within OnCreate does not create
  // twice.
  if (isActive() && !std::exchange(m_created, true)) Call(&Component::OnCreate);
  if (!isActive()) StopAllRoutines();
  const bool live = isActive() && m_enabled;
  // Also stored before the hook: an OnEnable that disables its component comes back here, finds
  // m_live true and gets its OnDisable.
  if (live == std::exchange(m_live, live)) return;
  live ? World::Enlist(*this) : World::NoteLeaving();
  Call(live ? &Component::OnEnable : &Component::OnDisable);
}

void Component::RunDestroyHooks() {
  if (std::exchange(m_dying, true)) return;
  SyncWithNode();
  if (m_created) Call(&Component::OnDestroy);
}

bool ComponentRegistry::Add(const std::type_info& type, ComponentType entry) {
  // Copied because the entry is moved from below, while the error still needs the name.
  const std::string name = entry.name;
  const auto [place, isNew] = TheRegistry().byName.try_emplace(name, std::move(entry));
  if (!isNew) throw std::logic_error("Two components are registered as " + name);
  TheRegistry().byType[type] = &place->second;
  return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  const auto found = TheRegistry().byName.find(name);
  return found == TheRegistry().byName.end() ? nullptr : &found->second;
}

const ComponentType* ComponentRegistry::Find(const std::type_info& type) {
  const auto found = TheRegistry().byType.find(type);
  return found == TheRegistry().byType.end() ? nullptr : found->second;
}

}  // namespace dotloom
