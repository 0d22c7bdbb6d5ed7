/*
 * Holds the current screen metrics and, when Set brings different ones, stores them before raising
 * Changed, so that listeners read the new values.
 */
#include "engine/render/screen.h"

#include "engine/scene/world.h"

namespace dotloom::Screen {
namespace {

ScreenMetrics g_metrics;

}  // namespace

const ScreenMetrics& Metrics() { return g_metrics; }

Rect SafeArea() {
  // With a size of 540 by 960 and insets of 0, 40, 0, 20, the area runs from (0, 20) to (540,
  // 920).
  const Vec4 insets = g_metrics.safeInsets;
  return Rect::FromCorners({insets[0], insets[3]}, Vec2(Size()) - Vec2(insets[2], insets[1]));
}

void Set(ScreenMetrics metrics) {
  metrics.size = glm::max(metrics.size, 1);
  if (metrics == g_metrics) return;
  g_metrics = metrics;
  World::RequestRedraw();
  Changed().Raise();
}

Event<>& Changed() {
  static Event<> changed;
  return changed;
}

}  // namespace dotloom::Screen
