// What AppData::Init does to bring the store, fresh or left by any earlier version, up to the running one.
#pragma once

namespace dotloom::AppData {

// Keys of earlier versions. The first two said the opposite of their successors.
inline constexpr char kOldShow3D[] = "show_3d";
inline constexpr char kOldShowCompleted[] = "show_completed";
inline constexpr char kOldHideSparkles[] = "hide_sparkles";

// Whether the running version differs from the last one. Migrate makes it the last.
bool IsVersionNew();
void Migrate();

}  // namespace dotloom::AppData
