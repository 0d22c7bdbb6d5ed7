// The window of the developer's save generator: how many made-up works of which kind (finished or half done library
// pictures, 3D models, daily pictures, whole books or their first pictures, or copies of an imported photo), then the
// run's stage and progress. The run itself is SavesGenerator's test path.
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

#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "game/saves/saves_generator.h"

namespace dotloom {

class Button;
class InputField;
class Text;
class Toggle;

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
  static std::optional<int32_t> ParseCount(const std::string& text);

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
  double m_spinStart = 0;
  Color m_stageColor{0, 0, 0, 1};  // The stage text's own colour, which a run starts from after an error's red.
};

}  // namespace dotloom
