#include "game/services/dialog_tool_wrapper.h"

#include <map>

#include "base/strings.h"
#include "engine/native/native_bridge.h"
#include "game/services/helpers.h"
#include "game/ui/localization/localization_manager.h"

namespace dotloom::DialogToolWrapper {

namespace {

// Each two-button dialog answers to a listener of its own name, so that an answer can only reach the handler of the
// dialog it belongs to, even when dialogs overlap.
struct Pending {
  Object listener;
  Action<bool> handler;
  bool noChoice = false;  // The answer when the dialog is closed without a choice: what changes nothing.
};
std::map<int, std::unique_ptr<Pending>> s_pending;
int s_lastDialog = 0;

std::string Text(const std::string& key) { return LocalizationManager::Instance().GetString(key, false); }

void ShowOneButton(const std::string& titleKey, const std::string& messageKey, const std::string& buttonKey) {
  NativeBridge::Call(Helpers::DialogPlugin, "ShowOneButtonDialog", Text(titleKey), Text(messageKey), Text(buttonKey));
}

// Answers true for index 0, which the device gives the second button, false for the first, and the dialog's own
// answer for a negative index, which the device gives a dialog closed without a choice; a text that is no number is
// ignored.
void Answer(int dialog, const std::string& indexText) {
  const auto found = s_pending.find(dialog);
  if (found == s_pending.end()) return;
  const std::optional<int> index = ParseNumber<int>(indexText);
  if (!index) return;
  const Action<bool> handler = std::move(found->second->handler);
  const bool answer = *index < 0 ? found->second->noChoice : *index == 0;
  s_pending.erase(found);
  if (handler) handler(answer);
}

void Show2ButtonsDialogInternal(const std::string& titleKey, const std::string& messageKey, const std::string& firstKey,
                                const std::string& secondKey, Action<bool> handler, bool noChoice = false) {
  const int dialog = ++s_lastDialog;
  const std::string listener = std::string(kListenerObject) + "_" + std::to_string(dialog);
  auto& pending = s_pending[dialog];
  pending = std::make_unique<Pending>();
  pending->handler = std::move(handler);
  pending->noChoice = noChoice;
  NativeBridge::Messages(listener).Add(&pending->listener, [dialog](const std::string& name, const std::string& data) {
    if (name == kListenerMethod) Answer(dialog, data);
  });
  NativeBridge::Call(Helpers::DialogPlugin, "ShowDialog", Text(titleKey), Text(messageKey), Text(firstKey),
                     Text(secondKey), listener, kListenerMethod);
}

}  // namespace

void ShowNoInternetDialog() { ShowOneButton("", "connectionerror", "ok"); }

void ShowNoRewardedVideoDialog() { ShowOneButton("", "video_unavail", "ok"); }

void ShowCustomDialog(const std::string& messageKey) { ShowOneButton("", messageKey, "ok"); }

void ShowCustomDialog(const std::string& titleKey, const std::string& messageKey, const std::string& buttonKey) {
  ShowOneButton(titleKey, messageKey, buttonKey);
}

void ShowDeleteDialog(Action<bool> handler) {
  Show2ButtonsDialogInternal("delete_title", "delete_body", "cancel", "delete", std::move(handler));
}

void ShowGPCloseApp(Action<bool> handler) {
  // Its first button quits, so closing it without a choice answers as its second, "no", does.
  Show2ButtonsDialogInternal("", "close_gp_text", "yes", "no", std::move(handler), /*noChoice=*/true);
}

void ShowGPServiceSharingDialog(Action<bool> handler) {
  Show2ButtonsDialogInternal("backup_title", "backup_text", "backup_notnow", "yes", std::move(handler));
}

void ShowGPServiceWarningDialog(Action<bool> handler) {
  Show2ButtonsDialogInternal("backup_title", "backup_text", "gp_autorization_alert_no", "gp_autorization_alert_yes",
                             std::move(handler));
}

void ShowGPServiceErrorDialog(Action<bool> handler, const std::string& bodyKey, const std::string& yesKey,
                              const std::string& noKey) {
  Show2ButtonsDialogInternal("", bodyKey, noKey, yesKey, std::move(handler));
}

void ShowGPPermitions(Action<bool> handler) {
  Show2ButtonsDialogInternal("", "gp_perm_text", "gp_cancel_btn", "gp_perm_settings", std::move(handler));
}

void ShowGPPermitionsGallery(Action<bool> handler) {
  Show2ButtonsDialogInternal("", "gp_perm_pic_text", "gp_cancel_btn", "gp_perm_settings", std::move(handler));
}

bool IsDialogVisible() { return NativeBridge::Call<bool>(Helpers::DialogPlugin, "IsShowDialog"); }

}  // namespace dotloom::DialogToolWrapper
