// The 3D game's costs at 20,000 cubes that can be seen, drawing excluded. Budgets: opening a model under 300 ms; the
// world's step of a frame while the model turns under 2 ms (the window benchmark times the drawn frame); the model
// in at most 4 draw calls for each camera (one here). With no budget: the autosave's shot of that model, drawn in
// parts over several frames and read back on the main thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/graphics_device.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "game/analytics_stand_in.h"
#include "game/catalogue/records/image_info.h"
#include "game/services/analytics_manager.h"
#include "game/voxel/camera_manager_3d.h"
#include "game/voxel/custom_vox.h"
#include "game/voxel/game_controller.h"
#include "game/voxel/import/loader_3d.h"
#include "game/voxel/import/vox_writer.h"
#include "game/voxel/progress_manager.h"
#include "game/voxel/vox_cube_renderers.h"
#include "game/winscreen/free_image_saver.h"

namespace dotloom {
namespace {

// A hollow box 59 cubes a side has 20,186 cubes, every one open to the air on some side.
constexpr int kSide = 59;
constexpr int kColours = 12;

constexpr std::string_view kScene = R"(
<Node name="scene">
  <Node name="game"><GameController cameraManager="#camera_manager" renderers="#3DVox"/></Node>
  <Node name="progress"><ProgressManager/></Node>
  <Node name="3DVox">
    <VoxCubeRenderers scene="#3DVox/scene" loupe="#3DVox/loupe" save="#3DVox/save" video="#3DVox/video"/>
    <Node name="scene" layer="VoxScene"><MeshRenderer/></Node>
    <Node name="loupe" layer="VoxLoupe"><MeshRenderer/></Node>
    <Node name="save" layer="VoxSave"><MeshRenderer/></Node>
    <Node name="video" layer="VoxVideo"><MeshRenderer/></Node>
  </Node>
  <Node name="cam"><Camera orthographic="true" size="21" near="-200" far="200" layers="VoxScene" main="true"/></Node>
  <Node name="camera_manager"><CameraManager3D camera="#cam" voxTransform="#3DVox"/></Node>
  <Node name="saver"><FreeImageSaver/></Node>
  <Node name="save_camera" rotation="30 45 0">
    <Camera orthographic="true" size="50" near="-600" far="600" layers="VoxSave" enabled="false"/>
    <CamShot cam="#save_camera"/>
  </Node>
</Node>)";

Bytes HollowBox() {
  MVVoxelChunk grid(kSide, kSide, kSide);
  for (int x = 0; x < kSide; ++x)
    for (int y = 0; y < kSide; ++y)
      for (int z = 0; z < kSide; ++z) {
        const bool wall = x == 0 || y == 0 || z == 0 || x == kSide - 1 || y == kSide - 1 || z == kSide - 1;
        if (wall) grid.At(x, y, z) = static_cast<uint8_t>(1 + (x + 2 * y + 3 * z) % kColours);
      }
  VoxPalette palette;
  palette.fill(ColorSettings::kExcludedGrey);
  for (int i = 0; i < kColours; ++i) palette[i] = Color32{uint8_t(20 * i), uint8_t(200 - 10 * i), 90, 255};
  return WriteVox(grid, palette);
}

// Everything the scene does between the model's bytes and a model that takes input.
void OpenModel(const Bytes& file) {
  const Handle<GameController> game = GameController::Instance();
  auto record = std::make_shared<CustomVox>();
  record->vox = file;
  Loader3D loader;
  loader.Init([&](const VoxPalette& palette) { game->Initilized(palette, false); },
              [&](const std::shared_ptr<const VoxModelData>& model) {
                CustomVox::ColorCounts counts;
                for (const VoxCubeData& cube : model->cubes) {
                  if (!cube.IsCubeBlocked && cube.ColorIndex > 0) ++counts[cube.ColorIndex];
                }
                record->colorCount = counts;
                record->MaxVisibleCount = static_cast<int64_t>(model->cubes.size());
                game->SetCustomData(record);
                game->SetVoxCubeItems(*model);
              });
  loader.Load(file);
  game->UpdateColors();
}

class Scene {
 public:
  Scene() {
    World::CreateScene("Bench");
    Template::Parse(kScene).Instantiate();
    World::Step();
    auto picture = std::make_shared<ImageInfo>();
    picture->Id = "20240101_bench_3d";
    AnalyticsManager::Instance().LastInfo.ImageInfo = picture;
    ProgressManager::Instance()->Init(picture, nullptr, nullptr, ImageOpenType::New);
    GameController::Instance()->SetImageInfo(picture);
  }
  ~Scene() { World::Reset(); }

