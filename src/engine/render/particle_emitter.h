// Sparks, confetti and fireworks: small flat pictures that are born, move in the node's x-y plane, and fade.
//
//   <ParticleEmitter burst="80" loop="false" look="Square" lifetime="1 2" size="0.1 0.2" speed="3 6" angle="60 120"
//                    gravity="0 -9" spin="-360 360" colors="$coin $accent" alphaOverLife="0.7 1; 1 0"/>
#pragma once

#include <optional>
#include <vector>

#include "engine/render/renderers.h"
#include "engine/tween/curve.h"

namespace dotloom {

// Each particle draws its own value from between the two. In a template: "min max", or one number.
struct RandomRange {
  float min = 0, max = 0;

  float Draw() const;
};
DOTLOOM_FIELD_TYPE(RandomRange)

enum class ParticleLook { Square, Disc, Glow };
enum class ParticleArea { Box, Ellipse };
DOTLOOM_ENUM_NAMES(ParticleLook, Square, Disc, Glow)
DOTLOOM_ENUM_NAMES(ParticleArea, Box, Ellipse)

// Lengths are in the node's units, times in seconds of game time, angles in degrees.
struct ParticleSettings {
  bool playOnEnable = true;
  bool loop = true;
  float delay = 0;
  float duration = 1;
  float rate = 0;  // Births a second.
  int burst = 0;   // Births at the start of each round.
  int limit = 1000;

  ParticleArea area = ParticleArea::Box;
  Vec2 areaSize;
  // In place of the area, births fall on this sprite's visible pixels and take their colours. areaSize scales it.
  std::shared_ptr<Sprite> areaSprite;
  bool trail = false;  // Particles stay behind when the node moves.

  RandomRange lifetime{1, 1}, size{1, 1}, speed, angle{0, 360}, rotation, spin;
  Vec2 gravity;
  float drag = 0;  // The speed falls by a factor of e to this power each second.

  std::shared_ptr<Sprite> sprite;
  ParticleLook look = ParticleLook::Disc;  // Without a sprite.
  float aspect = 1;                        // Width over height.
  std::vector<Color> colors;               // Each particle takes one; white when there are none.
  std::optional<Curve> sizeOverLife, alphaOverLife;

  void Describe(Fields& fields);
};

class ParticleEmitter final : public Renderer {
 public:
  ParticleSettings& Settings() { return m_settings; }

  // Starts emitting from the beginning. Particles that are alive stay.
  void Play();
  void Stop() { m_emitting = false; }
  void Clear();
  void Emit(int count);
  // While it emits or any particle lives.
  bool IsPlaying() const { return m_emitting || !m_particles.empty(); }
  int Count() const { return static_cast<int>(m_particles.size()); }

  // For a canvas that draws the particles among its graphics, in place of the cameras. They are in the node's space.
  void HideFromCameras() { m_hiddenFromCameras = true; }
  // For particles drawn into a texture that the screen shows only within this area: the redraws their changes ask
  // for are kept to it, and an empty area asks for none. Absent, as it starts, they redraw the whole screen.
  void ConfineRedraws(std::optional<Rect> area) { m_redrawArea = area; }
  void AddTo(UiBatch& batch, Color tint) const;
  Rect Bounds() const;

  bool IsSeenBy(const Camera& camera) const override { return !m_hiddenFromCameras && Renderer::IsSeenBy(camera); }
  void Draw(DrawPass& pass) override;
  void Describe(Fields& fields) override;  // Every member of ParticleSettings.

 private:
  struct Particle {
    Vec3 birthplace;  // Where the node was in the world.
    Vec2 position, velocity;
    float age = 0, lifetime = 0, size = 0, rotation = 0, spin = 0;
    Color color;
  };

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  void Redraw() const;
  void Move(float delta);
  void EmitFor(float delta);
  bool Place(Particle& particle) const;
  std::array<Vec2, 4> Corners(const Particle& particle) const;

  ParticleSettings m_settings;
  std::vector<Particle> m_particles;
  float m_time = 0;  // Into the present round; negative during the delay.
  float m_birthsOwed = 0;
  bool m_burstDue = false;
  bool m_emitting = false;
  bool m_hiddenFromCameras = false;
  std::optional<Rect> m_redrawArea;
};

}  // namespace dotloom
