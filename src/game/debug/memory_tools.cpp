/*
 * Samples the memory of the process, shows its peaks and writes snapshots of the kernel's figures
 * to files. A checker takes a sample at each call and gathers the maxima until its interval has
 * passed, then hands those over in place of the sample. The panel and the overlay each own such a
 * checker and call it every frame: the text changes with a summary, while the snapshot limit is
 * tested on every call's result.
 */
#include "game/debug/memory_tools.h"

#include <malloc.h>
#include <unistd.h>

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "base/clock.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/platform/application.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/main_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(DebugMemoryTab)
DOTLOOM_COMPONENT(MemoryUsage)

namespace {

constexpr int64_t kMebibyte = 1048576;
constexpr char kAutoSnapshotCaption[] = "Auto Snapshot ";

// The kernel's own files report no size, so they are read as streams.
std::string ReadProcFile(const char* path) {
  std::ifstream file(path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

int64_t ResidentBytes() {
  // The first two numbers are the total and resident sizes in pages. "5000 1200" with pages of
  // 4096 bytes gives 4915200 bytes, shown as 4 MiB after the whole-number division in Sample.
  // Unreadable text gives 0.
  std::istringstream statm(ReadProcFile("/proc/self/statm"));
  int64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * sysconf(_SC_PAGESIZE);
}

void SetCaption(const Handle<Button>& button, const std::string& caption) {
  if (!button) return;
  if (const Handle<Text> text = button->GetNode()->GetComponentInChildren<Text>(true)) text->SetText(caption);
}

}  // namespace

// An empty sampler or clock is replaced by the real one, so both can be supplied by a caller that
// needs fixed values.
MemoryChecker::MemoryChecker(float interval, Sampler sampler, Clock clock)
    : _interval(interval),
      m_sampler(sampler ? std::move(sampler) : Sampler(&MemoryChecker::Sample)),
      m_clock(clock ? std::move(clock) : Clock([] { return static_cast<double>(Time::Now()); })) {}

// Figures are whole mebibytes, rounded down. The graphics part is a constant 0 here; another value
// can come only from a sampler passed to the constructor.
MemoryInfo MemoryChecker::Sample() {
  const struct mallinfo2 heap = mallinfo2();
  // Large blocks are mapped on their own, outside the arena, and are in use all the same.
  return {static_cast<int64_t>(heap.uordblks + heap.hblkhd) / kMebibyte, ResidentBytes() / kMebibyte, 0};
}

// On false, sample holds the figures of this moment; on true, it holds the peaks of the whole
// interval, this moment included.
bool MemoryChecker::Check(MemoryInfo& sample) {
  sample = m_sampler();
  if (!_max) {
    _max = sample;
  } else {
    // Each figure peaks on its own, so a summary may mix moments: Quoll 40 with Orrin 90, then 50
    // with 80, give 50 and 90.
    _max = MemoryInfo{std::max(_max->Quoll, sample.Quoll), std::max(_max->Orrin, sample.Orrin),
                      std::max(_max->Graphics, sample.Graphics)};
  }
  const double now = m_clock();
  if (now - _lastTimeSummarized < _interval) return false;
  // Emptying _max here makes the next call start a new interval from its own sample.
  sample = *std::exchange(_max, std::nullopt);
  _lastTimeSummarized = now;
  return true;
}

// The name has nothing finer than seconds, so two snapshots within one second go to the same path.
std::string MemorySnapshoter::FileName(DateTime localTime) { return localTime.ToString("dd-hhmmss") + ".snap"; }

std::filesystem::path MemorySnapshoter::TakeSnapshot() {
  const std::filesystem::path path = Application::DataFolder() / FileName(Clock::Now());
  std::string report;
  // A source that cannot be opened adds an empty string, and the report goes on with the other.
  for (const char* source : {"/proc/self/status", "/proc/self/smaps_rollup"}) report += ReadProcFile(source);
  bool done = true;
  try {
    WriteFileAtomically(path, report);
  } catch (const std::exception&) {
    // A failed write is not passed on: the log line says false, and the path is returned either
    // way.
    done = false;
  }
  Log::Info(fmt::format("Snapshot done {} - {}", done, path.string()));
  return path;
}

// ---- The panel

void DebugMemoryTab::Describe(Fields& fields) {
  fields("memoryInfo", _memoryInfo)("gcUnloadButton", _gcUnloadButton)("gcButton", _gcButton)(
      "unloadButton", _unloadButton)("snapshotButton", _snapshotButton)("allocateHeapButton", _allocateHeapButton)(
      "allocateTextureButton", _allocateTextureButton)("autoSnapshotButton", _autoSnapshotButton)("autoSnapshotMemory",
                                                                                                  _autoSnapshotMemory);
}

void DebugMemoryTab::OnCreate() {
  // What the allocation buttons made stands for what nothing holds any more: collecting frees the heap blocks and
  // gives back what the heap keeps spare, and unloading frees the textures with the other unused assets.
  const auto collect = [this] {
    // The blocks must be freed before the trim, which can give back only memory that is no longer
    // in use.
    m_heapBlocks.clear();
    malloc_trim(0);
  };
  const auto unload = [this] {
    // The textures are let go first; while held here they would still count as used.
    m_textures.clear();
    MainManager::UnloadUnusedAssets();
  };
  // The entries copy collect and unload, since clicks arrive after this method has returned and
  // its locals are gone. The heap blocks are filled on creation, so their pages are touched and
  // show in the resident figure too.
  const std::pair<Handle<Button>, std::function<void()>> actions[] = {
      {_gcUnloadButton, [collect, unload] { collect(), unload(); }},
      {_gcButton, collect},
      {_unloadButton, unload},
      {_allocateTextureButton,
       [this] {
         auto texture = Texture::Create(kTextureSide, kTextureSide);
         texture->Fill({0, 0, 0, 255});
         m_textures.push_back(std::move(texture));
       }},
      {_allocateHeapButton, [this] { m_heapBlocks.emplace_back(kHeapBytes, uint8_t{1}); }},
      {_snapshotButton, [] { MemorySnapshoter::TakeSnapshot(); }},
      {_autoSnapshotButton, [this] { SwitchAutoSnapshot(); }}};
  for (const auto& [button, action] : actions) {
    if (button) button->OnClick.Add(this, action);
  }
  // OnUpdate uses the checker without a test, so it has to be made here. One second between
  // summaries sets the pace of the text.
  _memoryChecker = std::make_unique<MemoryChecker>(1.0f);
  SetCaption(_autoSnapshotButton, std::string(kAutoSnapshotCaption) + "OFF");
}

void DebugMemoryTab::SwitchAutoSnapshot() {
  _autoSnapshot = !_autoSnapshot;
  SetCaption(_autoSnapshotButton, std::string(kAutoSnapshotCaption) + (_autoSnapshot ? "ON" : "OFF"));
}

void DebugMemoryTab::OnUpdate() {
  MemoryInfo info;
  if (_memoryChecker->Check(info) && _memoryInfo) {
    _memoryInfo->SetText(fmt::format("Orrin - {}\nHeap - {}\nGraphics - {}", info.Orrin, info.Quoll, info.Graphics));
  }
  // The limit is in mebibytes and must be exceeded: at 200, a heap of 80 and 121 resident trigger
  // it, 80 and 120 do not. Switching off first gives one snapshot for each time the button arms
  // it, not one every frame above the limit.
  if (_autoSnapshot && _autoSnapshotMemory < info.Quoll + info.Orrin) {
    SwitchAutoSnapshot();
    MemorySnapshoter::TakeSnapshot();
  }
}

// ---- The overlay

void MemoryUsage::Describe(Fields& fields) {
  fields("updateInterval", updateInterval)("autoSnapshot", _autoSnapshot)("text", _text);
}

void MemoryUsage::OnCreate() {
  if (!_text) _text = GetNode()->GetComponentInChildren<Text>(true);
  // The interval is copied into the checker, so a later change of updateInterval has no effect.
  _checker = std::make_unique<MemoryChecker>(updateInterval);
}

void MemoryUsage::OnUpdate() {
  MemoryInfo info;
  if (_checker->Check(info) && _text) {
    // The graphics part appears only when there is one: 80 and 120 read "200", and with 30 of
    // graphics "200+30".
    _text->SetText(info.Graphics != 0 ? fmt::format("{}+{}", info.Quoll + info.Orrin, info.Graphics)
                                      : fmt::format("{}", info.Quoll + info.Orrin));
  }
  // Against every frame's sample, not only the summaries.
  if (_autoSnapshot != 0 && _autoSnapshot < info.Quoll + info.Orrin) {
    // Zero means off, so clearing the limit leaves a single snapshot until it is set again.
    _autoSnapshot = 0;
    MemorySnapshoter::TakeSnapshot();
  }
}

}  // namespace dotloom
