/*
 * Runs the frame and holds the state shared by all scenes: the list of components to update,
 * queued scene changes, pending destructions and redraw requests. Step drives a frame in a fixed
 * order, with scene changes before any hook and the final destruction last. Since hooks may
 * create, enable or destroy things at any moment, lists are walked by index, swapped out before
 * they are run, or copied as handles that are checked again before use. Reset tears all scenes
 * down, drops outstanding work and then tells the subscribers of WasReset.
 */
#include "engine/scene/world.h"

#include <array>

#include "engine/assets/asset_source.h"
#include "engine/assets/embedded_files.h"
#include "engine/scene/templates.h"
#include "engine/tasks/in_order.h"
#include "engine/tasks/workers.h"

namespace dotloom {
namespace {

// Holds only while EndOfFrame is the last enumerator; a phase added after it would index past the
// array in WorldState.
constexpr size_t kPhaseCount = static_cast<size_t>(FramePhase::EndOfFrame) + 1;

struct WorldState {
  std::unique_ptr<Node> persistentTop;
  std::vector<std::unique_ptr<Scene>> scenes;
  Handle<Scene> activeScene;
  // In the order they were enabled: those that have yet to start, and those with an update or a late update.
  std::vector<Handle<Component>> updating;
  bool unstarted = false;  // Some listed component may not have started.
  bool stale = false;      // Some listed component may be gone, no longer live, or have nothing to be called for.
  std::vector<Action<>> sceneChanges;
  std::vector<Action<>> destructions;
  // Objects already taken out of their trees but kept in memory until FinishDestruction, so code
  // still running on them can return.
  std::vector<std::unique_ptr<Object>> graveyard;
  std::array<Event<>, kPhaseCount> phases;
  Event<> wasReset;
  Event<const std::string&> sceneLoaded, sceneUnloaded;
  bool redraw = true;
  std::optional<Rect> redrawArea;
  std::optional<Rect> pacedArea;  // Asked for at half the rate.
  bool drewLastFrame = false;
  std::optional<Rect> confinement;
  World::Pace confinementPace = World::Pace::EveryFrame;
  bool paused = false;
  bool focused = true;
};

WorldState& State() {
  static auto* const state = new WorldState;  // Never freed: no component hook may run among static destructors.
  return *state;
}

// The change waits for the next Step. The completion is set when Guard reports success and
// cancelled otherwise, so a waiter hears of either end.
Completion<> QueueSceneChange(Action<> change) {
  const Completion<> done;
  State().sceneChanges.emplace_back(
      [done, change = std::move(change)] { Guard(change, "a scene change") ? done.Set() : done.Cancel(); });
  return done;
}

}  // namespace

Scene::Scene(std::string name) : m_name(std::move(name)), m_top(Node::CreateTreeTop(this)) {}

void World::Step(float unscaledDelta) {
  Time::Advance(unscaledDelta);
  MainThread::RunPosted();
  // The queue is swapped out first, so a change that queues another neither disturbs this loop nor
  // runs it before the next frame.
  for (const Action<>& change : std::exchange(State().sceneChanges, {})) change();
  Phase(FramePhase::Input).Raise();
  RunOnStarted(&Component::OnUpdate, &Component::m_updates);
  Scheduler::Run(Wait::Phase::Update);
  Phase(FramePhase::Tweens).Raise();
  RunOnStarted(&Component::OnLateUpdate, &Component::m_lateUpdates);
  Phase(FramePhase::Layout).Raise();
  Phase(FramePhase::Render).Raise();
  Scheduler::Run(Wait::Phase::EndOfFrame);
  Phase(FramePhase::EndOfFrame).Raise();
  // Comes last, so what was destroyed during the frame stays in memory until every phase has run.
  FinishDestruction();
}

Event<>& World::Phase(FramePhase phase) { return State().phases[static_cast<size_t>(phase)]; }

// A component that has not started is listed even without updates, because its first frame is
// still due. The m_listed flag keeps it from being listed twice when it is disabled and enabled
// again before a sweep.
void World::Enlist(Component& component) {
  WorldState& state = State();
  if (!component.m_started) {
    state.unstarted = true;
  } else if (!component.m_updates && !component.m_lateUpdates) {
    return;  // Nothing is left to call it for.
  }
  if (!std::exchange(component.m_listed, true)) state.updating.emplace_back(&component);
}

// Only sets a flag: erasing at once would shift the entries under a loop that is walking them by
// index. The sweep waits for RunFirstFrames.
void World::NoteLeaving() { State().stale = true; }

void World::RunFirstFrames() {
  WorldState& state = State();
  auto& updating = state.updating;
  if (std::exchange(state.stale, false)) {
    std::erase_if(updating, [](const Handle<Component>& handle) {
      Component* component = handle.Get();
      if (!component) return true;
      const bool keep =
          component->m_live && (!component->m_started || component->m_updates || component->m_lateUpdates);
      // Clearing the flag lets Enlist add a dropped component again when it is next enabled.
      component->m_listed = keep;
      return !keep;
    });
  }
  // Cleared before the loop, so a component enlisted by one of the hooks raises it again for the
  // next call.
  if (!std::exchange(state.unstarted, false)) return;
  // By index, so that components which a hook enables are reached too.
  for (size_t i = 0; i < updating.size(); ++i) {
    Component* component = updating[i].Get();
    // Marked as started before the call, so nothing the hook does can bring about a second first
    // frame.
    if (component && component->m_live && !std::exchange(component->m_started, true)) {
      component->Call(&Component::OnFirstFrame);
    }
    // One that was not live stays unstarted until it is enabled again, which notes it.
  }
}

void World::RunOnStarted(void (Component::*hook)(), bool Component::* has) {
  RunFirstFrames();
  WorldState& state = State();
  const auto& updating = state.updating;
  // The count is taken once: a component enabled by an OnUpdate hook gets no OnUpdate in this
  // pass, but can have its first frame and its OnLateUpdate later in the same frame.
  for (size_t i = 0, count = updating.size(); i < count; ++i) {
    Component* component = updating[i].Get();
    if (!component || !component->m_live || !component->m_started || !(component->*has)) continue;
    component->Call(hook);
    // Its first call of the base class's empty hook: it may have nothing left to be called for.
    if (!(component->*has)) state.stale = true;
  }
}

void World::DestroyLater(Action<> destroy) { State().destructions.push_back(std::move(destroy)); }
void World::Bury(std::unique_ptr<Object> object) { State().graveyard.push_back(std::move(object)); }

// Repeats until both lists are empty, as destroying one thing may queue or bury more. Each list is
// swapped out first, so additions land in a fresh one. The buried objects are freed at the end of
// each round, after DropOrphans.
void World::FinishDestruction() {
  WorldState& state = State();
  while (!state.destructions.empty() || !state.graveyard.empty()) {
    for (const Action<>& destroy : std::exchange(state.destructions, {})) destroy();
    const auto buried = std::exchange(state.graveyard, {});
    Scheduler::DropOrphans();
  }
}

void World::RequestRedraw() {
  WorldState& state = State();
  // Under a confinement, a request for the whole screen shrinks to the confined area.
  if (state.confinement) return RequestRedraw(*state.confinement);
  state.redraw = true;
}

namespace {
void Join(std::optional<Rect>& held, const Rect& area) {
  // Keeps one bounding box, not a list: areas spanning 0 to 10 and 90 to 100 become 0 to 100.
  held = held ? Rect::FromCorners(glm::min(held->Min(), area.Min()), glm::max(held->Max(), area.Max())) : area;
}
}  // namespace

void World::RequestRedraw(const Rect& area) {
  if (area.IsEmpty()) return;  // Nothing on the screen changes.
  WorldState& state = State();
  Join(state.confinement && state.confinementPace == Pace::EveryOtherFrame ? state.pacedArea : state.redrawArea, area);
}

// An empty result means either the whole screen or that nothing was asked for, and
// TakeRedrawRequest tells which. Read the area first, since that call clears it.
std::optional<Rect> World::RedrawArea() {
  const WorldState& state = State();
  if (state.redraw) return std::nullopt;
  std::optional<Rect> area = state.redrawArea;
  // The paced changes go with any frame that is drawn.
  if (state.pacedArea && (area || !state.drewLastFrame)) Join(area, *state.pacedArea);
  return area;
}

bool World::TakeRedrawRequest() {
  WorldState& state = State();
  // Paced changes alone draw only after a frame that was not drawn. Asked for continually, they
  // draw one frame, are held over the next and draw again on the third.
  const bool asked = state.redraw || state.redrawArea || (state.pacedArea && !state.drewLastFrame);
  state.drewLastFrame = asked;
  if (!asked) return false;
  state.redraw = false;
  state.redrawArea.reset();
  state.pacedArea.reset();
  return true;
}

// The former confinement is saved even when no area is given, in which case it stays in force.
// Nested objects must end in reverse order, as each puts back what it found.
World::ConfinedRedraws::ConfinedRedraws(std::optional<Rect> area, Pace pace)
    : m_outer(State().confinement), m_outerPace(State().confinementPace) {
  if (!area) return;
  State().confinement = area;
  State().confinementPace = pace;
}

World::ConfinedRedraws::~ConfinedRedraws() {
  State().confinement = m_outer;
  State().confinementPace = m_outerPace;
}

void World::Broadcast(const Action<Component&>& call) {
  // Handles are gathered before the first call, because a call may destroy or deactivate
  // components further on; each is checked again when its turn comes.
  std::vector<Handle<Component>> components;
  for (const Handle<Node>& root : Roots()) root->AppendComponentsBelow(components, false);
  for (const Handle<Component>& handle : components) {
    Component* component = handle.Get();
    if (!component || !component->m_created || !component->m_node->IsActiveInTree()) continue;
    Guard([&] { call(*component); }, typeid(*component).name());
  }
}

void World::SetPaused(bool paused) {
  // The new state is stored before the broadcast, so IsPaused already agrees with it inside
  // OnPause. Setting the same value again calls nothing.
  if (paused != std::exchange(State().paused, paused)) Broadcast([=](Component& each) { each.OnPause(paused); });
}

void World::SetFocused(bool focused) {
  if (focused != std::exchange(State().focused, focused)) Broadcast([=](Component& each) { each.OnFocus(focused); });
}

bool World::IsPaused() { return State().paused; }

void World::Quit() {
  Broadcast([](Component& each) { each.OnQuit(); });
}

void World::Reset() {
  WorldState& state = State();
  Scheduler::StopAll();
  while (!state.scenes.empty()) UnloadScene(state.scenes.back().get());
  while (Top(nullptr).ChildCount() > 0) Top(nullptr).Child(0)->DestroyNow();
  // A second time, for tasks that were started by hooks while the nodes were being destroyed.
  Scheduler::StopAll();
  FinishDestruction();
  Workers::Drain();
  InOrder::Drain();
  // After both drains, so that calls posted by work as it finished are dropped with the rest.
  MainThread::DropPosted();
  state.sceneChanges.clear();
  state.updating.clear();
  state.unstarted = state.stale = false;
  state.paused = false;
  state.focused = true;
  Time::Reset();
  // Last, so subscribers find no nodes and clocks at zero, and what they set up is not wiped by
  // the steps above.
  state.wasReset.Raise();
}

Event<>& World::WasReset() { return State().wasReset; }

Completion<> World::LoadSceneAsync(std::string name, SceneMode mode) {
  return QueueSceneChange([name = std::move(name), mode] { LoadScene(name, mode); });
}

Completion<> World::UnloadSceneAsync(Handle<Scene> scene) {
  return QueueSceneChange([scene = std::move(scene)] { UnloadScene(scene); });
}

Handle<Scene> World::LoadScene(const std::string& name, SceneMode mode) {
  // Read before anything is unloaded: a scene file that is missing or malformed throws while the
  // current scenes still stand.
  const Template contents = Template::LoadScene(name);
  while (mode == SceneMode::Single && !State().scenes.empty()) UnloadScene(State().scenes.back().get());
  const Handle<Scene> former = ActiveScene();
  const Handle<Scene> scene = CreateScene(name);
  // Active only while it is built, so that its nodes become its own roots. A former active scene
  // gets its place back below; in Single mode none is left, and the new scene stays active.
  SetActiveScene(scene);
  try {
    contents.InstantiateRoots();
  } catch (const TemplateError&) {
    UnloadScene(scene);
    throw;
  }
  if (former) SetActiveScene(former);
  SceneLoaded().Raise(name);
  return scene;
}

Handle<Scene> World::CreateScene(std::string name) {
  const Handle<Scene> scene = State().scenes.emplace_back(std::make_unique<Scene>(std::move(name))).get();
  if (!ActiveScene()) SetActiveScene(scene);
  return scene;
}

void World::UnloadScene(Handle<Scene> scene) {
  // Until none is left, since a dying component may create another root.
  const auto livingRoot = [&]() -> Node* {
    if (!scene) return nullptr;
    for (const auto& root : scene->m_top->m_children) {
      // Nodes already dying are passed over; otherwise one that is still being destroyed would be
      // found again and again.
      if (!root->m_dying) return root.get();
    }
    return nullptr;
  };
  while (Node* root = livingRoot()) root->DestroyNow();
  // A hook of a dying component may have unloaded this same scene in the meantime.
  if (!scene) return;

  auto& scenes = State().scenes;
  const std::string name = scene->Name();
  // Looked up while the handle still leads to the scene, since Expire empties handles. The active
  // scene's handle empties as well if this was the one, which is why another may be chosen below.
  const auto place = std::ranges::find(scenes, scene.Get(), &std::unique_ptr<Scene>::get);
  scene->Expire();
  Bury(std::move(*place));
  scenes.erase(place);
  if (!ActiveScene() && !scenes.empty()) SetActiveScene(scenes.front().get());
  SceneUnloaded().Raise(name);
}

bool World::SceneExists(const std::string& name) {
  return EmbeddedFiles::Source()->Read("scenes/" + name + ".xml").has_value();
}

Handle<Scene> World::ActiveScene() { return State().activeScene; }
std::string World::ActiveSceneName() { return ActiveScene() ? ActiveScene()->Name() : ""; }
bool World::IsActiveScene(std::string_view name) {
  const Handle<Scene> scene = ActiveScene();
  return scene && scene->Name() == name;
}
void World::SetActiveScene(Handle<Scene> scene) { State().activeScene = std::move(scene); }
Event<const std::string&>& World::SceneLoaded() { return State().sceneLoaded; }
Event<const std::string&>& World::SceneUnloaded() { return State().sceneUnloaded; }

// A null scene stands for the tree of persistent nodes, whose top is made on first use.
Node& World::Top(const Handle<Scene>& scene) {
  if (scene) return *scene->m_top;
  if (!State().persistentTop) State().persistentTop = Node::CreateTreeTop(nullptr);
  return *State().persistentTop;
}

std::vector<Handle<Node>> World::Roots() {
  std::vector<Handle<Node>> roots = Top(nullptr).Children();
  for (const auto& scene : State().scenes) std::ranges::copy(scene->Roots(), std::back_inserter(roots));
  std::erase(roots, nullptr);
  return roots;
}

// Searches breadth first, and each part of the path may match at any depth below the one before:
// "shop/buy" finds a "buy" anywhere under a "shop". Inactive nodes are skipped with all below
// them. If the rest is not found under one match, the search goes on to the next.
Handle<Node> World::Find(std::string_view path) {
  const auto findActive = [](const auto& self, std::vector<Handle<Node>> queue, std::string_view rest) -> Handle<Node> {
    const size_t slash = rest.find('/');
    for (size_t next = 0; next < queue.size(); ++next) {
      // A copy, not a reference, because appending the children may move the queue's storage.
      const Handle<Node> node = queue[next];
      if (!node || !node->IsActiveInTree()) continue;
      if (node->Name() == rest.substr(0, slash)) {
        if (slash == std::string_view::npos) return node;
        if (Handle<Node> found = self(self, node->Children(), rest.substr(slash + 1))) return found;
      }
      std::ranges::copy(node->Children(), std::back_inserter(queue));
    }
    return nullptr;
  };
  return findActive(findActive, Roots(), path);
}

}  // namespace dotloom
