// The loaded scenes and the frame that drives them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/time.h"

namespace dotloom {

class Scene : public Object {
 public:
  explicit Scene(std::string name);

  const std::string& Name() const { return m_name; }
  std::vector<Handle<Node>> Roots() const { return m_top->Children(); }

 private:
  friend class World;
  std::string m_name;
  std::unique_ptr<Node> m_top;
};

// A frame runs: posted callbacks, scene changes, Input, first frames, updates, routines, Tweens, late updates, Layout,
// Render, end-of-frame routines, EndOfFrame, destruction.
enum class FramePhase { Input, Tweens, Layout, Render, EndOfFrame };

enum class SceneMode { Single, Additive };

class World {
 public:
  static void Step(float unscaledDelta = 1.0f / Time::kFramesPerSecond);
  // Where engine modules join the frame. Subscriptions outlast Reset.
  static Event<>& Phase(FramePhase phase);

  // Something visible changed. Nodes ask for themselves; a frame in which nobody asked is not drawn.
  static void RequestRedraw();
  // Something changed within that area of the screen only, in screen points; an empty area changes nothing. The areas
  // asked for in a frame are drawn as one rectangle that holds them all, and a whole request in the frame draws
  // everything.
  static void RequestRedraw(const Rect& area);
  // What the next TakeRedrawRequest answers for: an area, or nothing for the whole screen.
  static std::optional<Rect> RedrawArea();
  static bool TakeRedrawRequest();

  // How often the changes of an area are worth a frame of their own. An animation that nobody steers, such as a
  // carousel turning by itself, looks smooth at half the rate and costs half: its requests draw a frame only when
  // the frame before drew nothing, and are drawn with any other request in between.
  enum class Pace { EveryFrame, EveryOtherFrame };

  // While one lives, whole requests are taken for requests of its area: for a widget that knows its changes stay
  // within it. Without an area it changes nothing.
  class ConfinedRedraws {
   public:
    explicit ConfinedRedraws(std::optional<Rect> area, Pace pace = Pace::EveryFrame);
    ~ConfinedRedraws();
    ConfinedRedraws(const ConfinedRedraws&) = delete;
    ConfinedRedraws& operator=(const ConfinedRedraws&) = delete;

   private:
    std::optional<Rect> m_outer;
    Pace m_outerPace;
  };

  static void SetPaused(bool paused);
  static void SetFocused(bool focused);
  static bool IsPaused();
  // Tells the components that the program is about to end.
  static void Quit();
  // Destroys every node, stops every routine and sets the clocks back.
  static void Reset();
  // Raised at the end of Reset, for modules that keep state of their own.
  static Event<>& WasReset();

  // Loads scenes/<name>.xml at the start of the next frame; await the answer or ask it IsDone. Single replaces all
  // other scenes. A scene that does not parse is logged, cancels the answer and leaves the others as they are.
  static Completion<> LoadSceneAsync(std::string name, SceneMode mode = SceneMode::Single);
  static Completion<> UnloadSceneAsync(Handle<Scene> scene);
  static Handle<Scene> LoadScene(const std::string& name, SceneMode mode = SceneMode::Single);
  static Handle<Scene> CreateScene(std::string name);
  static void UnloadScene(Handle<Scene> scene);
  static bool SceneExists(const std::string& name);

  static Handle<Scene> ActiveScene();    // Null when there is none.
  static std::string ActiveSceneName();  // Then empty.
  // Whether the active scene has exactly this name; never with no scene active.
  static bool IsActiveScene(std::string_view name);
  static void SetActiveScene(Handle<Scene> scene);
  static Event<const std::string&>& SceneLoaded();
  static Event<const std::string&>& SceneUnloaded();

  // The persistent roots, then those of each scene.
  static std::vector<Handle<Node>> Roots();
  // A node that is active in the tree, by name or path as in Node::Find.
  static Handle<Node> Find(std::string_view path);
  template <class T>
  static Handle<T> FindComponent(bool includeInactive = false) {
    for (const Handle<Node>& root : Roots()) {
      if (!includeInactive && !root->IsActiveSelf()) continue;
      if (Handle<T> found = root->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

 private:
  friend class Component;
  friend class Node;

  static Node& Top(const Handle<Scene>& scene);
  static void Enlist(Component& component);
  // A listed component is no longer live: the next frame drops it from the list.
  static void NoteLeaving();
  static void DestroyLater(Action<> destroy);
  static void Bury(std::unique_ptr<Object> object);
  static void RunFirstFrames();
  static void RunOnStarted(void (Component::*hook)(), bool Component::* has);
  static void Broadcast(const Action<Component&>& call);
  static void FinishDestruction();
};

}  // namespace dotloom
