#include "engine/render/camera.h"

#include <GLES3/gl3.h>

#include "engine/assets/asset_source.h"
#include "engine/assets/image_codec.h"
#include "engine/render/render_assets.h"
#include "engine/render/renderers.h"
#include "support/gl_fixture.h"

namespace dotloom {
namespace {

constexpr Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kWhite = Color::White(), kBlack = Color::Black();

// The camera sees from -5 to 5 each way, at ten pixels a unit.
class CameraTest : public GlTest {
 protected:
  CameraTest() : GlTest({100, 100}) {}

  static Handle<MeshRenderer> Add(std::shared_ptr<Mesh> mesh, Color color, Vec3 position = {},
                                  const char* shader = "unlit") {
    const auto renderer = Node::Create("mesh")->AddComponent<MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetMaterial(Material::Create(shader));
    renderer->SharedMaterial()->SetColor(color);
    renderer->SharedMaterial()->SetFloat("_Ambient", 1);
    renderer->GetNode()->SetPosition(position);
    return renderer;
  }
  Color32 Centre() { return Shoot().At(50, 50); }
  // Two quads side by side filling the view, red, over a blue backdrop; answers the left and the right one.
  std::pair<Handle<MeshRenderer>, Handle<MeshRenderer>> TwoHalves() {
    Device().SetBackdrop(kBlue, kWhite);
    return {Add(Mesh::Quad({-5, -5, 5, 10}), kRed), Add(Mesh::Quad({0, -5, 5, 10}), kRed)};
  }
  // The window shows those halves in these colours, with the backdrop beside them.
  static void ExpectHalves(Vec2i origin, Color left, Color right) {
    const Bitmap window = ReadWindow();
    EXPECT_THAT(window.At(origin.x + 20, origin.y + 50), IsColor(left));
    EXPECT_THAT(window.At(origin.x + 80, origin.y + 50), IsColor(right));
    EXPECT_THAT(window.At(origin.x - 1, origin.y + 50), IsColor(kBlue));
  }
  // What the window itself shows, past the kept copy.
  static Bitmap ReadWindow() {
    Bitmap window = Bitmap::Filled(kWindowSize.x, kWindowSize.y);
    glReadPixels(0, 0, window.width, window.height, GL_RGBA, GL_UNSIGNED_BYTE, window.pixels.data());
    return window;
  }

