/*
 * Selects nodes, sprites and button tints by device. Tablet or phone is asked of the system at run
 * time, while the platform is a compile-time constant. Only the tablet view and the button state
 * offer a way to switch again after start-up.
 */
#include "game/ui/layout/platform_switches.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/my_system_info.h"

namespace dotloom {

DOTLOOM_COMPONENT(TabletView)
DOTLOOM_COMPONENT(PlatformElement)
DOTLOOM_COMPONENT(PlatformImageSwitcher)
DOTLOOM_COMPONENT(UIButtonState)

void TabletView::Describe(Fields& fields) {
  fields("isActive", m_isActive)("defaultView", m_defaultView)("tabletView", m_tabletView)("tempViews", m_tempViews);
}

void TabletView::SetView(bool active) {
  m_isActive = active;
  m_tabletView->SetActive(active && MySystemInfo::IsTablet());
  m_defaultView->SetActive(active && !MySystemInfo::IsTablet());
  // These follow the flag alone, whatever the device.
  for (const Handle<Node>& view : m_tempViews) view->SetActive(active);
}

// Chosen by device only, so the node returned may be hidden at the time.
Handle<Node> TabletView::GetActiveObject() const { return MySystemInfo::IsTablet() ? m_tabletView : m_defaultView; }

void PlatformElement::OnCreate() {
  // An empty list matches no platform and therefore hides the node.
  if (std::ranges::count(m_platforms, kRunningPlatform) == 0) return SetActive(false);
  m_target->SetActive(true);
}

void PlatformImageSwitcher::OnCreate() {
  GetComponent<Image>()->SetSprite(m_spriteAndroid);
  Destroy();
}

void UIButtonState::Describe(Fields& fields) {
  fields("disableStateOnIOS", m_disableStateOnIOS)("disableStateOnAndroid", m_disableStateOnAndroid);
  fields("setCustomColor", m_setCustomColor);
}

void UIButtonState::SetPressedTint(Color tint) {
  if (const auto button = GetComponent<Button>()) button->SetPressedLook(tint, /*scale=*/1);
}

void UIButtonState::SetStateButtonIOS() { SetPressedTint(Color::White()); }

void UIButtonState::OnFirstFrame() {
  constexpr Color32 kPressedGrey{200, 200, 200, 255};
  // The platform's disable flag wins over setCustomColor, which merely skips the grey.
  if (kRunningPlatform == RuntimePlatform::Ios ? m_disableStateOnIOS : m_disableStateOnAndroid) {
    SetPressedTint(Color::White());
  } else if (!m_setCustomColor) {
    SetPressedTint(kPressedGrey);
  }
}

}  // namespace dotloom
