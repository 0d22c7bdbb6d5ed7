/*
 * Simulates short-lived particles and draws each as a textured quad. OnUpdate ages and moves those
 * alive, then EmitFor turns the time passed into births, which Emit fills in and Place positions.
 * Positions are in the node's space, and Corners turns them into quads for both drawing and
 * bounds. Play must set the clock and the burst before anything is emitted by OnUpdate.
 */
#include "engine/render/particle_emitter.h"

#include <numbers>

#include "base/random.h"
#include "engine/render/draw_pass.h"
#include "engine/scene/world.h"

namespace dotloom {
namespace {

constexpr int kMostParticles = 20000;  // Whatever a template asks for.
constexpr int kTriesForAVisiblePixel = 32;
constexpr int kDotSide = 64;
// In the order in which Corners gives a quad's corners; AddTo pairs the two by index.
const std::array<Vec2, 4> kUnitCorners = {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)};

Vec2 Direction(float radians) { return {std::cos(radians), std::sin(radians)}; }

Vec2 RandomShares() { return {Random::Value(), Random::Value()}; }

// A round dot whose alpha falls from `core`, as a share of its radius, to its rim.
std::shared_ptr<Texture> MakeDot(float core) {
  auto dot = Texture::Create(kDotSide, kDotSide, PixelFormat::Alpha);
  dot->SetFilter(TextureFilter::Mipmapped);
  for (int y = 0; y < kDotSide; ++y) {
    for (int x = 0; x < kDotSide; ++x) {
      // Takes the pixel's centre to a range of -1 to 1 across the texture: x 0 becomes 0.5 / 32 -
      // 1, about -0.98. The texture's corners lie further than 1 from the middle and get alpha 0.
      const float distance = glm::length((Vec2(x, y) + 0.5f) / (kDotSide / 2.0f) - 1.0f);
      dot->SetPixel(x, y, Color::White().WithAlpha(1 - glm::smoothstep(core, 1.0f, distance)).ToBytes());
    }
  }
  return dot;
}

std::shared_ptr<Texture> TextureOf(ParticleLook look) {
  constexpr float kDiscCore = 0.92f;
  // Both dots are made at the first call and shared by all emitters from then on.
  static const auto disc = MakeDot(kDiscCore);
  static const auto glow = MakeDot(0);
  return look == ParticleLook::Disc ? disc : look == ParticleLook::Glow ? glow : nullptr;
}

float OverLife(const std::optional<Curve>& curve, float age, float lifetime) {
  // The share stays from 0 to below 1, because Emit drops lifetimes of 0 or less and Move removes
  // a particle once its age reaches its lifetime.
  return curve ? curve->Evaluate(age / lifetime) : 1;
}

}  // namespace

DOTLOOM_COMPONENT(ParticleEmitter)

float RandomRange::Draw() const { return Random::Range(min, max); }

RandomRange FieldTraits<RandomRange>::Parse(const FieldValue& value) {
  const std::vector<float> numbers = value.Numbers(1, 2);
  // With a single number front and back are the same, so the range is that one value.
  return {numbers.front(), numbers.back()};
}

void ParticleSettings::Describe(Fields& fields) {
  fields("playOnEnable", playOnEnable)("loop", loop)("delay", delay)("duration", duration);
  fields("rate", rate)("burst", burst)("limit", limit);
  fields("area", area)("areaSize", areaSize)("areaSprite", areaSprite)("trail", trail);
  fields("lifetime", lifetime)("size", size)("speed", speed)("angle", angle)("rotation", rotation)("spin", spin);
  fields("gravity", gravity)("drag", drag);
  fields("sprite", sprite)("look", look)("aspect", aspect)("colors", colors);
  fields("sizeOverLife", sizeOverLife)("alphaOverLife", alphaOverLife);
}

// Starts the clock below zero by the delay; EmitFor holds back until it reaches zero. Particles
// already alive are kept.
void ParticleEmitter::Play() {
  m_emitting = true;
  m_burstDue = true;
  m_time = -m_settings.delay;
  m_birthsOwed = 0;
}

