// The hooks by which developer menus show a page of the main menu at once, with a parameter for its debug look.
#include "game/menu/banners/top_banners_controller.h"
#include "game/menu/main_menu.h"
#include "game/menu/screen/page_remember.h"
#include "game/menu/screen/page_view_container.h"
#include "game/ui/localization/translatable_text.h"

namespace dotloom {

Handle<PageRemember> MainMenu::FindPageRemember(MainMenuPage page) const {
  for (const Handle<PageRemember>& remember : GetNode()->GetComponentsInChildren<PageRemember>(true)) {
    if (remember->MenuPage() == page) return remember;
  }
  return nullptr;
}

void MainMenu::DebugOpenPage(MainMenuPage page, int param) {
  const Handle<PageRemember> remember = FindPageRemember(page);
  if (!remember) return;
  const Handle<Node> parent = remember->GetNode()->Parent();
  const Handle<BaseWindow> container = parent ? parent->GetComponentInParents<PageViewContainerBase>() : nullptr;
  for (const Handle<BaseWindow>& window : {container, remember->GetComponent<BaseWindow>()}) {
    if (!window) continue;
    window->FastOpen(false);
    window->DebugInit(param);
  }
  DebugUpdatePage(page);
}

void MainMenu::DebugUpdatePage(MainMenuPage page) {
  SetMenuPage(page);
  if (IBannersAdapter* banners = BannersAdapter()) banners->Reinit();
  PlayClick();
  for (const Handle<TextTranslator>& text : GetNode()->GetComponentsInChildren<TextTranslator>(true)) text->Translate();
}

}  // namespace dotloom
