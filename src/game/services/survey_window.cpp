/*
 * Asks the player to take part in a survey, leads through its pages and reports the answers to
 * analytics. The request popup opens the survey window on acceptance; a page's ResponseChanged
 * enables the continue button and stores the answer so far in AppData. Moving on from a page
 * reports it and clears the stored record. A record still there when SendUnsentAnalytics runs is
 * taken as a survey that was cut off, and is sent as closed; the popup keeps its own mark in the
 * same way. Init has to follow creation, as it sets the difficulty and the first page.
 */
#include "game/services/survey_window.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "base/json.h"
#include "base/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/services/analytics_manager.h"
#include "game/services/survey_page.h"
#include "game/ui/layout/screen_format.h"
#include "game/ui/widgets/indicators.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {
namespace {

constexpr char kDisabled[] = "Survey must be disabled!";
constexpr char kEmptyAnswer[] = "empty";

}  // namespace

std::string SurveyStepResultSerializable::ToJson() const {
  return ToJsonText(Json{{"Difficulty", Difficulty}, {"Page", Page}, {"ItemId", ItemId}, {"Text", Text}});
}

std::optional<SurveyStepResultSerializable> SurveyStepResultSerializable::FromJson(const std::string& text) {
  const std::optional<Json> json = TryParseJson(text);
  if (!json || !json->is_object()) return std::nullopt;
  // A missing member gives the fallback, page 0 or no choice, -1; a member that is no fitting int
  // gives nothing and fails the whole record.
  const auto number = [&json](std::string_view key, int fallback) -> std::optional<int> {
    const Json* member = FindMember(*json, key);
    return member ? JsonAs<int>(*member) : std::optional(fallback);
  };
  const std::optional<int> page = number("Page", 0), itemId = number("ItemId", -1);
  // A number that does not fit, or that the report, which counts from one, could not hold, makes no record.
  constexpr int kLargest = std::numeric_limits<int>::max();
  if (!page || !itemId || *page < 0 || *page == kLargest || *itemId == kLargest) return std::nullopt;
  // A stored value of the wrong type is no record either.
  try {
    SurveyStepResultSerializable result;
    result.Difficulty = json->value("Difficulty", "");
    result.Page = *page;
    result.ItemId = *itemId;
    result.Text = json->value("Text", "");
    return result;
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

// Opens no popup: a preparation under way is cancelled, a new source takes the place of the
// cancelled one, and the answer is false for every difficulty.
bool SurveyRequestPopup::TryShow(const std::string& difficulty) {
  _preparationCancellationTokenSource.Cancel();
  _preparationCancellationTokenSource = CancellationSource();
  return false;
}

// A difficulty still stored means that the popup was opened and not closed through
// CloseWithResult, so it is reported as declined. Clearing it afterwards keeps a later call from
// reporting it again.
void SurveyRequestPopup::SendUnsentAnalytics() {
  const std::optional<std::string> difficulty = AppData::SurveyRequestWasOpened.Get();
  if (!difficulty || difficulty->empty()) return;
  AnalyticsManager::Instance().SurveyConsentShown(*difficulty, false);
  AppData::SurveyRequestWasOpened.Set("");
}

void SurveyRequestPopup::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("acceptButton", _acceptButton)("declineButton", _declineButton);
}

void SurveyRequestPopup::OnCreate() {
  WindowPopup::OnCreate();
  Log::Error(kDisabled);
  if (_acceptButton) _acceptButton->OnClick.Add(this, &SurveyRequestPopup::Accept);
  if (_declineButton) _declineButton->OnClick.Add(this, [this] { CloseWithResult(false); });
}

void SurveyRequestPopup::Init(const std::string& difficulty, const std::string& attributionAdNetworkName) {
  _difficulty = difficulty;
  _attributionAdNetworkName = attributionAdNetworkName;
  AppData::IsSurveyRequestShown.Set(true);
  AppData::SurveyRequestWasOpened.Set(difficulty);
}

void SurveyRequestPopup::Accept() {
  CloseWithResult(true);
  const Handle<SurveyWindow> survey = UIManager::Instance().CreateNewUIElement<SurveyWindow>(UiElementType::Survey);
  if (survey) survey->Init(_difficulty, _attributionAdNetworkName);
}

void SurveyRequestPopup::CloseWithResult(bool accepted) {
  // A second press, or accept after decline, reports nothing more: only the first result is sent.
  if (!std::exchange(_resultSent, true)) AnalyticsManager::Instance().SurveyConsentShown(_difficulty, accepted);
  Close();
  AppData::SurveyRequestWasOpened.Set("");
}

void SurveyWindow::SendUnsentAnalytics() {
  const std::optional<std::string> stored = AppData::SurveyStepResult.Get();
  if (!stored || stored->empty()) return;
  // Page 1 with ItemId -1 and no text goes out as page 2, answer 0, "empty". A record that cannot
  // be read is dropped, as the store is cleared in either case.
  if (const auto step = SurveyStepResultSerializable::FromJson(*stored)) {
    AnalyticsManager::Instance().SurveyResult(step->Difficulty, step->Page + 1, step->ItemId < 0 ? 0 : step->ItemId + 1,
                                              step->Text.empty() ? kEmptyAnswer : step->Text, true);
  }
  AppData::SurveyStepResult.Set("");
}

void SurveyWindow::Describe(Fields& fields) {
  BaseWindow::Describe(fields);
  fields("pagesContainer", _pagesContainer)("pages", _pages)("pagination", _pagination)(
      "continueButton", _continueButton)("continueFill", _continueFill)("continueStroke", _continueStroke)(
      "continueText", _continueText)("continueBtnTextStrokeColor", _continueBtnTextStrokeColor)(
      "continueBtnTextFillColor", _continueBtnTextFillColor);
}

void SurveyWindow::OnCreate() {
  BaseWindow::OnCreate();
  Log::Error(kDisabled);
  if (_continueButton) _continueButton->OnClick.Add(this, &SurveyWindow::Continue);
  for (const Handle<SurveyPage>& page : _pages) {
    if (page) page->ResponseChanged.Add(this, &SurveyWindow::OnResponseChanged);
  }
}

void SurveyWindow::OnEnable() {
  BaseWindow::OnEnable();
  StartRoutine(PlaceTextBoxes());
}

Task<> SurveyWindow::PlaceTextBoxes() {
  co_await NextFrame();
  const Handle<Canvas> canvas = GetNode()->GetComponentInParents<Canvas>();
  const Rect window = GetNode()->WorldRect();
  // A window 10 world units high and 2000 high in its own units gives 200. If a box's parent then
  // has its bottom edge 1 world unit above the window's and the wanted height is 900, the box gets
  // the lower offset 900 - 1 * 200 = 700. A window without height gives 0, which ends the routine.
  const float unitsPerWorld = window.height > 0 ? GetNode()->Size().y / window.height : 0;
  if (!canvas || unitsPerWorld <= 0) co_return;
  const float bottom = static_cast<float>(DimensionTool::DpToCanvasPx(kKeyboardDp, *canvas)) + kAboveKeyboard;
  for (const Handle<SurveyPage>& page : _pages) {
    const Handle<SurveyInput> input = page ? page->Input() : nullptr;
    const Handle<Node> box = input ? input->MaximizedContainer() : nullptr;
    if (!box || !box->Parent()) continue;
    const float parentBottom = (box->Parent()->WorldRect().y - window.y) * unitsPerWorld;
    box->SetOffsets({box->OffsetMin().x, bottom - parentBottom}, box->OffsetMax());
  }
}

void SurveyWindow::Init(const std::string& difficulty, const std::string& attributionNetworkName) {
  _difficultyLevel = difficulty;
  _attributionNetworkName = attributionNetworkName;
  _currentPage = 0;
  _currentResponse = {};
  if (_pagination) {
    _pagination->GetNode()->SetActive(true);
    _pagination->SetDotsCount(static_cast<int>(_pages.size()));
    _pagination->SetPage(0);
  }
  for (const Handle<SurveyPage>& page : _pages) {
    if (page) page->Init();
  }
  ShowOnly(_currentPage);
  SetContinueEnabled(false);
  // Stored before a choice is made, so that a survey cut off on its first page is reported too,
  // with answer 0.
  StoreStepResult();
}

void SurveyWindow::ShowOnly(int shown) {
  for (int index = 0; index < static_cast<int>(_pages.size()); ++index) {
    if (_pages[index]) _pages[index]->GetNode()->SetActive(index == shown);
  }
}

void SurveyWindow::SetContinueEnabled(bool enabled) {
  m_continueEnabled = enabled;
  if (_continueFill) _continueFill->SetEnabled(enabled);
  if (_continueStroke) _continueStroke->SetEnabled(!enabled);
  if (_continueText) _continueText->SetColor(enabled ? _continueBtnTextFillColor : _continueBtnTextStrokeColor);
  if (_continueButton) _continueButton->SetInteractable(enabled);
}

// Runs for typed text as well as for a new choice, so the stored record holds even an unfinished
// text.
void SurveyWindow::OnResponseChanged(int itemId, const std::string& text) {
  SetContinueEnabled(true);
  _currentResponse = {itemId, text};
  StoreStepResult();
}

void SurveyWindow::StoreStepResult() const {
  AppData::SurveyStepResult.Set(
      SurveyStepResultSerializable{_difficultyLevel, _currentPage, _currentResponse.ItemId, _currentResponse.Text}
          .ToJson());
}

void SurveyWindow::ReportPage(bool closed) {
  // The report counts from one and keeps 0 for no choice: the third option, ItemId 2, goes out as
  // 3.
  const int response = _currentResponse.ItemId < 0 ? 0 : _currentResponse.ItemId + 1;
  const std::string text = _currentResponse.Text.empty() ? kEmptyAnswer : _currentResponse.Text;
  AnalyticsManager::Instance().SurveyResult(_difficultyLevel, _currentPage + 1, response, text, closed);
  AppData::SurveyStepResult.Set("");
}

void SurveyWindow::Continue() {
  // The last page is not reported here, as the survey was reported complete on arrival. The check
  // for an empty list also guards the indexing below.
  if (IsLastPage() || _pages.empty()) {
    Close();
    return;
  }
  const Handle<Node> leaving = _pages[_currentPage] ? _pages[_currentPage]->GetNode() : nullptr;
  const Handle<Node> coming = _pages[_currentPage + 1] ? _pages[_currentPage + 1]->GetNode() : nullptr;
  const float width = _pagesContainer ? _pagesContainer->Size().x : 0;
  if (leaving) {
    // With a width of 1080 the leaving page slides from 0 to -1080 while the coming one starts at
    // 1080 and ends at 0. The leaving page is put back once hidden, so that it stands in its place
    // when it is shown again.
    const Vec2 rest = leaving->AnchoredPosition();
    Tweens::MoveAnchoredAlong(leaving, 0, rest.x - width, kSlideSeconds)
        .SetEase(Ease::OutCubic)
        .OnComplete([leaving, rest] {
          leaving->SetActive(false);
          leaving->SetAnchoredPosition(rest);
        });
  }
  if (coming) {
    const Vec2 rest = coming->AnchoredPosition();
    coming->SetAnchoredPosition({rest.x + width, rest.y});
    coming->SetActive(true);
    Tweens::MoveAnchoredAlong(coming, 0, rest.x, kSlideSeconds).SetEase(Ease::OutCubic);
  }
  if (_pagination) _pagination->SetPage(_currentPage + 1);
  // Comes before the page number and the answer change, since it reads both.
  ReportPage(false);
  ++_currentPage;
  _currentResponse = {};
  // Reaching the last page completes the survey: it needs no answer to continue, and no record is
  // stored for it on arrival.
  if (IsLastPage()) {
    if (_pagination) _pagination->GetNode()->SetActive(false);
    SetContinueEnabled(true);
    ReportCompleted();
  } else {
    SetContinueEnabled(false);
    StoreStepResult();
  }
}

// A press first closes an open text box and keeps the window; only without one does it report the
// page as closed and end the survey. The size check covers a survey without pages.
void SurveyWindow::CloseButtonClick() {
  if (_pages.size() > static_cast<size_t>(_currentPage) && _pages[_currentPage] && _pages[_currentPage]->CloseInput()) {
    return;
  }
  ReportPage(true);
  Close();
}

DOTLOOM_COMPONENT(SurveyRequestPopup)
DOTLOOM_COMPONENT(SurveyWindow)

}  // namespace dotloom
