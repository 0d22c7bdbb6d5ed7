// The 2D game screen in a phone's canvas, with the window manager that gives its magnifier, palette and boosters
// their canvas.
#pragma once

#include <string_view>

namespace dotloom {

inline constexpr std::string_view kGameScreenInCanvas = R"(
<Node name="Canvas" anchor="stretch"><Canvas/>
  <WindowManager uiParent="#ui" popupParent="#popups" canvas="#Canvas"/>
  <Node name="ui" anchor="stretch"><Include template="coloring/game_screen"/></Node>
  <Node name="popups" anchor="stretch"/>
</Node>)";

}  // namespace dotloom
