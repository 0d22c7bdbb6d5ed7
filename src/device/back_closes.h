// The back key on a screen that the device draws over the game: it works the screen's close cross, as the back key
// leaves a phone's own dialog or screen, and goes no further. It is taken before the game's screens see it.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace dotloom {

class BackCloses : public Component {
 public:
  static constexpr char kCross[] = "box/close";
  static constexpr char kOk[] = "box/content/ok";

  // A notice that its ok button, its close cross and the back key each take away, for as long as `owner` lives.
  static void CloseNotice(const Handle<Node>& notice, const Owner& owner);

  // A screen with no cross names what the back key works instead, such as a sheet's dimmed background.
  void SetCross(std::string path) { m_cross = std::move(path); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void TakeBackKey();

  std::string m_cross = kCross;
};

}  // namespace dotloom
