// A saved work: the player's progress on one picture, stored whole as "<Id>.dat" in the saves folder. The 2D kind
// also owns a step log beside it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/date_time.h"
#include "base/math.h"
#include "base/nrbf/record.h"
#include "game/core/storage/serializable_values.h"
#include "game/saves/history.h"

namespace dotloom {

class ImageInfo;
class NumberColoring;

inline constexpr int32_t kNoSequenceIndex = -2;  // So that the first finished colour never continues a run.

// What every caller sees of a saved work of either kind. The members of both kinds are here; each kind stores them
// in an order of its own.
class ISavedWorkData : public Nrbf::Record {
 public:
  static constexpr std::string_view kClassName = "ISavedWorkData";

  // The texture rectangle of the finished picture; the whole texture when none is stored.
  Rect UvRect1() const { return UvRect ? UvRect->ToRect() : Rect{0, 0, 1, 1}; }
  // The live step log; none until it is opened.
  dotloom::History* History2() const { return m_history.get(); }
  const std::shared_ptr<dotloom::History>& SharedHistory() const { return m_history; }
  std::string FullFileName() const;
  bool Is3D() const;
  // A loaded work brings its own copy of the picture's record out of its file.
  const std::shared_ptr<dotloom::ImageInfo>& ImageInfo() const { return m_imageInfo; }

  // Adds the whole seconds of `timer` while the work is not completed yet. `history` is not used.
  void Init(std::shared_ptr<dotloom::ImageInfo> imageInfo, Bytes preview, float timer, bool completed,
            const std::vector<HistoryStep>* history = nullptr);
  void SetFile(std::string file) { FileName = std::move(file); }
  void SetImageInfo(std::shared_ptr<dotloom::ImageInfo> picture) { m_imageInfo = std::move(picture); }
  // Opens the step log and hands the work to the board. 2D only.
  virtual void Apply(NumberColoring& board) {}
  // Makes sure the step log is open for appending. 2D only.
  virtual void InitHistory() {}
  // Always none: glitter keeps a file of its own.
  std::nullptr_t Glitter() const { return nullptr; }
  virtual std::string ToString() const = 0;

  std::string Id;
  std::string FileName;  // Only tested for being empty: files are named by Id.
  Bytes Preview;
  bool Completed = false;
  int32_t FilterId = 0;
  int32_t SequenceLevel = 0;
  int32_t MaxSequenceLevel = 0;
  int32_t LastSequenceIndex = kNoSequenceIndex;
  bool WasCompleted = false;
  bool EmptyProgress = false;
  std::optional<std::vector<int32_t>> ColorUse;
  std::optional<SerializableRect> UvRect = SerializableRect{0, 0, 1, 1};
  // Kept inside the file by old versions; moved into the step log when the work is first opened.
  std::optional<std::vector<HistoryStep>> History;
  int32_t TimeToWork = 0;  // Seconds, counted until the work is completed.
  int32_t CountUsedBomb = 0;
  int32_t CountUsedLasso = 0;
  bool IsEventImage = false;
  int32_t AttemptsCount = 0;
  bool IsMeta = false;

 protected:
  ISavedWorkData();
  explicit ISavedWorkData(std::string id) : Id(std::move(id)) {}

  std::shared_ptr<dotloom::ImageInfo> m_imageInfo;
  std::shared_ptr<dotloom::History> m_history;
};

class SavedWorkData final : public ISavedWorkData {
 public:
  static constexpr std::string_view kClassName = "SavedWorkData";

  SavedWorkData() = default;
  explicit SavedWorkData(std::string id) : ISavedWorkData(std::move(id)) {}

  void Describe(Nrbf::Members& members) override;
  void Apply(NumberColoring& board) override;
  void InitHistory() override;
  // Opens the step log, moving the steps of an old file into it or making them from the preview.
  void PrepareHistory();
  bool IsNeedToSave(NumberColoring* board) const;
  std::string ToString() const override { return "SavedWorkData " + Id; }

 private:
  void GenerateStepsFromPreview();
};
DOTLOOM_RECORD(SavedWorkData)

class SavedWorkData3D final : public ISavedWorkData {
 public:
  static constexpr std::string_view kClassName = "SavedWorkData3D";

  SavedWorkData3D() = default;
  explicit SavedWorkData3D(std::string id) : ISavedWorkData(std::move(id)) {}

  void Describe(Nrbf::Members& members) override;
  void Init(std::shared_ptr<dotloom::ImageInfo> imageInfo, Bytes preview, float timer, bool completed,
            const std::vector<HistoryStep>* history, std::vector<bool> progress);
  void SetProgress(std::vector<bool> progress) { Progress = std::move(progress); }
  bool IsNeedToSave(NumberColoring* board) const;
  std::string ToString() const override { return "SavedWorkData3D " + Id; }

  TimeSpan ColoringTime;       // Nothing sets it.
  std::vector<bool> Progress;  // One flag a cube, in the model's cube order.
};
DOTLOOM_RECORD(SavedWorkData3D)

}  // namespace dotloom
