/*
 * Feeds the overlay's labels and runs its popups strictly one at a time. A request becomes an
 * opener in a queue; the opener runs when its turn comes, and the close event of the window it
 * made starts the next. When the queue runs empty, the one-shot ActionAfterPopups is run. The
 * close button and the back key share one route out, which is barred while a popup is open.
 * Handles from the template are checked before use, so a layout may leave parts out.
 */
#include "game/meta/meta_game_ui_view.h"

#include "base/format.h"
#include "engine/render/camera.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/navigation/back_button_manager.h"
#include "game/economy/coins_manager.h"
#include "game/economy/meta_game_service.h"
#include "game/meta/meta_popups.h"
#include "game/sdk/ab_switches.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {
namespace {

std::string Localized(std::string_view key) { return LocalizationManager::Instance().GetString(key); }
std::string Number(int value) { return LocalizationManager::LocalizationNumber(std::to_string(value)); }
// Either switch alone is enough to turn coins on.
bool CoinsOn() { return AbCoins::IsCoins() || AbCoins2::Instance().IsOn(); }

}  // namespace

// ---- The progress bar

void MetaSlider::SetValue(float min, float max, float value) {
  if (_slider) {
    _slider->SetRange(min, max);
    _slider->SetValue(value);
  }
  // The casts drop fractions, and the minimum moves only the bar: SetValue(0, 12, 5.9) is labelled
  // "5/12".
  if (_text) _text->SetText(Format("{0}/{1}", static_cast<int>(value), static_cast<int>(max)));
}

void MetaSlider::Describe(Fields& fields) { fields("slider", _slider)("text", _text); }

DOTLOOM_COMPONENT(MetaSlider)

// ---- The balance label

void MetaCoinsPanel::OnCreate() {
  // With coins off the node is switched off and no subscription is made, so later balance changes
  // never reach this label.
  GetNode()->SetActive(CoinsOn());
  if (!CoinsOn() || !m_coinsText) return;
  Refresh();
  CoinsManager::Instance().ChangeCoins.Add(this, [this](bool) { Refresh(); });
}

void MetaCoinsPanel::Refresh() {
  const Coins& coins = CoinsManager::Instance().GetCoins();
  // A balance of 120 with 20 of it in Reward() is shown as 100.
  if (m_coinsText) m_coinsText->SetText(Number(coins.Value() - coins.Reward()));
}

// The subscription holds a bare pointer to this component, so it must be gone before the component
// is.
void MetaCoinsPanel::OnDestroy() { CoinsManager::Instance().ChangeCoins.RemoveAll(Owner(this)); }

void MetaCoinsPanel::Describe(Fields& fields) { fields("coinsText", m_coinsText); }

DOTLOOM_COMPONENT(MetaCoinsPanel)

// ---- The overlay

void MetaGameUiView::OnCreate() {
  if (_closeButton) _closeButton->OnClick.Add(this, &MetaGameUiView::Close);
  if (const Handle<BackButtonManager> back = BackButtonManager::Instance()) {
    back->BackButtonAction.Add(this, &MetaGameUiView::Close);
  }
}

// OnUpdateTime drops text that arrives while the overlay is inactive, so the current time is
// fetched on enabling.
void MetaGameUiView::OnEnable() { OnUpdateTime(MetaGameService::GetTimeFormat()); }

void MetaGameUiView::OnDestroy() {
  Unsubscribe();
  ActionAfterPopups = nullptr;
}

void MetaGameUiView::Close() {
  // The back key reaches a popup first; the scene's own close waits until none is open.
  if (_openPopup) return;
  // The action is moved out and cleared before it runs: a second press finds nothing to do, and
  // the action may install a new one. A press refused above leaves it in place for later.
  Action<> close = std::move(OnCloseButtonClick);
  OnCloseButtonClick = nullptr;
  if (close) close();
}

// Cuts both ways into Close. It may be called ahead of destruction, and OnDestroy calls it again.
void MetaGameUiView::Unsubscribe() {
  if (_closeButton) _closeButton->OnClick.RemoveAll(Owner(this));
  if (const Handle<BackButtonManager> back = BackButtonManager::Instance()) back->BackButtonAction.RemoveAll(this);
}

