// A scrolling frame of the library's picture list, drawing excluded. Its cost must not grow with the list: 50,000
// pictures may cost at most 1.2 times what 300 cost, and under 2 ms at the 99th percentile.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <vector>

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
constexpr int kFramesPerRow = 3;
constexpr int kTimedFrames = 4 * kRows * kFramesPerRow;  // Four passes.
constexpr int kShortList = 300, kLongList = 50000;
// Runs of the two lengths in turn, next to each other in time, so that the machine's load weighs on both alike.
constexpr int kPairs = 2;

struct Run {
  std::vector<double> frames;  // Wall time of each, in microseconds.
  double cpuSeconds = 0;       // Of this thread, over them all.
};

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A fresh list of `count` pictures. Each frame scrolls it by a third of a row, as a steady fling does, and wraps before
// its end. One untimed pass over the rows comes first: by then the pool's cells have all been bound and their
// pictures asked for.
Run ScrollList(int count) {
  // The new list notes the first day of play in the preferences, which live in a data folder.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / fmt::format("dotloom-menu-list-bench-{}", count);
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
  list->Init(Catalogue(count), true);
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
  Run run;
  run.frames.reserve(kTimedFrames);
  const double cpuStart = ThreadCpuSeconds();
  for (int frame = 0; frame < kTimedFrames; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    scroll();
    run.frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  run.cpuSeconds = ThreadCpuSeconds() - cpuStart;
  World::Reset();
  Screen::Set({});
  Application::Configure({});
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  return run;
}

double Percentile99(std::vector<double> values) {
  constexpr double kPercentile = 0.99;
  std::ranges::sort(values);
  return values[static_cast<size_t>(kPercentile * static_cast<double>(values.size() - 1))];
}

// The order within a pair swaps each time (short, long, long, short): the drift from run to run falls on both lengths
// alike. The figure is the ratio of their mean frame times over all the pairs.
void ScrollCost(benchmark::State& state) {
  // The process's first run also pays for what is loaded once, such as the cell template: it is not counted.
  static const bool kWarm = [] { return !ScrollList(kShortList).frames.empty(); }();
  benchmark::DoNotOptimize(kWarm);
  std::vector<double> shortFrames, longFrames;
  double shortCpu = 0, longCpu = 0;
  for (auto _ : state) {
    for (int pair = 0; pair < kPairs; ++pair) {
      Run shortRun, longRun;
      if (pair % 2 == 0) {
        shortRun = ScrollList(kShortList);
        longRun = ScrollList(kLongList);
      } else {
        longRun = ScrollList(kLongList);
        shortRun = ScrollList(kShortList);
      }
      shortCpu += shortRun.cpuSeconds;
      longCpu += longRun.cpuSeconds;
      shortFrames.insert(shortFrames.end(), shortRun.frames.begin(), shortRun.frames.end());
      longFrames.insert(longFrames.end(), longRun.frames.begin(), longRun.frames.end());
    }
  }
  const auto mean = [](const std::vector<double>& frames) {
    return std::accumulate(frames.begin(), frames.end(), 0.0) / static_cast<double>(frames.size());
  };
  state.counters["ratio"] = mean(longFrames) / mean(shortFrames);
  state.counters["cpu_ratio"] = longCpu / shortCpu;  // Of the main thread: the same number of frames each.
  state.counters["frame_us_300"] = mean(shortFrames);
  state.counters["frame_us_50000"] = mean(longFrames);
  state.counters["p99_us_300"] = Percentile99(shortFrames);
  state.counters["p99_us_50000"] = Percentile99(longFrames);
}
BENCHMARK(ScrollCost)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotloom
