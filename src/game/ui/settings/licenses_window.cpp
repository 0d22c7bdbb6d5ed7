/*
 * Registers the licences popup, whose content and behaviour come from WindowPopup.
 */
#include "game/ui/settings/licenses_window.h"

namespace dotloom {

DOTLOOM_COMPONENT(LicensesWindow)

}  // namespace dotloom
