// The shader that draws a finished picture on the win screens and their previews: the player's colouring over the
// picture in pale grey, or on white alone.
#pragma once

#include <string_view>

namespace dotloom::WinPictureShader {

inline constexpr char kName[] = "My/WinPictureShader";
inline constexpr std::string_view kResultTexture = "_ResTex";
inline constexpr std::string_view kHideMainTexture = "_HideMainTex";  // 1 leaves the grey picture out.

}  // namespace dotloom::WinPictureShader
