/*
 * Switches a tab between its highlighted and plain looks and passes badge and text changes on to
 * its child widgets. SetHighlighted records the lasting state, while the pointer handlers call
 * HightLight alone, which repaints labels, icon and background without touching that record. This
 * is how OnDrag can tell a passing press from a tab that is really selected.
 */
#include "game/menu/library_tab_button.h"

#include "engine/render/render_assets.h"
#include "engine/scene/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menu/main_menu.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/widgets/indicators.h"
#include "game/ui/window_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(LibraryTabButton)

void LibraryTabButton::Describe(Fields& fields) {
  fields("activeSprite", m_activeSprite)("nonactiveSprite", m_nonactiveSprite)("text", m_text)(
      "activeColor", m_activeColor)("nonactiveColor", m_nonactiveColor)("isActiveBold", m_isActiveBold)(
      "isNeedTouchHighLight", isNeedTouchHighLight)("badge", m_badge)("page", page)("image", m_image)("icon", m_icon)(
      "activeFill", m_activeFill)("nonactiveFill", m_nonactiveFill)("activeFont", m_activeFont)("nonactiveFont",
                                                                                                m_nonactiveFont);
}

void LibraryTabButton::ApplySprite(bool value) {
  if (!m_image) return;
  // One sprite is enough to turn swapping on; the state that has none then gets an empty sprite.
  // The fill works separately, and a state without one keeps the present colour.
  if (m_activeSprite || m_nonactiveSprite) m_image->SetSprite(value ? m_activeSprite : m_nonactiveSprite);
  if (const std::optional<Color>& fill = value ? m_activeFill : m_nonactiveFill) m_image->SetColor(*fill);
}

void LibraryTabButton::SetHighlighted(bool value) {
  m_isHighlighted = value;
  // Needed for tabs without labels, which never reach HightLight from here.
  ApplySprite(value);
  if (!m_text.empty()) HightLight(value);
}

void LibraryTabButton::HightLight(bool value) {
  const Color color = value ? m_activeColor : m_nonactiveColor;
  for (const Handle<Text>& label : m_text) {
    if (!label) continue;
    label->SetColor(color);
    if (m_isActiveBold) label->SetWeight(value ? FontWeight::Bold : FontWeight::Regular);
    // With a single font set, a label switched to it could not be switched back, so both are
    // required. A name that gives no font leaves the label's font alone.
    if (m_activeFont.empty() || m_nonactiveFont.empty()) continue;
    if (const std::optional<Font> font = Font::FromName(value ? m_activeFont : m_nonactiveFont)) label->SetFont(*font);
  }
  if (m_icon) m_icon->SetColor(color);
  ApplySprite(value);
}

void LibraryTabButton::OnPointerDown(PointerEvent&) {
  if (!m_text.empty()) HightLight(true);
}

void LibraryTabButton::OnPointerUp(PointerEvent&) {
  // Tabs without this flag stay lit after the release, until SetHighlighted or a drag changes
  // their look.
  if (isNeedTouchHighLight && !m_text.empty()) HightLight(false);
}

void LibraryTabButton::OnDrag(PointerEvent&) {
  // A finger dragged off a tab drops the press look.
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<MainMenu> menu = windows ? windows->GetMainMenu() : nullptr;
  // The look is kept if this tab's page is the one shown, if the tab is highlighted, or if no menu
  // can be found.
  if (menu && menu->MenuPage() != page && !m_isHighlighted) HightLight(false);
}

void LibraryTabButton::ShowBadge(bool value, bool) {
  if (m_badge) m_badge->ShowSimpleBadge(value);
}

void LibraryTabButton::ShowTextBadge(bool value, std::string text) {
  if (m_badge) m_badge->ShowTextBadge(value, std::move(text));
}

void LibraryTabButton::SetTabButtonText(std::string_view key) {
  const std::string text = LocalizationManager::Instance().GetString(key, true);
  for (const Handle<Text>& label : m_text) {
    if (label) label->SetText(text);
  }
}

}  // namespace dotloom
