// The choice menus of a picture (continue, restart, delete, clean): an in-game sheet over the picture's preview, or
// the device's own sheet. Each reports the player's choice once.
#pragma once

#include <string>

#include "base/event.h"
#include "game/ui/windows/action_sheet_popup.h"

namespace dotloom {

namespace ActionSheetWrapper {

using Mode = ActionSheetPopup::Mode;

using Handler = Action<ActionSheetResult>;

inline constexpr char kListenerObject[] = "ActionSheetListener";

void ShowSavedWorkActionSheet(const ImagePreviewData& preview, Handler handler);
void ShowBookActionSheet(const ImagePreviewData& preview, Handler handler);
void ShowSavedWorkActionSheetOps(const ImagePreviewData& preview, Handler handler);
void ShowEmptyPhotoActionSheet(const ImagePreviewData& preview, Handler handler);

// The device's own sheets; nothing opens them at present.
void ShowPhotoActionSheet(Handler handler);
void ShowImagePreviewActionSheet(Handler handler);
inline void ShowSharePhotoVideoActionSheet() {}

// Reports Close to the open sheet, if any, as when every alert is hidden.
void ForceClose();
// The sheet closed: its handler hears nothing more.
void OnSheetClosed();
bool HasOpenSheet();

// The device's answer to a listener method: the pressed button's index as text.
ActionSheetResult ResultOf(const std::string& listenerMethod, const std::string& indexText);

}  // namespace ActionSheetWrapper

}  // namespace dotloom
