/*
 * Picks the logo once, on creation: the Android node and the text are shown, the iOS node is
 * hidden.
 */
#include "game/core/transition/ui_logo_splash.h"

#include "engine/scene/fields.h"

namespace dotloom {

DOTLOOM_COMPONENT(UILogoSplash)

void UILogoSplash::Describe(Fields& fields) { fields("logoAndroid", logoAndroid)("logoIOS", logoIOS)("text", text); }

void UILogoSplash::OnCreate() {
  if (logoIOS) logoIOS->SetActive(false);
  if (logoAndroid) logoAndroid->SetActive(true);
  if (text) text->SetActive(true);
}

}  // namespace dotloom