float MetaGameUiView::IndentOf(bool top) const {
  if (!_canvas || !_workSpace) return 0;
  const Rect canvas = _canvas->WorldRect();
  const Rect free = _workSpace->WorldRect();
  if (canvas.height <= 0) return 0;
  // Twice the covered share of the canvas's height is the covered share of the camera's half height.
  const float covered = top ? (canvas.y + canvas.height) - (free.y + free.height) : free.y - canvas.y;
  // The clamp keeps free space that reaches past the canvas from giving a negative share.
  return 2 * std::max(0.0f, covered) / canvas.height;
}

// Gives 0 when there is no main camera, so callers must not divide by it unchecked.
float MetaGameUiView::CameraOrthographicSize() {
  const Handle<Camera> camera = Camera::Main();
  return camera ? camera->OrthographicSize() : 0;
}

float MetaGameUiView::TopIndent() const { return IndentOf(true); }
float MetaGameUiView::BottomIndent() const { return IndentOf(false); }

void MetaGameUiView::OnInitialize() {
  if (_coinsPanel) _coinsPanel->SetActive(false);
}

void MetaGameUiView::SetSliderValue(float min, float max, float value) {
  if (_slider) _slider->SetValue(min, max, value);
}

void MetaGameUiView::UpdateCoinValue(int coins) {
  if (_coinsText) _coinsText->SetText(Number(coins));
}

void MetaGameUiView::ChangeZonePreview(std::shared_ptr<Sprite> sprite) {
  if (_zonePreviewImage) _zonePreviewImage->SetSprite(std::move(sprite));
}

// Hides the timer as well as the two parts in the name.
void MetaGameUiView::HideProgressBarAndCoinsPanel() {
  for (const Handle<Node>& node : {_progressBar, _coinsPanel, _timeObject}) {
    if (node) node->SetActive(false);
  }
}

void MetaGameUiView::OnUpdateTime(const std::string& text) {
  if (_timerText && GetNode()->IsActiveInTree()) _timerText->SetText(text);
}

// ---- The popup queue

void MetaGameUiView::SetToOpenPopup(PopupOpener open) {
  _popups.push_back(std::move(open));
  // With no popup open the opener runs inside this call, so anything it depends on must be set
  // before queueing.
  if (!_openPopup) OpenNextPopup();
}

void MetaGameUiView::OpenNextPopup() {
  while (!_popups.empty()) {
    // Raised before the opener runs, so a popup queued from inside an opener only joins the queue
    // and does not start a second round.
    _openPopup = true;
    // Taken off the queue before it is called, because the opener may itself add to the queue.
    PopupOpener open = std::move(_popups.front());
    _popups.pop_front();
    const Handle<BaseWindow> window = open ? open() : nullptr;
    if (!window) continue;  // A popup that could not be made holds up none of those after it.
    // A window that raised OnClose twice would otherwise advance the queue twice and put two
    // popups up together. The flag is shared because the listener cannot change its own captured
    // copy.
    auto fired = std::make_shared<bool>(false);
    window->OnClose.Add(this, [this, fired] {
      if (*fired) return;
      *fired = true;
      OpenNextPopup();
    });
    // The open flag stays set from here until the window's close event comes back into this
    // method.
    return;
  }
  // Cleared before the final action runs, so that action can queue new popups and have them open
  // at once. It is also moved out first, so it may set a successor without losing it.
  _openPopup = false;
  Action<> after = std::move(ActionAfterPopups);
  ActionAfterPopups = nullptr;
  if (after) after();
}

Handle<BaseWindow> MetaGameUiView::OpenDefaultPopup(const std::string& windowName, const std::string& title,
                                                    const std::string& text, std::shared_ptr<Sprite> sprite) {
  // The name is set on the class before the window is created; title, picture and text need the
  // instance and follow. A null result makes the queue go on to the next popup.
  MetaDefaultWindow::FillUIInfo(windowName);
  const auto popup = UIManager::Instance().CreateNewUIElement<MetaDefaultWindow>(UiElementType::MetaDefaultPopup);
  if (popup) popup->FillUIInfo(title, std::move(sprite), text);
  return popup;
}

