// Opens the sheets of choices over a saved picture: continue, restart and delete, or, for a work of the themed event,
// continue and restart.
#pragma once

#include "game/core/my_system_info.h"
#include "game/ui/windows/action_sheet_popup.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom::ActionSheetWrapper {

inline void ShowActionSheet(const ImagePreviewData& data, Action<ActionSheetResult> callback,
                            ActionSheetPopup::Mode mode) {
  const UiElementType type =
      MySystemInfo::IsTablet() ? UiElementType::ImageActionSheetPopupTablet : UiElementType::ImageActionSheetPopup;
  if (const Handle<ActionSheetPopup> sheet = UIManager::Instance().CreateNewUIElement<ActionSheetPopup>(type)) {
    sheet->Init(data, std::move(callback), mode);
  }
}

inline void ShowSavedWorkActionSheet(const ImagePreviewData& data, Action<ActionSheetResult> callback) {
  ShowActionSheet(data, std::move(callback), ActionSheetPopup::Mode::Default);
}

inline void ShowBookActionSheet(const ImagePreviewData& data, Action<ActionSheetResult> callback) {
  ShowActionSheet(data, std::move(callback), ActionSheetPopup::Mode::WithoutDelete);
}

}  // namespace dotloom::ActionSheetWrapper
