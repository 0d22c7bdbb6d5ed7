// What exists once: a component reached through its class, a plain object of one world, of the whole process or of
// its owner's making, and the state of a file that lasts one world. Every World::Reset ends the first two kinds, tells
// the process's objects and the files, and leaves what an owner holds.
#pragma once

#include <concepts>
#include <memory>
#include <string>

#include "base/event.h"
#include "engine/scene/world.h"

namespace dotloom {

// What Sole<T>::Register does while another one lives.
enum class IfOneLives { Refuse, Replace };

// The live T of a component that exists once, or of another Object that registers itself. A handle, so it empties
// itself when the node (or the object) goes: a scene unload or a world reset leaves no stale instance behind, and no
// reset hook is needed.
template <class T>
class Sole {
 public:
  static Handle<T> Get() { return s_live; }

  // From OnCreate or LateAwake. With Refuse, false while another one lives: the caller decides what then (most destroy
  // their own node). With Replace the newest one wins, as for the components that each scene brings its own of.
  static bool Register(T* self, IfOneLives ifOneLives = IfOneLives::Refuse) {
    if (s_live && s_live.Get() != self && ifOneLives == IfOneLives::Refuse) return false;
    s_live = Handle<T>(self);
    return true;
  }

  // What GetOrMake makes when none lives: a node of this name, kept across scene loads when persistent; with
  // findFirst, a T already in the loaded scenes is taken first, with includeInactive one on an inactive node too.
  struct Making {
    std::string nodeName;
    bool persistent = true;
    bool findFirst = false;
    bool includeInactive = false;
  };
  // The live one, else one made as `making` says. Not locked: main thread only.
  static Handle<T> GetOrMake(const Making& making) {
    if (s_live) return s_live;
    if (making.findFirst) s_live = World::FindComponent<T>(making.includeInactive);
    if (!s_live) {
      const Handle<Node> node = Node::Create(making.nodeName);
      if (making.persistent) node->MakePersistent();
      s_live = node->AddComponent<T>();
    }
    return s_live;
  }

  // From OnDestroy: forgets it only while it is still the one, so a refused or replaced one cannot empty the slot.
  static void Forget(const T* self) {
    if (s_live.Get() == self) s_live = nullptr;
  }

 private:
  static inline Handle<T> s_live;
};

// A plain object's slot for the world it runs in: made by its owner on first use, and emptied when the world is reset,
// with the clock and subscriptions it held there.
template <class T>
std::unique_ptr<T>& OnePerWorld() {
  static std::unique_ptr<T> instance;
  [[maybe_unused]] static const bool resets = [] {
    World::WasReset().Add(Owner::Forever(), [] { instance.reset(); });
    return true;
  }();
  return instance;
}

// The one T of this world, made on first use. A class with a private constructor befriends this function:
// `friend T& PerWorld<T>();`.
template <class T>
T& PerWorld() {
  std::unique_ptr<T>& slot = OnePerWorld<T>();
  if (!slot) slot.reset(new T());
  return *slot;
}

// A plain object's slot that only its owner fills and empties: a world reset leaves it. For state that lives while a
// screen does, or a store that is dropped to begin afresh.
template <class T>
std::unique_ptr<T>& OneHeld() {
  static std::unique_ptr<T> instance;
  return instance;
}

// The held T, made on first use and kept until its owner drops it. A class with a private constructor befriends this
// function: `friend T& Held<T>();`.
template <class T>
T& Held() {
  std::unique_ptr<T>& slot = OneHeld<T>();
  if (!slot) slot.reset(new T());
  return *slot;
}

// How long a PerProcess object lasts. Exit never destroys it, for objects used from other statics' destructors or from
// threads while the program ends.
enum class Outlives { Statics, Exit };

// Whether each World::Reset tells a PerProcess object, through its `void OnWorldReset()`.
enum class Resets { No, WithWorld };

template <class T>
concept ResetsWithWorld = requires(T& object) { object.OnWorldReset(); };

namespace sole {

// A second OnWorldReset beside T's makes the name ambiguous in Probe<T>, whether T's own is public or not: so a class
// that declares one is told from one that does not, even where ResetsWithWorld cannot reach it.
struct NoHook {
  void OnWorldReset();
};
template <class T>
struct Probe : T, NoHook {};
template <class T>
concept DeclaresHook = !requires { &Probe<T>::OnWorldReset; };

template <class T, Outlives outlives, Resets resets>
T& Hooked(T& object) {
  if constexpr (resets == Resets::WithWorld) {
    [[maybe_unused]] static const bool hooked = [&object] {
      Owner life = Owner::Forever();
      if constexpr (outlives == Outlives::Statics && std::derived_from<T, Object>) life = Owner(&object);
      T* const target = &object;
      World::WasReset().Add(std::move(life), [target] { target->OnWorldReset(); });
      return true;
    }();
  }
  return object;
}

}  // namespace sole

// The one T of the process, made on first use. With Resets::WithWorld, each World::Reset from then on calls
// `T::OnWorldReset()`: the object stays, what it held for the run goes. It hooks on first use, so after the hooks of
// static initialisation. A hook that cannot be called, or one declared without Resets::WithWorld, does not compile, so
// none is skipped without a word.
// A class with a private constructor befriends this function with the same arguments: `friend T& PerProcess<T>();`.
template <class T, Outlives outlives = Outlives::Statics, Resets resets = Resets::No>
T& PerProcess() {
  static_assert(resets == Resets::No || ResetsWithWorld<T>, "Resets::WithWorld needs a public void OnWorldReset()");
  static_assert(resets == Resets::WithWorld || !sole::DeclaresHook<T>,
                "a class that declares OnWorldReset is made with Resets::WithWorld");
  if constexpr (outlives == Outlives::Exit) {
    static T& object = *new T();
    return sole::Hooked<T, outlives, resets>(object);
  } else {
    static T object;
    return sole::Hooked<T, outlives, resets>(object);
  }
}

// State of a file or a class that lasts one world: `reset` runs at the end of every World::Reset, after the nodes are
// gone, in the order of registration. At namespace scope it registers during static initialisation, in link order:
//   const bool kResetsWithWorld = ResetWithWorld([] { ... });
// A function's static may instead register beside itself on first use: its reset then runs after every hook of static
// initialisation, as PerProcess's do.
inline bool ResetWithWorld(Action<> reset) {
  World::WasReset().Add(Owner::Forever(), std::move(reset));
  return true;
}

}  // namespace dotloom
