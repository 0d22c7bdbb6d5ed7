// The developer's switches that the settings screen, the picture cells and the log console read, and the developer
// operations behind the debug tools: completed works for a filtered set of catalogue pictures, the pictures listed by
// difficulty, the themed event's pictures completed up to the current target, an error flag and the frame rate.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/event.h"
#include "engine/scene/sole.h"
#include "engine/tasks/task.h"
#include "game/catalogue/records/image_info.h"

namespace dotloom {

class DebugController {
 public:
  // Always there, so that screens may read it without a test.
  static DebugController* Instance() { return &PerProcess<DebugController>(); }

  static constexpr float kErrorShownSeconds = 2.4f;
  static constexpr float kUpdateInterval = 0.5f;
  static constexpr int kRequestsPerFrame = 50;

  // Sends the exception log to support.
  void ClickLogView();
  // Flips the debug captions of the picture cells and tells their listeners, then runs the crash reporter's test.
  void ClickDebugTexts();
  // Throws a null-handle error to the caller, marked for the crash reporter as the debug test while it passes.
  void SimulateNonFatal();
  void ClearPrefs();

  // Long jobs; they run on the shared routine host.
  Task<> MakeSaves();
  Task<> MakeSaves2();
  // Completed works for the list, or for CalculateImages' pictures when none.
  Task<> MakeCompleteAllFreeWorks(std::optional<std::vector<std::shared_ptr<ImageInfo>>> list);
  Task<> CalculateImages(bool reinit);
  Task<> GetImagesInfo();
  void SaveImagesInfo() const;
  void ExecuteEvents();
  // Of the stage's pictures, those to complete so that the current target is one picture short.
  static std::vector<std::shared_ptr<ImageInfo>> EventPicturesToComplete(
      const std::vector<int>& targetCounts, int currentTarget, const std::vector<std::shared_ptr<ImageInfo>>& stage,
      const std::function<bool(const std::string&)>& isCompleted);

  // Error and exception lines raise the error flag for a while.
  void HandleLogCallback(const std::string& message, const std::string& stackTrace, bool isError);
  void OnGetError();
  // Every frame, with the game's scaled frame time: the scale over it counts the frames of a real second.
  void Update(float deltaTime, float timeScale);

  void ShowExternalGui(std::function<void()> gui) { externalGui = std::move(gui); }
  void StopShowExternalGui() { externalGui = {}; }
  void ShowScreenshotDebugManagerResult() { screenshotDebugManagerEndWorks = true; }
  void DrawGui() const {
    if (externalGui) externalGui();
  }

  // Setting it tells no one.
  bool EnableDebugTexts = false;
  bool EnableLogView() const { return m_enableLogView; }
  float Fps() const { return m_fps; }
  int WorksLeft() const { return m_worksLeft; }

  Event<bool> OnEnableDebugTexts;
  Event<bool> OnEnableLogView;

  // The filter of CalculateImages.
  AccessStatus currentPremium = AccessStatus::Free;
  ImageType currentImageType = ImageType::Simple;
  int currentCategory = 0;
  bool typeEnabled = false, categoryEnabled = false, premiumEnabled = false;

 private:
  Task<> HideError();
  std::vector<std::string>* ListOf(std::string_view difficulty);

  bool m_enableLogView = false;
  std::function<void()> externalGui;
  bool screenshotDebugManagerEndWorks = false;
  std::vector<std::shared_ptr<ImageInfo>> m_correctImages;
  std::vector<int> existingCategosies;
  int m_worksAll = 0;
  int m_worksLeft = 0;
  std::vector<std::string> SUPER_EASY, EASY, MEDIUM, HARD, FULLSCREEN;
  bool getError = false;
  Routine m_hideError;
  float m_fps = 0, m_accum = 0, m_timeleft = 0;
  int m_frames = 0;
};

}  // namespace dotloom