void ParticleEmitter::Redraw() const {
  const World::ConfinedRedraws confined(m_redrawArea);
  World::RequestRedraw();
}

void ParticleEmitter::Clear() {
  m_particles.clear();
  Redraw();
}

void ParticleEmitter::Emit(int count) {
  const ParticleSettings& settings = m_settings;
  // With a limit of 100 and 95 alive, Emit(10) tries 5. A limit lowered below the count makes this
  // negative, and the loop does not run.
  const int room = Clamp(settings.limit, 0, kMostParticles) - Count();
  for (int left = std::min(count, room); left > 0; --left) {
    Particle particle;
    particle.birthplace = GetNode()->Position();
    particle.velocity = Direction(glm::radians(settings.angle.Draw()));
    particle.velocity *= settings.speed.Draw();
    particle.lifetime = settings.lifetime.Draw();
    particle.size = settings.size.Draw();
    particle.rotation = settings.rotation.Draw();
    particle.spin = settings.spin.Draw();
    const int colors = static_cast<int>(settings.colors.size());
    particle.color = colors == 0 ? Color::White() : settings.colors[Random::Range(0, colors)];
    // Comes after the colour is chosen, since Place may multiply it by a sprite's pixel. A
    // particle refused here is not tried again, so fewer than asked may be born.
    if (particle.lifetime <= 0 || !Place(particle)) continue;
    m_particles.push_back(particle);
    Redraw();
  }
}

void ParticleEmitter::AddTo(UiBatch& batch, Color tint) const {
  const std::shared_ptr<Sprite>& sprite = m_settings.sprite;
  const Rect uv = sprite ? sprite->Uv() : UiBatch::kWholeTexture;
  std::vector<UiVertex> vertices;
  vertices.reserve(m_particles.size() * kUnitCorners.size());
  for (const Particle& particle : m_particles) {
    Color color = particle.color * tint;
    color.a *= OverLife(m_settings.alphaOverLife, particle.age, particle.lifetime);
    const auto corners = Corners(particle);
    for (size_t i = 0; i < corners.size(); ++i) {
      vertices.push_back({corners[i], uv.Min() + uv.Size() * kUnitCorners[i], color.ToBytes()});
    }
  }
  batch.SetMaterial(SharedMaterial());
  batch.AddQuads(vertices, sprite ? sprite->texture : TextureOf(m_settings.look));
}

Rect ParticleEmitter::Bounds() const {
  Vec2 min, max;
  for (const Particle& particle : m_particles) {
    for (const Vec2& corner : Corners(particle)) {
      min = glm::min(min, corner);
      max = glm::max(max, corner);
    }
  }
  return Rect::FromCorners(min, max);
}

void ParticleEmitter::Draw(DrawPass& pass) {
  UiBatch batch = pass.NewBatch();
  batch.SetTransform(GetNode()->LocalToWorld());
  AddTo(batch, Color::White());
  pass.DrawBatch(batch);
}

void ParticleEmitter::Describe(Fields& fields) {
  Renderer::Describe(fields);
  m_settings.Describe(fields);
}

void ParticleEmitter::OnEnable() {
  Renderer::OnEnable();
  if (m_settings.playOnEnable) Play();
}

void ParticleEmitter::OnDisable() {
  Renderer::OnDisable();
  Stop();
  Clear();
}

void ParticleEmitter::OnUpdate() {
  const float delta = Time::Delta();
  if (delta <= 0) return;
  if (!m_particles.empty()) Move(delta);
  // Emitting after moving leaves the newborn at age 0 and at their birthplace for their first
  // draw.
  if (m_emitting) EmitFor(delta);
}

