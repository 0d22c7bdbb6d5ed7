// Weak references: an Object can be watched, and a Handle reads as null once its target is gone.
#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace dotloom {

// Thrown when a null or expired handle is followed.
class NullHandleError : public std::logic_error {
 public:
  NullHandleError() : std::logic_error("Followed a handle whose target is absent or destroyed") {}
};

class Object;

// Names the life of an Object without keeping it alive. Subscriptions and late answers end with their owner.
class Owner {
 public:
  Owner(const Object* object);  // A null object has already ended.

  // For listeners that last as long as the process.
  static Owner Forever();

  bool IsAlive() const { return m_alive && m_alive->load(std::memory_order_relaxed); }
  bool operator==(const Owner&) const = default;

 private:
  std::shared_ptr<const std::atomic<bool>> m_alive;
};

// The base of everything that handles point at or that owns subscriptions and routines.
class Object {
 public:
  Object() = default;
  Object(const Object&) {}  // A copy has a life of its own.
  // Each keeps its own life, so an assignment, also to itself, leaves both as they are.
  Object& operator=(const Object&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
  virtual ~Object() { Expire(); }

  bool IsAlive() const { return m_alive->load(std::memory_order_relaxed); }

 protected:
  // Ends the object's life ahead of its destructor.
  void Expire() { m_alive->store(false, std::memory_order_relaxed); }

 private:
  friend class Owner;
  std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
};

inline Owner::Owner(const Object* object) : m_alive(object ? object->m_alive : nullptr) {}

inline Owner Owner::Forever() {
  static const Object* const forever = new Object;
  return forever;
}

// A reference to an Object that something else owns. T may be an interface of the object, and may be incomplete
// wherever the handle is only stored, copied or tested.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  template <class U>
    requires std::convertible_to<U*, T*>
  Handle(U* target) : m_target(target), m_life(target) {}
  template <class U>
    requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
  Handle(const Handle<U>& other) : m_target(other.Get()), m_life(other.Life()) {}
  Handle(T* target, Owner life) : m_target(target), m_life(std::move(life)) {}

  // The target, or null. The pointer must not outlive the call that asked for it.
  T* Get() const { return m_life.IsAlive() ? m_target : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* target = Get();
    if (!target) throw NullHandleError();
    return target;
  }
  T& operator*() const { return *operator->(); }

  const Owner& Life() const { return m_life; }
  operator Owner() const { return m_life; }

  // The same target as a U; null when it is none.
  template <class U>
  Handle<U> As() const {
    U* target = dynamic_cast<U*>(Get());
    return target ? Handle<U>(target, m_life) : Handle<U>();
  }

  template <class U>
  bool operator==(const Handle<U>& other) const {
    return Get() == other.Get();
  }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* m_target = nullptr;
  Owner m_life{nullptr};
};

template <class T>
Handle(T*) -> Handle<T>;

// Wraps a callback so that it does nothing once its owner is gone. Use it for every answer that comes later.
template <class F>
  requires(!std::is_member_function_pointer_v<F>)
auto Bind(Owner owner, F callback) {
  return [owner = std::move(owner), callback = std::move(callback)]<class... Args>(Args&&... args) mutable
    requires std::invocable<F&, Args...>
  {
    if (owner.IsAlive()) std::invoke(callback, std::forward<Args>(args)...);
  };
}

template <std::derived_from<Object> T, class Method>
  requires std::is_member_function_pointer_v<Method>
auto Bind(T* target, Method method) {
  return Bind(Owner(target), std::bind_front(method, target));
}

}  // namespace dotloom
