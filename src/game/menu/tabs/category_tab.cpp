/*
 * Handles the touches on one category button: a press highlights it and stops the strip, drag
 * events are passed on to the strip's scroll, and a click outside a drag calls the handler with
 * the category's id.
 */
#include "game/menu/tabs/category_tab.h"

#include "engine/ui/scroll_rect.h"
#include "game/catalogue/records/categories_info.h"
#include "game/menu/library_tab_button.h"
#include "game/menu/main_menu.h"
#include "game/ui/widgets/button_effect_component.h"

namespace dotloom {

DOTLOOM_COMPONENT(CategoryTab)

void CategoryTab::Describe(Fields& fields) {
  fields("libraryTabButton", libraryTabButton)("buttonEffect", buttonEffect)("scrollRect", scrollRect);
}

void CategoryTab::InitCategory(const CategoryInfo& category, std::function<void(int32_t)> clickHandler) {
  Id = category.Id;
  CategoryName = category.CategoryName;
  Lockey = category.Lockey;
  ClickHandler = std::move(clickHandler);
  if (libraryTabButton) libraryTabButton->SetTabButtonText(Lockey);
  SetHighlighted(false);
}

void CategoryTab::SetHighlighted(bool on) {
  if (libraryTabButton) libraryTabButton->SetHighlighted(on);
}

void CategoryTab::OnClick() {
  // isDrag is set from the begin to the end of a drag, so a click arriving in between selects
  // nothing.
  if (ClickHandler && !isDrag && !isScroll) {
    // Cleared before the handler runs, so the handler does not meet the images of the category
    // shown before.
    MainMenu::CurrentImagesInfo[MainMenuPage::Category] = nullptr;
    ClickHandler(Id);
    if (buttonEffect) buttonEffect->ButtonUpHandler();
  }
  isScroll = false;
}

void CategoryTab::OnPointerDown(PointerEvent&) {
  SetHighlighted(true);
  if (scrollRect) scrollRect->SetVelocity({0, 0});
}

void CategoryTab::OnPointerUp(PointerEvent&) {
  // A tab with an empty name keeps its highlight after the finger lifts.
  if (!CategoryName.empty()) SetHighlighted(false);
}

void CategoryTab::OnBeginDrag(PointerEvent& event) {
  isDrag = true;
  if (scrollRect) scrollRect->OnBeginDrag(event);
}

void CategoryTab::OnDrag(PointerEvent& event) {
  if (scrollRect) scrollRect->OnDrag(event);
}

void CategoryTab::OnEndDrag(PointerEvent& event) {
  isDrag = false;
  if (scrollRect) scrollRect->OnEndDrag(event);
}

}  // namespace dotloom
