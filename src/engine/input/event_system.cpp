/*
 * Once a frame, lets Input take in its queued events and then sends the mouse's hover, the wheel
 * and each touch to the handlers under them. A touch keeps one Pointer from start to end, which
 * Press, MoveTo, Drag and Release update in turn. What lies under a point comes from the
 * registered raycasters. The state sits in one static object that a world reset replaces; the
 * raycasters are kept apart from it.
 */
#include "engine/input/event_system.h"

#include <map>
#include <ranges>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"

namespace dotloom::EventSystem {
namespace {

// On a screen of 160 dots per inch this makes 10 pixels.
constexpr float kDragThresholdInches = 1.0f / 16;
constexpr double kDoubleClickSeconds = 0.3;

struct Pointer {
  PointerEvent event;
  Handle<Node> clickTarget;
  std::vector<Handle<Node>> entered;  // The innermost first.
};

struct LastPress {
  Handle<Node> node;
  double time = 0;
  int count = 0;
};

struct DispatchState {
  std::map<int, Pointer> presses;
  Pointer hover{.event = {.pointerId = PointerEvent::kHoverId}};
  LastPress lastPress;
  Handle<Node> selected;
  std::optional<float> dragThreshold;
  bool enabled = true;
  bool interrupted = false;  // Switched off since the last frame, even if on again by now.
};

DispatchState& State() {
  static DispatchState state;
  return state;
}

std::vector<Handle<Raycaster>>& Raycasters() {
  static std::vector<Handle<Raycaster>> raycasters;
  return raycasters;
}

// Compares the path from the hit node up to its root with the one before, and tells only the nodes
// that differ. Moving from a child C to its sibling D exits C and enters D, while their parents
// hear nothing. A null hit exits all that were entered.
void SetHit(Pointer& pointer, const Handle<Node>& hit) {
  pointer.event.hit = hit;
  std::vector<Handle<Node>> chain;
  for (Handle<Node> node = hit; node; node = node->Parent()) chain.push_back(node);
  const std::vector<Handle<Node>> before = std::exchange(pointer.entered, chain);

  const auto sendToNew = [&](const auto& nodes, const auto& except, auto method) {
    for (const Handle<Node>& node : nodes) {
      if (std::find(except.begin(), except.end(), node) == except.end()) Send(node, method, pointer.event);
    }
  };
  sendToNew(before, chain, &PointerExitHandler::OnPointerExit);
  sendToNew(chain, before, &PointerEnterHandler::OnPointerEnter);
}

void MoveTo(Pointer& pointer, Vec2 position, Vec2 delta) {
  pointer.event.position = position;
  pointer.event.delta = delta;
  SetHit(pointer, Raycast(position));
}

int CountClicks(const Handle<Node>& node) {
  LastPress& last = State().lastPress;
  // Time runs from the previous press and not from the first: presses on one node at 0, 0.2 and
  // 0.4 seconds count 1, 2 and 3. A press on no node always counts 1.
  const bool again = node && last.node == node && Time::UnscaledNow() - last.time < kDoubleClickSeconds;
  last = {node, Time::UnscaledNow(), again ? last.count + 1 : 1};
  return last.count;
}

void Press(Pointer& pointer, const Touch& touch) {
  PointerEvent& event = pointer.event;
  event.pointerId = touch.fingerId;
  event.pressPosition = touch.position;
  event.eligibleForClick = touch.canClick;
  MoveTo(pointer, touch.position, {});
  // Where nothing can be selected this passes null, which clears the selection.
  SetSelected(FindHandler<SelectionHandler>(event.hit));

  pointer.clickTarget = FindHandler<PointerClickHandler>(event.hit);
  event.pressed = FindHandler<PointerDownHandler>(event.hit);
  // A node that takes only clicks still counts as pressed, so that its quick presses are counted.
  if (!event.pressed) event.pressed = pointer.clickTarget;
  event.dragged = FindHandler<DragHandler>(event.hit);
  event.clickCount = CountClicks(event.pressed);
  Send(event.pressed, &PointerDownHandler::OnPointerDown, event);
  Send(event.dragged, &PotentialDragHandler::OnPotentialDrag, event);
}

void Drag(PointerEvent& event) {
  if (!event.dragged || event.delta == Vec2()) return;
  if (!event.dragging) {
    // Measured from where the press began, so slow movement adds up: with a threshold of 10
    // pixels, steps of 4 in one direction start the drag at the third, after 12.
    if (event.useDragThreshold && glm::distance(event.position, event.pressPosition) < DragThreshold()) return;
    event.dragging = true;
    event.eligibleForClick = false;
    Send(event.dragged, &BeginDragHandler::OnBeginDrag, event);
  }
  // When the drag belongs to another node, as with a button inside a scrolling list, the pressed
  // one is released now. Clearing it keeps Release from telling it twice. This comes after
  // OnBeginDrag, which may have changed the dragged node.
  if (event.pressed && event.pressed != event.dragged) {
    Send(event.pressed, &PointerUpHandler::OnPointerUp, event);
    event.pressed = nullptr;
  }
  Send(event.dragged, &DragHandler::OnDrag, event);
}

void Release(Pointer& pointer) {
  PointerEvent& event = pointer.event;
  Send(event.pressed, &PointerUpHandler::OnPointerUp, event);
  // The click handler is looked up again at the release, so the pointer may end on another child
  // of the same click target.
  if (event.eligibleForClick && pointer.clickTarget == FindHandler<PointerClickHandler>(event.hit)) {
    Send(pointer.clickTarget, &PointerClickHandler::OnPointerClick, event);
  }
  if (event.dragging) Send(event.dragged, &EndDragHandler::OnEndDrag, event);
  SetHit(pointer, nullptr);
}

void Cancel(Pointer& pointer) {
  // Cleared first, so that Release still sends the up, the end of the drag and the exits, but no
  // click.
  pointer.event.eligibleForClick = false;
  Release(pointer);
}

void ProcessTouch(const Touch& touch) {
  std::map<int, Pointer>& presses = State().presses;
  if (touch.phase == TouchPhase::Began) return Press(presses[touch.fingerId], touch);
  const auto found = presses.find(touch.fingerId);
  if (found == presses.end()) return;  // It began while events were off.

  Pointer& pointer = found->second;
  MoveTo(pointer, touch.position, touch.delta);
  if (touch.phase == TouchPhase::Canceled) {
    Cancel(pointer);
  } else {
    // Also done in the frame where the touch ends, so its last movement can still start or
    // continue a drag, which rules out a click.
    Drag(pointer.event);
    if (touch.phase == TouchPhase::Ended) Release(pointer);
  }
  if (touch.IsOver()) presses.erase(found);
}

void ProcessMouse() {
  Pointer& hover = State().hover;
  const Vec2 position = Input::PointerPosition();
  const Vec2 wheel = Input::WheelDelta();
  if (!Input::MouseIsHovering()) {
    SetHit(hover, nullptr);
  } else if (position != hover.event.position) {  // A resting mouse costs no raycast.
    MoveTo(hover, position, position - hover.event.position);
  }
  if (wheel == Vec2()) return;
  // Needs its own raycast, since the hover has no hit while a button is held.
  PointerEvent event{
      .pointerId = PointerEvent::kHoverId, .position = position, .scrollDelta = wheel, .hit = Raycast(position)};
  Bubble(event.hit, &ScrollHandler::OnScroll, event);
}

void RunFrame() {
  Input::BeginFrame();
  DispatchState& state = State();
  if (std::exchange(state.interrupted, false)) {
    // Taken out of the state before any handler runs. Touches still held afterwards find no entry
    // in ProcessTouch and are ignored to their end, even if events are on again.
    for (auto& [id, pointer] : std::exchange(state.presses, {})) Cancel(pointer);
    SetHit(state.hover, nullptr);
  }
  if (state.enabled) ProcessMouse();
  for (const Touch& touch : Input::Touches()) {
    // Asked for each touch, since a handler of an earlier one may have switched events off.
    if (state.enabled) ProcessTouch(touch);
  }
}

[[maybe_unused]] const bool kJoinedFrame = [] {
  World::Phase(FramePhase::Input).Add(Owner::Forever(), RunFrame);
  World::SceneUnloaded().Add(Owner::Forever(), [](const std::string&) { SetEnabled(true); });
  World::WasReset().Add(Owner::Forever(), [] {
    State() = {};
    Input::Reset();
  });
  return true;
}();

}  // namespace

void AddRaycaster(Handle<Raycaster> raycaster) {
  // Prevents a double entry, and lets one that is added again move to the end, in front of its
  // equals.
  RemoveRaycaster(raycaster);
  Raycasters().push_back(std::move(raycaster));
}

void RemoveRaycaster(const Handle<Raycaster>& raycaster) {
  std::erase_if(Raycasters(), [&](const Handle<Raycaster>& known) { return !known || known == raycaster; });
}

std::vector<Handle<Node>> RaycastAll(Vec2 screen) {
  std::vector<Handle<Raycaster>> ordered;
  for (const Handle<Raycaster>& raycaster : Raycasters() | std::views::reverse) {
    if (raycaster) ordered.push_back(raycaster);
  }
  // The list was reversed above and the sort is stable, so equals stay last-added first. A, B and
  // C added with orders 0, 1 and 0 come out as B, C, A.
  std::ranges::stable_sort(ordered, std::greater(), [](const auto& raycaster) { return raycaster->RaycastOrder(); });

  std::vector<Handle<Node>> hits;
  for (const Handle<Raycaster>& raycaster : ordered) {
    std::ranges::move(raycaster->Raycast(screen), std::back_inserter(hits));
  }
  return hits;
}

Handle<Node> Raycast(Vec2 screen) {
  const std::vector<Handle<Node>> hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

void SetEnabled(bool enabled) {
  State().enabled = enabled;
  if (!enabled) State().interrupted = true;
}

bool IsEnabled() { return State().enabled; }

bool IsPointerOverUi() { return static_cast<bool>(Raycast(Input::PointerPosition())); }

bool IsPointerOverUi(int fingerId) {
  const auto touch = std::ranges::find(Input::Touches(), fingerId, &Touch::fingerId);
  return touch != Input::Touches().end() && Raycast(touch->position);
}

float DragThreshold() { return State().dragThreshold.value_or(kDragThresholdInches * Screen::Dpi()); }

void SetDragThreshold(std::optional<float> pixels) { State().dragThreshold = pixels; }

Handle<Node> Selected() { return State().selected; }

void SetSelected(Handle<Node> node) {
  if (node == State().selected) return;
  // The new node is recorded before the old one hears of it. If OnDeselect selects something else,
  // the check below keeps this node from being told that it is selected.
  Send(std::exchange(State().selected, node), &SelectionHandler::OnDeselect);
  if (node == State().selected) Send(node, &SelectionHandler::OnSelect);
}

}  // namespace dotloom::EventSystem
