/*
 * Sets up or switches parts of the screen, mostly once or at a caller's request. The works message
 * is the exception: while enabled it listens to the page scroll and moves with it, so the scroll
 * has to be known by the time OnEnable runs.
 */
#include "game/ui/widgets/screen_parts.h"

#include "engine/ui/image.h"
#include "game/core/my_system_info.h"
#include "game/menu/full_page_scroll.h"
#include "game/menu/main_menu.h"

namespace dotloom {

DOTLOOM_COMPONENT(ShadowImage)
DOTLOOM_COMPONENT(WorksMessageBlock)
DOTLOOM_COMPONENT(BackgroundColor)
DOTLOOM_COMPONENT(BigToSmallDisabler)

void ShadowImage::Describe(Fields& fields) {
  fields("disableForTablet", m_disableForTablet)("topShadow", m_topShadow);
  fields("topShadowEventImage", m_topShadowEventImage)("topShadowImage", m_topShadowImage);
}

void ShadowImage::OnCreate() {
  if (m_disableForTablet && MySystemInfo::IsTablet()) SetActive(false);
}

void ShadowImage::SwitchEventShadow(MainMenuPage page) {
  // Only the event page has its own shadow; every other page gets the common one.
  m_topShadow->SetSprite(page == MainMenuPage::Event ? m_topShadowEventImage : m_topShadowImage);
}

void WorksMessageBlock::Describe(Fields& fields) {
  fields("noWorks", m_noWorks)("allCompleted", m_allCompleted)("fullScroll", m_fullScroll);
}

void WorksMessageBlock::ShowView(bool allCompleted) {
  m_allCompleted->SetActive(allCompleted);
  m_noWorks->SetActive(!allCompleted);
}

void WorksMessageBlock::OnEnable() {
  constexpr float kSettleSeconds = 0.15f;
  if (!m_fullScroll) return;
  m_fullScroll->OnChanging.Add(this, [this](float) { Place(); });
  // The scroll reports changes only, so a page that nobody moves would stay unplaced without this
  // delayed call.
  StartDelayed(kSettleSeconds, [this] { Place(); });
}

void WorksMessageBlock::OnDisable() {
  if (m_fullScroll) m_fullScroll->OnChanging.RemoveAll(this);
}

void WorksMessageBlock::Place() {
  ScrollRect& scroll = *m_fullScroll->GetScrollRect();
  if (!scroll.Content()->IsActiveSelf()) return GetNode()->SetAnchoredPosition({});
  // The offset runs from zero at position 0 to half the banner's height at position 1; halfway it
  // is a quarter of the height. The x coordinate is kept, unlike above, where both are reset while
  // the content is inactive.
  const float y = scroll.NormalizedPosition(Axis::Vertical) * MainMenu::BannerHeight / 2;
  GetNode()->SetAnchoredPosition({GetNode()->AnchoredPosition().x, y});
}

void BackgroundColor::OnCreate() { GetComponent<Image>()->SetColor(MainMenu::MainColorWhite); }

void BigToSmallDisabler::Describe(Fields& fields) {
  fields("defaultWinButton", m_defaultWinButton)("midZoomButton", m_midZoomButton)("rightZoomButton",
                                                                                   m_rightZoomButton);
}

void BigToSmallDisabler::OnFirstFrame() {
  m_defaultWinButton->SetActive(false);
  m_midZoomButton->SetActive(false);
  m_rightZoomButton->SetActive(true);
}

}  // namespace dotloom
