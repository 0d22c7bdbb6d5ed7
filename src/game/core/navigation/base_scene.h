// The root component of a scene that takes part in navigation: it hears the arguments it was opened with and owns
// the scene's answer to the back key.
#pragma once

#include "engine/scene/component.h"
#include "game/core/navigation/navigation_args.h"

namespace dotloom {

class BaseScene : public Component {
 public:
  virtual dotloom::SceneType SceneType() const = 0;
  virtual void BackButtonActions() = 0;
  // Null when no navigation has happened yet.
  virtual void OnNavigatedTo(const NavigationArgs* args) = 0;
  virtual void OnNavigatedFrom() = 0;

 protected:
  // Registers the scene, lets the back key work again and adds the scene's back actions.
  void OnFirstFrame() override { Start(); }
  virtual void Start();
  void AddBackActions();
  void RemoveBackActions();
};

// The menu scene's root. Back quits the game.
class MenuScene : public BaseScene {
 public:
  dotloom::SceneType SceneType() const override { return SceneType::Menu; }
  void BackButtonActions() override;
  void OnNavigatedTo(const NavigationArgs*) override {}
  void OnNavigatedFrom() override { RemoveBackActions(); }
  void SubscribeToPopupClose() {}
  void UnsubscribeFromPopupClose() {}
};

// The 2D colouring scene's root. Back saves the work and returns to the menu.
class WorkbookScene : public BaseScene {
 public:
  dotloom::SceneType SceneType() const override { return SceneType::Workbook; }
  void BackButtonActions() override;
  void OnNavigatedTo(const NavigationArgs* args) override;
  void OnNavigatedFrom() override;

 protected:
  void Start() override;  // Leaves the back key's pause as it is.
};

}  // namespace dotloom
