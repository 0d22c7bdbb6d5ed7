// Remembers the current scene root and the last navigation's arguments, and loads the next scene.
#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "game/core/navigation/navigation_args.h"

namespace dotloom {

class BaseScene;

namespace NavigationService {

// Undefined when no root is registered or its scene is gone.
SceneType CurrentSceneType();
// Leaves the current scene and loads the arguments'. Without a live root the cover fades around the load.
void Navigate(std::shared_ptr<NavigationArgs> args, bool allowSceneActivation);
// Registers a starting root and hands it the last arguments.
void SetCurrentScene(Handle<BaseScene> scene);
const std::shared_ptr<NavigationArgs>& LastArgs();
// Forgets the root and the arguments, as a new process would.
void Reset();

}  // namespace NavigationService

}  // namespace dotloom
