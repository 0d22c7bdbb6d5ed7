// Puts events into the window's queue, just as the desktop does. Points are the window's, from its top left.
#pragma once

#include <string_view>

#include "engine/input/input.h"

namespace dotloom::DesktopEvents {

void MouseMove(Vec2 point);
void MouseButton(Vec2 point, bool down);
void Wheel(float notches);
// The place is a share of the window's width and height.
void Finger(int id, RawInput::Step step, Vec2 share);
void Escape();
// The F1 key, which opens the debug tools of a game started with --debug.
void HelpKey();
void Type(std::string_view text);
void SetMinimized(bool minimized);

}  // namespace dotloom::DesktopEvents
