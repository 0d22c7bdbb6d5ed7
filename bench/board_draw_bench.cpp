// What drawing the colouring board costs the graphics driver, against a yardstick drawn in the same context: seven
// full-window blended textured quads. The budget is 2.5 times the yardstick, for a board of 150 x 150 cells and 99
// colours at the default window size. Set DOTLOOM_BENCH_SHOTS to a folder to keep a picture of each frame.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>

#include "base/files.h"
#include "engine/assets/image_codec.h"
#include "engine/platform/application.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_device.h"
#include "engine/render/texture.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "game/analytics_stand_in.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/camera_manager.h"
#include "game/coloring/number_coloring.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/services/analytics_manager.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

constexpr int kSide = 150;
constexpr int kColours = 99;
constexpr int kYardstickQuads = 7;
constexpr float kYardstickAlpha = 0.5f;
constexpr int kSettleFrames = 10;
// Frames drawn before the timing starts, so that no timed one compiles a shader or uploads a texture or a mesh.
constexpr int kWarmUpFrames = 2;
// Rows of cells from the bottom of the window to its top: the picture's whole width, and a close-up.
constexpr int kWholeWidthRows = kSide * Window::kDefaultSize.y / Window::kDefaultSize.x;
constexpr int kCloseUpRows = 24;
constexpr float kBoardWorldSide = 2;  // The board spans the square from -1 to 1.

// The context and the device live as long as the process: a driver unloaded midway would look like a leak.
GraphicsDevice& Device() {
  static Window window(WindowOptions{.size = Window::kDefaultSize, .headless = true});
  static GraphicsDevice device;
  return device;
}

// A picture of square patches, one colour each, so that every colour has cells all over the board.
std::shared_ptr<Texture> Patches() {
  std::vector<Color32> pixels(static_cast<size_t>(kSide) * kSide);
  constexpr int kPatch = 5;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const int k = ((x / kPatch) * 7 + (y / kPatch) * 13) % kColours;
      pixels[static_cast<size_t>(y) * kSide + x] = {static_cast<uint8_t>(k * 2), static_cast<uint8_t>(255 - k),
                                                    static_cast<uint8_t>(k * 37 % 256), 255};
    }
  auto texture = Texture::Create(kSide, kSide);
  texture->SetPixels(pixels);
  return texture;
}

void KeepShot(const std::string& name) {
  const char* folder = std::getenv("DOTLOOM_BENCH_SHOTS");
  if (!folder || !*folder) return;
  const std::filesystem::path file = std::filesystem::path(folder) / fmt::format("{}.png", name);
  WriteFileAtomically(file, EncodePng(Device().ReadScreen()));
}

// Draws the world as the frame loop does, and waits until the driver has finished with it.
void TimeFrames(benchmark::State& state) {
  GraphicsDevice& device = Device();
  for (int frame = 0; frame < kSettleFrames; ++frame) World::Step();
  for (int frame = 0; frame < kWarmUpFrames; ++frame) {
    World::RequestRedraw();
    World::Step();
    device.DrawFrame();
    glFinish();
  }
  for (auto _ : state) {
    World::RequestRedraw();
    World::Step();
    const auto start = std::chrono::steady_clock::now();
    device.DrawFrame();
    glFinish();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["draw_calls"] = device.LastFrame().drawCalls;
}

void BoardFrame(benchmark::State& state) {
  Device();
  const TempFolder folder;
  Application::Configure({.dataFolder = folder.Path()});
  AnalyticsStandIn analytics;
  auto record = std::make_shared<ImageInfo>();
  record->Id = "20240101_draw";
  AnalyticsManager::Instance().LastInfo.ImageInfo = record;
  World::CreateScene("Bench");
  const Handle<Node> rig = Template::Load("coloring/board").Instantiate();
  // The board opens for play only beside the session that saves what is coloured, as in the game.
  if (!rig->Find("session")) Node::Create("session", rig)->AddComponent<NewWorkbookManager>();
  const Handle<NumberColoring> board = rig->Find("board")->GetComponent<NumberColoring>();
  World::Step();
  board->Init(record, ImageOpenType::New, Patches(), false);
  board->SetNoProgress();
  // The numbers are laid out on a worker; a board that never opens ends the run instead of holding it.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!board->Initialized() && std::chrono::steady_clock::now() < giveUp) World::Step();
  if (!board->Initialized()) {
    state.SkipWithError("the board did not open for play");
    World::Reset();
    Application::Configure({});
    return;
  }
  // The camera holds still at the view asked for: the width of the picture, or a close-up in which numbers show.
  rig->Find("camera_manager")->GetComponent<CameraManager>()->SetCameraManagerDisabled(true);
  const Handle<Camera> camera = rig->Find("camera")->GetComponent<Camera>();
  const float rowsInView = static_cast<float>(state.range(0));
  camera->SetOrthographicSize(rowsInView / 2 * kBoardWorldSide / kSide);
  camera->GetNode()->SetLocalPosition({0, 0, CameraManager::kCameraZ});
  TimeFrames(state);
  KeepShot(fmt::format("board_{}", state.range(0)));
  World::Reset();
  Application::Configure({});
}
BENCHMARK(BoardFrame)->Arg(kWholeWidthRows)->Arg(kCloseUpRows)->UseManualTime()->Unit(benchmark::kMillisecond);

void SevenQuadsFrame(benchmark::State& state) {
  Device();
  World::CreateScene("Bench");
  const Handle<Node> canvas = Template::Parse("<Node><Canvas/></Node>").Instantiate();
  const std::shared_ptr<Texture> texture = Patches();
  for (int quad = 0; quad < kYardstickQuads; ++quad) {
    const Handle<Node> node = Node::Create(fmt::format("quad_{}", quad), canvas);
    node->SetAnchors({0, 0}, {1, 1});
    const Handle<RawImage> image = node->AddComponent<RawImage>();
    image->SetTexture(texture);
    image->SetAlpha(kYardstickAlpha);
  }
  TimeFrames(state);
  KeepShot("seven_quads");
  World::Reset();
}
BENCHMARK(SevenQuadsFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotloom
