// What the files of the win window share: its screen actions go to the reports under its name.
#pragma once

#include <string>

#include "game/services/analytics_manager.h"
#include "game/winscreen/win_window.h"

namespace dotloom::win_window_detail {

inline void ScreenAction(const std::string& action) {
  AnalyticsManager::Instance().ScreenAction(WinWindow::kName, action, false);
}

}  // namespace dotloom::win_window_detail
