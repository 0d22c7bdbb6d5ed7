// OpenGL ES, for the renderer's own source files only.
#pragma once

#include <GLES3/gl3.h>

namespace dotloom {

inline void SetEnabled(GLenum capability, bool enabled) { enabled ? glEnable(capability) : glDisable(capability); }

inline int GetLimit(GLenum limit) {
  GLint value = 0;
  glGetIntegerv(limit, &value);
  return value;
}

}  // namespace dotloom
