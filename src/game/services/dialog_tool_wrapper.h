// The device's own one- and two-button dialogs, with texts from the text tables. A two-button dialog answers true
// for its second button (delete, do not close, enable the backup, open the settings) and false for the first.
#pragma once

#include <string>

#include "base/event.h"

namespace dotloom::DialogToolWrapper {

// The object and method that the device answers a two-button dialog to; each dialog has a listener of its own.
inline constexpr char kListenerObject[] = "DialogPluginListener";
inline constexpr char kListenerMethod[] = "DeleteDialogCallbackHandler";

void ShowNoInternetDialog();
void ShowNoRewardedVideoDialog();
void ShowCustomDialog(const std::string& messageKey);
void ShowCustomDialog(const std::string& titleKey, const std::string& messageKey, const std::string& buttonKey);

void ShowDeleteDialog(Action<bool> handler);
void ShowGPCloseApp(Action<bool> handler);
void ShowGPServiceSharingDialog(Action<bool> handler);
void ShowGPServiceWarningDialog(Action<bool> handler);
void ShowGPServiceErrorDialog(Action<bool> handler, const std::string& bodyKey, const std::string& yesKey,
                              const std::string& noKey);
void ShowGPPermitions(Action<bool> handler);
void ShowGPPermitionsGallery(Action<bool> handler);

bool IsDialogVisible();
inline void ShowActivityIndicator(bool) {}

}  // namespace dotloom::DialogToolWrapper
