// Turns touches and the wheel into pointer events for the nodes under them, in the Input phase of every frame.
#pragma once

#include <optional>
#include <vector>

#include "engine/input/pointer_event.h"
#include "engine/scene/node.h"

namespace dotloom {

// Finds the nodes under a screen point.
class Raycaster {
 public:
  virtual ~Raycaster() = default;
  virtual std::vector<Handle<Node>> Raycast(Vec2 screen) const = 0;  // The frontmost first.
  virtual int RaycastOrder() const { return 0; }  // Higher is in front. Among equals, the one added last.
};

namespace EventSystem {

// A raycaster also leaves when it is destroyed. It outlasts World::Reset.
void AddRaycaster(Handle<Raycaster> raycaster);
void RemoveRaycaster(const Handle<Raycaster>& raycaster);
std::vector<Handle<Node>> RaycastAll(Vec2 screen);  // The frontmost first.
Handle<Node> Raycast(Vec2 screen);

// Switching off ends the presses under way, without a click. Unloading a scene switches it on again.
void SetEnabled(bool enabled);
bool IsEnabled();

bool IsPointerOverUi();  // The primary pointer.
bool IsPointerOverUi(int fingerId);

// How many pixels a press must travel to become a drag.
float DragThreshold();
void SetDragThreshold(std::optional<float> pixels);  // With none, the screen's density decides.

Handle<Node> Selected();
void SetSelected(Handle<Node> node);

// The enabled components of one node that are Handlers.
template <class Handler>
std::vector<Handle<Handler>> HandlersOn(const Handle<Node>& node) {
  std::vector<Handle<Handler>> handlers;
  if (!node) return handlers;
  for (const auto& component : node->ComponentList()) {
    auto* handler = dynamic_cast<Handler*>(component.get());
    if (handler && component->IsActiveAndEnabled()) handlers.emplace_back(handler, component.get());
  }
  return handlers;
}

// The nearest node that has one, from this one upwards.
template <class Handler>
Handle<Node> FindHandler(Handle<Node> node) {
  while (node && HandlersOn<Handler>(node).empty()) node = node->Parent();
  return node;
}

// Calls the handlers of one node, as in Send(node, &DragHandler::OnDrag, event). Answers whether it had any.
template <class Handler, class... Args>
bool Send(const Handle<Node>& node, void (Handler::*method)(Args&...), Args&... args) {
  const std::vector<Handle<Handler>> handlers = HandlersOn<Handler>(node);
  for (const Handle<Handler>& handler : handlers) {
    if (handler) Guard([&] { (handler.Get()->*method)(args...); }, "a pointer handler");
  }
  return !handlers.empty();
}

// Sends to the nearest node that handles it, from this one upwards, and answers that node.
template <class Handler>
Handle<Node> Bubble(Handle<Node> from, void (Handler::*method)(PointerEvent&), PointerEvent& event) {
  const Handle<Node> target = FindHandler<Handler>(std::move(from));
  Send(target, method, event);
  return target;
}

}  // namespace EventSystem
}  // namespace dotloom