void MetaGameUiView::SetToOpenCongratulationsPopup(int stage, int stageCount, std::shared_ptr<Sprite> sprite) {
  const std::string title = Localized(kCongratulationTitle);
  const std::string text = Format(Localized(kCompleteZoneInfoText), stage, stageCount);
  // Texts are built when the popup is queued, but the stage is reported only when its turn to open
  // comes.
  SetToOpenPopup([this, stage, title, text, sprite]() -> Handle<BaseWindow> {
    AnalyticsManager::Instance().MetaStageFinish(stage);
    return OpenDefaultPopup(MetaDefaultWindow::kCongratulations, title, text, sprite);
  });
}

void MetaGameUiView::SetToOpenCongratulationsEndMetaPopup(std::shared_ptr<Sprite> sprite) {
  // Wraps the action already set, so that one runs first and the progress bar goes afterwards.
  // This has to happen before queueing: if the window cannot be made, the queue may run empty
  // inside that call. Assigning ActionAfterPopups later would replace both steps.
  Action<> before = std::move(ActionAfterPopups);
  ActionAfterPopups = [this, before] {
    if (before) before();
    HideProgressBarAndCoinsPanel();
  };
  // Recorded on queueing, not when the window opens or closes.
  MetaDataSettings::SetEndMetaPopupShowed(true);
  const std::string title = Localized(kCongratulationTitle);
  const std::string text = Localized(kCompleteInfoText);
  SetToOpenPopup([this, title, text, sprite]() -> Handle<BaseWindow> {
    AnalyticsManager::Instance().MetaFinish("completed");
    return OpenDefaultPopup(MetaDefaultWindow::kCongratulationsEnd, title, text, sprite);
  });
}

void MetaGameUiView::SetToOpenMetaRewardPopup(int wands, int bombs, int zone) {
  SetToOpenPopup([wands, bombs, zone]() -> Handle<BaseWindow> {
    const auto popup = UIManager::Instance().CreateNewUIElement<UIPopupMetaRewards>(UiElementType::MetaReward);
    if (popup) popup->Init(wands, bombs, zone);
    return popup;
  });
}

void MetaGameUiView::SetToOpenTutorialColor(Action<> callback) {
  SetToOpenPopup([callback]() -> Handle<BaseWindow> {
    const auto popup = UIManager::Instance().CreateNewUIElement<UIPopupMetaTutorial>(UiElementType::MetaColorTutorial);
    // Without a window there is no close event to wait for, so the callback runs here and whoever
    // waits on the tutorial still goes on.
    if (!popup) {
      if (callback) callback();
      return nullptr;
    }
    // The popup owns this listener, which is separate from the one the queue adds after the opener
    // returns.
    popup->OnClose.Add(popup, [callback] {
      if (callback) callback();
    });
    popup->Init(UiElementType::MetaColorTutorial);
    return popup;
  });
}

void MetaGameUiView::SetToOpenMetaNotEnoughCoins() {
  // Passes only the window's name; unlike OpenDefaultPopup it hands over no title, text or
  // picture.
  SetToOpenPopup([]() -> Handle<BaseWindow> {
    MetaDefaultWindow::FillUIInfo(std::string(MetaDefaultWindow::kNotEnoughCoins));
    return UIManager::Instance().CreateNewUIElement<MetaDefaultWindow>(UiElementType::MetaNotEnoughCoins);
  });
}

void MetaGameUiView::Describe(Fields& fields) {
  fields("slider", _slider)("progressBar", _progressBar)("coinsText", _coinsText)("coinsPanel", _coinsPanel);
  fields("closeButton", _closeButton)("topPanel", _topPanel)("bottomPanel", _bottomPanel)("workSpace", _workSpace);
  fields("canvas", _canvas)("zonePreviewImage", _zonePreviewImage)("timeObject", _timeObject)("timerText", _timerText);
}

DOTLOOM_COMPONENT(MetaGameUiView)

}  // namespace dotloom
