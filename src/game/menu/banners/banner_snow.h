// Snow over a banner: scatters the snowflakes that are its children, lets them fall for one recording period while
// they fade over the lower half and wrap to the top, and records their motion into a looping clip of the animator
// on the same node, which then replays the snowfall without end.
// Fields: randomSpeedDelta, clip.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/node.h"
#include "engine/tween/curve.h"

namespace dotloom {

class BannerSnow : public Component {
 public:
  static constexpr float kTime = 10;           // The recording period, in seconds.
  static constexpr float kFallDistance = 500;  // Covered by the base speed in one period.
  static constexpr float kWrapGap = 0.01f;     // Between the keys at the bottom and at the top of a wrap.

  class SnowflakeParams {
   public:
    Vec2 Speed{};
    void SetSpeed(Vec2 speed) { Speed = speed; }
  };

  // 1 in the upper half of the area, falling to 0 at its bottom edge.
  static float Opacity(float y, float centre, float height);
  // Places every flake at random in the area; for editing templates.
  void RandomSettingChildren();
  bool IsCreated() const { return m_created; }
  const Curve* CurveY(const std::string& flake) const;

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void PlaceAtRandom(Node& flake) const;
  void AddKeys(const Node& flake, float time, float alpha);
  void WriteClip();

  Handle<Node> m_rectTransform;
  std::vector<std::pair<Handle<Node>, SnowflakeParams>> m_snowflakes;  // In child order.
  Vec2 m_speed{};
  Vec2 m_randomSpeedDelta{};
  std::map<std::string, Curve> m_curvesX, m_curvesY, m_curvesA;
  bool m_created = false;
  float m_time = kTime;
  float m_timer = 0;
  std::string m_clip = "snow";  // The clip made for an animator that has none.
};

}  // namespace dotloom