  Handle<Camera> m_camera =
      Build(R"(<Node pos="0 0 -10"><Camera size="5" background="#000000" layers="All -Hidden"/></Node>)")
          ->GetComponent<Camera>();
};

TEST_F(CameraTest, SortsByOrderThenQueueThenDistance) {
  const auto front = Add(Mesh::Quad(), kRed, {0, 0, -1});
  const auto back = Add(Mesh::Quad(), kGreen, {0, 0, 1});
  EXPECT_THAT(Centre(), IsColor(kRed));
  back->SharedMaterial()->SetRenderQueue(RenderQueues::kTransparent + 1);
  EXPECT_THAT(Centre(), IsColor(kGreen));
  front->SetSortingOrder(1);
  EXPECT_THAT(Centre(), IsColor(kRed));
  front->GetNode()->SetLayer(Layers::Index("Hidden"));
  EXPECT_THAT(Centre(), IsColor(kGreen));
  back->SetEnabled(false);
  EXPECT_THAT(Centre(), IsColor(kBlack));
}

TEST_F(CameraTest, WhatIsBehindShowsOnlyWithANegativeNearPlane) {
  Add(Mesh::Quad(), kRed, {0, 0, -12});
  EXPECT_THAT(Centre(), IsColor(kBlack));
  m_camera->SetClipPlanes(-5, 100);
  EXPECT_THAT(Centre(), IsColor(kRed));
}

TEST_F(CameraTest, ConversionsAgreeWithWhatIsDrawn) {
  const Vec3 spot(1.5f, -1, 2);
  Add(Mesh::Quad({-0.3f, -0.3f, 0.6f, 0.6f}), kRed, spot);
  m_camera->GetNode()->SetLocalEulerAngles({5, 10, 20});
  for (const bool orthographic : {true, false}) {
    for (const Rect viewport : {Rect{0, 0, 1, 1}, Rect{0.5f, 0, 0.5f, 0.8f}, Rect{0, 0.2f, 1, 1.3f}}) {
      m_camera->SetOrthographic(orthographic);
      m_camera->SetViewport(viewport);
      const Vec3 pixel = m_camera->WorldToScreen(spot);
      ASSERT_TRUE(Screen::Bounds().Contains(pixel));
      EXPECT_THAT(Shoot().At(pixel.x, pixel.y), IsColor(kRed));
      EXPECT_LT(glm::distance(m_camera->ScreenToWorld(pixel), spot), 1e-3f);
      const Ray ray = m_camera->ScreenPointToRay(pixel);
      EXPECT_LT(glm::distance(ray.At(glm::distance(ray.origin, spot)), spot), 1e-3f);
    }
  }
}

TEST_F(CameraTest, AViewNarrowerThanTheNarrowestAspectKeepsItsWidthAndGrowsTaller) {
  Add(Mesh::Quad({4.5f, 8.5f, 0.4f, 0.4f}), kRed);
  m_camera->SetNarrowestAspect(1.0f);
  m_camera->SetViewport({0, 0, 0.5f, 1});  // Half as wide as tall: the size 5 spans the width, and the height is 10.
  EXPECT_FLOAT_EQ(m_camera->HeightScale(), 2);
  const Vec3 corner = m_camera->WorldToViewport({5, 10, 0});
  EXPECT_NEAR(corner.x, 1, 1e-4);
  EXPECT_NEAR(corner.y, 1, 1e-4);
  // The corner quad is drawn where the conversions say, inside the viewport's corner.
  const Vec3 pixel = m_camera->WorldToScreen({4.7f, 8.7f, 0});
  EXPECT_NEAR(pixel.x, 48.5f, 0.5f);
  EXPECT_NEAR(pixel.y, 93.5f, 0.5f);
  EXPECT_THAT(Shoot().At(pixel.x, pixel.y), IsColor(kRed));
  // A view at least that wide is left alone.
  m_camera->SetViewport({0, 0, 1, 1});
  EXPECT_FLOAT_EQ(m_camera->HeightScale(), 1);
  EXPECT_NEAR(m_camera->WorldToViewport({5, 5, 0}).y, 1, 1e-4);
}

TEST_F(CameraTest, LaterCamerasDrawOverEarlierOnesWithinTheirViewports) {
  Add(Mesh::Quad({-50, -50, 100, 100}), kRed)->GetNode()->SetLayer(Layers::Index("Hidden"));
  const auto inset = Build(R"(<Node pos="0 0 -10">
      <Camera depth="1" clear="Depth" viewport="0.5 0.5 1 1" layers="Hidden"/></Node>)")
                         ->GetComponent<Camera>();
  const Bitmap shot = Shoot();
  EXPECT_THAT(shot.At(50, 50), IsColor(kRed));
  EXPECT_THAT(shot.At(49, 50), IsColor(kBlack));
  EXPECT_THAT(shot.At(50, 49), IsColor(kBlack));
  inset->SetDepth(-1);
  EXPECT_THAT(Centre(), IsColor(kBlack));
}

TEST_F(CameraTest, SolidInstancesHideOneAnotherInOneCall) {
  const auto cubes = Add(Mesh::Cube(), kWhite, {}, "solid");
  cubes->SetInstances({{{0, 0, 0}, 2, kRed.ToBytes(), {}}, {{1, 0, 5}, 4, kGreen.ToBytes(), {}}});
  const auto glass = Add(Mesh::Quad({-2, -0.5f, 6, 1}), kBlue, {0, 0, 2});
  const Bitmap shot = Shoot();
  EXPECT_THAT(shot.At(50, 50), IsColor(kRed));
  EXPECT_THAT(shot.At(65, 50), IsColor(kBlue));
  EXPECT_THAT(shot.At(65, 65), IsColor(kGreen));
  EXPECT_EQ(Device().LastFrame().drawCalls, 2);

  // Every face is wound outwards, and last frame's depth is forgotten.
  glass->Destroy();
  cubes->SetInstances({{{}, 2, kGreen.ToBytes(), {}}});
  cubes->GetNode()->SetPosition({0, 0, 20});
  cubes->SharedMaterial()->SetFloat("_Ambient", 0);
  cubes->SharedMaterial()->SetVector("_ToLight", {0, 0, -1, 0});
  for (const Vec3& turn : {Vec3(0), {0, 90, 0}, {0, 180, 0}, {0, 270, 0}, {90, 0, 0}, {270, 0, 0}}) {
    cubes->GetNode()->SetLocalEulerAngles(turn);
    EXPECT_THAT(Centre(), IsColor(kGreen));
  }
}

TEST_F(CameraTest, InstancesLeaveOutOnlyTheSidesThatNoCopyShows) {
  // Cubes with gaps between them, one shrunk and one hidden, each side of its own colour.
  const Color colors[] = {kRed, kGreen, kBlue, kWhite, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
  std::vector<MeshInstance> copies;
  for (int x = -1; x <= 1; ++x) {
    for (int y = -1; y <= 1; ++y) {
      for (int z = -1; z <= 1; ++z) {
        const float scale = x == 1 && y == 1 ? 0.5f : x == 0 && y == 0 && z == 0 ? 0.0f : 1.0f;
        copies.push_back({Vec3(x, y, z) * 1.6f, scale, colors[copies.size() % 7].ToBytes(), {}});
      }
    }
  }
  const auto cubes = Add(Mesh::Cube(), kWhite, {0, 0, 4}, "solid");
  m_camera->SetOrthographic(false);
  // A hidden copy behind the camera leaves every side in: what the whole mesh draws.
  std::vector<MeshInstance> whole = copies;
  whole.push_back({{}, 0, kRed.ToBytes(), {}});
  const Vec3 turns[] = {{0, 0, 0}, {30, 40, 0}, {-50, 130, 10}, {80, 0, 0}, {10, 200, -30}};
  for (const Vec3& scale : {Vec3(1), Vec3(-1, 1, 1)}) {
    for (const Vec3& turn : turns) {
      SCOPED_TRACE(testing::Message() << "turn " << turn.x << " " << turn.y << " " << turn.z << ", scale " << scale.x);
      cubes->GetNode()->SetLocalEulerAngles(turn);
      cubes->GetNode()->SetLocalScale(scale);
      whole.back().position = cubes->GetNode()->InverseTransformPoint({0, 0, -30});
      cubes->SetInstances(whole);
      const Bitmap expected = Shoot();
      EXPECT_EQ(Device().LastFrame().triangles, 12 * static_cast<int64_t>(whole.size()));
      cubes->SetInstances(copies);
      EXPECT_TRUE(Shoot() == expected);
      EXPECT_LT(Device().LastFrame().triangles, 12 * static_cast<int64_t>(copies.size()));
    }
  }
}

TEST_F(CameraTest, InstancesStayOnTheDeviceAndOnlyWhatChangedIsSentAgain) {
  const auto cubes = Add(Mesh::Cube(), kWhite, {}, "solid");
  cubes->SetInstances(
      {{{-3, 0, 0}, 2, kRed.ToBytes(), {}}, {{0, 0, 0}, 2, kRed.ToBytes(), {}}, {{3, 0, 0}, 2, kRed.ToBytes(), {}}});
  Shoot();
  EXPECT_EQ(Device().LastFrame().uploadedInstances, 3);
  cubes->GetNode()->SetLocalEulerAngles({0, 10, 0});  // A turn sends nothing.
  Shoot();
  EXPECT_EQ(Device().LastFrame().uploadedInstances, 0);
  cubes->GetNode()->SetLocalEulerAngles({});

  // Two changes in a frame send the entries between them, and the picture shows both at their own places.
  cubes->SetInstance(2, {{3, 0, 0}, 2, kGreen.ToBytes(), {}});
  cubes->SetInstance(1, {{0, 0, 0}, 2, kBlue.ToBytes(), {}});
  Bitmap shot = Shoot();
  EXPECT_EQ(Device().LastFrame().uploadedInstances, 2);
  EXPECT_THAT(shot.At(20, 50), IsColor(kRed));
  EXPECT_THAT(shot.At(50, 50), IsColor(kBlue));
  EXPECT_THAT(shot.At(80, 50), IsColor(kGreen));
  EXPECT_THROW(cubes->SetInstance(3, {}), std::out_of_range);

  // A shorter list is sent whole, and a new device gets everything again.
  cubes->SetInstances({{{3, 0, 0}, 2, kBlue.ToBytes(), {}}});
  shot = Shoot();
  EXPECT_EQ(Device().LastFrame().uploadedInstances, 1);
  EXPECT_THAT(shot.At(50, 50), IsColor(kBlack));
  EXPECT_THAT(shot.At(80, 50), IsColor(kBlue));
  ReplaceDevice();
  EXPECT_TRUE(Shoot() == shot);
  EXPECT_EQ(Device().LastFrame().uploadedInstances, 1);
}

// Merged copies count what goes to the device: every copy with corners in the mesh when it is made, then only
// those changed, and a copy that left the mesh once more as it is drawn on its own.
TEST_F(CameraTest, MergedInstancesCountTheCopiesSent) {
  const auto cubes = Add(Mesh::Cube(), kWhite, {}, "solid");
  cubes->MergeInstances(true);
  cubes->SetInstances({{{-3, 0, 0}, 2, kRed.ToBytes(), {}},
                       {{0, 0, 0}, 2, kRed.ToBytes(), {}},
                       {{3, 0, 0}, 2, kRed.ToBytes(), {}},
                       {{0, 3, 0}, 0, kRed.ToBytes(), {}}});  // Shows nothing, so has no corners.
  const auto sent = [&] {
    Shoot();
    return Device().LastFrame().uploadedInstances;
  };
  EXPECT_EQ(sent(), 3);
  EXPECT_EQ(sent(), 0);
  cubes->SetInstance(1, {{0, 0, 0}, 2, kBlue.ToBytes(), {}});
  EXPECT_EQ(sent(), 1);
  cubes->SetInstance(2, {{3, -2, 0}, 2, kGreen.ToBytes(), {}});
  const Bitmap shot = Shoot();
  EXPECT_EQ(Device().LastFrame().uploadedInstances, 2) << "its corners moved away, and the copy itself";
  EXPECT_THAT(shot.At(80, 30), IsColor(kGreen));
  ReplaceDevice();
  EXPECT_EQ(sent(), 3);
}

// A small-faces material takes over the faces of an axis only where no pixel of them can measure more than its
// size, as a shader measures a face (1 / the widest fwidth of uv); seen without perspective, it takes every axis that
// small.
TEST_F(CameraTest, ASmallFacesMaterialDrawsOnlyFacesThatCanMeasureNoMore) {
  constexpr float kMeasured = 64;  // The measure's red is its pixels over this.
  const auto shader = [](const char* shade) {
    return std::make_shared<Material>(std::make_shared<const Shader>(
        "probe", std::string("#pragma queue 2000\n#pragma blend off\n#pragma depth write\n#pragma cull back\n") +
                     "vec4 Shade() {\n  float pixels = 1.0 / max(max(fwidth(v_uv.x), fwidth(v_uv.y)), 1e-6);\n" +
                     shade + "}\n"));
  };
  const auto measure = shader("  return vec4(min(pixels / 64.0, 1.0), 0.0, 0.0, 1.0);\n");
  const auto small = shader("  return vec4(0.0, 1.0, 0.0, 1.0);\n");
  std::vector<MeshInstance> slab;
  for (int x = -2; x < 2; ++x) {
    for (int y = -2; y < 2; ++y) slab.push_back({{x + 0.5f, y + 0.5f, 0}, 1, kWhite.ToBytes(), {}});
  }
  slab.push_back({{0, 0, -1}, 1.5f, kWhite.ToBytes(), {}});  // A larger copy sets the bound.
  const auto cubes = Add(Mesh::Cube(), kWhite);
  cubes->SetMaterial(measure);
  int smallPixels = 0, wholePixels = 0;
  for (const bool merged : {true, false}) {
    for (const bool perspective : {false, true}) {
      for (const Vec3& turn : {Vec3(0), {30, 40, 0}, {10, 80, 0}, {-60, 20, 15}}) {
        for (const float pixels : {8.0f, 13.0f, 16.0f}) {
          SCOPED_TRACE(testing::Message() << "merged " << merged << ", perspective " << perspective << ", turn "
                                          << turn.x << " " << turn.y << ", at most " << pixels);
          m_camera->SetOrthographic(!perspective);
          cubes->MergeInstances(merged);
          cubes->SetInstances(slab);
          cubes->GetNode()->SetLocalEulerAngles(turn);
          cubes->SetSmallMaterial(nullptr, 0);
          const Bitmap measured = Shoot();
          cubes->SetSmallMaterial(small, pixels);
          const Bitmap shot = Shoot();
          float largestWhole = 0;
          for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
              const Color32 was = measured.At(x, y), is = shot.At(x, y);
              if (was.r == 0) continue;  // The backdrop.
              const float size = was.r / 255.0f * kMeasured, quantum = kMeasured / 255;
              if (is.g == 255) {
                ++smallPixels;
                ASSERT_LE(size, pixels + quantum) << "at " << x << ", " << y;
              } else {
                ++wholePixels;
                ASSERT_EQ(is, was);
                largestWhole = std::max(largestWhole, size);
              }
            }
          }
          // Seen square on, the faces of an axis measure at most what its largest copy does: what is drawn whole
          // reaches the size.
          if (!perspective && largestWhole > 0) EXPECT_GT(largestWhole, pixels / 1.02f - kMeasured / 255);
        }
      }
    }
  }
  EXPECT_GT(smallPixels, 0);
  EXPECT_GT(wholePixels, 0);
}

TEST_F(CameraTest, DrawsIntoATextureThatCanBeReadAndShown) {
  Add(Mesh::Quad({0, 0, 5, 5}), kRed)->GetNode()->SetLayer(Layers::Index("Hidden"));
  const auto source = Build(R"(<Node pos="0 0 -10">
      <Camera enabled="false" depth="1" background="#00000000" layers="Hidden"/></Node>)")
                          ->GetComponent<Camera>();
  EXPECT_FALSE(source->Render());
  for (const int samples : {1, 4}) {
    source->SetTarget(RenderTexture::Create(8, 8, samples));
    ASSERT_TRUE(source->Render());
    EXPECT_THAT(source->Target()->GetPixel(6, 6), IsColor(kRed));
    EXPECT_THAT(source->Target()->GetPixel(6, 1), IsColor(Color::Clear()));
  }
  source->SetEnabled(true);
  source->SetBackground(kBlue);
  Add(Mesh::Quad({-5, -5, 10, 10}), kWhite)->SharedMaterial()->SetTexture(source->Target());
  const Bitmap shot = Shoot();
  EXPECT_THAT(shot.At(80, 80), IsColor(kRed));
  EXPECT_THAT(shot.At(80, 20), IsColor(kBlue));
}

TEST_F(CameraTest, TheWindowShowsTheScreenBetweenBars) {
  Add(Mesh::Quad({0, 0, 50, 50}), kRed);
  Device().SetBackdrop(kBlue, kWhite);
  Device().DrawFrame({14, 8});
  const Bitmap window = ReadWindow();
  EXPECT_THAT(window.At(13, 8), IsColor(kBlue));
  EXPECT_THAT(window.At(14, 8), IsColor(kBlack));
  EXPECT_THAT(window.At(113, 107), IsColor(kRed));
  EXPECT_THAT(window.At(114, 107), IsColor(kBlue));
}

TEST_F(CameraTest, AWindowFrameOfAnAreaDrawsOnlyThereAndKeepsTheRest) {
  const Vec2i origin{14, 8};
  const auto [left, right] = TwoHalves();
  Device().DrawWindowFrame(kWindowSize, origin, Rect{0, 0, 10, 10});  // The first frame draws everything.
  EXPECT_THAT(ReadWindow().At(origin.x + 80, origin.y + 50), IsColor(kRed));

  left->SharedMaterial()->SetColor(kGreen);
  right->SharedMaterial()->SetColor(kGreen);
  Device().DrawWindowFrame(kWindowSize, origin, Rect{0, 0, 50, 100});
  ExpectHalves(origin, kGreen, kRed);

  Device().DrawWindowFrame(kWindowSize, origin, std::nullopt);
  EXPECT_THAT(ReadWindow().At(origin.x + 80, origin.y + 50), IsColor(kGreen));
  // A window of another size starts again from nothing, whatever area is asked for.
  right->SharedMaterial()->SetColor(kRed);
  Device().DrawWindowFrame(kWindowSize - Vec2i(1), origin, Rect{0, 0, 1, 1});
  EXPECT_THAT(ReadWindow().At(origin.x + 80, origin.y + 50), IsColor(kRed));
}

// Whole frames in a row go straight to the window: an area after them must show the last of them outside itself,
// not what the copy held before them.
TEST_F(CameraTest, AnAreaAfterWholeFramesKeepsTheLastOfThem) {
  const Vec2i origin{14, 8};
  const auto [left, right] = TwoHalves();
  for (const Color color : {kRed, kGreen, kBlack}) {
    right->SharedMaterial()->SetColor(color);
    Device().DrawWindowFrame(kWindowSize, origin, std::nullopt);
    EXPECT_THAT(ReadWindow().At(origin.x + 80, origin.y + 50), IsColor(color));
  }
  left->SharedMaterial()->SetColor(kGreen);
  Device().DrawWindowFrame(kWindowSize, origin, Rect{0, 0, 50, 100});
  ExpectHalves(origin, kGreen, kBlack);

  // From then on an area draws only within itself again.
  left->SharedMaterial()->SetColor(kRed);
  right->SharedMaterial()->SetColor(kGreen);
  Device().DrawWindowFrame(kWindowSize, origin, Rect{0, 0, 50, 100});
  const Bitmap window = ReadWindow();
  EXPECT_THAT(window.At(origin.x + 20, origin.y + 50), IsColor(kRed));
  EXPECT_THAT(window.At(origin.x + 80, origin.y + 50), IsColor(kBlack));
}

// With a window that shows parts of its back buffer and keeps it, a frame is drawn straight there, over the frame
// before, and its area is the part to show; until the back buffer holds that frame (at first, after a frame that is
// swapped, in a window of another size) the whole window is drawn through the copy and shown, and that copy, behind
// the frames drawn straight, is drawn whole.
TEST_F(CameraTest, AWindowThatShowsPartsGetsOnlyTheAreaDrawn) {
  const Vec2i origin{14, 8};
  const auto [left, right] = TwoHalves();
  Device().SetPresentsAreas(true);
  const Rect leftHalf{0, 0, 50, 100};
  const WindowPart whole{{0, 0}, kWindowSize};
  EXPECT_EQ(Device().DrawWindowFrame(kWindowSize, origin, Rect{0, 0, 10, 10}), whole);
  ExpectHalves(origin, kRed, kRed);

  left->SharedMaterial()->SetColor(kGreen);
  EXPECT_EQ(Device().DrawWindowFrame(kWindowSize, origin, leftHalf), (WindowPart{origin, {50, 100}}));
  ExpectHalves(origin, kGreen, kRed);
  // Only that part reaches the window: what lies beside it there stays as it was.
  glScissor(100, 5, 1, 1);
  glEnable(GL_SCISSOR_TEST);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  left->SharedMaterial()->SetColor(kBlack);
  EXPECT_EQ(Device().DrawWindowFrame(kWindowSize, origin, Rect{-30, -20, 60, 120}), (WindowPart{{0, 0}, {44, 108}}));
  ExpectHalves(origin, kBlack, kRed);
  EXPECT_THAT(ReadWindow().At(100, 5), IsColor(kGreen));
  EXPECT_THAT(ReadWindow().At(0, 0), IsColor(kBlue));

  // A whole frame after an area is shown whole; the next goes straight to the window, and is swapped.
  EXPECT_EQ(Device().DrawWindowFrame(kWindowSize, origin, std::nullopt), whole);
  EXPECT_EQ(Device().DrawWindowFrame(kWindowSize, origin, std::nullopt), std::nullopt);
  right->SharedMaterial()->SetColor(kGreen);
  EXPECT_EQ(Device().DrawWindowFrame(kWindowSize, origin, leftHalf), whole);
  ExpectHalves(origin, kBlack, kGreen);
  right->SharedMaterial()->SetColor(kRed);
  const Vec2i smaller = kWindowSize - Vec2i(1);
  EXPECT_EQ(Device().DrawWindowFrame(smaller, origin, leftHalf), (WindowPart{{0, 0}, smaller}));
  ExpectHalves(origin, kBlack, kRed);
  Device().SetPresentsAreas(false);
}

TEST_F(CameraTest, PrimingTheDriverBetweenWindowFramesChangesNeitherTheirPixelsNorTheirCounts) {
  const Vec2i origin{14, 8};
  auto texture = Texture::Create(10, 10);
  texture->Fill(kGreen.ToBytes());
  texture->SetFilter(TextureFilter::Mipmapped);
  const auto board = Add(Mesh::Quad({-5, -5, 10, 10}), kWhite);
  board->SharedMaterial()->SetTexture(texture);
  // The bars, where the part's clear is primed, are of a colour that no clear of its own would give.
  Device().SetBackdrop(Color(0.2f, 0.4f, 0.6f), kWhite);
  Device().DrawWindowFrame(kWindowSize, origin, std::nullopt);
  const FrameStats drawn = Device().LastFrame();
  const Bitmap shown = ReadWindow();
  // The copy, every format, the primed draws and the part's clear, once more; then a material primed for later. The
  // back buffer, which a window that shows areas keeps, still holds the frame.
  for (int frame = 0; frame < 7; ++frame) Device().PrimeIdle(kWindowSize, origin);
  const std::shared_ptr<Material> later = board->SharedMaterial()->Clone();
  later->SetColor(kRed);
  Device().PrimeMaterial(later);
  EXPECT_TRUE(Device().ReadyForLater());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  EXPECT_TRUE(ReadWindow() == shown);
  EXPECT_EQ(Device().LastFrame().uploadedPixels, drawn.uploadedPixels);
  EXPECT_EQ(Device().LastFrame().drawCalls, drawn.drawCalls);

  // An area after them shows the last frame around itself, as it would have without them.
  Device().DrawWindowFrame(kWindowSize, origin, Rect{0, 0, 10, 10});
  EXPECT_THAT(ReadWindow().At(origin.x + 50, origin.y + 50), IsColor(kGreen));

  texture->Fill(kRed.ToBytes());
  Device().DrawWindowFrame(kWindowSize, origin, std::nullopt);
  EXPECT_EQ(Device().LastFrame().uploadedPixels, 100);
  const Bitmap window = ReadWindow();
  EXPECT_THAT(window.At(origin.x + 50, origin.y + 50), IsColor(kRed));
}

// An icon read by name is uploaded with its mipmaps in a frame with time to spare: its first draw then uploads
// nothing, and shows what a fresh upload of the same pixels shows, down to the smallest levels.
TEST_F(CameraTest, AnIconReadiedForLaterDrawsAsOneUploadedAtItsDraw) {
  const auto bundle = std::make_shared<MemorySource>();
  Bitmap checks = Bitmap::Filled(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) checks.pixels[y * 16 + x] = {255, 255, 255, uint8_t((x / 2 + y) % 3 * 120)};
  }
  bundle->Add("icons/checks.png", EncodePng(checks));
  const std::shared_ptr<Texture> icon = LoadTexture("icons/checks", bundle);
  ASSERT_EQ(icon->Filter(), TextureFilter::Mipmapped);
  Device().SetBackdrop(kBlue, kWhite);
  std::vector<Handle<MeshRenderer>> sizes;
  for (const float side : {8.0f, 2.0f, 0.6f, 0.2f}) {
    sizes.push_back(Add(Mesh::Quad({-4.5f + side, -4.5f, side, side}), kWhite));
    sizes.back()->SharedMaterial()->SetTexture(icon);
  }
  while (Device().ReadyForLater()) {
  }
  EXPECT_FALSE(Device().ReadyForLater());

