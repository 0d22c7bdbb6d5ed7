/*
 * Fills a popup for one booster type from a configured list and closes it at once when that type
 * has no entry. Opening clears the window name and Init supplies it, so Init has to follow Open or
 * FastOpen. The close and back buttons share one path, which reports the action under that name
 * and then closes fast.
 */
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/coloring/tutorial/tutorial_window.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {

namespace {

void CloseFast(Handle<BaseWindow> window) {
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMeFast(window);
  } else {
    window->FastClose();
  }
}

}  // namespace

// ---- New booster popup

void TutorialNewBoosterModel::Describe(Fields& fields) {
  fields("type", Type)("icon", Icon)("windowName", WindowName)("headerKey", HeaderKey)("descriptionKey",
                                                                                       DescriptionKey);
}

// The first entry wins if a type is listed twice, and null means there is none. The pointer refers
// into m_models, so it must not be kept across a change to that list.
const TutorialNewBoosterModel* TutorialNewBoosterConfig::GetModelByType(BoosterType type) const {
  for (const TutorialNewBoosterModel& model : m_models)
    if (model.Type == type) return &model;
  return nullptr;
}

void TutorialNewBoosterConfig::Describe(Fields& fields) { fields("models", m_models); }

void TutorialNewBoosterPopup::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("iconBooster", _iconBooster)("config", _config)("headerText", _headerText)("descriptionText",
                                                                                    _descriptionText);
}

void TutorialNewBoosterPopup::InitUIHandlers() {
  if (BtnClose)
    Commands[BtnClose->GetNode()->Name()] = std::make_shared<SimpleActionClickCommand>([this] { CloseButtonClick(); });
}

void TutorialNewBoosterPopup::Open() {
  // While the base class opens, WindowName() must not still return the name of the booster shown
  // before.
  _windowName.clear();
  WindowPopup::Open();
}

void TutorialNewBoosterPopup::FastOpen(bool sendAnalytics) {
  _windowName.clear();
  WindowPopup::FastOpen(sendAnalytics);
}

void TutorialNewBoosterPopup::Init(BoosterType type) {
  _type = type;
  const TutorialNewBoosterModel* model = _config ? _config->GetModelByType(type) : nullptr;
  // This exit bypasses CloseButtonClick, so a type without an entry sets no shown flag and reports
  // no "ok".
  if (!model) return CloseFast(this);
  _windowName = model->WindowName;
  // Has to wait for the name set just above.
  SendActiveScreenEvent();
  if (_iconBooster) _iconBooster->SetSprite(model->Icon);
  const LocalizationManager& texts = LocalizationManager::Instance();
  if (_headerText) _headerText->SetText(texts.GetString(model->HeaderKey, true));
  if (_descriptionText) _descriptionText->SetText(texts.GetString(model->DescriptionKey, true));
}

void TutorialNewBoosterPopup::CloseButtonClick() {
  // Only CellFinder stores a flag here; Lasso and Bomb go straight to the report.
  if (_type == BoosterType::CellFinder) AppData::IsCellFinderBoosterTutorialShown.Set(true);
  AnalyticsManager::Instance().ScreenAction(_windowName, "ok", false);
  CloseFast(this);
}

DOTLOOM_COMPONENT(TutorialNewBoosterConfig)
DOTLOOM_COMPONENT(TutorialNewBoosterPopup)

}  // namespace dotloom
