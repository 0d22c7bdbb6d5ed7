// The developer's test-save generator: fills the saved-works store with made-up works (finished or half done) of
// library pictures, 3D models, daily pictures, whole books or their first pictures, or copies of an imported photo,
// so that the menus can be tried with many saves. Its window picks what to make and shows the run's progress.
//
// Fields of SavesGeneratorWindow: preparePage, closeButton, generateButton, totalCountInput, the thirteen choice
// toggles (_2dCompleted ... _bonusInProgress), progressPage, spinner, stageText, progressText.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/enum_names.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace dotloom {

class Button;
class ImageInfo;
class ImagesInfo;
class InputField;
class Text;
class Texture;
class Toggle;

namespace SavesGenerator {

struct Settings {
  enum class ECategory : int32_t {
    _2D = 0,
    _3D = 1,
    DC = 2,
    Bonus = 3,
    Photo = 4,
    Book_Completed = 5,
    Book_In_Progress_3_Of_8_Completed = 6
  };

  int32_t Count = 0;
  float Percent = -1;  // Outside 0 to 1: a new random fraction for each picture.
  ECategory Category = ECategory::_2D;
};

enum class Stage : int32_t {
  GettingImagesList = 0,
  PreloadingImages = 1,
  Generation = 2,
  DuplicatingPhotos = 3,
  NoImportedPhotosFound = 4
};

using Progress = std::function<void(Stage, float)>;

class NotSupported : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs on the shared routine host; the task ends when the run has finished. Throws NotSupported for Bonus.
Task<> Generate(Settings settings, Progress progress);

// The pictures to make works of; isSaved tells whether the index has a row for a picture.
std::vector<std::shared_ptr<ImageInfo>> SelectImages(const Settings& settings, const ImagesInfo& images,
                                                     const std::function<bool(const std::string&)>& isSaved);
// The fraction done for the next picture.
float GetPercentFromSettings(const Settings& settings);
// After which pictures the index is written during a run of this many.
bool WritesIndexAfter(size_t index, size_t count);

// The preview of a work with the first share of the picture's cells coloured, in pixel order.
std::vector<uint8_t> PreviewOf(const Texture& picture, float fraction);

}  // namespace SavesGenerator

class SavesGeneratorWindow : public Component {
 public:
  static constexpr float kSpinSeconds = 1.5f;
  static constexpr float kBackSeconds = 0.5f;
  static constexpr float kBackAfterErrorSeconds = 1.5f;

  void Show();
  // The settings chosen; throws std::logic_error for no count or no category.
  SavesGenerator::Settings GetSettings() const;
  void UpdateProgress(SavesGenerator::Stage stage, float fraction);
  void OnGenerateClick();
  int Count() const { return _count; }

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void ReadCount(const std::string& text);
  Task<> Run(SavesGenerator::Settings settings);
  Task<> BackToPreparePage(bool afterError);
  void ShowError(const std::string& text);

  Handle<Node> _preparePage;
  Handle<Button> _closeButton, _generateButton;
  Handle<InputField> _totalCountInput;
  Handle<Toggle> _2dCompleted, _2dInProgress, _3dCompleted, _3dInProgress, _bookCompleted, _book_3of8, _photoCompleted,
      _photoInProgress, _photoEmpty, _dcCompleted, _dcInProgress, _bonusCompleted, _bonusInProgress;
  Handle<Node> _progressPage;
  Handle<Node> _spinner;
  Handle<Text> _stageText, _progressText;
  int _count = -1;
  int _lastStage = -1;
  float _lastProgress = -1;
  bool m_spinning = false;
};

}  // namespace dotloom