 private:
  AnalyticsStandIn m_analytics;
};

void OpenTwentyThousandCubes(benchmark::State& state) {
  const Bytes file = HollowBox();
  std::optional<Scene> scene;
  for (auto _ : state) {
    state.PauseTiming();
    scene.reset();
    scene.emplace();
    state.ResumeTiming();
    OpenModel(file);
  }
  state.counters["cubes"] = GameController::Instance()->Renderers()->DrawnCubes();
}
BENCHMARK(OpenTwentyThousandCubes)->Unit(benchmark::kMillisecond)->Iterations(5);

void TurningFrame(benchmark::State& state) {
  Scene scene;
  OpenModel(HollowBox());
  World::Step();
  const Handle<CameraManager3D> camera = CameraManager3D::Instance();
  camera->Init();
  for (auto _ : state) {
    camera->RotateCamera(1.5f, 0.5f);
    World::Step();
  }
  int calls = 0;
  for (const Handle<Drawable>& drawable : Drawable::AllEnabled()) calls += drawable->IsSeenBy(*camera->MainCamera());
  state.counters["draw_calls_main_camera"] = calls;
}
BENCHMARK(TurningFrame)->Unit(benchmark::kMicrosecond);

// The autosave's 400 x 400 shot of the whole model, 8 samples a pixel, as the game takes it every 30 s: drawn in
// parts, a frame each, and read back on the main thread a frame after the last (its encoding, on another thread, is
// left out). AutosaveShot times all its parts; AutosaveShotPart its longest part, the most that it adds to a frame.
// The first shot is not timed.
void ShotInParts(benchmark::State& state, bool longest) {
  constexpr std::chrono::milliseconds kFrame(16);
  const Window window({.size = Window::kDefaultSize, .headless = true});
  const GraphicsDevice device;
  Scene scene;
  OpenModel(HollowBox());
  World::Step();
  const Handle<CamShot> shot = World::Find("save_camera")->GetComponent<CamShot>();
  const Handle<FreeImageSaver> saver = FreeImageSaver::Instance();
  const Bitmap first = saver->ShotPixels(CamShot::kShotSize, World::Find("save_camera")->GetComponent<Camera>(), true);
  state.counters["model_pixels"] = static_cast<double>(
      std::ranges::count_if(first.pixels, [&](Color32 pixel) { return pixel != first.pixels.front(); }));
  int parts = 0;
  std::function<Bytes()> encode;
  for (auto _ : state) {
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    if (!shot->BeginShotInParts()) {
      state.SkipWithError("The shot is not drawn in parts");
      break;
    }
    Clock::duration whole = Clock::now() - start, most = whole;
    parts = 0;
    for (bool done = false; !done; ++parts) {
      std::this_thread::sleep_for(kFrame);  // A frame of the game between parts, untimed.
      start = Clock::now();
      encode = shot->NextShotPart();
      done = static_cast<bool>(encode);
      const Clock::duration part = Clock::now() - start;
      whole += part;
      most = std::max(most, part);
    }
    state.SetIterationTime(std::chrono::duration<double>(longest ? most : whole).count());
  }
  state.counters["parts"] = parts;
  // 1 where the last shot's bytes are those of the whole shot.
  state.counters["same_bytes"] = encode && encode() == FreeImageSaver::EncodeShot(first);
}
void AutosaveShot(benchmark::State& state) { ShotInParts(state, false); }
void AutosaveShotPart(benchmark::State& state) { ShotInParts(state, true); }
BENCHMARK(AutosaveShot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(AutosaveShotPart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace dotloom
