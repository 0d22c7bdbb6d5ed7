// Reads the desktop's mouse, finger and key events as raw input.
#pragma once

#include <optional>

#include "engine/input/input.h"
#include "engine/platform/window_geometry.h"

union SDL_Event;

namespace dotloom {

// Nothing for an event that the game has no use for.
std::optional<RawInput::Any> TranslateInput(const SDL_Event& event, const WindowGeometry& geometry);

}  // namespace dotloom
