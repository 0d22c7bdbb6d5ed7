// The cloud backup warning of the main menu, for players with many works and no backup: it asks to turn backup on,
// signs in, and asks again while the sign-in fails or the device is offline, until the player says no.
#include "game/core/app_data/app_data.h"
#include "game/core/internet_reachability_controller.h"
#include "game/core/main_manager.h"
#include "game/menu/main_menu.h"
#include "game/saves/cloud_manager.h"
#include "game/saves/saved_works_list.h"
#include "game/services/dialog_tool_wrapper.h"

namespace dotloom {

namespace {

constexpr char kErrorNo[] = "gp_autorization_error_no";
constexpr char kErrorYes[] = "gp_autorization_error_yes";
constexpr char kSignInFailed[] = "gp_autorization_error_body1";
constexpr char kOffline[] = "gp_autorization_error_body2";

Action<bool> BackupRetry(Handle<MainMenu> menu) {
  return [menu](bool yes) {
    if (menu) menu->AnswerBackupRetry(yes);
  };
}

}  // namespace

void MainMenu::CountBackupPromptEnded() { AppData::SaveCountWorks.Set(AppData::SaveCountWorks.Get() + 1); }

bool MainMenu::ShowGPAutorizationAlert() {
  if (AppData::GPServiceEnable.Get()) return false;
  const Handle<MainManager> manager = MainManager::Instance();
  const auto works = manager ? manager->GetSavedWorksList() : nullptr;
  if (!works) return false;
  const int count = AppData::GPServiceUserOld.Get() ? works->GetSavedImagesCount()
                                                    : works->GetSavedImagesCountByPercent(kHalfColoured);
  const int shown = AppData::SaveCountWorks.Get();
  if (count < kWarningWorks || !(shown == 0 || (count >= kSecondWarningWorks && shown == 1))) return false;
  DialogToolWrapper::ShowGPServiceWarningDialog([self = Handle<MainMenu>(this)](bool yes) {
    if (yes && CloudManager::IsSignedIn()) return CountBackupPromptEnded();
    if (self) self->AnswerBackupRetry(yes);
  });
  return false;
}

// Every prompt of the chain answers alike: no turns backup off for good, yes tries again.
void MainMenu::AnswerBackupRetry(bool yes) {
  if (!yes) {
    AppData::GPServiceEnable.Set(false);
    return CountBackupPromptEnded();
  }
  if (!InternetReachabilityController::IsAvailable()) return ShowNoInternetDialog();
  AppData::GPServiceEnable.Set(true);
  ShowServiceErrorDialog();
}

void MainMenu::ShowServiceErrorDialog() {
  CloudManager* cloud = CloudManager::Instance();
  if (!cloud) return;
  cloud->InitGP([self = Handle<MainMenu>(this)](bool signedIn) {
    if (signedIn) return CountBackupPromptEnded();
    DialogToolWrapper::ShowGPServiceErrorDialog(BackupRetry(self), kSignInFailed, kErrorYes, kErrorNo);
  });
}

void MainMenu::ShowNoInternetDialog() {
  DialogToolWrapper::ShowGPServiceErrorDialog(BackupRetry(this), kOffline, kErrorYes, kErrorNo);
}

}  // namespace dotloom
