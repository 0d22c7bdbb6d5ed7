// The player survey: a request popup that asks the player to take part, and a window of single-choice pages whose
// every answered page is reported. Nothing opens either in this game: the request always declines to show.
#pragma once

#include <string>
#include <vector>

#include "base/color.h"
#include "engine/tasks/cancellation.h"
#include "game/ui/windows/window_popup.h"

namespace dotloom {

class Image;
class Pagination;
class SurveyPage;

// The option chosen on the page being answered; -1 for none.
struct StepResponse {
  int ItemId = -1;
  std::string Text;
};

// The page being answered, kept while it is open so that an interrupted run still reports it.
struct SurveyStepResultSerializable {
  std::string Difficulty;
  int Page = 0;
  int ItemId = -1;
  std::string Text;

  std::string ToJson() const;
  // None for a text that is not such a record.
  static std::optional<SurveyStepResultSerializable> FromJson(const std::string& text);
};

// Fields as WindowPopup's, and acceptButton, declineButton.
class SurveyRequestPopup : public WindowPopup {
 public:
  static constexpr char kWindowName[] = "SurveyRequestPopup";

  // The survey is switched off: these never show it.
  static bool TryShow(const std::string& difficulty);
  static bool CanShowThisSession() { return false; }
  static bool CanShowRightNow() { return false; }
  static void Prepare() {}
  // Reports a request left open by an interrupted run as declined.
  static void SendUnsentAnalytics();

  void Init(const std::string& difficulty, const std::string& attributionAdNetworkName);
  std::string WindowName() const override { return kWindowName; }
  void BackButtonClick() override { CloseWithResult(false); }
  void CloseButtonClick() override { CloseWithResult(false); }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  void Accept();
  void CloseWithResult(bool accepted);

  static inline bool _surveyEnabled = false;
  static inline CancellationSource _preparationCancellationTokenSource;
  static inline std::string _attributionAdNetworkName;
  Handle<Button> _acceptButton;
  Handle<Button> _declineButton;
  std::string _difficulty;
  bool _resultSent = false;
};

// Fields as BaseWindow's, and pagesContainer, pages, pagination, continueButton, continueFill, continueStroke,
// continueText, continueBtnTextStrokeColor, continueBtnTextFillColor.
class SurveyWindow : public BaseWindow {
 public:
  static constexpr char kWindowName[] = "SurveyWindow";
  static constexpr float kSlideSeconds = 0.4f;
  // Where an open text box ends, above the bottom of the screen: clear of an on-screen keyboard.
  static constexpr float kKeyboardDp = 333;
  static constexpr float kAboveKeyboard = 64;

  // Reports a page left open by an interrupted run as closed.
  static void SendUnsentAnalytics();

  void Init(const std::string& difficulty, const std::string& attributionNetworkName);
  // The last page closes the window; any other goes on to the next page and reports this one.
  void Continue();
  // Closes an open free-text field first; else reports the page as closed and closes the window.
  void CloseButtonClick() override;
  void BackButtonClick() override { CloseButtonClick(); }
  int CurrentPage() const { return _currentPage; }
  bool ContinueEnabled() const { return m_continueEnabled; }
  std::string WindowName() const override { return kWindowName; }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  bool IsLastPage() const { return _currentPage == static_cast<int>(_pages.size()) - 1; }
  void ShowOnly(int page);
  // Once the layout has placed the pages.
  Task<> PlaceTextBoxes();
  void SetContinueEnabled(bool enabled);
  void OnResponseChanged(int itemId, const std::string& text);
  void StoreStepResult() const;
  void ReportPage(bool closed);
  // Hands the finished survey to the catalogue, which keeps it until the server has it.
  void ReportCompleted() const;

  Handle<Node> _pagesContainer;
  std::vector<Handle<SurveyPage>> _pages;
  Handle<Pagination> _pagination;
  Handle<Button> _continueButton;
  Handle<Image> _continueFill;
  Handle<Image> _continueStroke;
  Handle<Text> _continueText;
  Color _continueBtnTextStrokeColor{1, 1, 1, 1};
  Color _continueBtnTextFillColor{1, 1, 1, 1};
  std::string _difficultyLevel;
  std::string _attributionNetworkName;
  int _currentPage = 0;
  StepResponse _currentResponse;
  bool m_continueEnabled = false;
};

}  // namespace dotloom
