/*
 * Moves the game from one scene to the next and carries the arguments across the load. Navigate
 * tells the live root that it is being left, stores the new arguments and starts the load as a
 * routine; the root that later registers through SetCurrentScene is handed those arguments. The
 * state is one root handle and one set of arguments for the whole process, without a lock.
 */
#include "game/core/navigation/navigation_service.h"

#include "engine/scene/sole.h"
#include "engine/scene/world.h"
#include "game/core/main_manager.h"
#include "game/core/navigation/base_scene.h"
#include "game/core/quoll_helper.h"
#include "game/core/transition/scene_transition.h"

namespace dotloom {
namespace {

// The handle turns false once its scene is destroyed, so each use tests it first.
Handle<BaseScene> _currentScene;
std::shared_ptr<NavigationArgs> _navigationArgs;
Completion<> _asyncOperation;

// A reset world starts with no scene and no arguments, as a new process does.
[[maybe_unused]] const bool kResetsWithWorld = ResetWithWorld([] { NavigationService::Reset(); });

// Scene activation cannot be held back here: a scene is ready when it has loaded.
Task<> LoadLevel(std::string sceneName, bool allowSceneActivation) {
  _asyncOperation = World::LoadSceneAsync(std::move(sceneName));
  while (!_asyncOperation.IsDone()) co_await NextFrame();
  // One more frame passes after the load reports done, before the routine ends.
  co_await NextFrame();
}

// Where no root hears of the change, the cover hides it.
Task<> LoadSceneBehindCover(std::string sceneName, Handle<MainManager> host) {
  co_await World::LoadSceneAsync(std::move(sceneName));
  // The cover is looked up again and the host tested again, because the load may have destroyed
  // either one while this routine was suspended.
  if (const Handle<SceneTransition> cover = SceneTransition::Instance(); cover && host) {
    host->StartRoutine(cover->FadeOutCoroutine(SceneTransition::kFadeSeconds, nullptr));
  }
}

}  // namespace

SceneType NavigationService::CurrentSceneType() {
  return _currentScene ? _currentScene->SceneType() : SceneType::Undefined;
}

void NavigationService::Navigate(std::shared_ptr<NavigationArgs> args, bool allowSceneActivation) {
  // The old root is told before the arguments are replaced, so LastArgs still gives the previous
  // navigation's during OnNavigatedFrom.
  if (_currentScene) _currentScene->OnNavigatedFrom();
  _navigationArgs = args;
  // Tested anew, since the call to OnNavigatedFrom may have ended the scene.
  if (_currentScene) {
    QuollHelper::Instance()->StartRoutine(LoadLevel(args->SceneName, allowSceneActivation));
    return;
  }
  const Handle<MainManager> host = MainManager::Instance();
  if (!host) throw std::logic_error("Navigation without a registered scene needs the main manager");
  if (const Handle<SceneTransition> cover = SceneTransition::Instance()) {
    // The fade and the load are started one after the other as separate routines; the load does
    // not wait for the cover to close.
    host->StartRoutine(cover->FadeInCoroutine(SceneTransition::kFadeSeconds, nullptr));
  }
  host->StartRoutine(LoadSceneBehindCover(args->SceneName, host));
}

void NavigationService::SetCurrentScene(Handle<BaseScene> scene) {
  _currentScene = scene;
  // The root gets a borrowed pointer: the next Navigate or Reset can free the arguments, so a root
  // that needs them longer must copy them or hold LastArgs.
  if (scene) scene->OnNavigatedTo(_navigationArgs.get());
}

const std::shared_ptr<NavigationArgs>& NavigationService::LastArgs() { return _navigationArgs; }

void NavigationService::Reset() {
  _currentScene = nullptr;
  _navigationArgs.reset();
}

}  // namespace dotloom
