/*
 * Adds the logo and the caption to the fields that the base window describes.
 */
#include "game/core/transition/splash.h"

#include "engine/scene/fields.h"
#include "engine/ui/graphic.h"

namespace dotloom {

DOTLOOM_COMPONENT(Splash)

void Splash::Describe(Fields& fields) {
  BaseWindow::Describe(fields);
  fields("logo", logo)("text", text);
}

}  // namespace dotloom
