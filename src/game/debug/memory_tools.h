// Developer tools for memory: a sampler that summarises the highest use over an interval, snapshots written to the
// data folder, the memory panel with its buttons, and the small overlay that shows the figure.
//
// Fields: DebugMemoryTab: memoryInfo, gcUnloadButton, gcButton, unloadButton, snapshotButton, allocateHeapButton,
// allocateTextureButton, autoSnapshotButton, autoSnapshotMemory. MemoryUsage: updateInterval, autoSnapshot, text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "engine/scene/component.h"

namespace dotloom {

class Button;
class Text;
class Texture;

// One sample, in mebibytes.
struct MemoryInfo {
  int64_t Quoll = 0;     // The heap in use.
  int64_t Orrin = 0;     // All the process holds.
  int64_t Graphics = 0;  // Held by the graphics driver, where it tells.

  bool operator==(const MemoryInfo&) const = default;
};

class MemoryChecker {
 public:
  using Sampler = std::function<MemoryInfo()>;
  using Clock = std::function<double()>;

  // By default, the process's own figures and the game clock.
  explicit MemoryChecker(float interval, Sampler sampler = {}, Clock clock = {});

  // The sample, or once an interval has passed the maximum since the last summary, which then answers true.
  bool Check(MemoryInfo& sample);

  static MemoryInfo Sample();

 private:
  float _interval;
  double _lastTimeSummarized = -3.4028235e38;
  std::optional<MemoryInfo> _max;
  Sampler m_sampler;
  Clock m_clock;
};

namespace MemorySnapshoter {

// "dd-hhmmss.snap": day, 12-hour hour, minutes and seconds.
std::string FileName(DateTime localTime);
// Writes the process's memory map and status to the data folder; answers the path.
std::filesystem::path TakeSnapshot();

}  // namespace MemorySnapshoter

class DebugMemoryTab : public Component {
 public:
  static constexpr size_t kHeapBytes = 31457280;
  static constexpr int kTextureSide = 4096;

  void SwitchAutoSnapshot();
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  Handle<Text> _memoryInfo;
  Handle<Button> _gcUnloadButton, _gcButton, _unloadButton, _snapshotButton, _allocateHeapButton,
      _allocateTextureButton, _autoSnapshotButton;
  int32_t _autoSnapshotMemory = 150;
  std::unique_ptr<MemoryChecker> _memoryChecker;
  bool _autoSnapshot = false;
  // What the allocation buttons made, held until collected or unloaded so that the figures show it meanwhile.
  std::vector<std::vector<uint8_t>> m_heapBlocks;
  std::vector<std::shared_ptr<Texture>> m_textures;
};

class MemoryUsage : public Component {
 public:
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  float updateInterval = 1;
  int32_t _autoSnapshot = 0;
  Handle<Text> _text;
  std::unique_ptr<MemoryChecker> _checker;
};

}  // namespace dotloom
