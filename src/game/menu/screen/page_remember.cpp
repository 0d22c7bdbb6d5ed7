/*
 * Scroll changes write the content's position into the menu's static table under this page's key,
 * and enabling the page starts a routine that reads the entry and applies it after a short wait.
 */
#include "game/menu/screen/page_remember.h"

#include "engine/scene/fields.h"
#include "game/menu/main_menu.h"

namespace dotloom {

DOTLOOM_COMPONENT(PageRemember)

void PageRemember::Describe(Fields& fields) {
  fields("page", m_page)("scrollRect", m_scrollRect)("deactivateScrolling", m_deactivateScrolling)(
      "deactivateLastPage", m_deactivateLastPage);
}

void PageRemember::OnFirstFrame() {
  if (m_scrollRect) m_scrollRect->OnValueChanged.Add(this, [this](Vec2) { Record(); });
}

// The scroll handler captures this, so it must not outlive the component.
void PageRemember::OnDestroy() {
  if (m_scrollRect) m_scrollRect->OnValueChanged.RemoveAll(this);
}

void PageRemember::Record() {
  if (m_scrollRect && m_scrollRect->Content())
    MainMenu::PageLastPositions[m_page] = m_scrollRect->Content()->AnchoredPosition();
}

void PageRemember::OnEnable() {
  MainMenu::CurrentPageRemember = this;
  // Settings and About leave the last page as it was.
  if (!m_deactivateLastPage && m_page != MainMenuPage::Settings && m_page != MainMenuPage::About) {
    MainMenu::LastPage = m_page;
  }
  if (!m_deactivateScrolling) ShowLast();
}

void PageRemember::ShowLast() { StartRoutine(ShowLastPosition()); }

Task<> PageRemember::ShowLastPosition() {
  // Read before the wait, because a scroll change during it makes Record overwrite the table
  // entry.
  m_savedPosition = MainMenu::GetLastPositionOnPage(m_page);
  co_await WaitSeconds(kRestoreDelaySeconds);
  if (m_scrollRect && m_scrollRect->Content()) m_scrollRect->Content()->SetAnchoredPosition(m_savedPosition);
  MainMenu::PageLastPositions[m_page] = m_savedPosition;
  // The exchange returns the old flag, so later restores raise nothing.
  if (!std::exchange(m_isAlreadyMoved, true)) MovedToSavedPosition.Raise();
}

}  // namespace dotloom
