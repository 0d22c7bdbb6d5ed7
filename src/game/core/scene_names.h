// The scenes of the game, by the names the world loads them by and reports the active one with.
#pragma once

#include <string_view>

namespace dotloom::scenes {

inline constexpr char kStart[] = "StartScene";  // Shown while the services start.
inline constexpr char kMenu[] = "MenuScene";
inline constexpr char kWorkbook[] = "WorkbookScene";  // Colouring a flat picture.
inline constexpr char kGame[] = "GameScene";          // Colouring a model.
inline constexpr char kMetaGame[] = "MetaGame";
inline constexpr char kHolidays[] = "PreparationForHolidays";
inline constexpr char kShowcase[] = "Showcase";  // Opened instead of the game when its scenes are not there.

// The scenes in which a picture is coloured, flat or as a model.
inline bool IsColoring(std::string_view scene) { return scene == kWorkbook || scene == kGame; }

}  // namespace dotloom::scenes
