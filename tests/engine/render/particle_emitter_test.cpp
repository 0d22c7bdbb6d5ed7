/*
 * Runs particle emitters built from XML for a set time, then checks them by live count, by playing
 * state or by pixels of a 100x100 shot. Expected pixels follow from the emitter's numbers, since
 * the camera maps units to pixels one to one.
 */
#include "engine/render/particle_emitter.h"

#include "base/random.h"
#include "support/gl_fixture.h"

namespace dotloom {
namespace {

constexpr Color kRed{1, 0, 0}, kWhite = Color::White();

// One unit is a pixel, and the origin is the screen's centre.
class ParticleEmitterTest : public GlTest {
 protected:
  // A camera size of 50 is half the view's height, so 100 units fill 100 pixels and a world point
  // lands 50 pixels further along each axis. The seed makes random births repeat.
  ParticleEmitterTest() : GlTest({100, 100}) {
    Random::Seed(1);
    Build(R"(<Node pos="0 0 -10"><Camera size="50"/></Node>)");
  }

  static Handle<ParticleEmitter> Emitter(const std::string& attributes) {
    return Build("<Node><ParticleEmitter " + attributes + "/></Node>")->GetComponent<ParticleEmitter>();
  }
};

TEST_F(ParticleEmitterTest, BirthsFollowDelayBurstRateAndLimit) {
  // At 10.3 a second, two seconds give 20.6, so 20 whole births, and one second gives 10. Bursts
  // repeat every 0.9 s, at 0, 0.9 and 1.8, hence 15; a delay of 1.5 leaves time for one. The rate
  // of 1e30 is beyond any int, so the limit has to hold it to 7.
  const struct {
    const char* attributes;
    int aliveAfterTwoSeconds;
  } cases[] = {
      {R"(rate="10.3" lifetime="9")", 20},
      {R"(rate="60" lifetime="0.51")", 31},
      {R"(rate="10.3" lifetime="9" loop="false" duration="1")", 10},
      {R"(burst="5" lifetime="9" duration="0.9")", 15},
      {R"(burst="5" lifetime="9" duration="0.9" delay="1.5")", 5},
      {R"(rate="1e30" lifetime="9" limit="7")", 7},
      {R"(burst="5" lifetime="9" playOnEnable="false")", 0},
  };
  for (const auto& test : cases) {
    const auto emitter = Emitter(test.attributes);
    StepSeconds(2);
    EXPECT_EQ(emitter->Count(), test.aliveAfterTwoSeconds) << test.attributes;
  }
}

TEST_F(ParticleEmitterTest, PlaysUntilTheLastParticleDiesAndThenLetsTheScreenRest) {
  const auto emitter = Emitter(R"(burst="1" loop="false" duration="0.1" lifetime="2" size="10" speed="30" angle="90"
                                  look="Square" colors="#FF0000" alphaOverLife="0 1; 1 0 Linear" trail="true")");
  StepSeconds(1);
  emitter->GetNode()->SetPosition({30, 0, 0});
  // After one second the square has risen 30 to y 80, covering 75 to 85, and is half faded over
  // white. It stays at x 50 though its node has moved.
  const Bitmap shot = Shoot();
  EXPECT_THAT(shot.At(50, 80), IsColor({1, 0.5f, 0.5f}));
  EXPECT_THAT(shot.At(50, 70), IsColor(kWhite));
  EXPECT_TRUE(emitter->IsPlaying());

  StepSeconds(1.1f);
  EXPECT_FALSE(emitter->IsPlaying());
  // Clears requests left from playing, so that the last check sees only those of the idle frames.
  World::TakeRedrawRequest();
  StepFrames();
  EXPECT_FALSE(World::TakeRedrawRequest());
}

TEST_F(ParticleEmitterTest, ASpriteBurstsIntoItsOwnVisiblePixels) {
  auto picture = Texture::Create(2, 1);
  picture->SetPixel(1, 0, kRed.ToBytes());
  const auto emitter = Emitter(R"(burst="500" size="8" areaSize="2")");
  // Two pixels at 0.05 a unit are 40 units wide, doubled by areaSize to 80 by 40. The red half
  // thus covers x 50 to 90 and y 30 to 70 on screen.
  emitter->Settings().areaSprite = Sprite::Create(picture, {0, 0, 2, 1}, Vec2(0.5f), 0.05f);
  const Bitmap shot = Shoot();
  EXPECT_THAT(shot.At(85, 65), IsColor(kRed));
  // Births start at x 0 and reach half of size 8 to the left, so -4 is the furthest edge.
  EXPECT_GT(emitter->Bounds().x, -5);
}

TEST_F(ParticleEmitterTest, InACanvasParticlesKeepTheirPlaceAmongTheGraphics) {
  Build(R"(<Node><Canvas referenceSize="100 100"/>
      <Node anchor="stretch"><Image color="#000000"/></Node>
      <Node><ParticleEmitter burst="1" size="40" colors="#FF0000"/><ParticleGraphic/></Node>
      <Node size="10 10"><Image/></Node>
    </Node>)");
  const Bitmap shot = Shoot();
  EXPECT_THAT(shot.At(50, 50), IsColor(kWhite));
  EXPECT_THAT(shot.At(62, 50), IsColor(kRed));
  // This point is 18 off centre both ways, inside the particle's 40-unit square but about 25 from
  // the centre, so outside its disc of radius 20.
  EXPECT_THAT(shot.At(68, 68), IsColor(Color::Black()));
}

}  // namespace
}  // namespace dotloom
