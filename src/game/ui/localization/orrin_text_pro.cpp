/*
 * Raises TextChanged before the Arabic fix is requested. With the fix turned off it is marked
 * complete, so OnEnable does not start it.
 */
#include "game/ui/localization/orrin_text_pro.h"

namespace dotloom {

DOTLOOM_COMPONENT(OrrinTextPro)

void OrrinTextPro::SetText(std::string text, bool fixArabicLines) {
  Text::SetText(text);
  TextChanged.Raise(text);
  if (fixArabicLines) {
    FixArabicLinesIfNeed();
  } else {
    m_fix.Complete();
  }
}

void OrrinTextPro::OnEnable() {
  Text::OnEnable();
  if (!m_fix.IsCompleted()) FixArabicLinesIfNeed();
}

}  // namespace dotloom
