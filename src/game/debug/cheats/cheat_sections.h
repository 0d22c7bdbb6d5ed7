// What fills the cheats window: the time-scale section, the demonstration tabs, and the panel that opens a picture
// by its id; with the entry objects that a scene may hold, which remove themselves or do nothing.
//
// Fields: OpenCheatsButton: clickDelay. DebugOpenImagePanel: input, openButton, closeButton.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace dotloom {

class Button;
class InputField;

namespace TimeCheatsInitializer {
// The section "Time" of the tab "Common".
void Init();
}  // namespace TimeCheatsInitializer

// Initializers of other areas, empty so far.
namespace BoostersCheatsInitializer {}
namespace GameScreenCheatsInitializer {}
namespace HolidayCheatsInitializer {}
namespace MetaGameCheatsInitializer {}
namespace StreaksCheatsInitializer {}

class CheatsInitializer : public Component {
 protected:
  void OnCreate() override { GetNode()->Destroy(); }
};

class OpenCheatsButton : public Component {
 public:
  void Describe(Fields& fields) override;

 private:
  float clickDelay = 1;
};

class EditorTimeCheats : public Component {};

class DebugOpenImagePanel : public Component {
 public:
  // The id as typed, with every blank taken out; other white space stays.
  static std::string IdOf(const std::string& typed);
  // Opens the catalogue picture of the typed id as a new picture. Throws std::invalid_argument for an unknown id.
  void Open();
  void Close() { GetNode()->Destroy(); }

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  Handle<InputField> _input;
  Handle<Button> m_openButton, m_closeButton;
};

}  // namespace dotloom