void ParticleEmitter::Move(float delta) {
  // Exponential, so that the slowing does not depend on the frame rate: two steps of half the
  // length slow a particle as much as one whole step. No drag gives a factor of 1.
  const float slowing = std::exp(-m_settings.drag * delta);
  for (Particle& particle : m_particles) {
    particle.age += delta;
    particle.velocity = particle.velocity * slowing + m_settings.gravity * delta;
    particle.position += particle.velocity * delta;
    particle.rotation += particle.spin * delta;
  }
  std::erase_if(m_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
  // Needed even when the last particle has just gone, to wipe it from the screen.
  Redraw();
}

void ParticleEmitter::EmitFor(float delta) {
  // Time before the delay ran out earns no births. From -0.25 a step of 0.5 reaches 0.25, so only
  // 0.25 counts.
  const float start = std::max(m_time, 0.0f);
  m_time += delta;
  if (m_time < 0) return;
  if (std::exchange(m_burstDue, false)) Emit(m_settings.burst);

  const float end = m_settings.loop ? m_time : std::min(m_time, m_settings.duration);
  // Carries the fraction over, so that low rates still give births: 0.25 at a rate of 10 owes 2.5,
  // of which 2 are born now and 0.5 waits. The clamp bounds the number before it becomes an int.
  m_birthsOwed = Clamp(m_birthsOwed + m_settings.rate * (end - start), 0, kMostParticles);
  const int births = FloorToInt(m_birthsOwed);
  m_birthsOwed -= births;
  Emit(births);

  if (m_time < m_settings.duration) return;
  // Keeps the overshoot, whose births are already paid when looping: with a duration of 2, a time
  // of 2.25 goes on from 0.25. A duration of 0 would make fmod give NaN.
  m_time = m_settings.duration > 0 ? std::fmod(m_time, m_settings.duration) : 0;
  // When looping, the next burst comes at the next update; otherwise emission ends and the
  // particles alive live out their time.
  m_emitting = m_burstDue = m_settings.loop;
}

// False when no visible pixel of the area's sprite was found.
bool ParticleEmitter::Place(Particle& particle) const {
  const Vec2 size = m_settings.areaSize;
  const std::shared_ptr<Sprite>& sprite = m_settings.areaSprite;
  if (!sprite) {
    const Vec2 shares = RandomShares();
    // The square root spreads the points evenly over the disc instead of crowding the middle: a
    // share of 0.25 gives half the radius, within which lies a quarter of the area. Halving makes
    // the disc 1 across, like the box.
    const Vec2 inDisc = Direction(2 * std::numbers::pi_v<float> * shares.x) * std::sqrt(shares.y) / 2.0f;
    particle.position = size * (m_settings.area == ParticleArea::Box ? shares - 0.5f : inDisc);
    return true;
  }
  for (int tries = 0; tries < kTriesForAVisiblePixel; ++tries) {
    const Vec2 shares = RandomShares();
    const Vec2 pixel = sprite->rect.Min() + sprite->rect.Size() * shares;
    const Color color = sprite->texture->GetPixel(FloorToInt(pixel.x), FloorToInt(pixel.y));
    if (color.a == 0) continue;
    const Rect bounds = sprite->LocalBounds();
    // The same shares that picked the pixel place the particle, so it lies where that pixel shows.
    // Here the area's size scales the sprite's bounds rather than being the extent itself.
    particle.position = (bounds.Min() + bounds.Size() * shares) * size;
    particle.color = particle.color * color;
    return true;
  }
  return false;
}

std::array<Vec2, 4> ParticleEmitter::Corners(const Particle& particle) const {
  Vec2 centre = particle.position;
  // The birthplace is in world space; bringing it back through the node's present transform leaves
  // the particle behind when the node moves.
  if (m_settings.trail) centre += Vec2(GetNode()->InverseTransformPoint(particle.birthplace));
  const float size = particle.size * OverLife(m_settings.sizeOverLife, particle.age, particle.lifetime);
  const Vec2 along = Direction(glm::radians(particle.rotation)) * size / 2.0f;
  // The aspect stretches only the side along the rotation: size 2 and aspect 3 at rotation 0 give
  // a quad 6 wide and 2 high.
  const Vec2 across = along * m_settings.aspect;
  const Vec2 up(-along.y, along.x);
  return {centre - across - up, centre - across + up, centre + across + up, centre + across - up};
}

}  // namespace dotloom
