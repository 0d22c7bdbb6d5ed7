/*
 * Connects the prompt's two buttons to the player's answer and fills its labels with localized
 * text. A click on either button first hands the answer to RateUsWrapper, then closes the window,
 * and last reports the action to analytics; the rating path also opens the store page after
 * closing. Whether the prompt is due is decided elsewhere, and the window keeps no state but its
 * field handles.
 */
#include "game/sdk/rate_us/rate_us_window.h"

#include "base/log.h"
#include "engine/native/native_bridge.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/app_paths_config.h"
#include "game/sdk/rate_us/rate_us_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/services/helpers.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {

void RateUsWindow::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("btnRateUs", BtnRateUs)("btnCloseRate", BtnCloseRate)("title", title)("description", description);
  fields("btnYes", btnYes)("btnNo", btnNo);
}

void RateUsWindow::InitUIHandlers() {
  WindowPopup::InitUIHandlers();
  // Both buttons must be set before either is wired; with one missing, neither gets a command
  // here. The commands are keyed by node name, so the two nodes need different names.
  if (BtnRateUs && BtnCloseRate) {
    Commands[BtnRateUs->GetNode()->Name()] =
        std::make_shared<SimpleActionClickCommand>(Bind(this, &RateUsWindow::OnClickRateUs));
    Commands[BtnCloseRate->GetNode()->Name()] =
        std::make_shared<SimpleActionClickCommand>(Bind(this, &RateUsWindow::OnCloseRate));
  }
  const LocalizationManager& texts = LocalizationManager::Instance();
  const std::pair<Handle<Text>, const char*> labels[] = {{title, "rate_us_title_v2"},
                                                         {description, "rate_us_description_v2"},
                                                         {btnYes, "rate_us_yes_v2"},
                                                         {btnNo, "rate_us_no_v2"}};
  for (const auto& [label, key] : labels) {
    if (label) label->SetText(texts.GetString(key));
  }
}

void RateUsWindow::CloseThis() {
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMe(this);
  } else {
    Close();
  }
}

void RateUsWindow::OnClickRateUs() {
  // The yes goes in before the store is opened, so a native call that throws does not take the
  // answer back.
  RateUsWrapper::Instance()->OkClickEvent();
  CloseThis();
  try {
    NativeBridge::Call(Helpers::CorvaLuneWrapper, "openAppInPlayStore", std::string(AppPathsConfig::kStoreAppId));
  } catch (const std::exception& error) {
    Log::Error(std::string("The store page did not open: ") + error.what());
    // The window is closed by now; only the analytics action is skipped.
    return;
  }
  AnalyticsManager::Instance().ScreenAction(kScreen, "rateUs", /*isGameScene=*/false);
}

void RateUsWindow::OnCloseRate() {
  RateUsWrapper::Instance()->CancelClickEvent();
  CloseThis();
  AnalyticsManager::Instance().ScreenAction(kScreen, "close", /*isGameScene=*/false);
}

DOTLOOM_COMPONENT(RateUsWindow)

}  // namespace dotloom
