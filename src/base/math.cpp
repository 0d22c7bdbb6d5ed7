/*
 * Holds the stepping and rotation functions that are too long for the header. The MoveTowards
 * overloads share one template, and SmoothDamp keeps its state between calls in the caller's
 * velocity. FromEuler and ToEuler must agree on the axis order, or a round trip would change the
 * rotation.
 */
#include "base/math.h"

namespace dotloom {
namespace {

template <class V>
V StepTowards(V current, V target, float maxStep) {
  // From 0 towards 10 with a step of 3 gives 3; from 9 the distance 1 is within the step, so the
  // result is exactly 10. The test for zero avoids a division by zero when maxStep is negative.
  const float distance = glm::length(target - current);
  return distance <= maxStep || distance == 0 ? target : current + (target - current) / distance * maxStep;
}

float WrapDegrees(float radians) {
  const float degrees = glm::degrees(radians);
  // -90 becomes 270. A tiny negative angle rounds to 360 when 360 is added, and fmod brings that
  // back to 0.
  return degrees < 0 ? std::fmod(degrees + 360, 360.0f) : degrees;
}

}  // namespace

float MoveTowards(float current, float target, float maxStep) { return StepTowards(current, target, maxStep); }
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxStep) { return StepTowards(current, target, maxStep); }
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep) { return StepTowards(current, target, maxStep); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  constexpr float kShortestTime = 1e-4f;
  const float omega = 2 / std::max(smoothTime, kShortestTime);
  const float decay = std::exp(-omega * deltaTime);
  const float offset = current - target;
  const float pull = (velocity + omega * offset) * deltaTime;
  const float nextOffset = (offset + pull) * decay;
  // The offset changed sign, so the step would pass the target: stop on it and drop the speed.
  if (offset * nextOffset < 0) {
    velocity = 0;
    return target;
  }
  velocity = (velocity - omega * pull) * decay;
  return target + nextOffset;
}

Quat FromEuler(Vec3 degrees) {
  const Vec3 radians = glm::radians(degrees);
  return glm::angleAxis(radians.y, Vec3(0, 1, 0)) * glm::angleAxis(radians.x, Vec3(1, 0, 0)) *
         glm::angleAxis(radians.z, Vec3(0, 0, 1));
}

Vec3 ToEuler(Quat rotation) {
  constexpr float kGimbalLock = 0.999999f;
  const glm::mat3 m = glm::mat3_cast(rotation);
  // Rounding can push the sine slightly past 1, for which asin gives NaN.
  const float sinX = Clamp(-m[2][1], -1, 1);
  // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told apart, so z
  // is set to 0 and y takes the whole turn.
  const bool locked = std::abs(sinX) > kGimbalLock;
  const float y = locked ? std::atan2(-m[0][2], m[0][0]) : std::atan2(m[2][0], m[2][2]);
  const float z = locked ? 0 : std::atan2(m[0][1], m[1][1]);
  return {WrapDegrees(std::asin(sinX)), WrapDegrees(y), WrapDegrees(z)};
}

}  // namespace dotloom
