/*
 * Makes a starting scene the current one for navigation and ties the back button to it. In the
 * menu the button quits the application; in a workbook it navigates to the menu. The handler is
 * added and removed under the same owner and tag, so the two must stay equal.
 */
#include "game/core/navigation/base_scene.h"

#include "engine/platform/application.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/core/main_manager.h"
#include "game/core/navigation/back_button_manager.h"
#include "game/core/navigation/navigation_service.h"
#include "game/menu/main_menu.h"

namespace dotloom {

DOTLOOM_COMPONENT(MenuScene)
DOTLOOM_COMPONENT(WorkbookScene)

void BaseScene::Start() {
  NavigationService::SetCurrentScene(this);
  BackButtonManager::Instance()->SetPause(false);
  AddBackActions();
}

void BaseScene::AddBackActions() {
  BackButtonManager::Instance()->BackButtonAction.Add(this, [this] { BackButtonActions(); }, "scene");
}

void BaseScene::RemoveBackActions() {
  if (const Handle<BackButtonManager> manager = BackButtonManager::Instance()) {
    manager->BackButtonAction.Remove(this, "scene");
  }
}

void MenuScene::BackButtonActions() { Application::Quit(); }

// Unlike the base version, this leaves the back button's pause alone, so a pause set in
// OnNavigatedTo is not undone here.
void WorkbookScene::Start() {
  NavigationService::SetCurrentScene(this);
  AddBackActions();
}

void WorkbookScene::OnNavigatedTo(const NavigationArgs* args) {
  const auto* workbook = dynamic_cast<const WorkbookNavigationArgs*>(args);
  if (!workbook) return;
  // Saved work leaves the menu's page and ids as they were. Otherwise they are set from the
  // arguments, and the work id is cleared.
  if (workbook->SavedWorkData) {
    MainManager::UnloadUnusedAssets();
    BackButtonManager::Instance()->SetPause(true);
    return;
  }
  MainMenu::LastPage = workbook->Page;
  MainMenu::ImageId = workbook->ImageInfo ? std::optional(workbook->ImageInfo->Id) : std::nullopt;
  MainMenu::WorkId.reset();
}

void WorkbookScene::OnNavigatedFrom() {
  if (const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance()) session->SaveWork(kSaveIfChanged);
  RemoveBackActions();
}

void WorkbookScene::BackButtonActions() { NavigationService::Navigate(std::make_shared<MenuNavigationArgs>(), true); }

}  // namespace dotloom
