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
  // The memory sits on the page's list or below it: the page is the nearest window above that stands for a page.
  Handle<BaseWindow> window;
  for (Handle<Node> node = remember->GetNode(); node && !window; node = node->Parent()) {
    const Handle<BaseWindow> found = node->GetComponent<BaseWindow>();
    if (found && dynamic_cast<IMainMenuSubWindow*>(found.Get())) window = found;
  }
  if (!window) return;
  const Handle<Node> parent = window->GetNode()->Parent();
  const Handle<PageViewContainerBase> container =
      parent ? parent->GetComponentInParents<PageViewContainerBase>() : nullptr;
  // A sub page opens inside its container, which the menu shows as the page window.
  if (container) {
    OpenWindowFast(dynamic_cast<IMainMenuSubWindow*>(container.Get()), false);
    container->OpenSubWindowFast(window.Get());
  } else {
    OpenWindowFast(dynamic_cast<IMainMenuSubWindow*>(window.Get()), false);
  }
  for (const Handle<BaseWindow>& shown : {Handle<BaseWindow>(container), window}) {
    if (shown) shown->DebugInit(param);
  }
  DebugUpdatePage(page);
}

void MainMenu::DebugUpdatePage(MainMenuPage page) {
  SetMenuPage(page);
  if (IBannersAdapter* banners = BannersAdapter()) banners->Reinit();
  PlayClick();
  SetDefaultStatusBar();
  for (const Handle<TextTranslator>& text : GetNode()->GetComponentsInChildren<TextTranslator>(true)) text->Translate();
}

}  // namespace dotloom