  Device().DrawWindowFrame(kWindowSize, {}, std::nullopt);
  EXPECT_EQ(Device().LastFrame().uploadedPixels, 0);
  const Bitmap readied = ReadWindow();
  icon->SetPixels(checks.pixels);
  Device().DrawWindowFrame(kWindowSize, {}, std::nullopt);
  EXPECT_EQ(Device().LastFrame().uploadedPixels, 256);
  EXPECT_TRUE(ReadWindow() == readied);
}

// Drawing ahead spends the driver's first use of a plain opaque draw before the first frame, and shows nothing: the
// first frame draws everything anew, and once a window frame is drawn it no longer draws at all, where it would
// spoil the window's back buffer.
TEST_F(CameraTest, DrawingAheadOfTheFirstFrameShowsNothingOfItsOwn) {
  const Vec2i origin{14, 8};
  const auto [left, right] = TwoHalves();
  const FrameStats before = Device().LastFrame();
  Device().DrawAhead();
  EXPECT_EQ(Device().LastFrame().drawCalls, before.drawCalls);
  EXPECT_EQ(Device().LastFrame().uploadedPixels, before.uploadedPixels);

  left->SharedMaterial()->SetColor(kGreen);
  Device().DrawWindowFrame(kWindowSize, origin, std::nullopt);
  ExpectHalves(origin, kGreen, kRed);
  EXPECT_EQ(Device().LastFrame().drawCalls, 2);

  right->SharedMaterial()->SetColor(kGreen);
  Device().DrawAhead();
  ExpectHalves(origin, kGreen, kRed);
}

TEST_F(CameraTest, TexturesUploadOnlyWhatChangedAndOutliveTheDevice) {
  auto texture = Texture::Create(10, 10);
  texture->Fill(kGreen.ToBytes());
  texture->SetFilter(TextureFilter::Point);
  const auto board = Add(Mesh::Quad({-5, -5, 10, 10}), kWhite);
  board->SharedMaterial()->SetTexture(texture);
  Shoot();
  Shoot();
  EXPECT_EQ(Device().LastFrame().uploadedPixels, 0);

  World::TakeRedrawRequest();
  texture->SetPixel(2, 7, kRed.ToBytes());
  texture->SetPixel(3, 8, kBlue.ToBytes());
  EXPECT_TRUE(World::TakeRedrawRequest());
  const Bitmap shot = Shoot();
  EXPECT_EQ(Device().LastFrame().uploadedPixels, 4);
  EXPECT_THAT(shot.At(29, 79), IsColor(kRed));
  EXPECT_THAT(shot.At(30, 80), IsColor(kBlue));
  EXPECT_THAT(shot.At(30, 79), IsColor(kGreen));

  ReplaceDevice();
  EXPECT_TRUE(Shoot() == shot);
  texture->SetWrap(TextureWrap::Repeat);
  board->SharedMaterial()->SetTextureScale({2, 1});
  EXPECT_THAT(Shoot().At(62, 75), IsColor(kRed));
}

TEST_F(CameraTest, MaterialsFeedTheirShaderAndABrokenOneIsSkipped) {
  const auto quad = Add(Mesh::Quad(), kWhite);
  const auto material = std::make_shared<Material>(std::make_shared<Shader>("probe", R"(
#pragma default _Green 0.5
uniform float _Green;
uniform sampler2D _Other;
uniform vec4 _Other_TexelSize;
vec4 Shade() {
#if defined(BROKEN)
  nonsense
#elif defined(OTHER)
  return vec4(texture(_Other, v_uv).r * texture(_MainTex, v_uv).r, 0, _Other_TexelSize.x, 1);
#endif
  return vec4(0, _Green, 0, 1);
})"));
  quad->SetMaterial(material);
  EXPECT_THAT(Centre(), IsColor({0, 0.5f, 0}));
  quad->OwnMaterial()->SetFloat("_Green", 1);
  EXPECT_THAT(Centre(), IsColor(kGreen));
  EXPECT_EQ(material->GetFloat("_Green"), 0.5f);

  auto other = Texture::Create(4, 1);
  other->Fill({128, 0, 0, 255});
  quad->OwnMaterial()->SetTexture("_Other", other);
  quad->OwnMaterial()->SetKeyword("OTHER", true);
  EXPECT_THAT(Centre(), IsColor({0.5f, 0, 0.25f}));

  const Object listener;
  std::vector<std::string> errors;
  Log::AddHook(&listener, [&](const LogEntry& entry) { errors.push_back(entry.message); });
  quad->OwnMaterial()->SetKeyword("BROKEN", true);
  Shoot();
  EXPECT_THAT(Centre(), IsColor(kBlack));
  EXPECT_THAT(errors, testing::ElementsAre(testing::HasSubstr("'probe'")));
}

TEST_F(CameraTest, AMaterialFadedToNothingIsNotDrawn) {
  Add(Mesh::Quad(), kRed);
  const auto faded = Add(Mesh::Quad(), kWhite, {0, 0, -1});
  faded->SetMaterial(std::make_shared<Material>(std::make_shared<Shader>("probe", R"(
#pragma fade _Alpha
#pragma default _Alpha 1
uniform float _Alpha;
vec4 Shade() { return vec4(0, 1, 0, _Alpha); })")));
  faded->SharedMaterial()->SetRenderQueue(RenderQueues::kTransparent + 1);
  EXPECT_THAT(Centre(), IsColor(kGreen));
  EXPECT_EQ(Device().LastFrame().drawCalls, 2);
  faded->SharedMaterial()->SetFloat("_Alpha", 0.5f);
  EXPECT_THAT(Centre(), IsColor({0.5f, 0.5f, 0}));
  faded->SharedMaterial()->SetFloat("_Alpha", 0);
  EXPECT_THAT(Centre(), IsColor(kRed));
  EXPECT_EQ(Device().LastFrame().drawCalls, 1);
}

TEST_F(CameraTest, ASpriteStandsOnItsPivot) {
  auto texture = Texture::Create(2, 1);
  texture->SetPixels(std::vector{kRed.ToBytes(), kGreen.ToBytes()});
  texture->SetFilter(TextureFilter::Point);
  Node::Create("sprite")->AddComponent<SpriteRenderer>()->SetSprite(
      Sprite::Create(texture, {2, 0, -2, 1}, {0, 0}, 0.5f));
  const Bitmap shot = Shoot();
  EXPECT_THAT(shot.At(50, 50), IsColor(kGreen));
  EXPECT_THAT(shot.At(89, 69), IsColor(kRed));
  EXPECT_THAT(shot.At(49, 50), IsColor(kBlack));
}

}  // namespace
}  // namespace dotloom
