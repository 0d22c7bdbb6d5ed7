/*
 * Only the accelerating shapes are written out; Out and InOut derive the others from them by
 * mirroring.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace dotloom {
namespace {

// Swings a tenth of the way backwards before setting off.
constexpr float kBackOvershoot = 1.70158f;

using Shape = float (*)(float);

float Sine(float t) { return 1 - std::cos(t * std::numbers::pi_v<float> / 2); }
float Quad(float t) { return t * t; }
float Cubic(float t) { return t * t * t; }
float Back(float t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

// Plays the shape backwards and upside down: Quad at 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
float Out(Shape in, float t) { return 1 - in(1 - t); }
// Each half is the shape at half size: Quad gives 0.125 at 0.25 and 0.875 at 0.75.
float InOut(Shape in, float t) { return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }

}  // namespace

float Evaluate(Ease ease, float t) {
  // Decided before the formulas, whose rounding could miss the exact ends.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return Sine(t);
    case Ease::OutSine: return Out(Sine, t);
    case Ease::InOutSine: return InOut(Sine, t);
    case Ease::InQuad: return Quad(t);
    case Ease::OutQuad: return Out(Quad, t);
    case Ease::InOutQuad: return InOut(Quad, t);
    case Ease::InCubic: return Cubic(t);
    case Ease::OutCubic: return Out(Cubic, t);
    case Ease::InOutCubic: return InOut(Cubic, t);
    case Ease::InBack: return Back(t);
    case Ease::OutBack: return Out(Back, t);
    case Ease::InOutBack: return InOut(Back, t);
  }
  return t;
}

}  // namespace dotloom
