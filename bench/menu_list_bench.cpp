// A scrolling frame of the library's picture list, drawing excluded. Its cost must not grow with the list: 50,000
// pictures may cost at most 1.2 times what 300 cost, and under 2 ms at the 99th percentile.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <chrono>

#include <filesystem>

#include "engine/native/native_bridge.h"
#include "engine/platform/application.h"
#include "engine/render/screen.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "game/menu/tabs/library_tabs.h"

namespace dotloom {
namespace {

// The list reports what it shows; with no device here the reports go nowhere.
struct AnalyticsSink : Object {
  AnalyticsSink() {
    NativeBridge::Register(this, "com.my.CorvaLuneWrapper", "SendAnalyticEvent",
                           [](const std::string&, const std::optional<std::string>&) {});
  }
};

std::shared_ptr<ImagesInfo> Catalogue(int count) {
  auto catalogue = std::make_shared<ImagesInfo>(count);
  for (int index = 0; index < count; ++index) {
    auto picture = std::make_shared<ImageInfo>();
    picture->Id = fmt::format("20240101_picture_{}", index);
    catalogue->Add(std::move(picture));
  }
  return catalogue;
}

// Both lists scroll over the same first rows, so that a frame differs only in the length of the list behind it.
constexpr int kRows = 146;  // The 300 pictures' rows, less those that the view shows below its top row.
// Each run warms up over one pass of those rows: the pool's cells have all been bound and their pictures asked for.
constexpr int kFramesPerRow = 3;
constexpr int kTimedFrames = 4 * kRows * kFramesPerRow;  // Four passes.

// Each frame scrolls the list by a third of a row, as a steady fling does, and wraps before its end.
void ScrollFrame(benchmark::State& state) {
  // The new list notes the first day of play in the preferences, which live in a data folder.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / fmt::format("dotloom-menu-list-bench-{}", state.range(0));
  Application::Configure({.dataFolder = data});
  const AnalyticsSink analytics;
  Screen::Set({.size = {1080, 1920}});
  World::CreateScene("Bench");
  const Handle<Node> canvas = Template::Parse(R"(<Node><Canvas/>
      <Node name="list" size="1080 1160"><Image/><RectMask/>
        <ScrollRect content="#grid" horizontal="false" movement="Unrestricted"/>
        <NewView openStyle="None" scrollRect="#." grid="#grid" cellTemplate="menu/picture_cell"/>
        <Node name="grid" anchor="stretch-top"><CustomGrid padding="40 20 40 60" spacing="20 20" columns="2"/></Node>
      </Node></Node>)")
                                  .Instantiate();
  World::Step();
  const Handle<NewView> list = canvas->Find("list")->GetComponent<NewView>();
  list->Init(Catalogue(static_cast<int>(state.range(0))), true);
  World::Step();
  const Handle<Node> grid = list->Grid()->GetNode();
  const float step = list->Grid()->ChildSize() + 20;
  const float end = step * kRows;
  float y = 0;
  const auto scroll = [&] {
    y += step / kFramesPerRow;
    if (y > end) y = 0;
    grid->SetAnchoredPosition({0, y});
    World::Step();
  };
  for (int frame = 0; frame < kRows * kFramesPerRow; ++frame) scroll();
  std::vector<double> frames;
  frames.reserve(kTimedFrames);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    scroll();
    frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  constexpr double kPercentile = 0.99;
  std::ranges::sort(frames);
  if (!frames.empty()) state.counters["p99_us"] = frames[static_cast<size_t>(kPercentile * (frames.size() - 1))];
  World::Reset();
  Screen::Set({});
  Application::Configure({});
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
}
BENCHMARK(ScrollFrame)->Arg(300)->Arg(50000)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dotloom
